/*
 * Turns a sequence position into a step index by one of six traversal orders and evaluates the
 * active math family's system at that index. traverseStep maps the position into 0..N-1, with N
 * taken from effectiveSteps. evaluateIndex then dispatches on mathFamily to the family evaluators,
 * and the scalar families go through scalarPoint to get x and y. evaluateStep chains the two.
 * rawStepValue repeats the same dispatch but keeps only the raw z, for callers that need the value
 * without building a point. Integer products use the wrapping helpers, so extreme settings cannot
 * overflow.
 */
#include "StepEvaluation.h"
#include "MathSystems.h"

namespace lyrandel
{

namespace
{
    constexpr int32_t primeTable[17] = { 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59 };
    constexpr double goldenRatio = 1.618033988749895;

    // 2N - 2 in wrap-around 32-bit arithmetic, so an absurd step count cannot overflow
    int32_t pingPongLength (int32_t n) noexcept
    {
        // For N = 5 this is 8: a pass goes up 0..4 and back down through 3..1, without repeating
        // either end.
        return wrappingSub (wrappingMul (2, n), 2);
    }
}

int32_t activeSystemIndex (const SettingsSnapshot& settings) noexcept
{
    switch (settings.mathFamily)
    {
        case 0:  return settings.waveFormula;
        case 1:  return settings.geometryFormula;
        case 2:  return settings.sequenceFormula;
        case 3:  return settings.chaosFormula;
        case 4:  return settings.bitwiseFormula;
        default: return 0;
    }
}

int32_t passLength (const SettingsSnapshot& settings, int32_t steps) noexcept
{
    const auto n = effectiveSteps (steps);
    return settings.traversal == 2 ? pingPongLength (n) : n;
}

int32_t primeMultiplier (int32_t steps, int32_t start) noexcept
{
    // Uses the same floor of 2 as effectiveSteps, so the coprime test matches the modulus that
    // traverseStep reduces by.
    const auto n = std::max (steps, (int32_t) 2);
    const auto s = positiveMod (start, 17);

    for (int32_t i = 0; i < 17; ++i)
    {
        // Searches the table cyclically from slot s. For 12 steps and start 0 it rejects 2 and 3
        // and returns 5. It returns 1 only if every table prime shares a factor with the step
        // count.
        const auto p = primeTable[(s + i) % 17];

        if (gcd (p, n) == 1)
            return p;
    }

    return 1;
}

int32_t bitReversedPosition (int32_t position, int32_t steps) noexcept
{
    const auto n = std::max (steps, (int32_t) 2);
    int32_t bits = 0;
    int32_t size = 1;

    // size becomes the smallest power of two not below N, capped at 2^16. For N = 5 that is 8,
    // with 3 bits.
    while (size < n && bits < 16)
    {
        size *= 2;
        ++bits;
    }

    const auto r = positiveMod (position, n);
    int32_t kept = 0;

    // Walks 0..size-1 in bit-reversed order and counts only values below N. For N = 5 the reversed
    // sequence 0,4,2,6,1,5,3,7 yields 0,4,2,1,3. A position beyond the values found, which is
    // possible only when N exceeds the 16-bit cap, falls through to r.
    for (int32_t k = 0; k < size; ++k)
    {
        const auto b = (int32_t) bitReverse ((uint32_t) k, bits);

        if (b >= n)
            continue;

        if (kept == r)
            return b;

        ++kept;
    }

    return r;
}

int32_t traverseStep (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept
{
    const auto n = effectiveSteps (steps);
    const auto r = positiveMod (step, n);

    switch (settings.traversal)
    {
        case 1:
            // Reverse order: for N = 4, positions 0..3 read 3,2,1,0.
            return n - 1 - r;

        case 2:
        {
            const auto p = pingPongLength (n);
            const auto q = positiveMod (step, p);
            // For N = 5, p = 8. q = 5 gives 3 and q = 7 gives 1, so each turning point plays once
            // per pass.
            return q < n ? q : p - q;
        }

        case 3:
        {
            // Golden-ratio scatter. For N = 8, step 1 gives floor (0.618 * 8) = 4 and step 2 gives
            // floor (0.236 * 8) = 1. The min keeps rounding at the top from reaching N.
            const auto k = (int32_t) std::floor (fract ((double) step / goldenRatio) * (double) n);
            return k < 0 ? 0 : std::min (k, n - 1);
        }

        case 4:
        {
            // A multiplier coprime with N makes p * step mod N a permutation of 0..N-1. The start
            // slot depends on N and the family: for N = 12 and family 0 it is slot 12, giving 41,
            // so step 1 maps to 5 and step 2 maps to 10.
            const auto p = primeMultiplier (steps, wrappingAdd (n, wrappingMul (3, settings.mathFamily)));
            return positiveMod (wrappingMul (p, step), n);
        }

        case 5:
            return bitReversedPosition (step, steps);

        default:
            return r;
    }
}

StepPoint scalarPoint (double v, int32_t index, int32_t steps) noexcept
{
    const auto n = effectiveSteps (steps);
    // x spreads the index over -1..1 (index 3 of 4 gives 0.5), y is the clamped value, and z keeps
    // v unclamped for the mapping stage.
    return { clampUnit ((double) index / (double) n * 2.0 - 1.0), clampUnit (v), v };
}

StepPoint evaluateIndex (const SettingsSnapshot& settings, int32_t index, int32_t steps) noexcept
{
    switch (settings.mathFamily)
    {
        case 0:  return scalarPoint (evaluateWaves (settings, settings.waveFormula, index, steps), index, steps);
        case 1:  return evaluateGeometry (settings, settings.geometryFormula, index, steps);
        case 2:  return scalarPoint (evaluateSequence (settings, settings.sequenceFormula, index, steps), index, steps);
        case 3:  return evaluateChaos (settings, settings.chaosFormula, index, steps);
        case 4:  return scalarPoint (evaluateBitwise (settings, settings.bitwiseFormula, index, steps), index, steps);
        default: return {};
    }
}

StepPoint evaluateStep (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept
{
    return evaluateIndex (settings, traverseStep (settings, step, steps), steps);
}

double rawStepValue (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept
{
    // The same dispatch as evaluateIndex but without scalarPoint, so only z is produced.
    const auto index = traverseStep (settings, step, steps);

    switch (settings.mathFamily)
    {
        case 0:  return evaluateWaves (settings, settings.waveFormula, index, steps);
        case 1:  return evaluateGeometry (settings, settings.geometryFormula, index, steps).z;
        case 2:  return evaluateSequence (settings, settings.sequenceFormula, index, steps);
        case 3:  return evaluateChaos (settings, settings.chaosFormula, index, steps).z;
        case 4:  return evaluateBitwise (settings, settings.bitwiseFormula, index, steps);
        default: return 0.0;
    }
}

} // namespace lyrandel
