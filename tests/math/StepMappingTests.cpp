/*
 * Tests the step-mapping functions that turn a raw step value into a shaped value, a gate, a
 * velocity factor and a scale note. shapeValue applies pitch source, offset, wrap and curve and
 * must stay within -1..1. gateForStep opens either by traversed index or by shaped value, and
 * velocityForStep returns a factor in 0.08..1. quantiseToScale picks a MIDI note using the rows
 * from scaleRow. mapStep's result carries the raw point, shaped value, gate, note and velocity for
 * one step. Sweeps with NaN, infinities and int32 extremes check that every range holds for any
 * input.
 */
#include "processor/math/StepMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace lyrandel;

namespace
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

    // Names for the integer mode codes stored in SettingsSnapshot, in the order the tests assume.
    // Codes outside each list are passed below to check the fallbacks.
    enum PitchMode { valueSource, absoluteSource, deltaSource, alternatingSource };
    enum WrapMode { clampWrap, wrapWrap, foldWrap, softWrap };
    enum GateMode { fixedGate, positiveGate, thresholdGate, fibonacciWordGate, thueMorseGate, primeGate, sierpinskiGate, magnitudeGate };
    enum VelocityMode { fixedVelocity, magnitudeVelocity, heightVelocity, goldenVelocity, logisticVelocity };

    // A default snapshot with only the four shaping fields set; traversal and all other settings
    // keep their defaults.
    SettingsSnapshot shaping (int32_t pitchMode, int32_t wrapMode, float offset, float curve)
    {
        SettingsSnapshot s;
        s.pitchMode = pitchMode;
        s.wrapMode = wrapMode;
        s.valueOffset = offset;
        s.valueCurve = curve;
        return s;
    }
}

//==============================================================================
TEST (StepMapping, ShapeValueWorkedCases)
{
    // what labels the case through SCOPED_TRACE; step is the position, which matters for the
    // alternating rows.
    struct Case { const char* what; int32_t pitchMode; int32_t wrapMode; float offset; float curve; double z; int32_t step; double expected; };

    // Worked out independently from the formulas; curve 0.5 raises |v| to 1.0246951.
    const Case cases[] =
    {
        { "curve 0.5 is not the identity", valueSource, foldWrap, 0.0f, 0.5f, 0.5, 0, 0.49151417315672341 },
        { "curve 0 lifts", valueSource, foldWrap, 0.0f, 0.0f, 0.5, 0, 0.78458409789675077 },
        { "curve 1 cubes", valueSource, foldWrap, 0.0f, 1.0f, 0.5, 0, 0.12499999999999992 },
        { "curve keeps the sign", valueSource, clampWrap, 0.0f, 0.0f, -0.5, 0, -0.78458409789675077 },
        { "wrap turns +1 into -1", valueSource, wrapWrap, 0.0f, 0.5f, 1.0, 0, -1.0 },
        { "clamp keeps +1", valueSource, clampWrap, 0.0f, 0.5f, 1.0, 0, 1.0 },
        { "fold keeps +1", valueSource, foldWrap, 0.0f, 0.5f, 1.0, 0, 1.0 },
        { "fold reflects 1.3 to 0.7", valueSource, foldWrap, 0.5f, 0.5f, 0.8, 0, 0.69386139391955093 },
        { "fold below -1", valueSource, foldWrap, 0.0f, 0.5f, -2.6, 0, 0.59247861368419152 },
        { "wrap above", valueSource, wrapWrap, 0.0f, 0.5f, 1.3, 0, -0.69386139391955093 },
        { "wrap below", valueSource, wrapWrap, 0.0f, 0.5f, -1.3, 0, 0.69386139391955071 },
        { "soft at 0", valueSource, softWrap, 0.0f, 0.5f, 0.0, 0, 0.0 },
        { "soft with offset 1 is tanh 2", valueSource, softWrap, 1.0f, 0.5f, 1.0, 0, 0.96315580583258709 },
        { "clamp below", valueSource, clampWrap, 0.0f, 0.5f, -3.0, 0, -1.0 },
        { "float offset", valueSource, clampWrap, 0.3f, 0.5f, 0.3, 0, 0.59247862574638188 },
        { "unknown wrap leaves the value", valueSource, 9, 0.0f, 1.0f, 0.4, 0, 0.06399999999999996 },
        { "unknown wrap still clamps at the end", valueSource, 9, 0.0f, 0.5f, 2.4, 0, 1.0 },
        { "absolute", absoluteSource, foldWrap, 0.0f, 0.5f, -0.3, 0, -0.39105048812946869 },
        { "alternating keeps even positions", alternatingSource, foldWrap, 0.0f, 0.5f, 0.4, 0, 0.39105048812946858 },
        { "alternating negates odd positions", alternatingSource, foldWrap, 0.0f, 0.5f, 0.4, 1, -0.39105048812946869 },
        { "alternating keeps position 2", alternatingSource, foldWrap, 0.0f, 0.5f, 0.4, 2, 0.39105048812946858 },
        { "alternating negates position -1", alternatingSource, foldWrap, 0.0f, 0.5f, 0.4, -1, -0.39105048812946869 },
        { "alternating on INT32_MIN", alternatingSource, foldWrap, 0.0f, 0.5f, 0.4, int32Min, 0.39105048812946858 },
        { "unknown source is Value", 7, foldWrap, 0.0f, 0.5f, 0.5, 3, 0.49151417315672341 },
    };

    // The expected values fit a curve exponent of 0.35 at curve 0, 1.0247 at 0.5 and 3 at 1,
    // applied to |v| with the sign kept. For example, 0.5^0.35 = 0.7846 and 0.5^3 = 0.125. The
    // absolute source fits 2|z| - 1 before the curve: z = -0.3 gives -0.4, and 0.4^1.0247 = 0.391
    // with the sign restored.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (shapeValue (shaping (c.pitchMode, c.wrapMode, c.offset, c.curve), c.z, c.step, 16), c.expected, 1.0e-12);
    }
}

// For every traversal, even positions must stay positive and odd ones must flip, so the
// alternating sign follows the position rather than the index the traversal reads.
TEST (StepMapping, AlternatingFollowsThePositionWhateverTheTraversal)
{
    for (int32_t traversal = 0; traversal < 6; ++traversal)
    {
        auto s = shaping (alternatingSource, clampWrap, 0.0f, 0.5f);
        s.traversal = traversal;
        EXPECT_GT (shapeValue (s, 0.4, 0, 16), 0.0) << traversal;
        EXPECT_LT (shapeValue (s, 0.4, 1, 16), 0.0) << traversal;
        EXPECT_GT (shapeValue (s, 0.4, 2, 16), 0.0) << traversal;
    }
}

TEST (StepMapping, DeltaComparesWithThePreviousPosition)
{
    // Waves Sine at the defaults: z at index k is sin (2 pi k / 16).
    struct Case { int32_t traversal; int32_t step; double expected; };

    const Case cases[] =
    {
        { 0, 0, 0.73737114064269249 },     // previous position -1 is index 15
        { 0, 5, -0.18043471045038739 },    // index 5 against index 4
        { 3, 0, -0.94200688972938174 },    // Golden Jump: position -1 is index 6, not the pass's last
    };

    for (const auto& c : cases)
    {
        auto s = shaping (deltaSource, foldWrap, 0.0f, 0.5f);
        s.traversal = c.traversal;
        // z is the raw value at this position. The previous one is found by shapeValue from the
        // step and the step count, which is why both are passed.
        const auto z = rawStepValue (s, c.step, 16);
        EXPECT_NEAR (shapeValue (s, z, c.step, 16), c.expected, 1.0e-12) << "traversal " << c.traversal << ", step " << c.step;
    }

    // The previous position of INT32_MIN wraps to INT32_MAX instead of overflowing.
    auto s = shaping (deltaSource, clampWrap, 0.0f, 0.5f);
    // INT32_MIN is used both for the raw value and as the position. Only finiteness is checked,
    // since the expected value itself is not worked out.
    const auto v = shapeValue (s, rawStepValue (s, int32Min, 16), int32Min, 16);
    EXPECT_TRUE (std::isfinite (v));
}

// Sweeps every pitch mode and wrap mode, including one code past each end, with NaN, infinite and
// huge inputs, an infinite offset and a NaN curve. Every result must be finite and lie in -1..1.
TEST (StepMapping, ShapeValueIsFiniteAndInRangeForAnyInput)
{
    const double values[] = { quietNaN, infinity, -infinity, 1.0e300, -1.0e300, -3.7, -1.0, -0.0, 0.0, 1.0e-300, 0.3, 1.0, 2.5 };
    const float offsets[] = { -1.0f, 0.0f, 0.7f, 1.0f, std::numeric_limits<float>::infinity() };
    const float curves[] = { 0.0f, 0.5f, 1.0f, std::numeric_limits<float>::quiet_NaN() };

    for (int32_t pitchMode = -1; pitchMode <= 4; ++pitchMode)
    {
        for (int32_t wrapMode = -1; wrapMode <= 4; ++wrapMode)
        {
            for (auto offset : offsets)
            {
                for (auto curve : curves)
                {
                    const auto s = shaping (pitchMode, wrapMode, offset, curve);

                    for (auto z : values)
                    {
                        for (auto step : { int32Min, -1, 0, 1, int32Max })
                        {
                            const auto v = shapeValue (s, z, step, 16);
                            // ASSERT rather than EXPECT: the sweep makes 46,800 calls, so the
                            // first failure stops the test instead of flooding the log.
                            ASSERT_TRUE (std::isfinite (v)) << pitchMode << " " << wrapMode << " " << offset << " " << curve << " " << z;
                            ASSERT_GE (v, -1.0);
                            ASSERT_LE (v, 1.0);
                        }
                    }
                }
            }
        }
    }
}

//==============================================================================
TEST (StepMapping, GatesByMode)
{
    // openIndices lists the indices where the gate should open; any step absent from the set must
    // be shut.
    struct Case { int32_t gateMode; std::set<int32_t> openIndices; };

    // Index-driven modes over a forward pass of 16 steps.
    const Case cases[] =
    {
        { fixedGate, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
        { fibonacciWordGate, { 1, 4, 6, 9, 12, 14 } },
        { thueMorseGate, { 1, 2, 4, 7, 8, 11, 13, 14 } },
        { primeGate, { 0, 1, 3, 5, 9, 11, 15 } },
        { sierpinskiGate, { 0, 1, 5 } },
        { 8, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
        { -1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
    };

    // Fixed opens every step, and codes 8 and -1 behave as fixed. The prime set is the indices
    // where index + 2 is prime (2, 3, 5, 7, 11, 13, 17). The Thue-Morse set is the indices with an
    // odd number of one bits.
    for (const auto& c : cases)
    {
        SettingsSnapshot s;
        s.gateMode = c.gateMode;

        for (int32_t step = 0; step < 16; ++step)
            EXPECT_EQ (gateForStep (s, step, 16, -0.5), c.openIndices.count (step) == 1) << "mode " << c.gateMode << ", step " << step;
    }

    // Sierpinski wraps 3i + 1 at the step count.
    SettingsSnapshot s;
    s.gateMode = sierpinskiGate;
    // With 12 steps the open set differs from the 16-step set {0, 1, 5}.
    const std::set<int32_t> open12 { 0, 1, 4, 8, 9 };

    for (int32_t step = 0; step < 12; ++step)
        EXPECT_EQ (gateForStep (s, step, 12, 0.0), open12.count (step) == 1) << step;
}

// Index modes must look up the traversed index, not the raw position. Position 1 is where the two
// disagree: raw index 1 gives 1 + 2 = 3, which is prime, but reversed index 14 gives 16.
TEST (StepMapping, IndexGatesFollowTheTraversedIndex)
{
    SettingsSnapshot s;
    s.gateMode = primeGate;
    s.traversal = 1;    // Reverse: position 0 is index 15, position 1 index 14

    EXPECT_TRUE (gateForStep (s, 0, 16, 0.0));     // 17 is prime
    EXPECT_FALSE (gateForStep (s, 1, 16, 0.0));    // 16 is not
    EXPECT_FALSE (gateForStep (s, 2, 16, 0.0));    // index 13: 15 is not

    s.gateMode = thueMorseGate;
    EXPECT_TRUE (gateForStep (s, 2, 16, 0.0));     // popcount (13) = 3
    EXPECT_FALSE (gateForStep (s, 3, 16, 0.0));    // popcount (12) = 2
}

// Boundary values must be open: Positive opens at 0 and also at -0.0, which compares equal to 0.
// Threshold opens at a value equal to the threshold, and Magnitude opens at |value| equal to 0.5.
TEST (StepMapping, ValueGatesFollowTheShapedValue)
{
    struct Case { int32_t gateMode; float threshold; double value; bool open; };

    const Case cases[] =
    {
        { positiveGate, 0.5f, 0.0, true },
        { positiveGate, 0.5f, -0.0, true },
        { positiveGate, 0.5f, -0.01, false },
        { thresholdGate, 0.25f, 0.25, true },
        { thresholdGate, 0.25f, 0.2, false },
        { thresholdGate, -0.5f, -0.4, true },
        { thresholdGate, -0.5f, -0.6, false },
        { magnitudeGate, -0.5f, 0.5, true },
        { magnitudeGate, -0.5f, -0.5, true },
        { magnitudeGate, 0.5f, -0.49, false },
        { magnitudeGate, 0.0f, 0.0, true },
    };

    for (const auto& c : cases)
    {
        SettingsSnapshot s;
        s.gateMode = c.gateMode;
        s.gateThreshold = c.threshold;
        // Step 3 is fixed for these rows; the value decides the outcome.
        EXPECT_EQ (gateForStep (s, 3, 16, c.value), c.open) << "mode " << c.gateMode << ", threshold " << c.threshold << ", value " << c.value;
    }
}

//==============================================================================
TEST (StepMapping, VelocityFactorBySource)
{
    // seedX and energy are set on every row, but they change only in the last logistic row.
    struct Case { int32_t mode; float depth; int32_t traversal; int32_t step; double value; float seedX; float energy; float expected; };

    // Worked out independently; the factor is returned as a float.
    const Case cases[] =
    {
        { fixedVelocity, 0.65f, 0, 3, -1.0, 0.31f, 0.72f, 1.0f },
        { magnitudeVelocity, 1.0f, 0, 3, -0.3, 0.31f, 0.72f, 0.300000012f },
        { magnitudeVelocity, 1.0f, 0, 3, 0.0, 0.31f, 0.72f, 0.08f },
        { heightVelocity, 0.65f, 0, 3, 0.5, 0.31f, 0.72f, 0.837499976f },
        { heightVelocity, 0.9f, 0, 3, -1.0, 0.31f, 0.72f, 0.100000024f },
        { goldenVelocity, 0.65f, 0, 0, 0.0, 0.31f, 0.72f, 0.751722097f },
        { goldenVelocity, 0.65f, 0, 5, 0.0, 0.31f, 0.72f, 0.810332537f },
        { goldenVelocity, 1.0f, 1, 0, 0.0, 0.31f, 0.72f, 0.888543844f },      // Reverse: index 15
        { logisticVelocity, 0.65f, 0, 0, 0.0, 0.31f, 0.72f, 0.706785381f },
        { logisticVelocity, 1.0f, 0, 7, 0.0, 0.31f, 0.72f, 0.918419182f },
        { logisticVelocity, 0.5f, 0, 15, 0.0, 0.9f, 0.0f, 0.920581996f },
        { 9, 0.65f, 0, 3, -1.0, 0.31f, 0.72f, 1.0f },
    };

    // The height rows fit 1 - depth × (1 - (v + 1) / 2): depth 0.65 with v 0.5 gives 1 - 0.65 ×
    // 0.25 = 0.8375. Magnitude at depth 1 gives |v|, with 0.08 as the floor at v = 0.
    for (const auto& c : cases)
    {
        SettingsSnapshot s;
        s.velocityMode = c.mode;
        s.velocityDepth = c.depth;
        s.traversal = c.traversal;
        s.chaosSeedX = c.seedX;
        s.chaosEnergy = c.energy;
        // The factor is a float, so the tolerance is a few float ulps near 1.
        EXPECT_NEAR (velocityForStep (s, c.step, 16, c.value), c.expected, 2.0e-7f) << "mode " << c.mode << ", step " << c.step;
    }
}

// Every mode, including -1 and 5 just outside the list, must give a factor in 0.08..1 for NaN,
// infinite and out-of-range values and for NaN, negative and oversized depths.
TEST (StepMapping, VelocityFactorStaysInRange)
{
    const double values[] = { quietNaN, -infinity, -2.0, -1.0, -0.3, 0.0, 0.5, 1.0, 3.0, infinity };
    const float depths[] = { -1.0f, 0.0f, 0.35f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN() };

    for (int32_t mode = -1; mode <= 5; ++mode)
    {
        for (auto depth : depths)
        {
            for (auto energy : { 0.0f, 1.0f, 5.0f })
            {
                SettingsSnapshot s;
                s.velocityMode = mode;
                s.velocityDepth = depth;
                s.chaosEnergy = energy;

                for (auto value : values)
                {
                    for (auto step : { int32Min, -1, 0, 7, 15, int32Max })
                    {
                        const auto f = velocityForStep (s, step, 16, value);
                        ASSERT_GE (f, 0.08f) << mode << " " << depth << " " << value;
                        ASSERT_LE (f, 1.0f) << mode << " " << depth << " " << value;
                    }
                }
            }
        }
    }

    // Without depth every source gives full velocity.
    for (int32_t mode = -1; mode <= 5; ++mode)
    {
        SettingsSnapshot s;
        s.velocityMode = mode;
        // Depth 0 must give exactly 1.0f, not merely a close value, for every mode and every value
        // including NaN.
        s.velocityDepth = 0.0f;

        for (auto value : values)
            for (int32_t step = 0; step < 16; ++step)
                ASSERT_EQ (velocityForStep (s, step, 16, value), 1.0f) << mode << " " << value;
    }
}

//==============================================================================
TEST (StepMapping, ScaleTable)
{
    // There are fourteen scale rows. Each row's intervals start at 0, rise strictly and are padded
    // with zeros up to twelve entries.
    ASSERT_EQ (scaleCount(), 14);

    const int32_t counts[] = { 12, 7, 7, 7, 7, 7, 7, 7, 5, 5, 7, 6, 8, 7 };

    for (int32_t i = 0; i < scaleCount(); ++i)
    {
        const auto& row = scaleRow (i);
        EXPECT_EQ (row.count, counts[i]) << i;
        EXPECT_EQ (row.intervals[0], 0) << i;

        for (int32_t j = 1; j < row.count; ++j)
            EXPECT_GT (row.intervals[(size_t) j], row.intervals[(size_t) j - 1]) << i;

        for (int32_t j = row.count; j < 12; ++j)
            EXPECT_EQ (row.intervals[(size_t) j], 0) << i;
    }

    // Entry 3 is the fourth degree; for Hungarian Minor it is 6 semitones, not 5.
    EXPECT_EQ (scaleRow (13).intervals[3], 6);    // Hungarian Minor's raised fourth
    EXPECT_EQ (scaleRow (12).intervals[7], 10);   // Diminished
}

TEST (StepMapping, QuantiseWorkedCases)
{
    struct Case { int32_t base; double value; int32_t range; int32_t scale; int32_t note; };

    // The degree count is k = R(value × range), which is split into octaves of the scale's length;
    // the result is then limited to 0..127. R(0.5) = 0 and R(1.5) = 2, so ties round to the even
    // neighbour. For example, -1 × 8 = -8 in major is -2 × 7 + 6, giving 60 - 24 + 11 = 47.
    const Case cases[] =
    {
        { 60, -1.0, 8, 1, 47 },          // k = -8: degree 6, two octaves down
        { 60, 1.0, 8, 1, 74 },
        { 60, 0.0625, 8, 1, 60 },        // k = R (0.5) = 0
        { 60, 0.1875, 8, 1, 64 },        // k = R (1.5) = 2
        { 60, 0.5, 1, 0, 60 },
        { 60, 0.51, 1, 0, 61 },
        { 60, -0.7, 1, 0, 59 },
        { 127, 0.5, 8, 1, 127 },
        { 0, -0.5, 8, 1, 0 },
        { 60, -1.0, 24, 13, 19 },
        { 60, 1.0, 24, 12, 96 },
        { 48, -0.4, 7, 9, 41 },
        { 48, 0.73, 11, 8, 67 },
        { 64, -0.33, 5, 2, 60 },
        { 60, 1.0, 8, 99, 74 },          // scale limited to Hungarian Minor
        { 60, 1.0, 8, -4, 68 },          // scale limited to Chromatic
        { 60, 1.0, 0, 1, 62 },           // range at least 1
        { 60, 3.0, 8, 1, 74 },           // value limited to -1..1
        { 60, infinity, 8, 1, 74 },
        { 60, -1.0, 24, 11, 12 },
        { 2, -1.0, 24, 1, 0 },
        { int32Max, 1.0, int32Max, 0, 127 },
        { int32Min, -1.0, int32Max, 0, 0 },
        { int32Min, 1.0, int32Max, 0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (quantiseToScale (c.base, c.value, c.range, c.scale), c.note) << c.base << ", " << c.value << ", " << c.range << ", " << c.scale;

    // NaN only has to give some note in 0..127; the test does not fix which one.
    const auto fromNaN = quantiseToScale (60, quietNaN, 8, 1);
    EXPECT_GE (fromNaN, 0);
    EXPECT_LE (fromNaN, 127);
}

// Sweeps value from -1.2 to 1.2 in steps of 0.001 for every scale, range and base. Notes must stay
// in 0..127 and never fall as value rises. Unless clamped to 0 or 127, each note must lie on the
// scale and at most range degrees from the base.
TEST (StepMapping, QuantiseStaysOnTheScaleWithinRangeAndNeverFalls)
{
    for (int32_t scale = 0; scale < scaleCount(); ++scale)
    {
        const auto& row = scaleRow (scale);

        for (int32_t range = 1; range <= 24; ++range)
        {
            for (auto base : { 0, 5, 47, 60, 115, 127 })
            {
                SCOPED_TRACE (testing::Message() << "scale " << scale << ", range " << range << ", base " << base);
                auto previous = -1;

                for (int32_t i = -1200; i <= 1200; ++i)
                {
                    const auto value = i / 1000.0;
                    const auto note = quantiseToScale (base, value, range, scale);

                    ASSERT_GE (note, 0);
                    ASSERT_LE (note, 127);
                    ASSERT_GE (note, previous);
                    previous = note;

                    if (note == 0 || note == 127)
                        continue;

                    // Read the note back as a number of scale degrees from the base.
                    const auto semitones = note - base;
                    // floor, not truncation, so a note below the base lands in the octave beneath
                    // with a non-negative within: -1 semitone gives octave -1 and within 11.
                    const auto octave = (int32_t) std::floor (semitones / 12.0);
                    const auto within = semitones - 12 * octave;
                    auto degree = -1;

                    for (int32_t j = 0; j < row.count; ++j)
                        if (row.intervals[(size_t) j] == within)
                            degree = j;

                    ASSERT_GE (degree, 0) << "note " << note << " is off the scale";
                    // Signed degree count from the base. For B below C in major, octave -1 and
                    // degree 6 give -7 + 6 = -1.
                    const auto degrees = octave * row.count + degree;
                    ASSERT_LE (std::abs (degrees), range);
                }
            }
        }
    }
}

//==============================================================================
TEST (StepMapping, MappedStepAtTheDefaults)
{
    // Waves Sine, 16 steps, Major, range 8, Fold, curve 0.5, fixed velocity at depth 0.65.
    SettingsSnapshot s;

    // Position 4 of 16 is sin (pi / 2) = 1, the top of range 8, which gives 74 as in the quantise
    // table.
    const auto top = mapStep (s, 4, 16, 60);      // sin (pi / 2) = 1
    EXPECT_NEAR (top.point.z, 1.0, 1.0e-15);
    EXPECT_NEAR (top.value, 1.0, 1.0e-15);
    EXPECT_TRUE (top.gate);
    EXPECT_EQ (top.note, 74);
    EXPECT_EQ (top.velocity, 1.0f);

    // sin (0) = 0 gives k = 0, so the note is the base itself.
    const auto start = mapStep (s, 0, 16, 60);
    EXPECT_EQ (start.value, 0.0);
    EXPECT_EQ (start.note, 60);

    // sin (pi / 4)^1.0247 = 0.70108; k = R (8 x 0.70108) = 6: the seventh degree of C major, B.
    const auto second = mapStep (s, 2, 16, 48);
    EXPECT_NEAR (second.value, 0.701080718, 1.0e-9);
    EXPECT_EQ (second.note, 59);

    // A shut gate leaves the note empty but still reports the velocity.
    s.gateMode = positiveGate;
    // Height velocity at depth 1 scales the factor fully by the value's height.
    s.velocityMode = heightVelocity;
    s.velocityDepth = 1.0f;
    const auto shut = mapStep (s, 12, 16, 60);   // sin (3 pi / 2) = -1
    EXPECT_FALSE (shut.gate);
    // -1 means no note while the gate is shut.
    EXPECT_EQ (shut.note, -1);
    EXPECT_NEAR (shut.value, -1.0, 1.0e-15);
    // Height is 0 at value -1, so 1 - 1 × 1 = 0 is raised to the 0.08 floor exactly.
    EXPECT_EQ (shut.velocity, 0.08f);
}
