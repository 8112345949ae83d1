/*
 * Turns a step's raw value into the note, gate and velocity that the sequencer plays. mapStep runs
 * the stages in a fixed order. evaluateStep gives the point, and shapeValue passes its z through a
 * pitch source, offset, wrap and exponent curve into -1..1. gateForStep then decides, from that
 * value or from the traversed index, whether the step sounds. quantiseToScale places a sounding
 * step on a scale around the base note, and velocityForStep scales the velocity. Several stages
 * call traverseStep again on the same position, so they all see the index the point was evaluated
 * at.
 */
#include "StepMapping.h"

#include <juce_core/juce_core.h>

namespace lyrandel
{

namespace
{
    constexpr double goldenRatio = 1.618033988749895;

    constexpr ScaleRow scaleTable[] =
    {
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, 12 },   // Chromatic
        { { 0, 2, 4, 5, 7, 9, 11 },                  7 },   // Major
        { { 0, 2, 3, 5, 7, 8, 10 },                  7 },   // Natural Minor
        { { 0, 2, 3, 5, 7, 9, 10 },                  7 },   // Dorian
        { { 0, 1, 3, 5, 7, 8, 10 },                  7 },   // Phrygian
        { { 0, 2, 4, 6, 7, 9, 11 },                  7 },   // Lydian
        { { 0, 2, 4, 5, 7, 9, 10 },                  7 },   // Mixolydian
        { { 0, 2, 3, 5, 7, 8, 11 },                  7 },   // Harmonic Minor
        { { 0, 2, 4, 7, 9 },                         5 },   // Major Pentatonic
        { { 0, 3, 5, 7, 10 },                        5 },   // Minor Pentatonic
        { { 0, 2, 3, 5, 7, 9, 11 },                  7 },   // Melodic Minor
        { { 0, 2, 4, 6, 8, 10 },                     6 },   // Whole Tone
        { { 0, 1, 3, 4, 6, 7, 9, 10 },               8 },   // Diminished
        { { 0, 2, 3, 6, 7, 8, 11 },                  7 },   // Hungarian Minor
    };

    constexpr int32_t numScales = (int32_t) (sizeof (scaleTable) / sizeof (scaleTable[0]));

    double pitchSource (const SettingsSnapshot& settings, double z, int32_t step, double previousRaw) noexcept
    {
        switch (settings.pitchMode)
        {
            // Folds magnitude into -1..1: z = 0.25 gives -0.5, and z = -1 gives 1.
            case 1:  return std::abs (z) * 2.0 - 1.0;
            // Follows the change from the previous position rather than the level; tanh keeps a
            // large jump inside -1..1.
            case 2:  return safeTanh ((z - previousRaw) * 2.5);
            case 3:  return ((uint32_t) step & 1u) != 0 ? -z : z;   // parity of the position, not the index
            default: return z;
        }
    }

    double wrapValue (int32_t wrapMode, double v) noexcept
    {
        switch (wrapMode)
        {
            case 0:
                return clampUnit (v);

            case 1:
            {
                // Wraps into -1..1 like a sawtooth: 1.5 becomes -0.5.
                auto w = std::fmod (v + 1.0, 2.0);

                if (w < 0.0)
                    w += 2.0;

                return w - 1.0;
            }

            case 2:
            {
                // Folds back at the edges instead of jumping: 1.5 becomes 0.5, and 2.5 becomes
                // -0.5.
                auto w = std::fmod (v + 1.0, 4.0);

                if (w < 0.0)
                    w += 4.0;

                return w <= 2.0 ? w - 1.0 : 3.0 - w;
            }

            case 3:
                return std::tanh (v);

            default:
                // Values outside -1..1 pass through here and are limited by the final clamp in
                // shapeValue.
                return v;
        }
    }

    double velocitySource (const SettingsSnapshot& settings, int32_t step, int32_t steps, double value) noexcept
    {
        switch (settings.velocityMode)
        {
            case 1:  return std::abs (value);
            case 2:  return 0.5 * value + 0.5;
            // Scatters the level by the golden ratio over the traversed index, independent of the
            // value.
            case 3:  return fract ((double) (traverseStep (settings, step, steps) + 1) * goldenRatio);

            case 4:
            {
                // Iterates the logistic map index + 5 times from a seed set by chaosSeedX, with
                // the rate r raised above 3.45 by chaosEnergy. The 64-bit count keeps index + 5
                // from overflowing.
                auto x = 0.84 * (double) settings.chaosSeedX + 0.08;
                const auto r = 0.545 * (double) settings.chaosEnergy + 3.45;
                const auto iterations = (int64_t) traverseStep (settings, step, steps) + 5;

                for (int64_t i = 0; i < iterations; ++i)
                    x = r * x * (1.0 - x);

                return x;
            }

            default: return 1.0;
        }
    }
}

int32_t scaleCount() noexcept
{
    return numScales;
}

const ScaleRow& scaleRow (int32_t i) noexcept
{
    return scaleTable[i];
}

// The Delta source needs the raw value one position earlier. wrappingSub keeps that subtraction
// defined at INT32_MIN, and a negative position is reduced by traverseStep's modulus like any
// other.
double shapeValue (const SettingsSnapshot& settings, double z, int32_t step, int32_t steps) noexcept
{
    // only the Delta source looks back at the previous position
    const auto previousRaw = settings.pitchMode == 2 ? rawStepValue (settings, wrappingSub (step, 1), steps) : 0.0;
    return shapeValue (settings, z, step, steps, previousRaw);
}

double shapeValue (const SettingsSnapshot& settings, double z, int32_t step, int32_t, double previousRaw) noexcept
{
    auto v = pitchSource (settings, z, step, previousRaw);
    v = v + (double) settings.valueOffset;
    v = wrapValue (settings.wrapMode, v);

    // the exponent sweeps 0.35..3 on a log scale; NaN from any stage ends in the clamp
    const auto q = std::exp (std::log (0.35) + (std::log (3.0) - std::log (0.35)) * (double) settings.valueCurve);
    // valueCurve 0 gives the exponent 0.35 and 1 gives 3. With 0.35, a value of 0.25 rises to
    // about 0.62, and copysign restores the sign that abs removed.
    v = std::copysign (std::pow (std::abs (v), q), v);

    return clampUnit (v);
}

bool gateForStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, double value) noexcept
{
    // Index-based modes read the traversed index, so the rhythm follows the traversal order;
    // value-based modes read the shaped value.
    const auto i = traverseStep (settings, step, steps);
    const auto n = std::max (steps, (int32_t) 2);
    const auto threshold = (double) settings.gateThreshold;

    switch (settings.gateMode)
    {
        case 1:  return value >= 0.0;
        case 2:  return value >= threshold;
        case 3:  return fibonacciWordBit (i) == 1;
        case 4:  return (popCount ((uint32_t) i) & 1) != 0;
        // Offset by 2, so index 0 tests 2 and opens, while index 2 tests 4 and shuts.
        case 5:  return isPrime (wrappingAdd (i, 2));
        // Opens when i shares no set bit with (3i + 1) mod N. For N = 8, i = 1 gives 1 & 4 = 0 and
        // opens, while i = 3 gives 3 & 2 = 2 and shuts.
        case 6:  return (i & positiveMod (wrappingAdd (wrappingMul (3, i), 1), n)) == 0;
        // Compares magnitudes, so a negative threshold acts like its absolute value and both
        // polarities can open the gate.
        case 7:  return std::abs (value) >= std::abs (threshold);
        default: return true;
    }
}

float velocityForStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, double value) noexcept
{
    auto s = velocitySource (settings, step, steps, value);

    // written so that a NaN source counts as silent rather than leaking through
    s = s >= 0.0 ? std::min (s, 1.0) : 0.0;

    const auto depth = (double) settings.velocityDepth;
    // Blends toward 1 as depth falls. Depth 0 gives 1 for any source, depth 0.5 with s = 0 gives
    // 0.5, and depth 1 gives s itself, floored at 0.08.
    const auto f = s * depth + (1.0 - depth);

    if (f < 0.08)
        return 0.08f;

    return (float) std::min (1.0, f);
}

int32_t quantiseToScale (int32_t baseNote, double value, int32_t range, int32_t scale) noexcept
{
    // An out-of-range scale index is clamped to the nearest row rather than read past the table.
    const auto& row = scaleTable[juce::jlimit ((int32_t) 0, numScales - 1, scale)];
    const auto n = std::max (row.count, (int32_t) 1);

    const auto c = std::isnan (value) ? 0.0 : juce::jlimit (-1.0, 1.0, value);
    const auto r = std::max (range, (int32_t) 1);
    // k is the signed number of scale degrees from the base; a NaN value counts as 0 and gives the
    // base note.
    const auto k = juce::roundToInt ((double) r * c);

    const auto degree = positiveMod (k, n);
    // Major, base 60, range 10: value 0.4 gives k = 4, degree 4, octave 0, note 67. Value -0.3
    // gives k = -3, degree 4, octave -1, note 55.
    const auto octave = floorDiv (k, n);

    // in 64 bits: a far base note and a wide range must clamp, not overflow
    const auto note = (int64_t) baseNote + row.intervals[(size_t) degree] + 12 * (int64_t) octave;
    return (int32_t) juce::jlimit ((int64_t) 0, (int64_t) 127, note);
}

MappedStep mapStep (const SettingsSnapshot& settings, int32_t step, int32_t steps, int32_t baseNote) noexcept
{
    MappedStep result;
    result.point = evaluateStep (settings, step, steps);
    // shapeValue reads z and the sequence position, not the traversed index, so the Delta source
    // looks at the previous position of the sequence.
    result.value = shapeValue (settings, result.point.z, step, steps);
    result.gate = gateForStep (settings, step, steps, result.value);

    // note stays -1 when the gate is shut; velocity is computed either way.
    if (result.gate)
        result.note = quantiseToScale (baseNote, result.value, settings.mathRange, settings.scale);

    result.velocity = velocityForStep (settings, step, steps, result.value);
    return result;
}

} // namespace lyrandel
