/*
 * Paints the window's backdrop in layers: a solid fill and a diagonal gradient over the whole
 * window, then the header bar under the tab transform, then a page layer under the content
 * transform. That layer holds a divider line and then either the four derived family panels (pages
 * 1..5) or the page's fixed panel list plus its fixed texts. Panel lists and family styles are
 * static tables in design units, so paint only picks a table by page number and hands each entry
 * to drawPanel. Scoped graphics states keep the two transforms from stacking on each other.
 */
#include "EditorBackground.h"

#include "EditorLayout.h"

namespace EditorBackground
{
    namespace
    {
        // Shared by the shadow, body and outline of every panel so the three layers line up.
        constexpr float panelCorner = 18.0f;

        // Takes alpha as a 0..255 byte instead of a 0..1 float, matching the byte literals the
        // callers pass, e.g. 0x4c is 76 of 255.
        juce::Colour withAlphaByte (juce::Colour colour, int alpha)
        {
            return colour.withAlpha ((juce::uint8) alpha);
        }

        // CORE page (0); each rectangle is x, y, width, height on the design canvas, drawn under
        // the content transform.
        const std::vector<Panel> corePanels {
            { "ENGINE",                   { 32.0f, 112.0f, 220.0f, 282.0f }, 0xff52baff },
            { "TIMING / TRAVERSAL",       { 268.0f, 112.0f, 250.0f, 282.0f }, 0xff7094ff },
            { "LIVE MATHEMATICAL OUTPUT", { 534.0f, 112.0f, 614.0f, 282.0f }, 0xffb868f4 },
            { "PITCH MAPPING",            { 32.0f, 410.0f, 548.0f, 294.0f }, 0xffca68ee },
            { "GATE / VELOCITY MAPPING",  { 596.0f, 410.0f, 552.0f, 294.0f }, 0xffff68b0 },
        };

        // OSCILLOSCOPE page (6): engine and timing panels stack in the left column while the scope
        // panel spans the full content height.
        const std::vector<Panel> oscilloscopePanels {
            { "ENGINE",                      { 32.0f, 112.0f, 230.0f, 288.0f }, 0xff52baff },
            { "TIMING / TRAVERSAL",          { 32.0f, 416.0f, 230.0f, 288.0f }, 0xff7094ff },
            { "MATHEMATICAL FUNCTION SCOPE", { 278.0f, 112.0f, 500.0f, 592.0f }, 0xff78f68c },
            { "TRACE DISPLAY",               { 794.0f, 112.0f, 354.0f, 274.0f }, 0xff64e084 },
            { "WINDOW / TRACE",              { 794.0f, 402.0f, 354.0f, 302.0f }, 0xff74ee92 },
        };

        // SYNTH / FX page (7).
        const std::vector<Panel> synthFxPanels {
            { "OSCILLATOR 1",           { 32.0f, 112.0f, 190.0f, 300.0f }, 0xff4acaff },
            { "OSCILLATOR COORDINATES", { 238.0f, 112.0f, 642.0f, 300.0f }, 0xffae7eff },
            { "OSCILLATOR 2",           { 896.0f, 112.0f, 252.0f, 300.0f }, 0xfff05ad2 },
            { "TEMPO DELAY",            { 32.0f, 428.0f, 548.0f, 276.0f }, 0xff64a4ff },
            { "REVERB",                 { 596.0f, 428.0f, 552.0f, 276.0f }, 0xffff6cbc },
        };

        // ENV page (8): two full-width bands, amplitude above filter.
        const std::vector<Panel> envelopePanels {
            { "AMPLITUDE ENVELOPE", { 32.0f, 112.0f, 1116.0f, 310.0f }, 0xff68b2ff },
            { "FILTER ENVELOPE",    { 32.0f, 438.0f, 1116.0f, 266.0f }, 0xffff827e },
        };

        // FILTER page (9).
        const std::vector<Panel> filterPanels {
            { "FILTER TYPE",          { 32.0f, 112.0f, 220.0f, 380.0f }, 0xff50c6ff },
            { "INTERACTIVE RESPONSE", { 268.0f, 112.0f, 880.0f, 380.0f }, 0xffae7eff },
            { "FILTER CONTROLS",      { 32.0f, 508.0f, 1116.0f, 196.0f }, 0xffda64da },
        };

        // Returned for any page without a fixed list, so paint can loop over it without a separate
        // check.
        const std::vector<Panel> noPanels;

        // paint maps family page p (1..5) to entry p - 1 and familyStyle clamps the index, so the
        // entry order decides which style each family page gets.
        const FamilyStyle familyStyles[] {
            { "WAVE", 0xff4ccaff,
              "Continuous and harmonic functions: sine, cosine, triangle, damped oscillation, chirp, sinc, FM, "
              "Weierstrass fractal waves and blended harmonic curves." },
            { "GEOMETRY", 0xff709cff,
              "Coordinate and polar scans of circles, conic sections, Lissajous figures, spirals, cycloids, astroids, "
              "cardioids, lemniscates, polygons, roses and trochoids." },
            { "SEQUENCE", 0xffb870ff,
              "Integer and number-theory systems including Fibonacci, Lucas, Tribonacci, golden-ratio walks, symbolic "
              "words, prime/GCD logic, Collatz, Recaman and residue patterns." },
            { "CHAOS", 0xffe060e2,
              "Deterministic nonlinear systems: logistic and tent maps, Henon, Lorenz, Ikeda, Gingerbread, circle and "
              "standard maps, plus two-dimensional Clifford attractors." },
            { "BITWISE", 0xffff62ae,
              "Integer modulo, shifts, masks, XOR/AND/OR interference, bytebeat-inspired equations, bit reversal, "
              "Sierpinski gates, cellular rules, Gray code and Walsh structures." },
        };

        // Drawn in tab-transform units: a shadow, a three-stop gradient body, a faint outline and
        // an inner highlight.
        void paintHeaderBar (juce::Graphics& g)
        {
            const juce::Rectangle<float> bar { 24.0f, 8.0f, 1132.0f, 44.0f };

            g.setColour (withAlphaByte (juce::Colours::black, 0x4c));
            // Shadow goes first and sits 2 units lower, so the body painted next covers all of it
            // except a thin strip along the bottom.
            g.fillRoundedRectangle (bar.translated (0.0f, 2.0f), 12.0f);

            juce::ColourGradient body (juce::Colour (0xd10e121c), 24.0f, 8.0f, juce::Colour (0xf0070a11), 1156.0f, 52.0f, false);
            body.addColour (0.5, juce::Colour (0xeb0a0e16));
            g.setGradientFill (body);
            g.fillRoundedRectangle (bar, 12.0f);

            g.setColour (juce::Colour (0x1f84aeff));
            g.drawRoundedRectangle (bar, 12.0f, 1.0f);

            g.setColour (withAlphaByte (juce::Colours::white, 0x0f));
            // Inner highlight is the bar inset 3 units per side (24 + 3, 8 + 3, 1132 - 6, 44 - 6)
            // with a smaller radius so it follows the outer curve.
            g.drawRoundedRectangle ({ 27.0f, 11.0f, 1126.0f, 38.0f }, 9.0f, 1.0f);
        }

        // Texts that only some pages show; any page other than 6, 7 or 9 gets nothing here.
        void paintPageTexts (juce::Graphics& g, int page, const juce::String& familyName)
        {
            // On the OSCILLOSCOPE page, a rule and a note under the engine panel naming the family
            // passed in by the caller.
            if (page == 6)
            {
                g.setColour (juce::Colour (0x2952baff));
                g.fillRect (juce::Rectangle<float> { 54.0f, 358.0f, 186.0f, 1.0f });
                g.setFont (juce::FontOptions (10.8f));
                g.setColour (juce::Colour (0xcc52baff));
                // A minimum horizontal scale of 1.0 keeps a long family name from being squeezed
                // narrower to fit the 186-unit box.
                g.drawFittedText ("Settings on the " + familyName + " tab", { 54, 363, 186, 18 },
                                  juce::Justification::centred, 1, 1.0f);
            }
            else if (page == 7)
            {
                // Fixed label inside the OSCILLATOR 1 panel of the SYNTH / FX page.
                g.setFont (juce::FontOptions (19.0f));
                g.setColour (juce::Colour (0xf05cd2ff));
                g.drawText ("SINE", juce::Rectangle<float> { 54.0f, 164.0f, 146.0f, 34.0f }, juce::Justification::centred, true);
                g.setFont (juce::FontOptions (10.5f));
                g.setColour (withAlphaByte (juce::Colours::white, 0x70));
                g.drawText ("FIXED PURE WAVEFORM", juce::Rectangle<float> { 48.0f, 198.0f, 158.0f, 20.0f },
                            juce::Justification::centred, true);
            }
            else if (page == 9)
            {
                // Captions that sit 18 units above the mode box (y 224) and slope box (y 288)
                // placed by EditorLayout::filter.
                g.setFont (juce::FontOptions (10.0f));
                g.setColour (withAlphaByte (juce::Colours::white, 0x6b));
                g.drawText ("MODE", juce::Rectangle<float> { 58.0f, 206.0f, 168.0f, 16.0f }, juce::Justification::centredLeft, true);
                g.drawText ("SLOPE", juce::Rectangle<float> { 58.0f, 270.0f, 168.0f, 16.0f }, juce::Justification::centredLeft, true);
            }
        }
    }

    const std::vector<Panel>& panelsFor (int page)
    {
        // Pages 1..5 land on the empty default as well; paint draws those pages before it reaches
        // this lookup.
        switch (page)
        {
            case 0:  return corePanels;
            case 6:  return oscilloscopePanels;
            case 7:  return synthFxPanels;
            case 8:  return envelopePanels;
            case 9:  return filterPanels;
            default: return noPanels;
        }
    }

    const FamilyStyle& familyStyle (int family) noexcept
    {
        // Out-of-range families are clamped rather than rejected, e.g. -1 gives WAVE and 7 gives
        // BITWISE, so the array index always stays within 0..4.
        return familyStyles[juce::jlimit (0, 4, family)];
    }

    void paint (juce::Graphics& g, int width, int height, int page, const juce::String& familyName)
    {
        const auto w = (float) width;
        const auto h = (float) height;

        // Opaque base under the gradient, so the partly transparent stops further up have
        // something to blend with.
        g.fillAll (juce::Colour (0xff05080f));

        juce::ColourGradient background (juce::Colour (0xff080d18), 0.0f, 0.0f, juce::Colour (0xff140a1a), w, h, false);
        background.addColour (0.5, juce::Colour (0xff080a11));
        g.setGradientFill (background);
        g.fillRect (juce::Rectangle<float> { 0.0f, 0.0f, w, h });

        {
            // The inner block restores the state once the header is drawn, so the content
            // transform added below starts from the untransformed context instead of composing
            // with the tab transform.
            juce::Graphics::ScopedSaveState headerLayer (g);
            g.addTransform (EditorLayout::tabTransform (width, height));
            paintHeaderBar (g);
        }

        // Restored on every return, including the early return for family pages.
        juce::Graphics::ScopedSaveState pageLayer (g);
        g.addTransform (EditorLayout::contentTransform (width, height));

        g.setColour (juce::Colour (0x149cb0d2));
        g.fillRect (juce::Rectangle<float> { 26.0f, 79.0f, 1128.0f, 1.0f });

        // Family pages map page p to style p - 1, e.g. page 3 uses SEQUENCE. They return before
        // paintPageTexts, which draws nothing for pages 1..5 anyway.
        if (page >= 1 && page <= 5)
        {
            const auto& style = familyStyle (page - 1);
            drawFamilyPanels (g, style.titleWord, juce::Colour (style.accent));
            return;
        }

        for (auto& panel : panelsFor (page))
            drawPanel (g, panel.area, panel.title, juce::Colour (panel.accent));

        paintPageTexts (g, page, familyName);
    }

    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, juce::Colour accent)
    {
        // Shadow 3 units below the panel, covered by the body except along its bottom edge.
        g.setColour (withAlphaByte (juce::Colours::black, 0x52));
        g.fillRoundedRectangle (area.translated (0.0f, 3.0f), panelCorner);

        juce::ColourGradient body (withAlphaByte (juce::Colours::white, 0x0e), area.getX(), area.getY(),
                                   withAlphaByte (juce::Colours::black, 0x80), area.getRight(), area.getBottom(), false);
        body.addColour (0.4, juce::Colour (0xf00e121b));
        g.setGradientFill (body);
        g.fillRoundedRectangle (area, panelCorner);

        g.setColour (withAlphaByte (accent, 0x29));
        // Outline is the area moved in half a unit and shrunk by one unit so the 1.3-wide stroke
        // stays inside it; jmax keeps a zero-size area from producing negative sizes.
        g.drawRoundedRectangle ({ area.getX() + 0.5f, area.getY() + 0.5f,
                                  juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f) },
                                panelCorner, 1.3f);

        g.setFont (juce::FontOptions (12.0f));
        g.setColour (withAlphaByte (accent, 0xdb));
        // Title box sits 18 units in from each side and 10 down; its height is the smaller of 20
        // and the panel height minus 20, so a 282-high panel gets 20.
        g.drawText (title,
                    juce::Rectangle<float> { area.getX() + 18.0f, area.getY() + 10.0f,
                                             juce::jmax (area.getWidth() - 36.0f, 0.0f),
                                             juce::jmin (juce::jmax (area.getHeight() - 20.0f, 0.0f), 20.0f) },
                    juce::Justification::centredLeft, true);
    }

    void drawFamilyPanels (juce::Graphics& g, const juce::String& titleWord, juce::Colour accent)
    {
        // Fixed family layout: a tall formula list on the left and three stacked panels on the
        // right. The right panels derive their accents by brightening or blending the family
        // accent 28% and 32% toward fixed colours.
        drawPanel (g, { 32.0f, 112.0f, 260.0f, 592.0f }, titleWord + " FORMULAS", accent);
        drawPanel (g, { 308.0f, 112.0f, 840.0f, 242.0f }, "EQUATION VIEW", accent.brighter (0.2f));
        drawPanel (g, { 308.0f, 370.0f, 840.0f, 100.0f }, "EQUATION", accent.interpolatedWith (juce::Colour (0xff96b2ff), 0.28f));
        drawPanel (g, { 308.0f, 486.0f, 840.0f, 218.0f }, "VARIABLES", accent.interpolatedWith (juce::Colour (0xfff65ec2), 0.32f));

        g.setColour (withAlphaByte (accent, 0x24));
        // Vertical rule at x 774, between the last variable knob (EditorLayout::familyKnob(3) ends
        // at 754) and the control guide that starts at x 790.
        g.fillRect (juce::Rectangle<float> { 774.0f, 514.0f, 1.0f, 180.0f });

        g.setFont (juce::FontOptions (11.0f));
        g.setColour (withAlphaByte (accent, 0xa8));
        g.drawText ("CONTROL GUIDE", juce::Rectangle<float> { 790.0f, 500.0f, 328.0f, 16.0f },
                    juce::Justification::centredLeft, true);
    }
}
