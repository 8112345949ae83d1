#pragma once

#include "StepEvaluation.h"

namespace lyrandel
{

/** The five family evaluators. Each reduces the index modulo the step count itself,
    so it may be called with any index; a system outside its family's list gives 0
    (a zero point for Geometry and Chaos).
*/
double    evaluateWaves    (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept;
StepPoint evaluateGeometry (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept;
double    evaluateSequence (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept;
StepPoint evaluateChaos    (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept;
double    evaluateBitwise  (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept;

} // namespace lyrandel
