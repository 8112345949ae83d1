#include "MathSystems.h"

namespace lyrandel
{

double evaluateSequence (const SettingsSnapshot&, int32_t, int32_t, int32_t) noexcept
{
    return {};
}

} // namespace lyrandel
