/*
 * Tests the envelope editor view: its layout at 610 by 254, how pressing and dragging its four
 * handles writes the attack, decay, sustain and release parameters, and where it paints the dots
 * for sounding voices. Each test builds a fresh EnvelopeRig, so the processor, view and recorder
 * start from default values. Tests read the geometry with computeGeometry before and after a
 * simulated drag and compare the two. The GestureRecorder counts begin, value and end events per
 * parameter id, which shows that a drag opens and closes exactly one gesture and touches only its
 * own parameter.
 */
#include "editor/EnvelopeDisplay.h"
#include "editor/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ViewTestSupport;

namespace
{
    using Target = EnvelopeDisplay::EnvelopeTarget;

    // Members are built in declaration order, so the processor exists before the view and recorder
    // that take it. In reverse, the view is destroyed before the processor.
    struct EnvelopeRig
    {
        // Every expected coordinate in DefaultSizeAndValues is derived from this 610 by 254 size.
        EnvelopeRig()        { view.setSize (610, 254); }

        LyrandelAudioProcessor processor;
        EnvelopeDisplay view { processor };
        GestureRecorder recorder { processor, { "attack", "decay", "sustain", "release" } };
    };

    // Maps a target to the parameter id used by the recorder and by failure messages. Target::none
    // falls through to an empty id.
    const char* idOf (Target t)
    {
        switch (t)
        {
            case Target::attack:  return "attack";
            case Target::decay:   return "decay";
            case Target::sustain: return "sustain";
            case Target::release: return "release";
            case Target::none:    break;
        }
        return "";
    }

    // Attack, decay, sustain and release use handles p1 to p4. Any other target falls back to p0.
    juce::Point<float> handleOf (const EnvelopeDisplay::EnvelopeGeometry& g, Target t)
    {
        switch (t)
        {
            case Target::attack:  return g.p1;
            case Target::decay:   return g.p2;
            case Target::sustain: return g.p3;
            case Target::release: return g.p4;
            case Target::none:    break;
        }
        return g.p0;
    }

    /** The boundary a time handle moves: the end of its stage, or the plateau's end for the release. */
    float movedBoundary (const EnvelopeDisplay::EnvelopeGeometry& g, Target t)
    {
        // Any target other than attack or decay yields xS, sustain included. The tests only call
        // this for time handles.
        return t == Target::attack ? g.xA : (t == Target::decay ? g.xD : g.xS);
    }
}

TEST (EnvelopeGeometry, DefaultSizeAndValues)
{
    EnvelopeRig rig;
    const auto g = rig.view.computeGeometry();

    // The outline is inset half a pixel on each side, so the width is 610 − 1 = 609 and the height
    // is 254 − 1 = 253.
    EXPECT_EQ (g.bounds, juce::Rectangle<float> (0.5f, 0.5f, 609.0f, 253.0f));
    // The plot is inset 18 px horizontally and 15 px from the top, so its width is 609 − 36 = 573.
    // Its bottom edge is 15.5 + 202 = 217.5.
    EXPECT_EQ (g.plot, juce::Rectangle<float> (18.5f, 15.5f, 573.0f, 202.0f));
    // The label strip starts 8 px below the plot's bottom (217.5 + 8 = 225.5) and is 18 px tall.
    EXPECT_EQ (g.label, juce::Rectangle<float> (18.5f, 225.5f, 573.0f, 18.0f));

    // Each time stage gets the weight log1p(1.8 × seconds) + 0.18, taken at the default times of
    // 0.01, 0.35 and 0.45 s. The plateau gets a fixed weight of 1.15. This gives wA ≈ 0.198, wD ≈
    // 0.669, wR ≈ 0.773 and a total ≈ 2.790, so xA ≈ 18.5 + 573 × 0.198 / 2.790 ≈ 59.1.
    const auto wA = std::log1p (1.8 * 0.01) + 0.18, wD = std::log1p (1.8 * 0.35) + 0.18;
    const auto wR = std::log1p (1.8 * 0.45) + 0.18, total = wA + wD + 1.15 + wR;
    EXPECT_NEAR (g.xA, 18.5 + 573.0 * wA / total, 1.0e-3);
    EXPECT_NEAR (g.xD, 18.5 + 573.0 * (wA + wD) / total, 1.0e-3);
    EXPECT_NEAR (g.xS, 18.5 + 573.0 * (wA + wD + 1.15) / total, 1.0e-3);
    // The release ends on the plot's right edge, 18.5 + 573.
    EXPECT_FLOAT_EQ (g.xR, 591.5f);
    // Sustain 0.68 is measured up from the plot bottom: 217.5 − 137.36 ≈ 80.1.
    EXPECT_FLOAT_EQ (g.sustainY, 217.5f - 0.68f * 202.0f);

    // the plateau is the widest stage at the defaults; a 5 s attack still leaves every stage visible
    EXPECT_GT (g.xS - g.xD, std::max ({ g.xA - g.x0, g.xD - g.xA, g.xR - g.xS }));
    // At 5 s, wA = log1p(9) + 0.18 ≈ 2.48 and the total is ≈ 5.07. The decay is then still 573 ×
    // 0.669 / 5.07 ≈ 75.5 px wide, above the 60 px bound.
    setPlain (rig.processor, "attack", 5.0f);
    const auto slow = rig.view.computeGeometry();
    for (auto width : { slow.xD - slow.xA, slow.xS - slow.xD, slow.xR - slow.xS })
        EXPECT_GT (width, 60.0f);

    // a press near a handle takes it even when a chord is nearer; farther out only a chord within 12 px
    EXPECT_EQ (EnvelopeDisplay::findTarget (g.p2 + juce::Point<float> (0.0f, 14.0f), g), Target::decay);
    // This point is the middle of the plateau chord, at x halfway between xD and xS. At 11 px
    // below it, it lies inside the 12 px reach; the next case, at 13 px, lies outside.
    EXPECT_EQ (EnvelopeDisplay::findTarget ({ (g.xD + g.xS) * 0.5f, g.sustainY + 11.0f }, g), Target::sustain);
    EXPECT_EQ (EnvelopeDisplay::findTarget ({ (g.xD + g.xS) * 0.5f, g.sustainY + 13.0f }, g), Target::none);
}

TEST (EnvelopeDrag, TimeHandlesFollowThePointerWithinTheirLimits)
{
    struct Case { Target target; float dx; };
    // Each case drags a single handle by dx; sustain is tested separately because it moves
    // vertically.
    const Case cases[] {
        { Target::attack, 30.0f }, { Target::attack, -2.5f },     // 0.001 s sits 3 px left of the default
        { Target::decay, 45.0f }, { Target::decay, -25.0f },
        { Target::release, -60.0f }, { Target::release, 40.0f },
    };

    for (const auto& c : cases)
    {
        EnvelopeRig rig;
        const auto start = rig.view.computeGeometry();
        const auto from = handleOf (start, c.target);
        // The pointer passes a midpoint and then the end point. It also drifts 6 px down, which a
        // time handle is expected to ignore.
        drag (rig.view, from, { from + juce::Point<float> (c.dx * 0.5f, 3.0f), from + juce::Point<float> (c.dx, 6.0f) });

        const auto after = rig.view.computeGeometry();
        // For the release the checked boundary is xS. The handle must follow the pointer to within
        // 0.05 px.
        EXPECT_NEAR (movedBoundary (after, c.target), movedBoundary (start, c.target) + c.dx, 0.05f)
            << idOf (c.target) << " by " << c.dx;

        // one gesture, and only the dragged parameter moves
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::begin), 1);
        // Begin and end are each recorded once, even though two drag steps occur.
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::end), 1);
        // Every value event must carry the dragged handle's id, so no neighbouring stage is
        // rewritten.
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::value), rig.recorder.count (GestureRecorder::Event::value, idOf (c.target)));
        EXPECT_GT (rig.recorder.count (GestureRecorder::Event::value), 0);
    }
}

TEST (EnvelopeDrag, BoundariesStopAtTheirNeighboursOrTheRangeEnds)
{
    // This is the narrowest width a stage may be squeezed to: max(0.018 × 573, 7) = max(10.31, 7)
    // ≈ 10.31 px.
    const auto minimumWidth = std::max (0.018f * 573.0f, 7.0f);
    enum Stop { nextEdge, previousEdge, rangeLow, rangeHigh };

    struct Case { const char* presetId; float presetValue; Target target; float dx; Stop stop; };
    // Drags of ±2000 px overshoot every limit. The preset makes one limit bind first: with a 10 s
    // release, the decay meets its next edge before its range end. With a 5 s decay, the release
    // meets the decay's end.
    const Case cases[] {
        { "attack", 0.01f, Target::attack, 2000.0f, nextEdge },
        { "attack", 0.01f, Target::attack, -2000.0f, rangeLow },
        { "release", 10.0f, Target::decay, 2000.0f, nextEdge },
        { "decay", 0.35f, Target::decay, 2000.0f, rangeHigh },
        { "decay", 0.35f, Target::decay, -2000.0f, rangeLow },
        { "decay", 5.0f, Target::release, -2000.0f, previousEdge },
        { "decay", 0.35f, Target::release, -2000.0f, rangeHigh },      // leftwards lengthens the release
        { "decay", 0.35f, Target::release, 2000.0f, rangeLow },
    };

    for (const auto& c : cases)
    {
        EnvelopeRig rig;
        setPlain (rig.processor, c.presetId, c.presetValue);
        const auto start = rig.view.computeGeometry();
        const auto from = handleOf (start, c.target);
        drag (rig.view, from, { from + juce::Point<float> (c.dx, 0.0f) });

        // Edges come from the geometry before the drag. The index selects the moved edge: 1 for
        // attack, 2 for decay, and 3 for the release, whose moved boundary is xS.
        const std::array<float, 5> edges { start.x0, start.xA, start.xD, start.xS, start.xR };
        const auto index = (size_t) (c.target == Target::attack ? 1 : (c.target == Target::decay ? 2 : 3));
        auto* parameter = rig.processor.parameterTree.getParameter (idOf (c.target));
        // The plain value after the drag, compared with the parameter's range ends through
        // convertFrom0to1.
        const auto value = rawValue (rig.processor, idOf (c.target));
        const auto boundary = movedBoundary (rig.view.computeGeometry(), c.target);

        switch (c.stop)
        {
            // For example, the attack stops at the start geometry's xD − 10.31.
            case nextEdge:      EXPECT_NEAR (boundary, edges[index + 1] - minimumWidth, 0.05f) << idOf (c.target); break;
            case previousEdge:  EXPECT_NEAR (boundary, edges[index - 1] + minimumWidth, 0.05f) << idOf (c.target); break;
            case rangeLow:      EXPECT_NEAR (value, parameter->convertFrom0to1 (0.0f), 1.0e-6f) << idOf (c.target); break;
            // The upper end gets a looser tolerance than the lower end.
            case rangeHigh:     EXPECT_NEAR (value, parameter->convertFrom0to1 (1.0f), 1.0e-4f) << idOf (c.target); break;
        }
    }
}

TEST (EnvelopeDrag, SustainFollowsThePointerHeight)
{
    struct Case { float y; float sustain; };
    // The plot's top (y = 15.5) maps to 1 and its bottom (y = 217.5) to 0. The midpoint, 15.5 +
    // 101 = 116.5, maps to 0.5. Pointers above or below the plot clamp to 1 and 0.
    const Case cases[] { { 15.5f, 1.0f }, { -40.0f, 1.0f }, { 217.5f, 0.0f }, { 300.0f, 0.0f }, { 116.5f, 0.5f } };

    for (const auto& c : cases)
    {
        EnvelopeRig rig;
        const auto from = rig.view.computeGeometry().p3;
        // One drag step moves 20 px sideways to the target height. The sideways part must not
        // affect the result.
        drag (rig.view, from, { { from.x + 20.0f, c.y } });
        EXPECT_NEAR (rawValue (rig.processor, "sustain"), c.sustain, 1.0e-4f) << c.y;
        // Sustain drags must also open and close exactly one gesture under the sustain id.
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::begin, "sustain"), 1);
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::end, "sustain"), 1);
    }
}

TEST (EnvelopeDrag, PlainClicksAndMissesWriteNothing)
{
    for (auto target : { Target::attack, Target::decay, Target::sustain, Target::release })
    {
        EnvelopeRig rig;
        const auto g = rig.view.computeGeometry();
        // a click beside the handle: sustain would otherwise jump to the pointer's height
        const auto at = handleOf (g, target) + juce::Point<float> (3.0f, -4.0f);
        // An empty path means a press and a release with no drag step in between.
        drag (rig.view, at, {});
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::value), 0) << idOf (target);
        // A press near a handle still opens and closes a gesture, although it writes no value.
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::begin), 1);
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::end), 1);

        // a drag that goes away and comes back to the press point does write: that is where it was left
        drag (rig.view, at, { at + juce::Point<float> (0.0f, 20.0f), at });
        // The second press opens a second gesture, so the first one was fully closed.
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::begin), 2);
    }

    // away from every handle and chord: no gesture at all
    EnvelopeRig rig;
    // The press lands in the upper right of the plot, away from every handle and chord. The drag
    // step that follows must not pick up a target.
    drag (rig.view, { 560.0f, 30.0f }, { { 400.0f, 100.0f } });
    EXPECT_TRUE (rig.recorder.events.empty());
    EXPECT_EQ (rig.view.getDragTarget(), Target::none);
}

TEST (EnvelopeDrag, SmallViewsKeepValuesLegalAndEmptyOnesWriteNothing)
{
    struct Case { int w, h; bool mayWrite; };
    // The first three sizes leave no room for a plot, so nothing may be written. The last two may
    // write but must stay in range.
    const Case cases[] { { 0, 0, false }, { 1, 200, false }, { 30, 100, false }, { 50, 60, true }, { 70, 45, true } };

    for (const auto& c : cases)
    {
        for (auto target : { Target::attack, Target::decay, Target::release, Target::sustain })
        {
            EnvelopeRig rig;
            rig.view.setSize (c.w, c.h);
            const auto from = handleOf (rig.view.computeGeometry(), target);

            // Three drags per view, leftwards, small and rightwards, each with a slight downward
            // drift. A new gesture may begin on each one.
            for (auto dx : { -300.0f, 4.0f, 300.0f })
                drag (rig.view, from, { from + juce::Point<float> (dx, dx * 0.1f) });

            if (! c.mayWrite)
            {
                EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::value), 0) << c.w << "x" << c.h;
            }

            // However small the view, every begin must be matched by an end.
            EXPECT_EQ (rig.recorder.count (GestureRecorder::Event::begin), rig.recorder.count (GestureRecorder::Event::end));

            // Whatever the size and whichever target was chosen, all four parameters must stay
            // finite and inside their ranges.
            for (auto* id : { "attack", "decay", "sustain", "release" })
            {
                auto* parameter = rig.processor.parameterTree.getParameter (id);
                const auto value = rawValue (rig.processor, id);
                EXPECT_TRUE (std::isfinite (value));
                EXPECT_GE (value, parameter->convertFrom0to1 (0.0f)) << id << " " << c.w << "x" << c.h;
                EXPECT_LE (value, parameter->convertFrom0to1 (1.0f)) << id << " " << c.w << "x" << c.h;
            }
        }
    }
}

TEST (EnvelopeDrag, ClosingTheViewMidDragEndsTheGesture)
{
    LyrandelAudioProcessor processor;
    GestureRecorder recorder (processor, { "decay" });

    {
        // The view lives only in this scope. It is destroyed in the middle of a drag, with no
        // mouseUp.
        EnvelopeDisplay view (processor);
        view.setSize (610, 254);
        const auto from = view.computeGeometry().p2;
        view.mouseDown (mouseAt (view, from, from));
        view.mouseDrag (mouseAt (view, from + juce::Point<float> (20.0f, 0.0f), from));
        // Before destruction the gesture is still open.
        EXPECT_EQ (recorder.count (GestureRecorder::Event::end), 0);
    }

    // The destructor must close the open gesture, leaving exactly one begin and one end for decay.
    EXPECT_EQ (recorder.gestureSequence(), juce::StringArray ({ "begin decay", "end decay" }));
}

TEST (EnvelopeVoices, DotsSitWhereTheVoiceStatesPutThem)
{
    EnvelopeRig rig;
    auto& processor = rig.processor;
    setPlain (processor, "attack", 0.3f);
    setPlain (processor, "release", 2.0f);
    // Preparing at 48 kHz with 512-sample blocks gives the voice states real timing.
    processor.prepareToPlay (48000.0, 512);

    // This render is taken before any note and serves as the baseline for the same pixels.
    const auto quiet = render (rig.view, 610, 254, "envelope-silent");
    // Sixty blocks of 512 samples is 30720 samples, about 0.64 s at 48 kHz.
    runBlocks (processor, 60, 512, noteOn (60));

    const auto states = processor.getVoiceDisplayStates();
    const auto sounding = std::count_if (states.begin(), states.end(), [] (const auto& s) { return s.active; });
    // The assertion stops the test here if fewer than two voices are sounding, since the dot
    // checks below would prove little.
    ASSERT_GE (sounding, 2);

    const auto image = render (rig.view, 610, 254, "envelope-voices");
    const auto g = rig.view.computeGeometry();

    for (const auto& state : states)
    {
        if (! state.active)
        {
            // An idle voice reports note −1 and has no dot to check.
            EXPECT_EQ (state.note, -1);
            continue;
        }

        // Progress is clamped to 0..1 before stagePoint places it on the stage. The point is
        // rounded to the nearest pixel.
        const auto at = EnvelopeDisplay::stagePoint (g, state.stage, juce::jlimit (0.0f, 1.0f, state.progress)).roundToInt();
        // the dot's own hue is saturated; the curve and the card beneath are nearly grey
        EXPECT_GT (image.getPixelAt (at.x, at.y).getSaturation(), 0.25f) << "stage " << (int) state.stage;
        // The same pixel in the silent render stays grey, so the saturation found above comes from
        // the dot.
        EXPECT_LT (quiet.getPixelAt (at.x, at.y).getSaturation(), 0.25f);
    }
}
