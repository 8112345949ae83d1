/*
 * Tests evaluateBitwise, which takes a settings snapshot, a system number, a step index and a step
 * count, and returns a value in -1..1. Each test builds its snapshot with bitSettings and then
 * checks one area: worked values at chosen knobs, cellular-automaton read-outs, the levels a
 * two-bit mask allows, knob clamping, and index wrapping. The time values quoted in the comments
 * all fit T = 257 × stride × (index + 1) + mask. For example, 257 × 5 × 1 + 63 = 1348 and 257 × 32
 * × 64 + 255 = 526591. Masked integer results are turned into expected doubles through
 * maskedValue.
 */
#include "processor/math/MathSystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
    using lyrandel::evaluateBitwise;

    // The expected values are written to about sixteen significant digits, so this bound allows
    // only rounding in the last places. A real change in any formula still fails.
    constexpr double tolerance = 1.0e-12;

    // Bundles the four bit knobs in the order the brace rows below list them, so that each case
    // row can name a whole setting at once.
    struct BitKnobs
    {
        int32_t stride;
        int32_t shiftA;
        int32_t shiftB;
        int32_t mask;
    };

    constexpr BitKnobs defaults { 5, 5, 8, 63 };      // T = 1348 at index 0, 2633 at index 1
    // With mask 3 only two bits survive, so masked results can take just four levels; the
    // mask-three test depends on this.
    constexpr BitKnobs mask3    { 1, 0, 0, 3 };
    constexpr BitKnobs wide     { 32, 15, 15, 255 };  // the largest time value, 526591 at index 63
    constexpr BitKnobs odd      { 7, 3, 2, 100 };     // a mask that is not all ones

    // Starts from a default-constructed SettingsSnapshot and overwrites only mathFamily and the
    // four bit fields. Every other setting keeps its default in every test.
    SettingsSnapshot bitSettings (const BitKnobs& knobs)
    {
        SettingsSnapshot s;
        s.mathFamily = 4;
        s.bitStride = knobs.stride;
        s.bitShiftA = knobs.shiftA;
        s.bitShiftB = knobs.shiftB;
        s.bitMask = knobs.mask;
        return s;
    }

    // Maps a masked integer 0..mask linearly onto -1..1: 0 gives -1 and mask gives 1. For example,
    // 4 with mask 63 gives 8 / 63 - 1 = -0.873, the first row below.
    double maskedValue (int v, int mask)
    {
        return (double) v / (double) mask * 2.0 - 1.0;
    }

    // System numbers 0..19 are valid, and the loops run up to this count. Number 20 is checked
    // separately and must give 0.
    constexpr int numSystems = 20;
}

//==============================================================================
TEST (BitwiseSystems, DefaultKnobCases)
{
    // Rows at the default knobs. The first two rows are masked T values, and the sign rows cover
    // five consecutive indices. The last three rows show that system numbers outside 0..19,
    // including INT_MIN, give 0 rather than reading out of bounds.
    struct Case { int system; int index; double expected; };

    const Case cases[] =
    {
        {  0, 0, -0.873015873015873 },    // 1348 mod 64 = 4
        {  0, 1, -0.7142857142857143 },   // 2633 mod 64 = 9
        {  9, 0, 1.0 }, {  9, 1, -1.0 }, {  9, 2, 1.0 }, {  9, 3, -1.0 }, {  9, 4, 1.0 },
        { 15, 0, -1.0 }, { 15, 1, 1.0 }, { 15, 2, 1.0 }, { 15, 3, -1.0 }, { 15, 4, 1.0 },
        { 19, 0, -1.0 }, { 19, 1, 1.0 }, { 19, 2, 1.0 }, { 19, 3, -1.0 }, { 19, 4, -1.0 },   // t = 1, 6, 11, 16, 21
        { 13, 0, -0.6666666666666667 },   // one of the mask's six bits
        {  8, 0, maskedValue (8, 63) },   // low six bits 000100 reversed
        { 20, 0, 0.0 },
        { -1, 0, 0.0 },
        { std::numeric_limits<int>::min(), 0, 0.0 },
    };

    // All rows share one snapshot because only the system and index vary; the step count is 16
    // throughout.
    const auto settings = bitSettings (defaults);

    for (const auto& c : cases)
        EXPECT_NEAR (evaluateBitwise (settings, c.system, c.index, 16), c.expected, tolerance)
            << "system " << c.system << " index " << c.index;

    // With mask 255 all eight low bits turn round: T = 1540 = ...00000100 gives 00100000.
    EXPECT_NEAR (evaluateBitwise (bitSettings ({ 5, 5, 8, 255 }), 8, 0, 16), maskedValue (32, 255), tolerance);

    // Mask 64 is seven bits long: T = 1349 ends in 1000101, reversed 1010001, masked 64.
    EXPECT_NEAR (evaluateBitwise (bitSettings ({ 5, 5, 8, 64 }), 8, 0, 16), 1.0, tolerance);
}

// There are five rows per system, one for each knob set plus the wrapping row. The index is always
// one below the step count, so no index wrapping enters these expected values.
TEST (BitwiseSystems, MatchTheFormulasAtChosenSettings)
{
    // Worked independently from the formulas. The wide knobs reach the largest time value,
    // where the Robot Arp product wraps; the last rows take a step count of 2^31 - 1, where
    // the time counter and the stride products wrap too.
    struct Case { int system; BitKnobs knobs; int index; int steps; double expected; };

    // Rows are grouped by system in ascending order. Keep that order when adding a knob set, so
    // that each system keeps one row per setting.
    const Case cases[] =
    {
        {  0, defaults,         11,         16, 0.873015873015873 },
        {  0, mask3,             5,          8, -0.33333333333333337 },
        {  0, wide,             63,         64, 1.0 },
        {  0, odd,              17,         24, 0.21999999999999997 },
        {  0, defaults, 2147483646, 2147483647, 0.8412698412698412 },
        {  1, defaults,         11,         16, -0.5238095238095238 },
        {  1, mask3,             5,          8, 1.0 },
        {  1, wide,             63,         64, 0.8745098039215686 },
        {  1, odd,              17,         24, 0.28 },
        {  1, defaults, 2147483646, 2147483647, 0.26984126984126977 },
        {  2, defaults,         11,         16, -0.11111111111111116 },
        {  2, mask3,             5,          8, -1.0 },
        {  2, wide,             63,         64, -0.7568627450980392 },
        {  2, odd,              17,         24, -0.36 },
        {  2, defaults, 2147483646, 2147483647, -0.23809523809523814 },
        {  3, defaults,         11,         16, 0.11111111111111116 },
        {  3, mask3,             5,          8, -0.33333333333333337 },
        {  3, wide,             63,         64, -1.0 },
        {  3, odd,              17,         24, -0.92 },
        {  3, defaults, 2147483646, 2147483647, -1.0 },
        {  4, defaults,         11,         16, 1.0 },
        {  4, mask3,             5,          8, -0.33333333333333337 },
        {  4, wide,             63,         64, 0.8823529411764706 },
        {  4, odd,              17,         24, -0.28 },
        {  4, defaults, 2147483646, 2147483647, 0.873015873015873 },
        {  5, defaults,         11,         16, 0.1428571428571428 },
        {  5, mask3,             5,          8, -0.33333333333333337 },
        {  5, wide,             63,         64, -0.8745098039215686 },
        {  5, odd,              17,         24, -0.36 },
        {  5, defaults, 2147483646, 2147483647, 0.0793650793650793 },
        {  6, defaults,         11,         16, -0.8412698412698413 },
        {  6, mask3,             5,          8, -0.33333333333333337 },
        {  6, wide,             63,         64, 0.8823529411764706 },
        {  6, odd,              17,         24, 0.9199999999999999 },
        {  6, defaults, 2147483646, 2147483647, -0.04761904761904767 },
        {  7, defaults,         11,         16, 0.11111111111111116 },
        {  7, mask3,             5,          8, -0.33333333333333337 },
        {  7, wide,             63,         64, -1.0 },
        {  7, odd,              17,         24, -0.36 },
        {  7, defaults, 2147483646, 2147483647, -1.0 },
        {  8, defaults,         11,         16, 0.746031746031746 },
        {  8, mask3,             5,          8, 0.33333333333333326 },
        {  8, wide,             63,         64, 1.0 },
        {  8, odd,              17,         24, -0.36 },
        {  8, defaults, 2147483646, 2147483647, -0.2698412698412699 },
        {  9, defaults,         11,         16, -1.0 },
        {  9, mask3,             5,          8, 1.0 },
        {  9, wide,             63,         64, -1.0 },
        {  9, odd,              17,         24, 1.0 },
        {  9, defaults, 2147483646, 2147483647, -1.0 },
        { 10, defaults,         11,         16, -0.8095238095238095 },
        { 10, mask3,             5,          8, -0.33333333333333337 },
        { 10, wide,             63,         64, 0.0039215686274509665 },
        { 10, odd,              17,         24, -1.0 },
        { 10, defaults, 2147483646, 2147483647, 0.23809523809523814 },
        { 11, defaults,         11,         16, 0.8095238095238095 },
        { 11, mask3,             5,          8, -1.0 },
        { 11, wide,             63,         64, 0.9294117647058824 },
        { 11, odd,              17,         24, 1.0 },
        { 11, defaults, 2147483646, 2147483647, 0.6190476190476191 },
        { 12, defaults,         11,         16, -1.0 },
        { 12, mask3,             5,          8, -1.0 },
        { 12, wide,             63,         64, 0.33333333333333326 },
        { 12, odd,              17,         24, -1.0 },
        { 12, defaults, 2147483646, 2147483647, 0.33333333333333326 },
        { 13, defaults,         11,         16, 0.6666666666666667 },
        { 13, mask3,             5,          8, 0.0 },
        { 13, wide,             63,         64, 1.0 },
        { 13, odd,              17,         24, 0.33333333333333326 },
        { 13, defaults, 2147483646, 2147483647, 0.33333333333333326 },
        { 14, defaults,         11,         16, 0.4920634920634921 },
        { 14, mask3,             5,          8, -0.33333333333333337 },
        { 14, wide,             63,         64, 1.0 },
        { 14, odd,              17,         24, -0.92 },
        { 14, defaults, 2147483646, 2147483647, -0.7777777777777778 },
        { 15, defaults,         11,         16, 1.0 },
        { 15, mask3,             5,          8, 1.0 },
        { 15, wide,             63,         64, -1.0 },
        { 15, odd,              17,         24, -1.0 },
        { 15, defaults, 2147483646, 2147483647, 1.0 },
        { 16, defaults,         11,         16, -0.873015873015873 },
        { 16, mask3,             5,          8, -0.33333333333333337 },
        { 16, wide,             63,         64, 0.8431372549019607 },
        { 16, odd,              17,         24, -0.92 },
        { 16, defaults, 2147483646, 2147483647, -0.33333333333333337 },
        { 17, defaults,         11,         16, -0.015873015873015928 },
        { 17, mask3,             5,          8, 1.0 },
        { 17, wide,             63,         64, -1.0 },
        { 17, odd,              17,         24, -0.28 },
        { 17, defaults, 2147483646, 2147483647, -0.3015873015873016 },
        { 18, defaults,         11,         16, 0.1428571428571428 },
        { 18, mask3,             5,          8, -0.33333333333333337 },
        { 18, wide,             63,         64, 0.9372549019607843 },
        { 18, odd,              17,         24, -0.92 },
        { 18, defaults, 2147483646, 2147483647, 0.23809523809523814 },
        { 19, defaults,         11,         16, 1.0 },
        { 19, mask3,             5,          8, 1.0 },
        { 19, wide,             63,         64, -1.0 },
        { 19, odd,              17,         24, 1.0 },
        { 19, defaults, 2147483646, 2147483647, 1.0 },
    };

    // The failure message includes the mask because it is the quickest field for telling the knob
    // sets apart.
    for (const auto& c : cases)
        EXPECT_NEAR (evaluateBitwise (bitSettings (c.knobs), c.system, c.index, c.steps), c.expected, tolerance)
            << "system " << c.system << " mask " << c.knobs.mask << " index " << c.index << " steps " << c.steps;
}

// The expected bytes come from stepping each rule by hand, starting from a single set bit at
// position 15, as the hex states in the comment show.
TEST (BitwiseSystems, CellularAutomataFromTheMiddleBit)
{
    // Mask 255, shift B 0, stride 1, 32 steps: index i runs i + 1 generations from bit 15.
    // Read-out with shift A 7 is bits 7..14 of the state; shift A 15 reads the same (15 mod 8).
    //   Rule 30  A' = (A << 1) ^ (A | (A >> 1)):  0x1C000, 0x26000, 0x7B000, 0x89800
    //   Rule 90  A' = (A << 1) ^ (A >> 1):        0x14000, 0x22000, 0x55000, 0x80800
    //   Rule 110 (bit j from bits j-1..j+1):      0x18000, 0x38000, 0x68000, 0xF8000,
    //            whose four bytes fold to          0x81,    0x83,    0x86,    0x8F
    struct Case { int system; const char* name; int readOut[4]; };

    // readOut[i] is the byte after i + 1 generations: the state shifted right by 7 and masked to
    // 255. For example, 0x1C000 >> 7 = 0x380, whose low byte is 0x80.
    const Case cases[] =
    {
        { 11, "Rule 30",  { 0x80, 0xC0, 0x60, 0x30 } },
        { 12, "Rule 90",  { 0x80, 0x40, 0xA0, 0x10 } },
        { 16, "Rule 110", { 0x81, 0x83, 0x86, 0x8F } },
    };

    // The same table must hold under shift A 7 and shift A 15, which pins the read-out offset to
    // shift A mod 8. Code that used 15 directly would fail only in the second pass.
    for (int shiftA : { 7, 15 })
    {
        // Stride 1 and shift B 0 keep the generation count at exactly index + 1.
        const auto settings = bitSettings ({ 1, shiftA, 0, 255 });

        for (const auto& c : cases)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR (evaluateBitwise (settings, c.system, i, 32), maskedValue (c.readOut[i], 255), tolerance)
                    << c.name << " generation " << i + 1 << " shift A " << shiftA;
    }

    // The generation count is (i + shift B) mod 24 + 1: index 23 with shift B 1 runs one
    // generation again, index 22 with shift B 1 runs all 24.
    for (const auto& c : cases)
    {
        // (23 + 1) mod 24 + 1 = 1, so index 23 with shift B 1 must equal the first generation's
        // byte.
        EXPECT_NEAR (evaluateBitwise (bitSettings ({ 1, 7, 1, 255 }), c.system, 23, 32), maskedValue (c.readOut[0], 255), tolerance)
            << c.name;
        // Both sides run 24 generations: (22 + 1) mod 24 + 1 = 24 and (23 + 0) mod 24 + 1 = 24.
        // Exact equality is therefore expected.
        EXPECT_EQ (evaluateBitwise (bitSettings ({ 1, 7, 1, 255 }), c.system, 22, 32),
                   evaluateBitwise (bitSettings ({ 1, 7, 0, 255 }), c.system, 23, 32)) << c.name;
    }

    // After 24 generations of Rule 90 the bits that left the word are gone: the state is
    // 0x2800000, bits 7..14 read 0. (Without the loss, bit 7 would be set.)
    EXPECT_NEAR (evaluateBitwise (bitSettings ({ 1, 7, 0, 255 }), 12, 23, 32), -1.0, tolerance);
}

// With mask 3 every masked value lies in 0..3, which maskedValue sends to -1, -1/3, 1/3 and 1. The
// popcount of two bits, divided by two, gives 0, 0.5 or 1, which map to -1, 0 and 1.
TEST (BitwiseSystems, MaskThreeGivesFourLevelsExceptPopcount)
{
    // Popcount divides by the mask's two bits, so it also reaches 0; its formula holds over
    // the family's summary of four levels.
    const std::vector<double> fourLevels { -1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0 };
    const std::vector<double> popcountLevels { -1.0, 0.0, 1.0 };

    // The three knob sets share the mask but differ in stride and shifts, so the level check
    // cannot depend on them.
    for (const auto& knobs : { mask3, BitKnobs { 5, 5, 8, 3 }, BitKnobs { 32, 15, 15, 3 } })
    {
        const auto settings = bitSettings (knobs);

        for (int system = 0; system < numSystems; ++system)
        {
            // Only system 13 is checked against the three popcount levels; all other systems must
            // land on one of the four.
            const auto& levels = system == 13 ? popcountLevels : fourLevels;

            for (int i = 0; i < 64; ++i)
            {
                const auto v = evaluateBitwise (settings, system, i, 64);
                // A value counts as on a level if it lies within tolerance of any listed level.
                // Exact equality would be too strict for -1/3 and 1/3.
                const auto onALevel = std::any_of (levels.begin(), levels.end(),
                                                   [v] (double level) { return std::abs (v - level) < tolerance; });

                EXPECT_TRUE (onALevel) << "system " << system << " index " << i << " gave " << v;
            }
        }
    }

    // T = 257 (i + 1) + 3 with stride 1: index 0 gives T AND 3 = 0, index 1 gives 1.
    EXPECT_EQ (evaluateBitwise (bitSettings (mask3), 13, 0, 8), -1.0);
    // T = 257 × 2 + 3 = 517 and 517 AND 3 = 1, so one of the two bits is set. Popcount then gives
    // 1/2 × 2 - 1 = 0.
    EXPECT_EQ (evaluateBitwise (bitSettings (mask3), 13, 1, 8), 0.0);
}

// Knobs outside their ranges must act exactly like the nearest in-range value. The first pair
// shows stride below 1 becoming 1, shift A below 0 becoming 0, shift B above 15 becoming 15, and
// the mask above 255 becoming 255.
TEST (BitwiseSystems, KnobsOutsideTheirRangesAreClampedAgain)
{
    const auto outside = bitSettings ({ -3, -4, 99, 1000 });
    const auto clamped = bitSettings ({ 1, 0, 15, 255 });
    // This pair tests the opposite ends: stride 0, shift A 16, shift B -1 and mask 0 must read as
    // 1, 15, 0 and 3.
    const auto lowMask = bitSettings ({ 0, 16, -1, 0 });
    const auto lowMaskClamped = bitSettings ({ 1, 15, 0, 3 });

    for (int system = 0; system < numSystems; ++system)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Exact equality is required: a clamped knob must give the very same double as the
            // in-range knob, not merely a close one.
            EXPECT_EQ (evaluateBitwise (outside, system, i, 16), evaluateBitwise (clamped, system, i, 16)) << system;
            EXPECT_EQ (evaluateBitwise (lowMask, system, i, 16), evaluateBitwise (lowMaskClamped, system, i, 16)) << system;
        }
    }
}

// Indices are taken modulo the step count, and any step count below 2 behaves as 2.
TEST (BitwiseSystems, IndexWrapsAndShortStepCountsActAsTwo)
{
    const auto settings = bitSettings (odd);

    for (int system = 0; system < numSystems; ++system)
    {
        // -1 mod 24 must be 23, so a negative index wraps to a positive residue rather than
        // truncating towards zero.
        EXPECT_EQ (evaluateBitwise (settings, system, -1, 24), evaluateBitwise (settings, system, 23, 24)) << system;
        // INT32_MAX mod 24 = 7, so the largest index must read the same as index 7.
        EXPECT_EQ (evaluateBitwise (settings, system, std::numeric_limits<int32_t>::max(), 24),
                   evaluateBitwise (settings, system, std::numeric_limits<int32_t>::max() % 24, 24)) << system;

        // Step counts 2, 1, 0 and -7 all behave as 2. Indices 0 and 1 read as themselves, and
        // index 5 reads as 5 % 2 = 1.
        for (int steps : { 2, 1, 0, -7 })
            for (int index : { 0, 1, 5 })
                EXPECT_EQ (evaluateBitwise (settings, system, index, steps), evaluateBitwise (settings, system, index % 2, 2))
                    << "system " << system << " steps " << steps;
    }
}
