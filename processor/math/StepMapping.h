#pragma once

#include "StepEvaluation.h"

#include <array>

namespace lyrandel
{

/** One scale: its semitone intervals above the root (unused ones are 0) and how many are in use. */
struct ScaleRow
{
    std::array<int32_t, 12> intervals {};
    int32_t count = 0;
};

/** The number of scales of the "Scale" choice. */
int32_t scaleCount() noexcept;

/** The intervals of scale i; the caller keeps i within 0..scaleCount() - 1. */
const ScaleRow& scaleRow (int32_t i) noexcept;

/** The step's raw value turned by the pitch source, offset, wrap and curve into a finite value in -1..1. */
double shapeValue (const SettingsSnapshot& settings, double z, int32_t step, int32_t steps) noexcept;

/** The same, with the raw value of the previous position (step - 1) given by the caller
    rather than evaluated again; only the Delta source reads it. */
double shapeValue (const SettingsSnapshot& settings, double z, int32_t step, int32_t steps, double previousRaw) noexcept;

/** Whether the step at this sequence position sounds, given its shaped value. */
bool gateForStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, double value) noexcept;

/** The factor, 0.08..1, by which the held key's velocity is scaled for this step. */
float velocityForStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, double value) noexcept;

/** The note a whole number of scale degrees from the base note, up to `range` degrees away; always 0..127. */
int32_t quantiseToScale (int32_t baseNote, double value, int32_t range, int32_t scale) noexcept;

/** Everything the step clock and the display need to know about one step. */
struct MappedStep
{
    StepPoint point;         /**< the evaluated point of the step */
    double value = 0.0;      /**< the shaped value, -1..1 */
    bool gate = false;       /**< whether the step sounds */
    int32_t note = -1;       /**< the quantised note, or -1 when the gate is shut */
    float velocity = 1.0f;   /**< the velocity factor, 0.08..1 */
};

/** Evaluates and maps one step around the base note, in the order the step clock plays it. */
MappedStep mapStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, int32_t baseNote) noexcept;

} // namespace lyrandel
