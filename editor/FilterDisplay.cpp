/*
 * Draws a stylised filter curve and lets one drag set two parameters at once: horizontal position
 * sets the cutoff's normalised value and vertical position sets resonance. The curve comes from
 * responseAt, an analytic shape built from logistic and Gaussian terms rather than a filter's
 * transfer function. The handle's drawn position and the drag mapping share plotArea, the cutoff's
 * 0..1 value and resonanceSpan, so a dragged handle redraws under the pointer. Gestures on both
 * parameters open in mouseDown and close in mouseUp or the destructor, and the dragging flag
 * records that they are open.
 */
#include "FilterDisplay.h"

#include "SystemCatalogue.h"
#include "../processor/LyrandelAudioProcessor.h"

#include <array>
#include <cmath>

namespace
{
    // The plot's top-left corner. plotArea uses the same 40 px side margins and 54 px top and
    // bottom margins, which is why paint can use these constants directly.
    constexpr float plotX = 40.0f;
    constexpr float plotY = 54.0f;
    constexpr float resonanceSpan = 0.76f;    // share of the plot height the handle travels
    // The response value drawn at the plot's top edge. It leaves headroom above a flat passband of
    // 1 for the resonance peak, and responseAt clamps to it, so a peak of 1 + 0.42 flattens at
    // 1.2.
    constexpr float curveTop = 1.2f;
    constexpr int curvePoints = 320;

    // Paired by index with labelWidths and with the texts in frequencyLabelTexts, so the three
    // must stay in the same order.
    constexpr std::array<float, 4> labelFrequencies { 20.0f, 200.0f, 2000.0f, 20000.0f };
    constexpr std::array<float, 4> labelWidths { 48.0f, 58.0f, 50.0f, 58.0f };

    float squared (float x) noexcept     { return x * x; }
}

FilterDisplay::FilterDisplay (LyrandelAudioProcessor& processor)
    : audioProcessor (processor)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

FilterDisplay::~FilterDisplay()
{
    // a window closed mid-drag must not leave the host's gestures open
    if (dragging)
    {
        if (auto* cutoff = audioProcessor.parameterTree.getParameter ("filterCutoff"))
            cutoff->endChangeGesture();

        if (auto* resonance = audioProcessor.parameterTree.getParameter ("filterResonance"))
            resonance->endChangeGesture();
    }
}

//==============================================================================
juce::Rectangle<float> FilterDisplay::plotArea (float width, float height) noexcept
{
    // For a 480 x 300 view the plot is 400 x 192 at (40, 54). In a smaller view the sizes clamp at
    // zero instead of going negative.
    return { plotX, plotY, juce::jmax (width - 80.0f, 0.0f), juce::jmax (height - 108.0f, 0.0f) };
}

// d is the distance from the cutoff in plot widths, and a slope above 0 steepens every shape (k is
// 18 instead of 10). Mode 0 falls from 1 to 0 across the cutoff, mode 2 rises, mode 1 is a bump
// and any other mode is a dip to 0.15. Resonance adds a narrow peak at the cutoff: in mode 0 at d
// = 0 with resonance 1 the result is 0.5 + 0.42 = 0.92.
float FilterDisplay::responseAt (float u, float n, float resonance, int mode, int slope) noexcept
{
    const auto d = u - n;
    const auto k = slope > 0 ? 18.0f : 10.0f;
    float base = 0.0f;

    switch (mode)
    {
        case 0:  base = 1.0f / (std::exp (k * d) + 1.0f); break;
        case 2:  base = 1.0f - 1.0f / (std::exp (k * d) + 1.0f); break;
        // The bump's width factor is 0.2k + 5, which is 8.6 at the steep slope. At d = 0.1 the
        // steep bump is exp(-0.86²) ≈ 0.48.
        case 1:  base = std::exp (-squared (d * (0.2f * k + 5.0f))); break;
        default: base = 1.0f - 0.85f * std::exp (-squared (d * (0.2f * k + 6.0f))); break;
    }

    return juce::jlimit (0.0f, curveTop, base + 0.42f * resonance * std::exp (-squared (28.0f * d)));
}

juce::String FilterDisplay::formatCutoff (float hertz)
{
    // 7600 Hz prints with two decimals as "7.60 kHz". Values below 1000 are rounded to whole
    // hertz.
    if (hertz >= 1000.0f)
        return juce::String (hertz / 1000.0f, 2) + " kHz";

    return juce::String (juce::roundToInt (hertz)) + " Hz";
}

juce::String FilterDisplay::readoutText (float cutoffHertz, float resonance)
{
    // A resonance of 0.12 reads as "12%".
    return "CUTOFF  " + formatCutoff (cutoffHertz) + "    RESONANCE  "
           + juce::String (juce::roundToInt (100.0f * resonance)) + "%";
}

const juce::StringArray& FilterDisplay::frequencyLabelTexts()
{
    static const juce::StringArray texts { "20 Hz", "200 Hz", "2 kHz", "20 kHz" };
    return texts;
}

float FilterDisplay::frequencyPosition (float hertz) const
{
    const auto plot = plotArea ((float) getWidth(), (float) getHeight());

    // Uses the cutoff parameter's own normalisation, so each label sits where that range's skew
    // places its frequency. A frequency outside the range pins to a plot edge, and without the
    // parameter every label falls at the left edge.
    if (auto* cutoff = audioProcessor.parameterTree.getParameter ("filterCutoff"))
        return plot.getX() + plot.getWidth() * juce::jlimit (0.0f, 1.0f, cutoff->convertTo0to1 (hertz));

    return plot.getX();
}

juce::Rectangle<float> FilterDisplay::frequencyLabelBounds (int index) const
{
    const auto plot = plotArea ((float) getWidth(), (float) getHeight());
    // An index out of range returns the nearest end label.
    const auto i = (size_t) juce::jlimit (0, 3, index);
    const auto x = frequencyPosition (labelFrequencies[i]);
    const auto width = labelWidths[i];

    // the two ends hang inwards from the plot's edges; the middle ones are centred on their frequency
    const auto left = i == 0 ? x - 12.0f : (i == 3 ? x - 48.0f : x - width * 0.5f);
    return { left, plot.getBottom() + 5.0f, width, 14.0f };
}

float FilterDisplay::cutoffNormalised() const
{
    // This is the normalised 0..1 value, the same scale the drag writes, so the curve and handle
    // follow the drag exactly. 0.5 is returned when the parameter is absent.
    if (const auto* cutoff = audioProcessor.parameterTree.getParameter ("filterCutoff"))
        return cutoff->getValue();

    return 0.5f;
}

//==============================================================================
void FilterDisplay::mouseDown (const juce::MouseEvent& event)
{
    // Both gestures open on every press, and the press position is written at once, so a click
    // that never moves still sets cutoff and resonance to the pointer.
    dragging = true;

    if (auto* cutoff = audioProcessor.parameterTree.getParameter ("filterCutoff"))
        cutoff->beginChangeGesture();

    if (auto* resonance = audioProcessor.parameterTree.getParameter ("filterResonance"))
        resonance->beginChangeGesture();

    updateFromPosition (event.position);
}

void FilterDisplay::mouseDrag (const juce::MouseEvent& event)
{
    updateFromPosition (event.position);
}

void FilterDisplay::mouseUp (const juce::MouseEvent&)
{
    // Ends the gestures only if mouseDown opened them.
    if (! dragging)
        return;

    if (auto* cutoff = audioProcessor.parameterTree.getParameter ("filterCutoff"))
        cutoff->endChangeGesture();

    if (auto* resonance = audioProcessor.parameterTree.getParameter ("filterResonance"))
        resonance->endChangeGesture();

    dragging = false;
    repaint();
}

void FilterDisplay::updateFromPosition (juce::Point<float> position)
{
    const auto plot = plotArea ((float) getWidth(), (float) getHeight());

    // no plot, no mapping: a collapsed view writes nothing
    if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;

    // The x offset across the plot is the cutoff's normalised value directly. Full resonance is
    // reached 76% of the way up from the plot bottom, and anything higher clamps to 1. With the
    // 400 x 192 plot, the point (240, 200) gives cutoff 0.5 and resonance (246 - 200) / 145.92 ≈
    // 0.32.
    const auto cutoff = juce::jlimit (0.0f, 1.0f, (position.x - plot.getX()) / plot.getWidth());
    const auto resonance = juce::jlimit (0.0f, 1.0f, (plot.getBottom() - position.y) / (resonanceSpan * plot.getHeight()));

    if (auto* parameter = audioProcessor.parameterTree.getParameter ("filterCutoff"))
        parameter->setValueNotifyingHost (cutoff);

    if (auto* parameter = audioProcessor.parameterTree.getParameter ("filterResonance"))
        parameter->setValueNotifyingHost (resonance);

    repaint();
}

//==============================================================================
void FilterDisplay::paint (juce::Graphics& g)
{
    // The card sits 12 px inside each edge, and cw and ch are its width and height.
    const auto cw = juce::jmax ((float) getWidth() - 24.0f, 0.0f);
    const auto ch = juce::jmax ((float) getHeight() - 24.0f, 0.0f);
    const auto plot = plotArea ((float) getWidth(), (float) getHeight());
    const auto pw = plot.getWidth(), ph = plot.getHeight(), bottom = plot.getBottom();

    juce::ColourGradient card (juce::Colour (0xFF0A0E17), 12.0f, 12.0f, juce::Colour (0xFF120B17), 12.0f + cw, 12.0f + ch, false);
    card.addColour (0.5, juce::Colour (0xFF0C121D));
    g.setGradientFill (card);
    g.fillRoundedRectangle (12.0f, 12.0f, cw, ch, 18.0f);

    // Nine vertical lines split the plot into eighths and five horizontal lines split it into
    // quarters. The outer verticals and the bottom line are brighter, and positions round to whole
    // pixels so the 1 px lines stay sharp.
    if (ph > 0.0f)
        for (int i = 0; i <= 8; ++i)
        {
            g.setColour (juce::Colours::white.withAlpha (i == 0 || i == 8 ? 0.09f : 0.04f));
            g.fillRect ((float) juce::roundToInt (plotX + (float) i * pw / 8.0f), plotY, 1.0f, ph);
        }

    if (pw > 0.0f)
        for (int i = 0; i <= 4; ++i)
        {
            g.setColour (juce::Colours::white.withAlpha (i == 4 ? 0.1f : 0.035f));
            g.fillRect (plotX, (float) juce::roundToInt (plotY + (float) i * ph / 4.0f), pw, 1.0f);
        }

    // cutoffHertz feeds only the readout, while n places the curve and the handle. Mode and slope
    // are rounded to choose the shape in responseAt.
    const auto cutoffHertz = SystemCatalogue::rawValueOr (audioProcessor, "filterCutoff", 7600.0f);
    const auto n = cutoffNormalised();
    const auto resonance = juce::jlimit (0.0f, 1.0f, SystemCatalogue::rawValueOr (audioProcessor, "filterResonance", 0.12f));
    const auto mode = juce::roundToInt (SystemCatalogue::rawValueOr (audioProcessor, "filterMode", 0.0f));
    const auto slope = juce::roundToInt (SystemCatalogue::rawValueOr (audioProcessor, "filterSlope", 1.0f));

    juce::Path curve;

    for (int i = 0; i < curvePoints; ++i)
    {
        const auto u = (float) i / (float) (curvePoints - 1);
        // Dividing by curveTop puts 1.2 at the plot's top, so a flat passband of 1 sits at 5/6 of
        // the height.
        const juce::Point<float> point (plotX + pw * u, bottom - ph * responseAt (u, n, resonance, mode, slope) / curveTop);

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    // A wide translucent stroke gives a glow, and the thin gradient stroke is drawn over it.
    g.setColour (juce::Colour (0x294EC2FF));
    g.strokePath (curve, juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF4CD2FF), plotX, plotY + ph * 0.5f,
                                             juce::Colour (0xFFF560BE), plotX + pw, plotY + ph * 0.5f, false));
    g.strokePath (curve, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto hx = plotX + pw * n;
    // The inverse of updateFromPosition's mapping, so the handle lands where the drag put it.
    const auto hy = bottom - resonanceSpan * ph * resonance;
    // The halo grows and brightens while dragging. mouseUp repaints so it shrinks back.
    const auto halo = dragging ? 30.0f : 24.0f;
    g.setColour (juce::Colour (0xFFFF8ECC).withAlpha (dragging ? 0.28f : 0.16f));
    g.fillEllipse (hx - halo * 0.5f, hy - halo * 0.5f, halo, halo);
    g.setColour (juce::Colour (0xFFFFB8E0));
    g.fillEllipse (hx - 4.5f, hy - 4.5f, 9.0f, 9.0f);

    if (ph > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 107));
        g.fillRect ((float) juce::roundToInt (hx), plotY, 1.0f, ph);
    }

    g.setFont (juce::FontOptions (10.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 87));
    const juce::Justification labelJustifications[] { juce::Justification::centredLeft, juce::Justification::centred,
                                                      juce::Justification::centred, juce::Justification::centredRight };

    for (int i = 0; i < 4; ++i)
        g.drawText (frequencyLabelTexts()[i], frequencyLabelBounds (i), labelJustifications[i], true);

    // The readout strip sits at the card's top inner edge and the hint strip at its bottom. Each
    // is at most 19 px tall, and both collapse in a card under 24 px tall.
    const auto stripHeight = juce::jmin (juce::jmax (ch - 24.0f, 0.0f), 19.0f);
    const auto stripWidth = juce::jmax (cw - 48.0f, 0.0f);
    g.setFont (juce::FontOptions (11.0f));
    g.setColour (juce::Colour (0xFFCAD4E8));
    g.drawText (readoutText (cutoffHertz, resonance), juce::Rectangle<float> (36.0f, 24.0f, stripWidth, stripHeight),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 97));
    g.drawText ("DRAG HORIZONTALLY FOR CUTOFF AND VERTICALLY FOR RESONANCE",
                juce::Rectangle<float> (36.0f, 24.0f + juce::jmax (ch - 24.0f, 0.0f) - stripHeight, stripWidth, stripHeight),
                juce::Justification::centred, true);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
    g.drawRoundedRectangle (12.0f, 12.0f, cw, ch, 18.0f, 1.2f);
}
