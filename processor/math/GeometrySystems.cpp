#include "MathSystems.h"

namespace lyrandel
{

StepPoint evaluateGeometry (const SettingsSnapshot&, int32_t, int32_t, int32_t) noexcept
{
    return {};
}

} // namespace lyrandel
