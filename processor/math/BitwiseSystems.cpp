/*
 * Turns a step into a value in -1..1 by one of twenty integer bit recipes. evaluateBitwise reduces
 * the index into the step count, bounds the stride, the two shifts and the mask, and builds a
 * wrapping counter t from them. Each case then mixes t, the index and the settings by shifts,
 * masks and products, or by a few generations of a one-dimensional automaton, and spreads the
 * result over -1..1 through the mask.
 */
#include "MathSystems.h"

namespace lyrandel
{

namespace
{
    constexpr int numBitwiseSystems = 20;
    constexpr uint32_t automatonStart = 0x8000u;
    // Automata run 1 to 24 generations: step i with shift B g runs (i + g) mod 24 + 1, so i = 30
    // and g = 2 give 9.
    constexpr int32_t maxGenerations = 24;

    /** Bits 0..7 of a to the even bits, bits 0..7 of b to the odd bits, of a 16-bit result. */
    uint32_t mortonInterleave (uint32_t a, uint32_t b) noexcept
    {
        uint32_t result = 0;

        for (uint32_t j = 0; j < 8; ++j)
        {
            result |= ((a >> j) & 1u) << (2 * j);
            result |= ((b >> j) & 1u) << (2 * j + 1);
        }

        return result;
    }

    // New bit j is bit j-1 XOR (bit j OR bit j+1); a missing neighbour counts as 0, and bits
    // pushed past bit 31 are lost.
    uint32_t rule30 (uint32_t a) noexcept   { return (a << 1) ^ (a | (a >> 1)); }
    uint32_t rule90 (uint32_t a) noexcept   { return (a << 1) ^ (a >> 1); }

    uint32_t rule110 (uint32_t a) noexcept
    {
        // bits 0 and 31 have only one neighbour and stay off
        uint32_t next = 0;

        // Bits j-1, j and j+1 form a pattern 0..7 that selects one bit of 110, the rule table.
        for (uint32_t j = 1; j <= 30; ++j)
            next |= ((110u >> ((a >> (j - 1)) & 7u)) & 1u) << j;

        return next;
    }

    template <typename Rule>
    uint32_t runAutomaton (Rule rule, int32_t generations) noexcept
    {
        auto state = automatonStart;

        for (int32_t n = 0; n < generations; ++n)
            state = rule (state);

        return state;
    }
}

//==============================================================================
double evaluateBitwise (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept
{
    if (system < 0 || system >= numBitwiseSystems)
        return 0.0;

    const auto numSteps = effectiveSteps (steps);
    const auto i = (uint32_t) positiveMod (index, numSteps);

    const auto c = (uint32_t) std::max (settings.bitStride, (int32_t) 1);
    const auto e = (uint32_t) std::clamp (settings.bitShiftA, (int32_t) 0, (int32_t) 15);
    const auto g = (uint32_t) std::clamp (settings.bitShiftB, (int32_t) 0, (int32_t) 15);
    // With i = 0, stride 1 and mask 255 the counter t below is 257 + 255 = 512.
    const auto mask = (uint32_t) std::clamp (settings.bitMask, (int32_t) 3, (int32_t) 255);

    // the time counter; every product below wraps modulo 2^32 by design
    const uint32_t t = (257u * i + 257u) * c + mask;

    // Maps 0..mask evenly onto -1..1: with mask 255, 0 gives -1 and 255 gives 1.
    auto normalise        = [mask] (uint32_t v) { return (double) v / (double) mask * 2.0 - 1.0; };
    auto normaliseModulo  = [&]    (uint32_t v) { return normalise (v % (mask + 1)); };
    auto normaliseMasked  = [&]    (uint32_t v) { return normalise (v & mask); };
    auto signOf           = []     (bool positive) { return positive ? 1.0 : -1.0; };

    // i + g cannot overflow in 64 bits, whatever the step count
    const auto generations = (int32_t) (((int64_t) i + (int64_t) g) % maxGenerations) + 1;

    switch (system)
    {
        case 0:  return normaliseModulo (t);

        case 1:
        {
            // A triangle that rises over 0..mask and falls back: with mask 3 the period is 6, and
            // r = 5 reflects to 1.
            const auto period = std::max (2 * mask, 2u);
            const auto r = t % period;
            return normaliseMasked (r > mask ? period - r : r);
        }

        case 2:  return normaliseMasked (((c * t) % (mask + 1)) ^ (t % (mask + 1)));
        case 3:  return normaliseMasked ((t >> e) & (c * t));
        case 4:  return normaliseMasked ((t >> g) | (c * t));
        case 5:  return normaliseMasked ((5u * t) & (t >> g));
        case 6:  return normaliseMasked (t * ((t >> e) | (t >> g)));
        case 7:  return normaliseMasked ((t >> e) * (t & c));

        case 8:
        {
            int32_t width = 1;

            // Counts the bits that hold the mask, at most 16: mask 3 gives 2 and mask 255 gives 8.
            while ((1u << width) <= mask && width < 16)
                ++width;

            return normaliseMasked (bitReverse (t, width));
        }

        case 9:  return signOf ((i & ((c * i + 1u + e) & mask)) == 0);
        case 10: return normaliseMasked (t ^ (t >> 1));

        // the shift A reads the automata out at an offset, not as a time scale
        case 11: return normaliseMasked (runAutomaton (rule30, generations) >> (e % 8));
        case 12: return normaliseMasked (runAutomaton (rule90, generations) >> (e % 8));

        // The share of the mask's set bits that are also set in t, stretched over -1..1.
        case 13: return (double) popCount (t & mask) / (double) std::max (popCount (mask), (int32_t) 1) * 2.0 - 1.0;

        case 14:
        {
            const auto s = e % 8;

            if (s == 0)
                return normaliseMasked (t);

            const auto lowByte = t & 255u;
            // Rotates the low byte of t left by s within its eight bits.
            return normaliseMasked (((lowByte >> (8 - s)) | (lowByte << s)) & 255u);
        }

        case 15: return signOf ((popCount (i & mask) & 1) != 0);

        case 16:
        {
            const auto a = runAutomaton (rule110, generations);
            return normaliseMasked (a ^ (a >> 8) ^ (a >> 16) ^ (a >> 24));
        }

        case 17: return normaliseMasked (mortonInterleave (c * i, t >> e));
        // Both shifts are floored at 1 because t >> 0 would cancel the final ^ t.
        case 18: return normaliseMasked ((t >> std::max (g, 1u)) ^ (t >> std::max (e, 1u)) ^ (t >> 16) ^ t);

        case 19:
        {
            // the dragon curve turns by the bit just above the lowest set bit
            const auto turn = c * i + 1u;
            // turn & -turn keeps the lowest set bit: turn 6 gives 2 and bit 4 of 6 is set, so +1;
            // turn 2 also tests bit 4 and gives -1.
            const auto lowBit = turn & (0u - turn);
            return signOf ((turn & (2u * lowBit)) != 0);
        }

        default: return 0.0;
    }
}

} // namespace lyrandel
