#include "MathSystems.h"

namespace lyrandel
{

double evaluateBitwise (const SettingsSnapshot&, int32_t, int32_t, int32_t) noexcept
{
    return {};
}

} // namespace lyrandel
