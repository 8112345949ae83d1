/*
 * Draws a rotary control by hand around an invisible juce::Slider. The slider holds the value and
 * takes mouse drags, and each value change rewrites the value label and repaints the dial. paint
 * turns the slider's proportion into an angle on the sweep from startAngleDegrees to
 * endAngleDegrees, then layers a shadow, the body, optional step ticks from getTickMarks, the
 * track, the value arc and the pointer cap. Every radius comes from the slider's bounds, which
 * resized sets between the title and the value text, so the dial scales with the knob.
 */
#include "Knob.h"

#include <cmath>

namespace
{
    // 408 - 132 = 276 degrees, the span every angle in this file is measured along.
    constexpr float sweepDegrees = Knob::endAngleDegrees - Knob::startAngleDegrees;

    // Angles run clockwise from pointing right, because screen y grows downward: 90 degrees points
    // straight down.
    juce::Point<float> pointAt (juce::Point<float> centre, float angleDegrees, float radius)
    {
        const auto radians = angleDegrees * juce::MathConstants<float>::pi / 180.0f;
        return { centre.x + radius * std::cos (radians), centre.y + radius * std::sin (radians) };
    }

    // Approximates an arc with a polyline of segments + 1 points; a segments of 0 leaves a
    // single-point path.
    juce::Path arcPath (juce::Point<float> centre, float radius, float startDegrees, float endDegrees, int segments)
    {
        juce::Path path;
        path.startNewSubPath (pointAt (centre, startDegrees, radius));

        for (int i = 1; i <= segments; ++i)
            path.lineTo (pointAt (centre, startDegrees + (endDegrees - startDegrees) * (float) i / (float) segments, radius));

        return path;
    }

    // Rounded caps and curved joins hide the corners between the straight segments of arcPath.
    void strokeArc (juce::Graphics& g, const juce::Path& arc, float width, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void radialLine (juce::Graphics& g, juce::Point<float> centre, float angleDegrees,
                     float innerRadius, float outerRadius, float thickness)
    {
        g.drawLine ({ pointAt (centre, angleDegrees, innerRadius), pointAt (centre, angleDegrees, outerRadius) }, thickness);
    }

    // Only positive values get a sign added; negatives already carry "-" from juce::String, and
    // zero gets none, so 0 reads "0.0 dB".
    juce::String signPrefix (double value)
    {
        return value > 0.0 ? "+" : "";
    }
}

Knob::Knob (juce::String titleText, juce::Colour accentColour, ValueFormat format)
    : title (std::move (titleText)), accent (accentColour), valueFormat (format)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.96f));
    titleLabel.setFont (juce::FontOptions (10.8f));
    titleLabel.setInterceptsMouseClicks (false, false);

    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.72f));
    valueLabel.setFont (juce::FontOptions (10.0f));
    valueLabel.setInterceptsMouseClicks (false, false);

    // The slider only carries the value and takes the mouse; the dial is painted by the knob.
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // These are startAngleDegrees and endAngleDegrees in radians (132 and 408 degrees); true stops
    // dragging at the ends instead of wrapping round.
    slider.setRotaryParameters (2.3038347f, 7.1209435f, true);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A unit range with a 0.001 step until a binding gives the slider another.
    slider.setRange (0.0, 1.0, 0.001);

    // Hides everything the slider would draw itself, so only the dial from paint shows.
    for (auto id : { juce::Slider::rotarySliderFillColourId, juce::Slider::rotarySliderOutlineColourId,
                     juce::Slider::thumbColourId })
        slider.setColour (id, juce::Colours::transparentBlack);

    // Keeps the text and the dial in step with every value change, whether it comes from the mouse
    // or from a bound parameter.
    slider.onValueChange = [this]
    {
        refreshValueText();
        repaint();
    };

    addAndMakeVisible (slider);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);
    // Fills the label once at construction, before any value change has fired the callback.
    refreshValueText();
}

// One step draws no ticks but is still recorded: setStepped (1) leaves stepped false and stepCount
// 1, while 0 or a negative count stores 0.
void Knob::setStepped (int steps)
{
    stepped = steps > 1;
    stepCount = steps > 0 ? steps : 0;
    repaint();
}

void Knob::refreshValueText()
{
    valueLabel.setText (formatValue (slider.getValue()), juce::dontSendNotification);
}

juce::String Knob::formatValue (double v) const
{
    switch (valueFormat)
    {
        case ValueFormat::percent:
        case ValueFormat::gatePercent:
            // 0.256 becomes "26%"; both percent formats read the value as a 0..1 fraction.
            return juce::String (juce::roundToInt (v * 100.0)) + "%";

        case ValueFormat::time:
            // The unit is chosen before rounding, so 0.9996 s reads "1000 ms".
            if (v < 1.0)
                return juce::String (juce::roundToInt (v * 1000.0)) + " ms";

            return juce::String (v, 2) + " s";

        // 440 reads "440 Hz", 1234.5 "1.23 kHz" and 12000 "12.0 kHz"; as with time, 999.6 rounds
        // to "1000 Hz" because the unit is picked first.
        case ValueFormat::frequency:
            if (v >= 1000.0)
                return juce::String (v / 1000.0, v < 10000.0 ? 2 : 1) + " kHz";

            return juce::String (juce::roundToInt (v)) + " Hz";

        case ValueFormat::decibels:   return signPrefix (v) + juce::String (v, 1) + " dB";
        case ValueFormat::cents:      return signPrefix (v) + juce::String (v, 1) + " ct";
        case ValueFormat::semitones:  return signPrefix (v) + juce::String (v, 1) + " st";
        case ValueFormat::integer:    return juce::String (juce::roundToInt (v));
        case ValueFormat::ratio:      return juce::String (v, 2) + "x";
        default:                      break;
    }

    // Reached only by a ValueFormat outside the listed cases; it shows two decimals.
    return juce::String (v, 2);
}

juce::Array<Knob::TickMark> Knob::getTickMarks() const
{
    juce::Array<TickMark> ticks;

    if (! stepped || stepCount <= 1)
        return ticks;

    const int n = stepCount;
    // Thins the ticks to about 33 at most. With 100 steps, stride = ceil (99 / 32) = 4, so ticks
    // sit at steps 0, 4, ... 96, and every fourth of them (0, 16, 32 ...) is long.
    const int stride = juce::jmax (1, (int) std::ceil ((double) (n - 1) * 0.03125));

    // With 5 steps the stride is 1, giving ticks at 132, 201, 270, 339 and 408 degrees, long at
    // steps 0 and 4.
    for (int i = 0; i < n; i += stride)
        ticks.add ({ startAngleDegrees + sweepDegrees * (float) i / (float) (n - 1), i % (4 * stride) == 0 });

    // The end of the range always carries a long tick, whatever the stride left there.
    ticks.add ({ endAngleDegrees, true });
    return ticks;
}

void Knob::paint (juce::Graphics& g)
{
    // The dial is laid out inside the slider's bounds, inset by 4 px on each side and never
    // narrower than zero.
    const auto sliderBounds = slider.getBounds();
    const auto x0 = (float) sliderBounds.getX() + 4.0f;
    const auto y0 = (float) sliderBounds.getY() + 4.0f;
    const auto bw = (float) juce::jmax (sliderBounds.getWidth() - 8, 0);
    const auto bh = (float) juce::jmax (sliderBounds.getHeight() - 8, 0);
    const juce::Point<float> c (x0 + 0.5f * bw, y0 + 0.5f * bh);

    // The proportion rather than the raw value, so any range or skew a binding sets still maps
    // onto the 0..1 sweep.
    const auto p = (float) juce::jlimit (0.0, 1.0, slider.valueToProportionOfLength (slider.getValue()));
    const auto valueAngle = startAngleDegrees + sweepDegrees * p;
    const auto enabled = isEnabled();

    // Sizes use the width only; resized makes the slider square, so width and height agree.
    const auto d = 0.92f * bw;
    const juce::Rectangle<float> body (c.x - d / 2.0f, c.y - d / 2.0f, d, d);

    g.setColour (juce::Colour::fromRGBA (0, 0, 0, 97));
    // The same circle as the body, moved 2 px down, acts as its drop shadow.
    g.fillEllipse (c.x - 0.46f * bw, c.y - 0.46f * bw + 2.0f, d, d);

    juce::ColourGradient bodyGradient (juce::Colour::fromRGBA (255, 255, 255, 26), body.getX(), body.getY(),
                                       juce::Colour::fromRGBA (0, 0, 0, 178), body.getRight(), body.getBottom(), false);
    bodyGradient.addColour (0.42, juce::Colour::fromRGBA (16, 20, 29, 230));
    g.setGradientFill (bodyGradient);
    g.fillEllipse (body);

    g.setColour (juce::Colour::fromRGBA (255, 255, 255, 18));
    g.drawEllipse (body.getX() + 1.5f, body.getY() + 1.5f, juce::jmax (d - 3.0f, 0.0f), juce::jmax (d - 3.0f, 0.0f), 1.0f);

    const auto trackRadius = 0.37f * bw;

    // Ticks go behind the track, starting 5.5 px outside its radius and reaching 8 px, or 10 px
    // for long ones.
    if (stepped && stepCount > 1)
    {
        g.setColour (accent.withAlpha (enabled ? 0.3f : 0.1f));

        for (const auto& tick : getTickMarks())
            radialLine (g, c, tick.angleDegrees, trackRadius + 5.5f, trackRadius + (tick.isLong ? 10.0f : 8.0f), 1.0f);
    }

    const auto track = arcPath (c, trackRadius, startAngleDegrees, endAngleDegrees, 80);
    // A wide dark stroke under a faint narrow one gives the groove its depth.
    strokeArc (g, track, 6.8f, juce::Colour::fromRGBA (0, 0, 0, 148));
    strokeArc (g, track, 3.4f, juce::Colour::fromRGBA (255, 255, 255, 15));

    // At the minimum the arc would have zero length, so nothing is drawn.
    if (p > 0.0f)
    {
        const auto valueArc = arcPath (c, trackRadius, startAngleDegrees, valueAngle, 64);
        // A wide translucent stroke under the solid one makes a glow; a disabled knob keeps the
        // glow but dims the core to 0.3.
        strokeArc (g, valueArc, 7.8f, accent.withAlpha (0.18f));
        strokeArc (g, valueArc, 3.6f, accent.withAlpha (enabled ? 0.9f : 0.3f));
    }

    const auto capRadius = 0.25f * bw;
    const juce::Rectangle<float> cap (c.x - capRadius, c.y - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    juce::ColourGradient capGradient (juce::Colour::fromRGBA (255, 255, 255, 56), c.x, c.y - capRadius,
                                      juce::Colour::fromRGBA (9, 12, 18, 250), c.x, c.y + capRadius, false);
    capGradient.addColour (0.52, juce::Colour::fromRGBA (16, 20, 29, 245));
    g.setGradientFill (capGradient);
    g.fillEllipse (cap);
    g.setColour (juce::Colour::fromRGBA (0, 0, 0, 122));
    g.drawEllipse (cap, 1.6f);

    g.setColour (juce::Colours::white.withAlpha (enabled ? 0.88f : 0.28f));
    // The pointer runs from 18% to 78% of the cap's radius, at the same angle as the end of the
    // value arc.
    radialLine (g, c, valueAngle, 0.18f * capRadius, 0.78f * capRadius, 1.8f);
}

void Knob::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Title and value text get up to 17 and 15 px, taken from the top and bottom first; the dial
    // gets what is left.
    const auto titleHeight = juce::jmin (h, 17);
    titleLabel.setBounds (0, 0, w, titleHeight);

    const auto rest = h - titleHeight;
    const auto valueHeight = juce::jmin (rest, 15);
    valueLabel.setBounds (0, h - valueHeight, w, valueHeight);

    const auto dialHeight = rest - valueHeight;
    // The square dial is never smaller than 18 px, even if it then overlaps the labels. With an 80
    // x 100 knob: dialHeight = 100 - 17 - 15 = 68, size = min (64, 72) = 64, placed at x 8, y 17 +
    // 34 - 32 = 19.
    const auto size = juce::jmax (juce::jmin (dialHeight - 4, w - 8), 18);
    slider.setBounds (w / 2 - size / 2, titleHeight + dialHeight / 2 - size / 2, size, size);
}
