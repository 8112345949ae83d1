/*
 * Tests evaluateSequence, which maps a system number, step index and step count to a value in
 * -1..1 built from integer sequences, and it also tests the modular sequence helpers on their own.
 * Each snapshot comes from sequenceSettings, and the sequence argument is n = seed + stride ×
 * index. For example, seed 7 and stride 5 give 7, 12, 17, and seed 127 with stride 32 at index 63
 * gives 2143. Residue systems are read back through residueValue and the rest are compared with
 * worked values. Further checks cover modulus 2, Recaman's 64-term limit, index wrapping and exact
 * 64-bit sums.
 */
#include "processor/math/MathSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The integer sequences are defined beside their systems; declared here to test them alone.
namespace lyrandel
{
    // These declarations must match the definitions' parameter and return types, or the calls will
    // not bind to them.
    uint64_t fibonacciLucasMod (int32_t n, uint64_t m, bool lucas) noexcept;
    uint64_t tribonacciMod (int32_t n, uint64_t m) noexcept;
    uint64_t pellMod (int32_t n, uint64_t m) noexcept;
    uint64_t jacobsthalMod (int32_t n, uint64_t m) noexcept;
    int64_t sternDiatomic (int32_t n) noexcept;
}

namespace
{
    using lyrandel::evaluateSequence;

    // The bound allows only last-place rounding in expected values written to about sixteen
    // digits.
    constexpr double tolerance = 1.0e-12;

    // Bundles the four sequence knobs in the order the brace rows list them. variant is the only
    // float.
    struct SequenceKnobs
    {
        int32_t modulus;
        int32_t seed;
        int32_t stride;
        float variant;
    };

    // n runs 7, 12, 17, ... against modulus 12, so residues fall in 0..11.
    constexpr SequenceKnobs defaults { 12, 7, 5, 0.35f };
    constexpr SequenceKnobs unit     { 64, 1, 1, 0.0f };    // n = 1, 2, 3, ...; residues below 64 are the terms
    constexpr SequenceKnobs wide     { 64, 127, 32, 1.0f }; // the largest argument: n = 2143 at index 63
    // Prime modulus 29 with stride 3 gives n = 2 + 3 × 5 = 17 at index 5, the index the
    // wider-settings rows use.
    constexpr SequenceKnobs prime    { 29, 2, 3, 0.8f };

    // Only mathFamily and the four sequence fields are set; every other setting keeps its snapshot
    // default.
    SettingsSnapshot sequenceSettings (const SequenceKnobs& knobs)
    {
        SettingsSnapshot s;
        s.mathFamily = 2;
        s.sequenceModulus = knobs.modulus;
        s.sequenceSeed = knobs.seed;
        s.sequenceStride = knobs.stride;
        s.sequenceVariant = knobs.variant;
        return s;
    }

    // Maps a residue 0..modulus - 1 onto -1..1. With modulus 12, residue 1 gives 1 / 11 × 2 - 1 =
    // -0.818, the value F(7) = 13 produces below.
    double residueValue (int residue, int modulus)
    {
        return (double) residue / (double) (modulus - 1) * 2.0 - 1.0;
    }
}

//==============================================================================
TEST (SequenceSystems, FirstTermsWithUnitSeedAndStride)
{
    // Modulus 64, seed 1, stride 1, variant 0: indices 0..7 read n = 1..8.
    struct ResidueCase { int system; const char* name; int residues[8]; };

    // With modulus 64 and n = index + 1, each term below 64 is its own residue. The Pell and
    // Jacobsthal rows show the first terms that exceed the modulus.
    const ResidueCase residueCases[] =
    {
        {  0, "Fibonacci",          { 1, 1, 2, 3, 5, 8, 13, 21 } },
        {  1, "Lucas",              { 1, 3, 4, 7, 11, 18, 29, 47 } },
        {  2, "Tribonacci",         { 0, 1, 1, 2, 4, 7, 13, 24 } },     // T(1) = 0, T(2) = 1
        {  7, "GCD",                { 0, 1, 0, 3, 0, 1, 0, 7 } },       // gcd (n, 64) - 1
        {  9, "Modulo",             { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { 10, "Recaman",            { 1, 2, 4, 7, 3, 8, 14, 21 } },     // a(0) = 1, jumps of i
        { 12, "Ruler",              { 0, 1, 0, 2, 0, 1, 0, 3 } },
        { 14, "Beatty",             { 1, 3, 4, 6, 8, 9, 11, 12 } },     // floor (n phi)
        { 15, "Quadratic Residues", { 1, 4, 9, 16, 25, 36, 49, 0 } },
        { 16, "Pell",               { 1, 2, 5, 12, 29, 6, 41, 24 } },   // 70, 169, 408 reduced
        { 17, "Jacobsthal",         { 1, 1, 3, 5, 11, 21, 43, 21 } },   // 85 reduced
        { 18, "Stern Diatomic",     { 1, 1, 2, 1, 3, 2, 3, 1 } },
    };

    const auto settings = sequenceSettings (unit);

    // Eight steps and indices 0..7 keep every read inside one pass, with no wrapping.
    for (const auto& c : residueCases)
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR (evaluateSequence (settings, c.system, k, 8), residueValue (c.residues[k], 64), tolerance)
                << c.name << " at index " << k;

    struct ValueCase { int system; const char* name; double values[8]; };

    // These systems do not produce a residue: they give signs, fractions or scaled walks, so each
    // is compared directly with its output value.
    const ValueCase valueCases[] =
    {
        // 2 fract (n phi) - 1
        {  3, "Golden Ratio",   { 0.2360679774997898, -0.5278640450004204, 0.7082039324993694, -0.05572809000084078,
                                  -0.819660112501051, 0.41640786499873883, -0.34752415750147136, 0.8885438199983184 } },
        // bits 1..8 of the Fibonacci word 0100101001...
        {  4, "Fibonacci Word", { 1, -1, -1, 1, -1, 1, -1, -1 } },
        {  5, "Thue-Morse",     { 1, 1, -1, 1, -1, -1, 1, 1 } },
        // the walk over n = 1..k+1 stands at -1, 0, 1, 0, 1, 0, 1, 0; divided by sqrt (8)
        {  6, "Prime Walk",     { -0.33952309865331387, 0.0, 0.33952309865331387, 0.0,
                                  0.33952309865331387, 0.0, 0.33952309865331387, 0.0 } },
        // c starts at 1 and takes k + 1 steps: 4, 2, 1, 4, ...; 2 fract (0.11 log2 c) - 1
        {  8, "Collatz",        { -0.56, -0.78, -1.0, -0.56, -0.78, -1.0, -0.56, -0.78 } },
        { 11, "Van der Corput", { 0.0, -0.5, 0.5, -0.75, 0.25, -0.25, 0.75, -0.875 } },
        // column k of row k + 1: C(k + 1, k) = k + 1 is odd for odd rows only
        { 13, "Pascal Parity",  { 1, -1, 1, -1, 1, -1, 1, -1 } },
        { 19, "Paperfolding",   { 1, 1, -1, 1, 1, -1, -1, 1 } },
    };

    for (const auto& c : valueCases)
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR (evaluateSequence (settings, c.system, k, 8), c.values[k], tolerance)
                << c.name << " at index " << k;
}

// The indices 15 of 16, 63 of 64 and 5 of 12 each stay inside one pass, so no wrapping enters the
// expected values.
TEST (SequenceSystems, MatchTheFormulasAtWiderSettings)
{
    // Worked independently from the formulas: the default knobs at the last index, the
    // largest argument (n = 2143: the longest recurrences, Recaman's 64-term cap, 2017
    // Collatz steps) and a prime modulus with a short step count.
    struct Case { int system; SequenceKnobs knobs; int index; int steps; double expected; };

    const Case cases[] =
    {
        {  0, defaults, 15, 16, 0.2727272727272727 },
        {  0, wide,    63, 64, -0.07936507936507942 },
        {  0, prime,    5, 12, -0.8571428571428572 },
        {  1, defaults, 15, 16, -0.4545454545454546 },
        {  1, wide,    63, 64, 0.4285714285714286 },
        {  1, prime,    5, 12, -0.7142857142857143 },
        {  2, defaults, 15, 16, -0.09090909090909094 },
        {  2, wide,    63, 64, 0.5555555555555556 },
        {  2, prime,    5, 12, 0.8571428571428572 },
        {  3, defaults, 15, 16, -0.5098020721807757 },
        {  3, wide,    63, 64, -0.8702562404505443 },
        {  3, prime,    5, 12, 0.6020100380731961 },
        {  4, defaults, 15, 16, 1.0 },
        {  4, wide,    63, 64, 1.0 },
        {  4, prime,    5, 12, 1.0 },
        {  5, defaults, 15, 16, 1.0 },
        {  5, wide,    63, 64, 1.0 },
        {  5, prime,    5, 12, -1.0 },
        {  6, defaults, 15, 16, -0.9051482536448664 },
        {  6, wide,    63, 64, -0.9950547536867305 },
        {  6, prime,    5, 12, 0.5207368837160413 },
        {  7, defaults, 15, 16, -0.8181818181818181 },
        {  7, wide,    63, 64, -1.0 },
        {  7, prime,    5, 12, -1.0 },
        {  8, defaults, 15, 16, -0.3810000067949295 },
        {  8, wide,    63, 64, -0.28000000000000025 },
        {  8, prime,    5, 12, 0.8321532786212167 },
        {  9, defaults, 15, 16, 0.8181818181818181 },
        {  9, wide,    63, 64, -0.015873015873015928 },
        {  9, prime,    5, 12, 0.2142857142857142 },
        { 10, defaults, 15, 16, 1.0 },
        { 10, wide,    63, 64, 1.0 },
        { 10, prime,    5, 12, 0.6428571428571428 },
        { 11, defaults, 15, 16, -0.421875 },
        { 11, wide,    63, 64, 0.95361328125 },
        { 11, prime,    5, 12, 0.0625 },
        { 12, defaults, 15, 16, -0.8181818181818181 },
        { 12, wide,    63, 64, -1.0 },
        { 12, prime,    5, 12, -1.0 },
        { 13, defaults, 15, 16, -1.0 },
        { 13, wide,    63, 64, -1.0 },
        { 13, prime,    5, 12, -1.0 },
        { 14, defaults, 15, 16, -0.09090909090909094 },
        { 14, wide,    63, 64, 0.33333333333333326 },
        { 14, prime,    5, 12, -0.1428571428571429 },
        { 15, defaults, 15, 16, -0.2727272727272727 },
        { 15, wide,    63, 64, -0.9682539682539683 },
        { 15, prime,    5, 12, 1.0 },
        { 16, defaults, 15, 16, -0.6363636363636364 },
        { 16, wide,    63, 64, 0.04761904761904767 },
        { 16, prime,    5, 12, -0.6428571428571428 },
        { 17, defaults, 15, 16, -0.09090909090909094 },
        { 17, wide,    63, 64, 0.3650793650793651 },
        { 17, prime,    5, 12, 0.2142857142857142 },
        { 18, defaults, 15, 16, 1.0 },
        { 18, wide,    63, 64, 0.9365079365079365 },
        { 18, prime,    5, 12, -0.6428571428571428 },
        { 19, defaults, 15, 16, 1.0 },
        { 19, wide,    63, 64, -1.0 },
        { 19, prime,    5, 12, 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (evaluateSequence (sequenceSettings (c.knobs), c.system, c.index, c.steps), c.expected, tolerance)
            << "system " << c.system << " modulus " << c.knobs.modulus << " index " << c.index;
}

TEST (SequenceSystems, DefaultKnobCases)
{
    // 16 steps, modulus 12, seed 7, stride 5, variant 0.35: n = 7, 12, 17, ...
    struct Case { int system; int index; double expected; };

    // The GCD rows use gcd - 1 as the residue: gcd (12, 12) - 1 = 11 is the top residue for
    // modulus 12 and gives 1. The last three rows show that system numbers outside 0..19 give 0.
    const Case cases[] =
    {
        {  0, 0, -0.8181818181818181 },   // F(7) = 13, residue 1
        {  0, 1, -1.0 },                  // F(12) = 144, residue 0
        {  1, 0, -0.09090909090909094 },  // L(7) = 29, residue 5
        {  7, 0, -1.0 },                  // gcd (7, 12) = 1
        {  7, 1, 1.0 },                   // gcd (12, 12) = 12, not reduced
        {  9, 0, 0.2727272727272727 },
        {  5, 0, 1.0 },                   // 111
        {  5, 1, -1.0 },                  // 1100
        { 13, 0, 1.0 },                   // C(7, 0)
        { 11, 0, 0.75 },
        { 19, 2, 1.0 },                   // 17 mod 4 = 1
        { 19, 0, -1.0 },                  // 7 mod 4 = 3
        { 10, 1, -0.6363636363636364 },   // 7 - 5 = 2 is positive and new
        {  6, 0, 0.24491866240370913 },   // tanh (1 / 4)
        { 20, 0, 0.0 },
        { -1, 0, 0.0 },
        { std::numeric_limits<int>::max(), 3, 0.0 },
    };

    const auto settings = sequenceSettings (defaults);

    for (const auto& c : cases)
        EXPECT_NEAR (evaluateSequence (settings, c.system, c.index, 16), c.expected, tolerance)
            << "system " << c.system << " index " << c.index;
}

// Modulus 2 leaves only residues 0 and 1, which residueValue maps to exactly -1 and 1. Every
// residue system must therefore land on an extreme, whatever the seed and stride.
TEST (SequenceSystems, ModulusTwoLeavesOnlyTheExtremes)
{
    // These are the systems that the first test reads back as residues.
    const int residueSystems[] = { 0, 1, 2, 7, 9, 10, 12, 14, 15, 16, 17, 18 };

    for (const auto& knobs : { SequenceKnobs { 2, 7, 5, 0.35f }, SequenceKnobs { 2, 1, 1, 0.0f }, SequenceKnobs { 2, 127, 32, 1.0f } })
    {
        const auto settings = sequenceSettings (knobs);

        for (auto system : residueSystems)
            for (int k = 0; k < 64; ++k)
                EXPECT_EQ (std::abs (evaluateSequence (settings, system, k, 64)), 1.0)
                    << "system " << system << " seed " << knobs.seed << " index " << k;
    }
}

// The Recaman system keeps its first 64 terms. With 100 steps, every index from 64 to 99 must
// repeat index 63.
TEST (SequenceSystems, RecamanKeepsAtMostSixtyFourTerms)
{
    // With more than 64 steps every index past 63 reads the 64th term.
    for (const auto& knobs : { defaults, unit, wide, prime })
    {
        const auto settings = sequenceSettings (knobs);
        // Index 63 holds the 64th term, the last one the system keeps.
        const auto last = evaluateSequence (settings, 10, 63, 100);

        for (int k : { 64, 80, 99 })
            EXPECT_EQ (evaluateSequence (settings, 10, k, 100), last) << "seed " << knobs.seed << " index " << k;
    }

    // Worked independently: a(63) = 317 for the default knobs (a(64) would be 637) and
    // 272 for seed 2, stride 3 (a(64) would be 80).
    EXPECT_NEAR (evaluateSequence (sequenceSettings (defaults), 10, 99, 100), residueValue (317 % 12, 12), tolerance);
    // 317 mod 12 = 5 and 272 mod 29 = 11. If the cap moved, the next terms' residues would show up
    // instead: 637 mod 12 = 1 and 80 mod 29 = 22.
    EXPECT_NEAR (evaluateSequence (sequenceSettings (prime), 10, 64, 100), residueValue (272 % 29, 29), tolerance);
}

// Indices wrap modulo the step count, and any step count below 2 acts as 2, the same as for the
// bitwise systems.
TEST (SequenceSystems, IndexWrapsAndShortStepCountsActAsTwo)
{
    const auto settings = sequenceSettings (prime);

    for (int system = 0; system < 20; ++system)
    {
        // -1 mod 16 must give 15, a positive residue.
        EXPECT_EQ (evaluateSequence (settings, system, -1, 16), evaluateSequence (settings, system, 15, 16)) << system;
        // Index 16 of 16 starts the next pass, so it reads the same as index 0.
        EXPECT_EQ (evaluateSequence (settings, system, 16, 16), evaluateSequence (settings, system, 0, 16)) << system;
        // -2^31 is a multiple of 16, so INT32_MIN must wrap to index 0 without overflowing.
        EXPECT_EQ (evaluateSequence (settings, system, std::numeric_limits<int32_t>::min(), 16),
                   evaluateSequence (settings, system, 0, 16)) << system;

        // Index 5 reads as 5 % 2 = 1 once the step count is raised to 2.
        for (int steps : { 2, 1, 0, -7 })
            for (int index : { 0, 1, 5 })
                EXPECT_EQ (evaluateSequence (settings, system, index, steps), evaluateSequence (settings, system, index % 2, 2))
                    << "system " << system << " steps " << steps;
    }
}

//==============================================================================
TEST (SequenceFunctions, StartValuesAndSmallModuli)
{
    using namespace lyrandel;

    // Up to n = 1 the start values come back reduced; a modulus below 2 gives 0.
    EXPECT_EQ (fibonacciLucasMod (0, 7, false), 0u);
    // A negative n is treated as a start index and returns the Lucas start value 2, reduced mod 7.
    EXPECT_EQ (fibonacciLucasMod (-3, 7, true), 2u);
    // The Lucas start value 2 reduced mod 2 is 0.
    EXPECT_EQ (fibonacciLucasMod (0, 2, true), 0u);
    EXPECT_EQ (fibonacciLucasMod (1, 2, false), 1u);
    EXPECT_EQ (fibonacciLucasMod (10, 1, false), 0u);
    // L(20) = 15127 is below the modulus, so it comes back unreduced.
    EXPECT_EQ (fibonacciLucasMod (20, 1000000000, true), 15127u);

    // Tribonacci starts with T(1) = 0 and T(2) = 1, matching the residue table above. Counting on
    // from there gives T(10) = 81.
    EXPECT_EQ (tribonacciMod (1, 100), 0u);
    EXPECT_EQ (tribonacciMod (2, 5), 1u);
    EXPECT_EQ (tribonacciMod (10, 1000), 81u);
    // Modulus 0, like modulus 1, gives 0 instead of dividing by zero.
    EXPECT_EQ (tribonacciMod (10, 0), 0u);

    // P(10) = 2378 and J(10) = 341 are both below their moduli.
    EXPECT_EQ (pellMod (10, 1000000), 2378u);
    // For negative n, Pell and Jacobsthal both give 0.
    EXPECT_EQ (pellMod (-4, 100), 0u);
    EXPECT_EQ (jacobsthalMod (10, 1000000), 341u);
    EXPECT_EQ (jacobsthalMod (-4, 100), 0u);
    EXPECT_EQ (jacobsthalMod (10, 1), 0u);

    EXPECT_EQ (sternDiatomic (0), 0);
    EXPECT_EQ (sternDiatomic (15), 4);
    // Every power of two gives 1, so s(16) = 1 while its neighbour s(15) = 4.
    EXPECT_EQ (sternDiatomic (16), 1);
    EXPECT_EQ (sternDiatomic (1365), 144);   // s ((4^k - 1) / 3) is Fibonacci number 2k
    // 2143 is the wide knobs' largest argument. 61 is below 64, so the wide Stern Diatomic row
    // reads residueValue (61, 64) = 0.9365.
    EXPECT_EQ (sternDiatomic (2143), 61);
}

// F(90) does fit in 64 bits, but with m = 2^64 - 59 two residues can sum past 2^64. These values
// hold only if each addition is reduced without losing the carry.
TEST (SequenceFunctions, SumsStayExactBeyondThirtyTwoBits)
{
    // F(90) needs 62 bits; a 64-bit modulus leaves it unreduced.
    EXPECT_EQ (lyrandel::fibonacciLucasMod (90, uint64_t (1) << 63, false), 2880067194370816120ull);

    // Near 2^64 the sums of two residues pass 64 bits; the residues must still be exact.
    const uint64_t m = 18446744073709551557ull;   // 2^64 - 59
    // F(100) and P(100) both exceed m, so the expected values are true residues, not the raw
    // terms.
    EXPECT_EQ (lyrandel::fibonacciLucasMod (100, m, false), 3736710778780435492ull);
    EXPECT_EQ (lyrandel::pellMod (100, m), 17657919403660880967ull);
}
