/*
 * Tests FilterDisplay, the filter curve view at 856 by 332, with a plot starting at x = 40. A
 * press or drag sets the cutoff from the pointer's x position and the resonance from its height.
 * The cutoff and resonance gestures open and close as a pair, in a fixed order. Static helpers
 * produce the readout text, the curve's response value and the frequency label texts. Label
 * positions and the drawn handle are checked against the cutoff parameter's own normalised
 * mapping.
 */
#include "editor/FilterDisplay.h"
#include "editor/ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace
{
    constexpr int viewWidth = 856, viewHeight = 332;     // pw 776, ph 224, plot bottom 278

    // Members are destroyed in reverse order, so the view goes first while the recorder still
    // exists to see the gestures the view's destructor ends.
    struct FilterRig
    {
        FilterRig()        { view.setSize (viewWidth, viewHeight); }

        // The parameter's normalised 0..1 value, not its plain value.
        float normalised (const char* id)   { return processor.parameterTree.getParameter (id)->getValue(); }

        LyrandelAudioProcessor processor;
        GestureRecorder recorder { processor, { "filterCutoff", "filterResonance" } };
        FilterDisplay view { processor };
    };
}

TEST (FilterDrag, PressAndDragMapThePointerToCutoffAndResonance)
{
    // The handle travels 0.76 × 224 = 170.24 px up from the plot bottom. The resonance is (278 −
    // y) / 170.24.
    const float bottom = 278.0f, span = 0.76f * 224.0f;

    struct Case { float x, y, cutoff, resonance; };
    // For x = 430, the cutoff is (430 − 40) / 776 ≈ 0.503. For y = 200, the resonance is 78 /
    // 170.24 ≈ 0.458. Points outside the plot clamp to 0 or 1.
    const Case cases[] {
        { 20.0f, 200.0f, 0.0f, (bottom - 200.0f) / span },      // left of the plot: 20 Hz
        { 900.0f, 200.0f, 1.0f, (bottom - 200.0f) / span },     // right of it: 20 kHz
        { 40.0f + 776.0f * 0.25f, bottom - span * 0.5f, 0.25f, 0.5f },
        { 430.0f, bottom - span - 1.0f, 390.0f / 776.0f, 1.0f },  // above the handle's travel
        { 430.0f, 320.0f, 390.0f / 776.0f, 0.0f },                // below the plot
    };

    for (const auto& c : cases)
    {
        FilterRig rig;
        // The press alone writes both values and starts a drag.
        rig.view.mouseDown (mouseAt (rig.view, { c.x, c.y }, { c.x, c.y }));
        EXPECT_NEAR (rig.normalised ("filterCutoff"), c.cutoff, 1.0e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR (rig.normalised ("filterResonance"), c.resonance, 1.0e-4f) << c.x << ", " << c.y;
        EXPECT_TRUE (rig.view.isDragging());

        // a drag follows the pointer; the release does not apply its position again
        rig.view.mouseDrag (mouseAt (rig.view, { 40.0f + 776.0f * 0.75f, bottom }, { c.x, c.y }));
        EXPECT_NEAR (rig.normalised ("filterCutoff"), 0.75f, 1.0e-5f);
        EXPECT_NEAR (rig.normalised ("filterResonance"), 0.0f, 1.0e-4f);
        rig.view.mouseUp (mouseAt (rig.view, { 100.0f, 100.0f }, { c.x, c.y }));
        EXPECT_NEAR (rig.normalised ("filterCutoff"), 0.75f, 1.0e-5f);
        EXPECT_FALSE (rig.view.isDragging());
    }
}

TEST (FilterDrag, GesturesOpenAndCloseInOrder)
{
    // Both begins come before both ends, cutoff first each time.
    const juce::StringArray bothGestures { "begin filterCutoff", "begin filterResonance",
                                           "end filterCutoff", "end filterResonance" };
    {
        FilterRig rig;
        drag (rig.view, { 300.0f, 150.0f }, { { 320.0f, 140.0f }, { 340.0f, 130.0f } });
        EXPECT_EQ (rig.recorder.gestureSequence(), bothGestures);

        // every update writes the cutoff first, then the resonance: press and two drags
        std::vector<juce::String> writes;
        for (const auto& e : rig.recorder.events)
            if (e.kind == GestureRecorder::Event::value)
                writes.push_back (e.id);

        // Three updates, one press and two drag steps, each write two values.
        ASSERT_EQ (writes.size(), 6u);
        for (size_t i = 0; i < writes.size(); ++i)
            EXPECT_EQ (writes[i], i % 2 == 0 ? "filterCutoff" : "filterResonance");
    }

    {
        // a press and release without a drag still closes both
        FilterRig rig;
        // With an empty path there is no drag step, only a press and a release.
        drag (rig.view, { 300.0f, 150.0f }, {});
        EXPECT_EQ (rig.recorder.gestureSequence(), bothGestures);
    }

    {
        // the window closes mid-drag: the view's destructor closes both
        LyrandelAudioProcessor processor;
        GestureRecorder recorder (processor, { "filterCutoff", "filterResonance" });
        {
            FilterDisplay view (processor);
            view.setSize (viewWidth, viewHeight);
            view.mouseDown (mouseAt (view, { 300.0f, 150.0f }, { 300.0f, 150.0f }));
            view.mouseDrag (mouseAt (view, { 310.0f, 150.0f }, { 300.0f, 150.0f }));
        }
        EXPECT_EQ (recorder.gestureSequence(), bothGestures);
    }

    {
        // a view without a plot opens and closes its gestures but writes nothing
        FilterRig rig;
        // At 60 by 90 no plot fits, so the press and drag only open and close the gestures.
        rig.view.setSize (60, 90);
        drag (rig.view, { 30.0f, 30.0f }, { { 50.0f, 10.0f } });
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::value), 0);
        EXPECT_EQ (rig.recorder.gestureSequence(), bothGestures);
    }
}

TEST (FilterTexts, Readout)
{
    struct Case { float hertz; float resonance; const char* text; };
    // Below 1 kHz the readout shows whole hertz; 999.6 stays in hertz and rounds to 1000. From 1
    // kHz it shows kHz with two decimals. Resonance is shown as a whole percent.
    const Case cases[] {
        { 7600.0f, 0.12f, "CUTOFF  7.60 kHz    RESONANCE  12%" },
        { 20.0f, 0.0f, "CUTOFF  20 Hz    RESONANCE  0%" },
        { 999.6f, 1.0f, "CUTOFF  1000 Hz    RESONANCE  100%" },     // whole hertz below 1 kHz
        { 1000.0f, 0.5f, "CUTOFF  1.00 kHz    RESONANCE  50%" },
        { 20000.0f, 0.333f, "CUTOFF  20.00 kHz    RESONANCE  33%" },
        { 440.5f, 0.025f, "CUTOFF  440 Hz    RESONANCE  2%" },        // halves round to even
    };

    for (const auto& c : cases)
        EXPECT_EQ (FilterDisplay::readoutText (c.hertz, c.resonance), juce::String (c.text));
}

TEST (FilterTexts, FrequencyLabelsSitAtTheirFrequencies)
{
    FilterRig rig;
    auto* cutoff = rig.processor.parameterTree.getParameter ("filterCutoff");
    const float frequencies[] { 20.0f, 200.0f, 2000.0f, 20000.0f };

    EXPECT_EQ (FilterDisplay::frequencyLabelTexts(), juce::StringArray ({ "20 Hz", "200 Hz", "2 kHz", "20 kHz" }));

    for (int i = 0; i < 4; ++i)
    {
        // Each label's x position is the plot's left edge plus its width times the cutoff
        // parameter's normalised position. The labels therefore follow the parameter's curve.
        const auto x = 40.0f + 776.0f * cutoff->convertTo0to1 (frequencies[i]);
        EXPECT_FLOAT_EQ (rig.view.frequencyPosition (frequencies[i]), x);
        // Every label sits 5 px below the plot bottom: 278 + 5 = 283.
        EXPECT_FLOAT_EQ (rig.view.frequencyLabelBounds (i).getY(), 283.0f);
    }

    // the ends as before; the middle two centred on their frequency, well left of the old fixed fractions
    EXPECT_EQ (rig.view.frequencyLabelBounds (0), juce::Rectangle<float> (28.0f, 283.0f, 48.0f, 14.0f));
    EXPECT_EQ (rig.view.frequencyLabelBounds (3), juce::Rectangle<float> (768.0f, 283.0f, 58.0f, 14.0f));
    EXPECT_FLOAT_EQ (rig.view.frequencyLabelBounds (1).getCentreX(), rig.view.frequencyPosition (200.0f));
    EXPECT_FLOAT_EQ (rig.view.frequencyLabelBounds (2).getCentreX(), rig.view.frequencyPosition (2000.0f));
    // The bounds are 40 + 0.29 × 776 − 15 ≈ 250.0 and, on the next line, 40 + 0.62 × 776 − 50 ≈
    // 471.1.
    EXPECT_LT (rig.view.frequencyPosition (200.0f), 40.0f + 0.29f * 776.0f - 15.0f);
    EXPECT_LT (rig.view.frequencyPosition (2000.0f), 40.0f + 0.62f * 776.0f - 50.0f);

    // a handle dragged onto a label's frequency reads that frequency back
    rig.view.mouseDown (mouseAt (rig.view, { rig.view.frequencyPosition (200.0f), 200.0f }, { 0.0f, 0.0f }));
    EXPECT_NEAR (rawValue (rig.processor, "filterCutoff"), 200.0f, 0.01f);
    rig.view.mouseUp (mouseAt (rig.view, { 0.0f, 0.0f }, { 0.0f, 0.0f }));
}

TEST (FilterCurve, ShapesAndResonanceBump)
{
    struct Case { int mode, slope; float u, n, resonance, value; };
    // The expected values imply a logistic curve 1 / (e^(k·(u − n)) + 1), with k = 10 for slope 0
    // and 18 for slope 1. At u − n = 0.1 that gives exponents of 1 and 1.8. Full resonance adds
    // 0.42 at the cutoff (0.5 → 0.92).
    const Case cases[] {
        { 0, 1, 0.5f, 0.5f, 0.0f, 0.5f },                 // low pass: half at the cutoff
        { 0, 1, 0.5f, 0.5f, 1.0f, 0.92f },                // plus the full bump
        { 2, 0, 0.5f, 0.5f, 0.0f, 0.5f },                 // high pass mirrors it
        { 1, 1, 0.4f, 0.4f, 1.0f, 1.2f },                 // band pass clipped at the top
        { 3, 0, 0.3f, 0.3f, 0.0f, 0.15f },                // notch
        { 0, 0, 0.6f, 0.5f, 0.0f, 1.0f / (std::exp (1.0f) + 1.0f) },     // 12 dB: gentler
        { 0, 1, 0.6f, 0.5f, 0.0f, 1.0f / (std::exp (1.8f) + 1.0f) },     // 24 dB: steeper
        { 7, 0, 0.3f, 0.3f, 0.0f, 0.15f },                // an unknown mode draws the notch
    };

    // Arguments are the position u, the cutoff n, the resonance, the mode and the slope.
    for (const auto& c : cases)
        EXPECT_NEAR (FilterDisplay::responseAt (c.u, c.n, c.resonance, c.mode, c.slope), c.value, 1.0e-5f)
            << "mode " << c.mode << " slope " << c.slope;
}

TEST (FilterRendering, HandleAtCutoffAndResonance)
{
    const struct { float mode, slope, cutoff, resonance; const char* name; } looks[] {
        { 0.0f, 1.0f, 7600.0f, 0.12f, "filter-lowpass-24" },
        { 1.0f, 0.0f, 800.0f, 0.9f, "filter-bandpass-12" },
        { 2.0f, 1.0f, 200.0f, 0.5f, "filter-highpass-24" },
        { 3.0f, 0.0f, 2000.0f, 0.0f, "filter-notch-12" },
    };

    for (const auto& look : looks)
    {
        FilterRig rig;
        setPlain (rig.processor, "filterMode", look.mode);
        setPlain (rig.processor, "filterSlope", look.slope);
        setPlain (rig.processor, "filterCutoff", look.cutoff);
        setPlain (rig.processor, "filterResonance", look.resonance);
        const auto image = render (rig.view, viewWidth, viewHeight, look.name);

        const auto hx = rig.view.frequencyPosition (look.cutoff);
        // This uses the same resonance mapping as the press test: 278 − 170.24 × resonance.
        const auto hy = 278.0f - 0.76f * 224.0f * look.resonance;
        // The test checks a 9 by 9 pixel box centred on the handle's rounded position.
        const auto handle = juce::Rectangle<int> (9, 9).withCentre (juce::Point<float> (hx, hy).roundToInt());
        // More than 20 pixels in the box must lie within 30 of the handle colour.
        EXPECT_GT (countNear (image, handle, juce::Colour (0xFFFFB8E0), 30), 20) << look.name;
    }

    FilterRig rig;
    // Rendering at a size with no plot must still complete.
    render (rig.view, 60, 90);     // no plot: nothing fails
}
