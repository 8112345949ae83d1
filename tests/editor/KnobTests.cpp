/*
 * Tests Knob, a titled rotary control with a value label beneath it. formatValue writes a value in
 * the unit of its ValueFormat, and the label follows the slider. The rotary slider is child 0, the
 * title child 1 and the value child 2; they are laid out for several sizes. A stepped knob
 * produces tick marks along a sweep from 132 to 408 degrees. The painting tests draw onto black
 * and sample pixels at angles and radii around the dial's centre.
 */
#include "editor/Knob.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct FormatCase
    {
        ValueFormat format;
        double value;
        const char* text;
    };

    // Gives parameterised failures a readable case name instead of raw bytes.
    void PrintTo (const FormatCase& c, std::ostream* os)  { *os << "kind " << (int) c.format << ", " << c.value; }

    class KnobValueFormat : public ::testing::TestWithParam<FormatCase> {};

    TEST_P (KnobValueFormat, WritesTheValueInItsUnit)
    {
        const auto& c = GetParam();
        Knob knob ("TEST", juce::Colours::red, c.format);
        EXPECT_EQ (knob.formatValue (c.value), juce::String (c.text)) << "value " << c.value;
    }

    // Percent rounds halves to even, so 12.5 gives 12 and 37.5 gives 38. Time picks milliseconds
    // before rounding, so 0.9996 s is shown as "1000 ms". Frequency uses whole hertz below 1000,
    // two kHz decimals below 10000 and one decimal from there on. Integer 2.5 gives 2 and 3.5
    // gives 4. Kinds outside the enum fall back to two decimals.
    INSTANTIATE_TEST_SUITE_P (AllKinds, KnobValueFormat, ::testing::Values (
        FormatCase { ValueFormat::percent, 0.25, "25%" },
        FormatCase { ValueFormat::percent, 0.125, "12%" },          // halves go to the even neighbour
        FormatCase { ValueFormat::percent, 0.375, "38%" },
        FormatCase { ValueFormat::percent, -0.5, "-50%" },
        FormatCase { ValueFormat::time, 0.25, "250 ms" },
        FormatCase { ValueFormat::time, 0.9996, "1000 ms" },        // unit chosen before rounding
        FormatCase { ValueFormat::time, 1.0, "1.00 s" },
        FormatCase { ValueFormat::time, 1.5, "1.50 s" },
        FormatCase { ValueFormat::frequency, 440.0, "440 Hz" },
        FormatCase { ValueFormat::frequency, 999.6, "1000 Hz" },
        FormatCase { ValueFormat::frequency, 999.7, "1000 Hz" },
        FormatCase { ValueFormat::frequency, 1000.0, "1.00 kHz" },
        FormatCase { ValueFormat::frequency, 1234.5, "1.23 kHz" },
        FormatCase { ValueFormat::frequency, 9999.9, "10.00 kHz" },
        FormatCase { ValueFormat::frequency, 10000.0, "10.0 kHz" },
        FormatCase { ValueFormat::frequency, 12000.0, "12.0 kHz" },
        FormatCase { ValueFormat::decibels, 3.0, "+3.0 dB" },
        FormatCase { ValueFormat::decibels, 0.0, "0.0 dB" },
        FormatCase { ValueFormat::decibels, -6.0, "-6.0 dB" },
        FormatCase { ValueFormat::decibels, 0.01, "+0.0 dB" },
        FormatCase { ValueFormat::decibels, -0.01, "-0.0 dB" },
        FormatCase { ValueFormat::cents, 7.0, "+7.0 ct" },
        FormatCase { ValueFormat::cents, -3.25, "-3.2 ct" },
        FormatCase { ValueFormat::semitones, -12.0, "-12.0 st" },
        FormatCase { ValueFormat::semitones, 24.0, "+24.0 st" },
        FormatCase { ValueFormat::integer, 16.0, "16" },
        FormatCase { ValueFormat::integer, 2.5, "2" },
        FormatCase { ValueFormat::integer, 3.5, "4" },
        FormatCase { ValueFormat::gatePercent, 0.8, "80%" },
        FormatCase { ValueFormat::ratio, 1.5, "1.50x" },
        FormatCase { static_cast<ValueFormat> (9), 0.5, "0.50" },
        FormatCase { static_cast<ValueFormat> (-1), -2.0, "-2.00" }));

    TEST (Knob, ValueTextFollowsTheSlider)
    {
        Knob knob ("GATE LENGTH", juce::Colours::orange, ValueFormat::gatePercent);
        EXPECT_EQ (knob.getTitle(), "GATE LENGTH");
        // The slider starts at 0.
        EXPECT_EQ (knob.getValueText(), "0%");

        // A synchronous notification updates the label immediately.
        knob.getSlider().setValue (0.5, juce::sendNotificationSync);
        EXPECT_EQ (knob.getValueText(), "50%");

        // A new range does not move the value on its own; the attach step refreshes the text.
        knob.getSlider().setRange (0.0, 4.0, 0.0);
        // Without a notification the label keeps "50%".
        knob.getSlider().setValue (3.0, juce::dontSendNotification);
        EXPECT_EQ (knob.getValueText(), "50%");
        knob.refreshValueText();
        // 3.0 in gatePercent reads as 300%.
        EXPECT_EQ (knob.getValueText(), "300%");
    }

    TEST (Knob, SliderIsARotaryWithoutTextBox)
    {
        Knob knob ("STEPS", juce::Colours::blue, ValueFormat::integer);
        auto& slider = knob.getSlider();
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_DOUBLE_EQ (slider.getInterval(), 0.001);
        // Both built-in colours are transparent, so the slider itself draws no arc or thumb.
        EXPECT_EQ (slider.findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (slider.findColour (juce::Slider::thumbColourId), juce::Colours::transparentBlack);
        // The slider is child 0; the layout test reads the title and the value as children 1 and
        // 2.
        EXPECT_EQ (knob.getIndexOfChildComponent (&slider), 0);
    }

    //==============================================================================
    struct LayoutCase
    {
        int width, height;
        juce::Rectangle<int> title, value, slider;
    };

    void PrintTo (const LayoutCase& c, std::ostream* os)  { *os << c.width << " x " << c.height; }

    class KnobLayout : public ::testing::TestWithParam<LayoutCase> {};

    TEST_P (KnobLayout, PlacesTitleDialAndValue)
    {
        const auto& c = GetParam();
        Knob knob ("T", juce::Colours::red, ValueFormat::percent);
        knob.setSize (c.width, c.height);

        EXPECT_EQ (knob.getChildComponent (1)->getBounds(), c.title);
        EXPECT_EQ (knob.getChildComponent (2)->getBounds(), c.value);
        EXPECT_EQ (knob.getSlider().getBounds(), c.slider);
    }

    // The title is 17 px tall at the top and the value 15 px at the bottom. The dial is a square
    // centred between them. At 104 by 124 the centre is (17 + 109) / 2 = 63, the side 88 and the
    // top 63 − 44 = 19. When room runs short the side stays at 18: at 104 by 50 the top is 26 − 9
    // = 17.
    INSTANTIATE_TEST_SUITE_P (Sizes, KnobLayout, ::testing::Values (
        LayoutCase { 104, 124, { 0, 0, 104, 17 }, { 0, 109, 104, 15 }, { 8, 19, 88, 88 } },     // the editor's standard
        LayoutCase { 75, 61, { 0, 0, 75, 17 }, { 0, 46, 75, 15 }, { 25, 19, 25, 25 } },
        LayoutCase { 104, 10, { 0, 0, 104, 10 }, { 0, 10, 104, 0 }, { 43, 1, 18, 18 } },        // all title
        LayoutCase { 104, 50, { 0, 0, 104, 17 }, { 0, 35, 104, 15 }, { 43, 17, 18, 18 } },      // dial lower than 22
        LayoutCase { 20, 124, { 0, 0, 20, 17 }, { 0, 109, 20, 15 }, { 1, 54, 18, 18 } }));      // narrower than 26

    //==============================================================================
    struct StepCase
    {
        int steps;
        int stride;
        int ticksBeforeClosing;
    };

    void PrintTo (const StepCase& c, std::ostream* os)    { *os << c.steps << " steps"; }

    class KnobSteps : public ::testing::TestWithParam<StepCase> {};

    TEST_P (KnobSteps, TicksFollowTheStride)
    {
        const auto& c = GetParam();
        Knob knob ("T", juce::Colours::red, ValueFormat::integer);
        knob.setStepped (c.steps);
        EXPECT_TRUE (knob.isStepped());
        EXPECT_EQ (knob.getStepCount(), c.steps);

        // Ticks are drawn at every stride-th step, plus one closing tick.
        const auto ticks = knob.getTickMarks();
        ASSERT_EQ (ticks.size(), c.ticksBeforeClosing + 1);

        for (int t = 0; t < c.ticksBeforeClosing; ++t)
        {
            const int step = t * c.stride;
            // Step s of n sits at 132 + 276 × s / (n − 1) degrees. For 34 steps with stride 2,
            // tick 1 (step 2) sits at 132 + 552 / 33 ≈ 148.7.
            EXPECT_NEAR (ticks[t].angleDegrees, 132.0f + 276.0f * (float) step / (float) (c.steps - 1), 1.0e-4f) << "tick " << t;
            // A tick is long when its step is a multiple of four strides, so every fourth drawn
            // tick.
            EXPECT_EQ (ticks[t].isLong, step % (4 * c.stride) == 0) << "tick " << t;
        }

        // The closing tick lies at the sweep's end, 408 degrees, and is long.
        EXPECT_FLOAT_EQ (ticks.getLast().angleDegrees, 408.0f);
        EXPECT_TRUE (ticks.getLast().isLong);
    }

    // Up to 33 steps use stride 1, 34 and 61 use stride 2, and 128 uses stride 4. For 61 steps,
    // ticks at steps 0 to 60 in twos make 31.
    INSTANTIATE_TEST_SUITE_P (Counts, KnobSteps, ::testing::Values (
        StepCase { 2, 1, 2 },
        StepCase { 33, 1, 33 },
        StepCase { 34, 2, 17 },
        StepCase { 61, 2, 31 },
        StepCase { 128, 4, 32 }));

    TEST (Knob, TwoStepsGiveALongStartAndAShortEndUnderTheClosingTick)
    {
        Knob knob ("T", juce::Colours::red, ValueFormat::integer);
        knob.setStepped (2);
        const auto ticks = knob.getTickMarks();
        ASSERT_EQ (ticks.size(), 3);
        EXPECT_TRUE (ticks[0].isLong);
        // Step 1 of 2 lands at 408 and is short, since 1 is not a multiple of 4. The long closing
        // tick is drawn over it.
        EXPECT_FLOAT_EQ (ticks[1].angleDegrees, 408.0f);
        EXPECT_FALSE (ticks[1].isLong);
    }

    TEST (Knob, OneStepOrLessDrawsNoTicks)
    {
        Knob knob ("T", juce::Colours::red, ValueFormat::integer);

        // One step keeps a count of 1 but is not stepped. Zero and negative counts give 0.
        for (auto [steps, count] : { std::pair { 1, 1 }, std::pair { 0, 0 }, std::pair { -3, 0 } })
        {
            // Setting 64 first shows that each call clears an earlier stepped state.
            knob.setStepped (64);
            knob.setStepped (steps);
            EXPECT_FALSE (knob.isStepped()) << steps;
            EXPECT_EQ (knob.getStepCount(), count) << steps;
            EXPECT_TRUE (knob.getTickMarks().isEmpty()) << steps;
        }
    }

    //==============================================================================
    /** A standard knob painted onto an opaque black backdrop, with the dial geometry to sample it. */
    class KnobPainting : public ::testing::Test
    {
    protected:
        KnobPainting()
        {
            knob.setSize (104, 124);
        }

        juce::Image paint()
        {
            // A software image is used so that getPixelAt reads exactly what was painted.
            juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true, juce::SoftwareImageType());
            juce::Graphics g (image);
            // The opaque black backdrop makes the sampled colours independent of transparency.
            g.fillAll (juce::Colours::black);
            knob.paint (g);
            return image;
        }

        // The 88-pixel slider at (8, 19) gives a dial 80 wide centred on (52, 63).
        static juce::Colour at (const juce::Image& image, float angleDegrees, float radius)
        {
            // Angles are measured from +x, turning clockwise since y points down, so 270 degrees
            // points straight up. Coordinates are floored to the pixel.
            const auto radians = angleDegrees * juce::MathConstants<float>::pi / 180.0f;
            return image.getPixelAt ((int) std::floor (52.0f + radius * std::cos (radians)),
                                     (int) std::floor (63.0f + radius * std::sin (radians)));
        }

        // The brightest green along the pointer's line (the pointer is white, the accent red).
        static int pointerGreen (const juce::Image& image, float angleDegrees)
        {
            int brightest = 0;

            // The scan samples the radius from 5 to 14 px in 0.5 px steps, 19 samples in all.
            for (float r = 5.0f; r <= 14.0f; r += 0.5f)
                brightest = juce::jmax (brightest, (int) at (image, angleDegrees, r).getGreen());

            return brightest;
        }

        // The arc's radius, 0.37 × 80 = 29.6 px.
        static constexpr float trackRadius = 0.37f * 80.0f;
        // The accent has little green, so a high green reading can only come from the white
        // pointer.
        const juce::Colour accent { juce::Colour::fromRGB (255, 32, 32) };
        Knob knob { "T", accent, ValueFormat::percent };
    };

    TEST_F (KnobPainting, FullValueDrawsTheWholeArcInTheAccent)
    {
        knob.getSlider().setValue (1.0, juce::dontSendNotification);
        const auto image = paint();

        // 140, 270 and 400 degrees lie near the start, middle and end of the 132..408 sweep.
        for (float angle : { 140.0f, 270.0f, 400.0f })
        {
            const auto pixel = at (image, angle, trackRadius);
            EXPECT_GT (pixel.getRed(), 200) << angle;
            EXPECT_LT (pixel.getGreen(), 80) << angle;
        }

        EXPECT_GT (pointerGreen (image, 408.0f), 170);
        // At full value the pointer is at 408, and no pointer is drawn at 132.
        EXPECT_LT (pointerGreen (image, 132.0f), 60);
    }

    TEST_F (KnobPainting, ZeroValueDrawsNoArc)
    {
        knob.getSlider().setValue (0.0, juce::dontSendNotification);
        const auto image = paint();

        for (float angle : { 140.0f, 270.0f, 400.0f })
        {
            const auto pixel = at (image, angle, trackRadius);
            EXPECT_LT (pixel.getRed(), 60) << angle;
            // Red close to green means the track stays grey, with no accent.
            EXPECT_NEAR ((int) pixel.getRed(), (int) pixel.getGreen(), 12) << angle;
        }

        EXPECT_GT (pointerGreen (image, 132.0f), 170);
        EXPECT_LT (pointerGreen (image, 408.0f), 60);
    }

    TEST_F (KnobPainting, ArcEndsAtTheValueAngleThroughTheSkewedRange)
    {
        // A skewed range: value 100 of 0..400 with skew 0.5 sits at proportion 0.5.
        knob.getSlider().setNormalisableRange ({ 0.0, 400.0, 0.0, 0.5 });
        knob.getSlider().setValue (100.0, juce::dontSendNotification);
        ASSERT_NEAR (knob.getSlider().valueToProportionOfLength (100.0), 0.5, 1.0e-9);
        const auto image = paint();

        // Proportion 0.5 gives 132 + 276 × 0.5 = 270. The arc covers 250 but not 290.
        EXPECT_GT (at (image, 250.0f, trackRadius).getRed(), 200);
        EXPECT_LT (at (image, 290.0f, trackRadius).getRed(), 60);
        EXPECT_GT (pointerGreen (image, 270.0f), 170);
    }

    TEST_F (KnobPainting, DisablingDimsPointerAndValueLine)
    {
        knob.getSlider().setValue (1.0, juce::dontSendNotification);
        const auto enabled = paint();
        knob.setEnabled (false);
        const auto disabled = paint();

        EXPECT_GT (pointerGreen (enabled, 408.0f), 170);
        // Disabled, the pointer's green falls below 110 from above 170.
        EXPECT_LT (pointerGreen (disabled, 408.0f), 110);
        EXPECT_LT (at (disabled, 270.0f, trackRadius).getRed(), 170);

        // The body does not change.
        EXPECT_EQ (at (enabled, 200.0f, 0.42f * 80.0f), at (disabled, 200.0f, 0.42f * 80.0f));
    }

    TEST_F (KnobPainting, SteppedKnobDrawsTicksOutsideTheTrack)
    {
        const auto brightestRed = [] (const juce::Image& image, float angle)
        {
            int red = 0;

            // The scanned band runs from trackRadius + 6 to trackRadius + 9.5, about 35.6 to 39.1
            // px.
            for (float r = trackRadius + 6.0f; r <= trackRadius + 9.5f; r += 0.5f)
                red = juce::jmax (red, (int) at (image, angle, r).getRed());

            return red;
        };

        const auto plain = paint();
        knob.setStepped (2);
        // Two steps put ticks only at 132 and 408 degrees, so 270 must look the same as in the
        // unstepped knob.
        const auto stepped = paint();

        EXPECT_GT (brightestRed (stepped, 132.0f), brightestRed (plain, 132.0f) + 25);
        EXPECT_GT (brightestRed (stepped, 408.0f), brightestRed (plain, 408.0f) + 25);
        EXPECT_EQ (brightestRed (stepped, 270.0f), brightestRed (plain, 270.0f));
    }
}
