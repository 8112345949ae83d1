#include "MathSystems.h"

namespace lyrandel
{

double evaluateWaves (const SettingsSnapshot&, int32_t, int32_t, int32_t) noexcept
{
    return {};
}

} // namespace lyrandel
