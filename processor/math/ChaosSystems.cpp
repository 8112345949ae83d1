#include "MathSystems.h"

namespace lyrandel
{

StepPoint evaluateChaos (const SettingsSnapshot&, int32_t, int32_t, int32_t) noexcept
{
    return {};
}

} // namespace lyrandel
