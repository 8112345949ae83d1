#pragma once

#include "../math/StepEvaluation.h"

#include <array>
#include <cstring>

/** Remembers the points of one pass's indices for the display builder, so that each
    index of a rebuild is evaluated once however often the preview and the step list
    ask for it. Keyed on the exact bits of every setting an evaluation reads, so a
    remembered point is always the one a fresh evaluation would give.
*/
class StepPointMemo
{
public:
    static constexpr int capacity = 64;

    /** Forgets every point when the settings the mathematics reads have changed. */
    void follow (const SettingsSnapshot& s) noexcept
    {
        const auto key = keyOf (s);

        if (key != currentKey)
        {
            currentKey = key;
            known = 0;
        }
    }

    /** The point at an index the traversal has given, evaluated at most once per key. */
    lyrandel::StepPoint at (const SettingsSnapshot& s, int32_t index, int32_t steps) noexcept
    {
        if (index < 0 || index >= capacity)
            return lyrandel::evaluateIndex (s, index, steps);

        const auto bit = uint64_t { 1 } << index;

        if ((known & bit) == 0)
        {
            points[(size_t) index] = lyrandel::evaluateIndex (s, index, steps);
            known |= bit;
        }

        return points[(size_t) index];
    }

private:
    using Key = std::array<uint32_t, 27>;

    static uint32_t bits (float f) noexcept
    {
        uint32_t b;
        std::memcpy (&b, &f, sizeof b);
        return b;
    }

    static Key keyOf (const SettingsSnapshot& s) noexcept
    {
        return { (uint32_t) s.mathFamily, (uint32_t) lyrandel::activeSystemIndex (s), (uint32_t) s.steps,
                 (uint32_t) s.waveFrequency, bits (s.waveWarp), bits (s.waveDamping), bits (s.waveModulation),
                 bits (s.geometryAspect), bits (s.geometryRotation), (uint32_t) s.geometryOrder, bits (s.geometryScan),
                 (uint32_t) s.sequenceModulus, (uint32_t) s.sequenceSeed, (uint32_t) s.sequenceStride, bits (s.sequenceVariant),
                 bits (s.chaosSeedX), bits (s.chaosSeedY), bits (s.chaosEnergy), (uint32_t) s.chaosIterations,
                 (uint32_t) s.bitShiftA, (uint32_t) s.bitShiftB, (uint32_t) s.bitMask, (uint32_t) s.bitStride,
                 0, 0, 0, 1 };   // the last word keeps a default key from matching an empty one
    }

    Key currentKey {};
    uint64_t known = 0;
    std::array<lyrandel::StepPoint, capacity> points {};
};
