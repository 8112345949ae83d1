/*
 * Tests the helpers behind the math systems, the traversal orders and the step dispatch. The
 * helpers are floor division and modulus, guards against non-finite reals, gcd and primality, bit
 * reversal, van der Corput values and Fibonacci-word bits. Each traversal maps a position to an
 * index below the effective step count, checked over a pass, around it and at the int32 extremes.
 * The last tests check that mathFamily picks the active system and how scalarPoint builds x, y and
 * z from a value and an index. withTraversal builds a snapshot with the other fields at their
 * defaults, and indicesOverPass collects traverseStep over one passLength. Expected values are
 * listed by hand.
 */
#include "processor/math/MathSystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace lyrandel;

namespace
{
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();

    // Values 0 to 5 match the traversal numbers the code accepts; tests use 6 and -1 as unknown
    // traversals.
    enum Traversal { forward, reverse, pingPong, goldenJump, primeJump, bitReverseOrder };

    SettingsSnapshot withTraversal (int32_t traversal, int32_t family = 0)
    {
        SettingsSnapshot s;
        s.traversal = traversal;
        s.mathFamily = family;
        return s;
    }

    // Returns one index per position of a pass, so pingPong with 4 steps yields 6 entries.
    std::vector<int32_t> indicesOverPass (const SettingsSnapshot& s, int32_t steps)
    {
        std::vector<int32_t> result;

        for (int32_t step = 0; step < passLength (s, steps); ++step)
            result.push_back (traverseStep (s, step, steps));

        return result;
    }
}

//==============================================================================
TEST (MathHelpers, IntegerDivisionFloorsTowardsMinusInfinity)
{
    struct Case { int32_t a, b, mod, div; };

    // Both results floor towards minus infinity: -13 / 5 gives -3 with remainder -13 - 5 * -3 = 2.
    // A zero or negative divisor gives 0 for both. The last row gives -2147483648 = 2147483647 *
    // -2 + 2147483646 without overflow.
    const Case cases[] =
    {
        { -1, 7, 6, -1 },
        { 13, 5, 3, 2 },
        { -13, 5, 2, -3 },
        { -15, 5, 0, -3 },
        { 0, 3, 0, 0 },
        { 5, 0, 0, 0 },
        { 5, -2, 0, 0 },
        { -5, -2, 0, 0 },
        { int32Min, 7, 5, -306783379 },       // -2147483648 = 7 * -306783379 + 5
        { int32Max, 16, 15, 134217727 },
        { int32Min, int32Max, int32Max - 1, -2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ (positiveMod (c.a, c.b), c.mod);
        EXPECT_EQ (floorDiv (c.a, c.b), c.div);
    }
}

TEST (MathHelpers, RealValuedGuardsNeverLetNonFiniteValuesThrough)
{
    // clampUnit maps every non-finite input to 0 instead of to an end of the range; finite values
    // are clamped to -1..1.
    EXPECT_EQ (clampUnit (quietNaN), 0.0);
    EXPECT_EQ (clampUnit (infinity), 0.0);
    EXPECT_EQ (clampUnit (-infinity), 0.0);
    EXPECT_EQ (clampUnit (-1.5), -1.0);
    EXPECT_EQ (clampUnit (1.0000001), 1.0);
    EXPECT_EQ (clampUnit (0.25), 0.25);

    // Even +infinity yields 0 rather than tanh's limit of 1.
    EXPECT_EQ (safeTanh (infinity), 0.0);
    EXPECT_EQ (safeTanh (-infinity), 0.0);
    EXPECT_EQ (safeTanh (quietNaN), 0.0);
    EXPECT_DOUBLE_EQ (safeTanh (0.5), 0.46211715726000974);

    // fract is x - floor(x), so negative inputs land in [0, 1): -0.25 gives 0.75.
    EXPECT_EQ (fract (2.75), 0.75);
    EXPECT_EQ (fract (-0.25), 0.75);
    EXPECT_EQ (fract (-3.0), 0.0);
}

TEST (MathHelpers, NumberTheory)
{
    struct GcdCase { int32_t a, b, expected; };

    // Signs are ignored, gcd(0, 0) is 0, and int32Min paired with 6 gives 2 without overflowing on
    // negation.
    const GcdCase gcdCases[] =
    {
        { 12, 18, 6 }, { -12, 18, 6 }, { 12, -18, 6 }, { 7, 0, 7 }, { -7, 0, 7 }, { 0, 0, 0 },
        { 59, 16, 1 }, { int32Min, 6, 2 }, { int32Max, int32Max, int32Max },
    };

    for (const auto& c : gcdCases)
        EXPECT_EQ (gcd (c.a, c.b), c.expected) << c.a << ", " << c.b;

    const std::vector<int32_t> primes { 2, 3, 5, 7, 11, 13, 29, 97, 7919, 2147483647 };
    // Negatives, 0 and 1 are not prime. 2147395600 is 46340 squared, the largest square that fits
    // in int32.
    const std::vector<int32_t> nonPrimes { int32Min, -7, -2, 0, 1, 4, 9, 15, 25, 49, 7917, 2147483646, 2147395600 };

    for (auto n : primes)     EXPECT_TRUE (isPrime (n)) << n;
    for (auto n : nonPrimes)  EXPECT_FALSE (isPrime (n)) << n;
}

TEST (MathHelpers, BitHelpers)
{
    EXPECT_EQ (popCount (0u), 0);
    EXPECT_EQ (popCount (0xffffffffu), 32);
    EXPECT_EQ (popCount (0b1011u), 3);

    // bitReverse reverses the lowest width bits; a width of 0 or below gives 0.
    EXPECT_EQ (bitReverse (0b0001u, 4), 0b1000u);
    EXPECT_EQ (bitReverse (0b1101u, 4), 0b1011u);
    EXPECT_EQ (bitReverse (0xf0u, 4), 0u);           // bits above the width are ignored
    EXPECT_EQ (bitReverse (1u, 32), 0x80000000u);
    EXPECT_EQ (bitReverse (5u, 0), 0u);
    EXPECT_EQ (bitReverse (5u, -3), 0u);
    EXPECT_EQ (bitReverse (0x100u, 40), 0x80000000u);  // bit 8 lands on bit 31
    EXPECT_EQ (bitReverse (0xffu, 40), 0u);            // bits 0..7 would land beyond bit 31

    // The bits are mirrored about the binary point: 6 is 110 in binary, which becomes 0.011, or
    // 0.375.
    EXPECT_EQ (vanDerCorput (0u), 0.0);
    EXPECT_EQ (vanDerCorput (1u), 0.5);
    EXPECT_EQ (vanDerCorput (6u), 0.375);
    EXPECT_EQ (vanDerCorput (0x80000000u), std::ldexp (1.0, -32));
}

TEST (MathHelpers, FibonacciWordBitReadsTheFibonacciWord)
{
    // Expected bits for positions 0 to 19; negative positions give 0.
    const int32_t expected[] = { 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1 };

    for (int32_t n = 0; n < 20; ++n)
        EXPECT_EQ (fibonacciWordBit (n), expected[n]) << n;

    EXPECT_EQ (fibonacciWordBit (-1), 0);
    EXPECT_EQ (fibonacciWordBit (int32Min), 0);
    EXPECT_EQ (fibonacciWordBit (123456789), 1);
    EXPECT_EQ (fibonacciWordBit (1000000007), 0);
    EXPECT_EQ (fibonacciWordBit (int32Max - 1), 1);
    EXPECT_EQ (fibonacciWordBit (int32Max), 0);
}

//==============================================================================
TEST (Traversal, OrdersOverOnePass)
{
    struct Case { int32_t traversal; int32_t steps; std::vector<int32_t> indices; };

    // goldenJump over 16 steps is not a permutation: 0 appears twice and 14 never does.
    // bitReverseOrder over 12 steps walks the 16-step order and skips 12 to 15.
    const Case cases[] =
    {
        { forward, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
        { reverse, 5, { 4, 3, 2, 1, 0 } },
        { pingPong, 4, { 0, 1, 2, 3, 2, 1 } },
        { pingPong, 5, { 0, 1, 2, 3, 4, 3, 2, 1 } },
        { goldenJump, 16, { 0, 9, 3, 13, 7, 1, 11, 5, 15, 8, 2, 12, 6, 0, 10, 4 } },
        { primeJump, 16, { 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4, 15, 10, 5 } },
        { bitReverseOrder, 16, { 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15 } },
        { bitReverseOrder, 12, { 0, 8, 4, 2, 10, 6, 1, 9, 5, 3, 11, 7 } },
        { 6, 4, { 0, 1, 2, 3 } },       // unknown traversals walk forwards
        { -1, 4, { 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "traversal " << c.traversal << ", " << c.steps << " steps");
        EXPECT_EQ (indicesOverPass (withTraversal (c.traversal), c.steps), c.indices);
    }
}

TEST (Traversal, PositionsOutsideThePassWrap)
{
    struct Case { int32_t traversal; int32_t family; int32_t steps; int32_t step; int32_t index; };

    // pingPong with 4 steps has a pass of 6, so position 6 maps back to index 0 and -1 to index 1.
    // For primeJump, Geometry's multiplier 5 maps position 3 to 15.
    const Case cases[] =
    {
        { forward, 0, 16, -1, 15 },
        { forward, 0, 16, 16, 0 },
        { reverse, 0, 16, -1, 0 },
        { pingPong, 0, 4, -1, 1 },
        { pingPong, 0, 4, 6, 0 },
        { goldenJump, 0, 16, -1, 6 },        // from the raw step, not the wrapped one
        { goldenJump, 0, 16, -2, 12 },
        { goldenJump, 0, 16, 17, 8 },
        { goldenJump, 0, 13, int32Max, 1 },
        { goldenJump, 0, 13, int32Min, 3 },
        { primeJump, 0, 16, int32Max, 5 },   // 59 * position wraps in 32 bits
        { primeJump, 0, 16, int32Min, 0 },
        { primeJump, 1, 16, int32Max, 11 },
        { primeJump, 1, 16, 3, 15 },         // Geometry's multiplier is 5
        { bitReverseOrder, 0, 16, -1, 15 },
        { forward, 0, 16, int32Min, 0 },
        { forward, 0, 16, int32Max, 15 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "traversal " << c.traversal << ", step " << c.step);
        EXPECT_EQ (traverseStep (withTraversal (c.traversal, c.family), c.step, c.steps), c.index);
    }
}

TEST (Traversal, PrimeMultiplierDependsOnStepsAndFamily)
{
    struct Case { int32_t steps; int32_t family; int32_t multiplier; };

    const Case cases[] =
    {
        { 16, 0, 59 }, { 16, 1, 5 }, { 16, 2, 13 }, { 16, 3, 23 }, { 16, 4, 37 },
        { 12, 0, 41 }, { 12, 2, 5 }, { 64, 1, 59 }, { 2, 0, 5 },
    };

    for (const auto& c : cases)
    {
        // The start passed to primeMultiplier is the effective step count plus three per family,
        // so 16 steps for Geometry start at 19 and yield 5.
        const auto n = effectiveSteps (c.steps);
        EXPECT_EQ (primeMultiplier (c.steps, n + 3 * c.family), c.multiplier) << c.steps << " steps, family " << c.family;
    }

    EXPECT_EQ (primeMultiplier (16, -1), 59);      // start wraps positively
    EXPECT_EQ (primeMultiplier (1, 16), 59);       // a step count below 2 counts as 2: 59 is odd
}

TEST (Traversal, EveryIndexLiesInRangeAndTheBijectiveOrdersArePermutations)
{
    for (int32_t traversal = forward; traversal <= bitReverseOrder; ++traversal)
    {
        for (int32_t family = 0; family < 5; ++family)
        {
            const auto s = withTraversal (traversal, family);

            for (int32_t steps = 1; steps <= 70; ++steps)
            {
                SCOPED_TRACE (testing::Message() << "traversal " << traversal << ", family " << family << ", " << steps << " steps");
                const auto n = effectiveSteps (steps);
                const auto pass = passLength (s, steps);
                // Checks passLength for every traversal against the effective step count; pingPong
                // omits repeating either end.
                EXPECT_EQ (pass, traversal == pingPong ? 2 * n - 2 : n);

                // Covers three passes on each side of zero; ASSERT stops this test at the first
                // index outside 0 to n - 1.
                for (int32_t step = -3 * pass; step < 3 * pass; ++step)
                {
                    const auto index = traverseStep (s, step, steps);
                    ASSERT_GE (index, 0);
                    ASSERT_LT (index, n);
                }

                for (auto step : { int32Min, int32Min + 1, int32Max - 1, int32Max })
                {
                    const auto index = traverseStep (s, step, steps);
                    ASSERT_GE (index, 0);
                    ASSERT_LT (index, n);
                }

                auto indices = indicesOverPass (s, steps);
                std::sort (indices.begin(), indices.end());

                // After sorting, removing duplicates must leave n distinct indices.
                if (traversal == pingPong)
                {
                    // every index is visited, the inner ones twice
                    indices.erase (std::unique (indices.begin(), indices.end()), indices.end());
                    EXPECT_EQ ((int32_t) indices.size(), n);
                }
                else if (traversal != goldenJump)
                {
                    for (int32_t i = 0; i < n; ++i)
                        ASSERT_EQ (indices[(size_t) i], i);
                }
            }
        }
    }
}

TEST (Traversal, StepCountsBelowThreeBehaveAsTwo)
{
    // Includes the unknown traversal 6, so the fallback forward walk is checked too.
    for (int32_t traversal = forward; traversal <= 6; ++traversal)
    {
        const auto s = withTraversal (traversal);

        for (auto steps : { int32Min, -5, 0, 1 })
        {
            // int32Min, -5, 0 and 1 must give the same pass length and indices as a count of 2.
            EXPECT_EQ (passLength (s, steps), passLength (s, 2));

            for (int32_t step = -5; step < 5; ++step)
                EXPECT_EQ (traverseStep (s, step, steps), traverseStep (s, step, 2)) << traversal << ", " << steps << ", " << step;
        }
    }
}

TEST (Traversal, BitReversedPositionBeyondSixteenBits)
{
    // For more than 65536 steps the reversal covers only the first 65536 positions.
    EXPECT_EQ (bitReversedPosition (1, 70000), 32768);
    // Position 65536 lies beyond the reversed range and keeps its value.
    EXPECT_EQ (bitReversedPosition (65536, 70000), 65536);
    // A negative position first wraps into the step count, so -1 becomes 69999.
    EXPECT_EQ (bitReversedPosition (-1, 70000), 69999);
    // One step is treated as two, so position 3 yields 1.
    EXPECT_EQ (bitReversedPosition (3, 1), 1);
}

//==============================================================================
TEST (StepEvaluation, DispatchFollowsTheFamily)
{
    struct Case { int32_t family; int32_t expectedSystem; };

    SettingsSnapshot s;
    s.waveFormula = 3;
    s.geometryFormula = 7;
    s.sequenceFormula = 11;
    s.chaosFormula = 13;
    s.bitwiseFormula = 17;

    // Families 0 to 4 read their own formula field; any other family gives system 0.
    const Case cases[] = { { 0, 3 }, { 1, 7 }, { 2, 11 }, { 3, 13 }, { 4, 17 }, { 5, 0 }, { -1, 0 } };

    for (const auto& c : cases)
    {
        s.mathFamily = c.family;
        EXPECT_EQ (activeSystemIndex (s), c.expectedSystem) << "family " << c.family;
    }

    // An unknown family must give an all-zero point and a raw value of 0 at every tested position.
    for (auto family : { -1, 5, 99 })
    {
        s.mathFamily = family;

        for (auto step : { -1, 0, 5 })
        {
            const auto p = evaluateStep (s, step, 16);
            EXPECT_EQ (p.x, 0.0);
            EXPECT_EQ (p.y, 0.0);
            EXPECT_EQ (p.z, 0.0);
            EXPECT_EQ (rawStepValue (s, step, 16), 0.0);
        }
    }
}

TEST (StepEvaluation, ScalarPointWalksFromMinusOneAndKeepsTheRawValue)
{
    SettingsSnapshot s;      // Waves, Sine, Forward

    const auto first = evaluateStep (s, 0, 16);
    // x is index / steps * 2 - 1, so index 0 gives -1 and index 15 of 16 gives 0.875. x never
    // reaches 1.
    EXPECT_EQ (first.x, -1.0);

    const auto last = evaluateStep (s, 15, 16);
    EXPECT_EQ (last.x, 0.875);

    const auto last13 = evaluateStep (s, 12, 13);
    EXPECT_LT (last13.x, 1.0);
    // 12 / 13 * 2 - 1 is about 0.846.
    EXPECT_DOUBLE_EQ (last13.x, 12.0 / 13.0 * 2.0 - 1.0);

    // Reverse: position 0 is index 15, so x follows the index, not the position.
    s.traversal = reverse;
    EXPECT_EQ (evaluateStep (s, 0, 16).x, 0.875);

    // A value beyond -1..1 is clamped in y but passed on whole in z.
    const auto p = scalarPoint (1.75, 4, 16);
    EXPECT_EQ (p.x, -0.5);
    EXPECT_EQ (p.y, 1.0);
    EXPECT_EQ (p.z, 1.75);

    // clampUnit turns NaN into 0 for y, while z keeps the NaN.
    const auto q = scalarPoint (quietNaN, 0, 16);
    EXPECT_EQ (q.y, 0.0);
    EXPECT_TRUE (std::isnan (q.z));
}
