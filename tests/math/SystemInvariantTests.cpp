/*
 * Checks the math systems of every family for four properties: each point from evaluateStep is
 * finite, x and y lie in -1..1, z matches rawStepValue bit for bit, and repeating the evaluation
 * in the opposite order gives the same bits. The families table pairs each family's mathFamily
 * value with its formula selector, its list length and a setter that drives its four knobs to
 * their extremes. settingsFor turns a table row, system, corner and traversal into a snapshot.
 * positionsFor picks positions around one pass plus the int32 extremes, and checkPoints runs the
 * checks over them. Each test returns at the first setting whose check fails.
 */
#include "processor/math/MathSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace lyrandel;

namespace
{
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

    // Covers 1 (below the minimum count of 2), small and odd counts, and powers of two with their
    // neighbours.
    constexpr int32_t stepCounts[] = { 1, 2, 4, 5, 12, 13, 16, 63, 64 };

    /** One family as the dispatch sees it: its selector, its list length and its four knobs. */
    struct Family
    {
        const char* name;
        // Written to mathFamily and used as the switch key in EvaluatorsAcceptAnyIndexDirectly, so
        // it must follow the dispatch numbering 0 to 4.
        int32_t index;
        // Systems 0 to systems - 1 are valid. SystemsOutsideTheListGiveTheZeroResult uses systems
        // and systems + 1 as the first indices outside the list.
        int32_t systems;
        // Pointer to the SettingsSnapshot field that chooses this family's system; settingsFor
        // writes the system under test through it.
        int32_t SettingsSnapshot::* selector;
        // True when a system outside the list still yields the scalarPoint x for its index; false
        // when x must be 0 as well.
        bool scalar;
        void (*setCorner) (SettingsSnapshot&, int corner);    // bit i of corner puts knob i at its maximum
    };

    // Corner values 0 to 15 cover all 16 min/max combinations of the four knobs.
    bool bit (int corner, int i)   { return ((corner >> i) & 1) != 0; }

    // Each setter writes a knob's low value when its bit is clear and its high value when it is
    // set. For example, corner 5 (binary 0101) in Waves gives frequency 12, warp 0, damping 1 and
    // modulation 0.
    const Family families[] =
    {
        { "Waves", 0, 14, &SettingsSnapshot::waveFormula, true, [] (SettingsSnapshot& s, int c)
            {
                s.waveFrequency = bit (c, 0) ? 12 : 1;
                s.waveWarp = bit (c, 1) ? 1.0f : 0.0f;
                s.waveDamping = bit (c, 2) ? 1.0f : 0.0f;
                s.waveModulation = bit (c, 3) ? 1.0f : 0.0f;
            } },
        { "Geometry", 1, 20, &SettingsSnapshot::geometryFormula, false, [] (SettingsSnapshot& s, int c)
            {
                s.geometryAspect = bit (c, 0) ? 1.0f : 0.0f;
                s.geometryRotation = bit (c, 1) ? 1.0f : 0.0f;
                s.geometryOrder = bit (c, 2) ? 12 : 2;
                s.geometryScan = bit (c, 3) ? 1.0f : 0.0f;
            } },
        { "Sequences", 2, 20, &SettingsSnapshot::sequenceFormula, true, [] (SettingsSnapshot& s, int c)
            {
                s.sequenceModulus = bit (c, 0) ? 64 : 2;
                s.sequenceSeed = bit (c, 1) ? 127 : 1;
                s.sequenceStride = bit (c, 2) ? 32 : 1;
                s.sequenceVariant = bit (c, 3) ? 1.0f : 0.0f;
            } },
        { "Chaos", 3, 20, &SettingsSnapshot::chaosFormula, false, [] (SettingsSnapshot& s, int c)
            {
                s.chaosSeedX = bit (c, 0) ? 0.999f : 0.001f;
                s.chaosSeedY = bit (c, 1) ? 0.999f : 0.001f;
                s.chaosEnergy = bit (c, 2) ? 1.0f : 0.0f;
                s.chaosIterations = bit (c, 3) ? 64 : 1;
            } },
        { "Bitwise", 4, 20, &SettingsSnapshot::bitwiseFormula, true, [] (SettingsSnapshot& s, int c)
            {
                s.bitShiftA = bit (c, 0) ? 15 : 0;
                s.bitShiftB = bit (c, 1) ? 15 : 0;
                s.bitMask = bit (c, 2) ? 255 : 3;
                s.bitStride = bit (c, 3) ? 32 : 1;
            } },
    };

    // Sentinel corner that leaves every knob at its SettingsSnapshot default. Loops start here, so
    // the defaults run before the 16 corners.
    constexpr int defaultKnobs = -1;

    // Only the active family's selector is set. DispatchFollowsTheFamily shows that dispatch reads
    // just the selector chosen by mathFamily.
    SettingsSnapshot settingsFor (const Family& family, int32_t system, int corner, int32_t traversal)
    {
        SettingsSnapshot s;
        s.mathFamily = family.index;
        s.traversal = traversal;
        // For Chaos this sets s.chaosFormula = system.
        s.*family.selector = system;

        if (corner != defaultKnobs)
            family.setCorner (s, corner);

        return s;
    }

    /** Positions from -1 to half a pass beyond the pass, then the int32 extremes. */
    std::vector<int32_t> positionsFor (const SettingsSnapshot& s, int32_t steps)
    {
        std::vector<int32_t> positions;
        // passLength depends on the traversal and the step count: for pingPong it is 2n - 2,
        // otherwise n.
        const auto pass = passLength (s, steps);

        // Runs from -1 to pass + pass / 2 + 1. With 16 forward steps that is -1 to 25, or 27
        // positions, so wrapping on both sides of a pass is covered.
        for (int32_t step = -1; step < pass + pass / 2 + 2; ++step)
            positions.push_back (step);

        // Extremes test that position arithmetic does not break at the limits of int32.
        for (auto step : { int32Min, int32Min + 1, int32Max - 1, int32Max })
            positions.push_back (step);

        return positions;
    }

    // Compares object representations, so a NaN matches an identical NaN and -0.0 differs from
    // 0.0. This is stricter than operator==.
    bool sameBits (const StepPoint& a, const StepPoint& b)
    {
        return std::memcmp (&a.x, &b.x, sizeof (double)) == 0
            && std::memcmp (&a.y, &b.y, sizeof (double)) == 0
            && std::memcmp (&a.z, &b.z, sizeof (double)) == 0;
    }

    bool sameBits (double a, double b)
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    /** Checks range, finiteness and purity for every position of one setting; false after the first failure. */
    bool checkPoints (const SettingsSnapshot& s, int32_t steps)
    {
        const auto positions = positionsFor (s, steps);
        // Kept so the second, reversed pass can compare each point with its first result.
        std::vector<StepPoint> points;
        points.reserve (positions.size());

        for (auto step : positions)
        {
            const auto p = evaluateStep (s, step, steps);
            points.push_back (p);

            EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.z)) << "step " << step;
            EXPECT_TRUE (p.x >= -1.0 && p.x <= 1.0) << "step " << step << ", x " << p.x;
            EXPECT_TRUE (p.y >= -1.0 && p.y <= 1.0) << "step " << step << ", y " << p.y;
            // z is expected to be exactly the raw system value, not a clamped or rescaled copy.
            EXPECT_TRUE (sameBits (rawStepValue (s, step, steps), p.z)) << "step " << step;

            // HasFailure reports any failure in the current test so far. Once anything has failed,
            // this returns false and the caller ends the test.
            if (::testing::Test::HasFailure())
                return false;
        }

        // The same points again, in the opposite order.
        for (auto i = positions.size(); i-- > 0;)
        {
            // A bit-exact match after evaluating in the other order means no result depends on
            // which calls came before it.
            EXPECT_TRUE (sameBits (evaluateStep (s, positions[i], steps), points[i])) << "step " << positions[i];

            if (::testing::Test::HasFailure())
                return false;
        }

        return true;
    }
}

// Runs 94 systems (14 Waves plus 20 in each of the other four families), each at the default knobs
// and all 16 corners, times nine step counts, all with traversal 0.
TEST (SystemInvariants, EveryPointIsFiniteInRangeAndPureAtTheKnobCorners)
{
    for (const auto& family : families)
    {
        for (int32_t system = 0; system < family.systems; ++system)
        {
            for (int corner = defaultKnobs; corner < 16; ++corner)
            {
                const auto s = settingsFor (family, system, corner, 0);

                for (auto steps : stepCounts)
                {
                    SCOPED_TRACE (testing::Message() << family.name << " system " << system << ", corner " << corner << ", " << steps << " steps");

                    // Returning ends the whole test, so the trace shows only the first failing
                    // setting.
                    if (! checkPoints (s, steps))
                        return;
                }
            }
        }
    }
}

// Traversals 0 to 5 are the six named orders in TraversalTests. Knobs stay at their defaults, so
// only the index feeding each system changes.
TEST (SystemInvariants, EveryTraversalFeedsEverySystemAValidIndex)
{
    for (const auto& family : families)
    {
        for (int32_t system = 0; system < family.systems; ++system)
        {
            for (int32_t traversal = 0; traversal < 6; ++traversal)
            {
                const auto s = settingsFor (family, system, defaultKnobs, traversal);

                for (auto steps : stepCounts)
                {
                    SCOPED_TRACE (testing::Message() << family.name << " system " << system << ", traversal " << traversal << ", " << steps << " steps");

                    if (! checkPoints (s, steps))
                        return;
                }
            }
        }
    }
}

TEST (SystemInvariants, EvaluatorsAcceptAnyIndexDirectly)
{
    for (const auto& family : families)
    {
        for (int32_t system = 0; system < family.systems; ++system)
        {
            // Corner 15 puts all four knobs at their maximum.
            const auto s = settingsFor (family, system, 15, 0);

            for (auto index : { int32Min, -1, 64, int32Max })
            {
                SCOPED_TRACE (testing::Message() << family.name << " system " << system << ", index " << index);
                // Each index must give the same bits as its reduction modulo 16: -1 gives 15, 64
                // gives 0, int32Min gives 0 and int32Max gives 15.
                const auto n = 16;
                const auto reduced = positiveMod (index, n);

                // Family 4 (Bitwise) is handled by the default branch.
                switch (family.index)
                {
                    case 0:  EXPECT_TRUE (sameBits (evaluateWaves (s, system, index, n), evaluateWaves (s, system, reduced, n))); break;
                    case 1:  EXPECT_TRUE (sameBits (evaluateGeometry (s, system, index, n), evaluateGeometry (s, system, reduced, n))); break;
                    case 2:  EXPECT_TRUE (sameBits (evaluateSequence (s, system, index, n), evaluateSequence (s, system, reduced, n))); break;
                    case 3:  EXPECT_TRUE (sameBits (evaluateChaos (s, system, index, n), evaluateChaos (s, system, reduced, n))); break;
                    default: EXPECT_TRUE (sameBits (evaluateBitwise (s, system, index, n), evaluateBitwise (s, system, reduced, n))); break;
                }
            }
        }
    }
}

// Uses system indices on both sides of the list and at the int32 extremes, with default knobs and
// two corners. y, z and the raw value must be 0. x must be 0 too, unless the family is scalar.
TEST (SystemInvariants, SystemsOutsideTheListGiveTheZeroResult)
{
    for (const auto& family : families)
    {
        for (auto system : { int32Min, -1, family.systems, family.systems + 1, 1000, int32Max })
        {
            for (int corner : { defaultKnobs, 0, 15 })
            {
                const auto s = settingsFor (family, system, corner, 0);

                // Steps -1 to 16 with 16 steps cover one full pass plus a wrap at each end.
                for (int32_t step = -1; step < 17; ++step)
                {
                    SCOPED_TRACE (testing::Message() << family.name << " system " << system << ", step " << step);
                    const auto p = evaluateStep (s, step, 16);
                    // For scalar families x still follows the traversed index even though the
                    // value is 0. For example, forward step 4 of 16 gives index 4 and x = -0.5.
                    const auto expectedX = family.scalar ? scalarPoint (0.0, traverseStep (s, step, 16), 16).x : 0.0;

                    EXPECT_EQ (p.x, expectedX);
                    EXPECT_EQ (p.y, 0.0);
                    EXPECT_EQ (p.z, 0.0);
                    EXPECT_EQ (rawStepValue (s, step, 16), 0.0);
                }
            }
        }
    }
}
