/*
 * Places the window's contents: placementFor fits the 1180 x 772 canvas into the window with one
 * uniform scale and centring offsets, and the two transforms apply that placement, the content one
 * sitting lower by contentOffset. The other functions return fixed design-unit bounds for each
 * page. Each set of bounds is written for the transform its header comment names, so a child
 * placed with it lines up with the panels EditorBackground paints.
 */
#include "EditorLayout.h"

namespace EditorLayout
{
    Placement placementFor (int width, int height) noexcept
    {
        const auto w = (float) width;
        const auto h = (float) height;
        // The smaller ratio wins so the whole canvas fits, and the spare space on the other axis
        // is split evenly. For example, a 1180 x 1000 window gives s = 1, offsetX 0 and offsetY
        // (1000 - 772) / 2 = 114.
        const auto s = juce::jmin (w / (float) designWidth, h / (float) designHeight);
        return { s, (w - (float) designWidth * s) / 2.0f, (h - (float) designHeight * s) / 2.0f };
    }

    juce::AffineTransform tabTransform (int width, int height) noexcept
    {
        const auto p = placementFor (width, height);
        // Scaling comes first and translation second, so the offsets are in window pixels and are
        // not scaled again.
        return juce::AffineTransform::scale (p.scale).translated (p.offsetX, p.offsetY);
    }

    juce::AffineTransform contentTransform (int width, int height) noexcept
    {
        // The offset scales with the canvas, so the content keeps its distance from the tabs at every size.
        const auto p = placementFor (width, height);
        // At scale 0.5, for example, the content sits 26 pixels below where the tab transform
        // would put the same design point.
        return juce::AffineTransform::scale (p.scale).translated (p.offsetX, p.offsetY + contentOffset * p.scale);
    }

    Header header() noexcept
    {
        // Fields follow Header's order (productTitle, subtitle, headerLine, reset, panic, about,
        // outputKnob); subtitle is left as an empty rectangle.
        return { { 34, 18, 288, 42 }, {}, { 326, 18, 390, 42 },
                 { 814, 25, 78, 28 }, { 898, 25, 78, 28 }, { 982, 25, 78, 28 },
                 { 1082, 5, 82, 72 } };
    }

    Bounds pageTab (int index) noexcept
    {
        // Tabs are 111 units apart and 106 wide, leaving 5-unit gaps; tab 9 spans x 1036 to 1142.
        return { 37 + 111 * index, 15, 106, 30 };
    }

    EngineColumn engineColumn (int page) noexcept
    {
        EngineColumn c;

        // The OSCILLOSCOPE column is wider (186) and moves rate, traversal and steps down into its
        // lower TIMING / TRAVERSAL panel. The output-route bounds stay empty and placesOutputRoute
        // tells the caller not to place them.
        if (page == oscilloscopePage)
        {
            c.mathEngine       = { 54, 148, 186, 29 };
            c.resetOnNote      = { 54, 187, 186, 29 };
            c.familyCaption    = { 54, 228, 186, 16 };
            c.familyBox        = { 54, 246, 186, 30 };
            c.formulaCaption   = { 54, 286, 186, 16 };
            c.systemSelector   = { 54, 304, 186, 32 };
            c.placesOutputRoute = false;
            c.rateCaption      = { 54, 452, 186, 16 };
            c.rateBox          = { 54, 470, 186, 32 };
            c.traversalCaption = { 54, 514, 186, 16 };
            c.traversalBox     = { 54, 532, 186, 32 };
            c.steps            = { 91, 584, 112, 100 };
            return c;
        }

        // Every other page keeps the selectors in the engine panel and puts rate, traversal and
        // steps to the right, inside CORE's TIMING / TRAVERSAL panel (x 268..518).
        c.mathEngine         = { 54, 148, 176, 29 };
        c.resetOnNote        = { 54, 187, 176, 29 };
        c.familyCaption      = { 54, 228, 176, 16 };
        c.familyBox          = { 54, 246, 176, 30 };
        c.formulaCaption     = { 54, 286, 176, 16 };
        c.systemSelector     = { 54, 304, 176, 32 };
        c.outputRouteCaption = { 54, 340, 176, 14 };
        c.outputRouteBox     = { 54, 356, 176, 30 };
        c.rateCaption        = { 286, 158, 100, 16 };
        c.rateBox            = { 286, 176, 100, 32 };
        c.traversalCaption   = { 398, 158, 102, 16 };
        c.traversalBox       = { 398, 176, 102, 32 };
        c.steps              = { 337, 232, 112, 124 };
        return c;
    }

    Bounds mathDisplay (int page) noexcept
    {
        // Page 0 places the view in the LIVE MATHEMATICAL OUTPUT panel; every other page uses the
        // family pages' EQUATION VIEW panel area.
        return page == 0 ? Bounds { 548, 128, 586, 252 } : Bounds { 324, 128, 808, 212 };
    }

    CoreMapping coreMapping() noexcept
    {
        // Three 160-wide caption/box columns 172 units apart, each with a knob centred beneath it
        // (54 + 80 = 78 + 56 = 134). Gate and velocity use 240-wide boxes in the right panel.
        CoreMapping m;
        m.scaleCaption    = { 54, 452, 160, 16 };
        m.scaleBox        = { 54, 470, 160, 32 };
        m.wrapCaption     = { 226, 452, 160, 16 };
        m.wrapBox         = { 226, 470, 160, 32 };
        m.pitchCaption    = { 398, 452, 160, 16 };
        m.pitchBox        = { 398, 470, 160, 32 };
        m.range           = { 78, 532, 112, 120 };
        m.offset          = { 250, 532, 112, 120 };
        m.curve           = { 422, 532, 112, 120 };
        m.gateCaption     = { 620, 452, 240, 16 };
        m.gateBox         = { 620, 470, 240, 32 };
        m.velocityCaption = { 884, 452, 240, 16 };
        m.velocityBox     = { 884, 470, 240, 32 };
        m.threshold       = { 622, 532, 112, 120 };
        m.gateLength      = { 812, 532, 112, 120 };
        m.velocityDepth   = { 1002, 532, 112, 120 };
        return m;
    }

    FamilyPage familyPage() noexcept
    {
        // Fields in FamilyPage order: equationDisplay, formulaCaption, formulaBox, description,
        // controlGuide; the control guide sits under the CONTROL GUIDE title painted at x 790.
        return { { 324, 400, 808, 58 }, { 56, 154, 212, 16 }, { 56, 174, 212, 34 },
                 { 50, 220, 224, 470 }, { 790, 520, 328, 174 } };
    }

    Bounds familyKnob (int index) noexcept
    {
        // Knobs are 108 units apart; index 3 ends at x 754, left of the rule EditorBackground
        // draws at 774.
        return { 326 + 108 * index, 516, 104, 124 };
    }

    OscilloscopePage oscilloscope() noexcept
    {
        OscilloscopePage o;
        o.display            = { 292, 136, 472, 554 };
        o.scopeToggle        = { 818, 154, 142, 29 };
        o.freezeToggle       = { 976, 154, 142, 29 };
        o.noteFormatCaption  = { 818, 204, 300, 16 };
        o.noteFormatBox      = { 818, 222, 300, 32 };
        o.xyScale            = { 842, 266, 112, 92 };
        o.phosphor           = { 982, 266, 112, 92 };
        o.trailLengthCaption = { 818, 438, 300, 16 };
        o.trailLengthBox     = { 818, 456, 300, 32 };
        o.trailStyleCaption  = { 818, 500, 300, 16 };
        o.trailStyleBox      = { 818, 518, 300, 32 };
        o.pointSize          = { 914, 574, 112, 110 };
        return o;
    }

    SynthFxPage synthFx() noexcept
    {
        SynthFxPage p;
        p.sineDisplay      = { 250, 136, 618, 252 };
        p.oscBalance       = { 44, 246, 84, 118 };
        p.velocity         = { 126, 246, 84, 118 };
        p.osc2Toggle       = { 920, 158, 204, 29 };
        p.intervalCaption  = { 920, 201, 204, 16 };
        p.intervalBox      = { 920, 219, 204, 32 };
        p.fine             = { 962, 270, 120, 118 };
        p.delayToggle      = { 55, 468, 110, 29 };
        p.syncToggle       = { 175, 468, 82, 29 };
        p.pingPongToggle   = { 267, 468, 125, 29 };
        p.delayDivisionBox = { 402, 468, 154, 29 };
        p.delayTime        = { 106, 538, 100, 112 };
        p.delayFeedback    = { 256, 538, 100, 112 };
        p.delayMix         = { 406, 538, 100, 112 };
        p.reverbToggle     = { 620, 468, 126, 29 };
        p.reverbSize       = { 634, 538, 100, 112 };
        p.reverbDamping    = { 759, 538, 100, 112 };
        p.reverbWidth      = { 884, 538, 100, 112 };
        p.reverbMix        = { 1009, 538, 100, 112 };
        return p;
    }

    Bounds envelopeDisplay() noexcept                   { return { 54, 142, 610, 254 }; }
    Bounds amplitudeEnvelopeKnob (int index) noexcept   { return { 682 + 112 * index, 190, 96, 118 }; }
    // Filter envelope knobs are 230 units apart along the lower band, for example index 1 starts
    // at x 420.
    Bounds filterEnvelopeKnob (int index) noexcept      { return { 190 + 230 * index, 518, 100, 124 }; }

    FilterPage filter() noexcept
    {
        return { { 58, 166, 168, 29 }, { 58, 224, 168, 34 }, { 58, 288, 168, 34 }, { 280, 136, 856, 332 } };
    }

    // Knobs are 190 apart, so index 4 spans x 920 to 1020 inside the FILTER CONTROLS panel.
    Bounds filterKnob (int index) noexcept              { return { 160 + 190 * index, 552, 100, 132 }; }
}
