/*
 * Draws the two oscillators as sine traces on a grid: the first always, the second only when it is
 * enabled, each with its own phase. advancePhase moves both phases by a step that grows with the
 * processor's output peak, scaling the second step by that oscillator's frequency ratio; paint
 * then draws the traces at those phases, so louder output makes them drift faster. Both methods
 * read the oscillator settings again through readOscillatorMix on every call. Between calls the
 * object keeps nothing but the two phases.
 */
#include "SineDisplay.h"

#include "SystemCatalogue.h"
#include "../processor/LyrandelAudioProcessor.h"

#include <array>
#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
    constexpr int tracePoints = 320;

    /** Semitones of the second oscillator by "osc2Interval" choice, as the voices play them. */
    constexpr std::array<int, 7> intervalSemitones { -24, -12, 0, 7, 12, 19, 24 };

    // Clamps a 0..1 alpha to a byte before setting it, so values outside the range saturate; for
    // example 0.5 gives 128, because 127.5 rounds up.
    juce::Colour withAlphaByte (juce::Colour colour, float alpha)
    {
        const auto scaled = alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f));
        return colour.withAlpha ((juce::uint8) scaled);
    }
}

SineDisplay::SineDisplay (LyrandelAudioProcessor& processor)
    : audioProcessor (processor)
{
}

SineDisplay::OscillatorMix SineDisplay::readOscillatorMix() const
{
    OscillatorMix mix;
    mix.secondEnabled = SystemCatalogue::rawValueOr (audioProcessor, "osc2Enabled", 0.0f) >= 0.5f;
    const auto balance = juce::jlimit (0.0f, 1.0f, SystemCatalogue::rawValueOr (audioProcessor, "oscBalance", 0.3f));
    const auto detune = SystemCatalogue::rawValueOr (audioProcessor, "osc2Detune", 0.0f);
    // The choice is rounded and clamped to 0..6 so it is always a valid index into
    // intervalSemitones.
    const auto interval = juce::jlimit (0, 6, juce::roundToInt (SystemCatalogue::rawValueOr (audioProcessor, "osc2Interval", 2.0f)));

    // Semitones and cents form a single exponent. Choice 3 (+7) with no detune gives 2^(7/12),
    // about 1.498; choice 2 with 0 cents gives exactly 1.0.
    mix.ratio = std::pow (2.0f, (float) intervalSemitones[(size_t) interval] / 12.0f + detune / 1200.0f);
    // Balance splits the level only when OSC 2 is on: the default 0.3 gives mixes of 0.7 and 0.3.
    // With OSC 2 off, OSC 1 takes the whole 1.0.
    mix.mix1 = mix.secondEnabled ? 1.0f - balance : 1.0f;
    mix.mix2 = mix.secondEnabled ? balance : 0.0f;
    return mix;
}

void SineDisplay::advancePhase()
{
    const auto peak = audioProcessor.getOutputPeak();
    const auto ratio = readOscillatorMix().ratio;

    // The step is 0.018 rad, plus up to 0.028 more as the peak rises to 1, for 0.046 in all; fmod
    // keeps the phase below 2π.
    phase = std::fmod (phase + 0.018f + 0.028f * peak, twoPi);
    // the same steps scaled by the ratio: at unison the two phases stay identical
    secondPhase = std::fmod (secondPhase + ratio * 0.018f + ratio * 0.028f * peak, twoPi);
}

juce::String SineDisplay::firstCaption (const OscillatorMix& mix)
{
    return "OSC 1   1.000x   MIX " + juce::String (juce::roundToInt (mix.mix1 * 100.0f)) + "%";
}

juce::String SineDisplay::secondCaption (const OscillatorMix& mix)
{
    if (! mix.secondEnabled)
        return "OSC 2   OFF";

    // The ratio prints with three decimals to match OSC 1's fixed 1.000x, and a 0.3 mix reads MIX
    // 30%.
    return "OSC 2   " + juce::String (mix.ratio, 3) + "x   MIX " + juce::String (juce::roundToInt (mix.mix2 * 100.0f)) + "%";
}

//==============================================================================
void SineDisplay::paint (juce::Graphics& g)
{
    // The panel sits 12 px inside every edge. The jmax keeps its size at zero rather than negative
    // when the view is under 24 px.
    const auto bw = juce::jmax ((float) getWidth() - 24.0f, 0.0f);
    const auto bh = juce::jmax ((float) getHeight() - 24.0f, 0.0f);

    juce::ColourGradient box (juce::Colour (0xff0a0e18), 12.0f, 12.0f, juce::Colour (0xff120b17), 12.0f + bw, 12.0f + bh, false);
    box.addColour (0.5, juce::Colour (0xff0c121d));
    g.setGradientFill (box);
    g.fillRoundedRectangle (12.0f, 12.0f, bw, bh, 18.0f);

    const auto mix = readOscillatorMix();
    // The plot leaves room for value labels on the left, captions above and phase labels below.
    // Its sizes are clamped at zero, and the grid draws no lines on a zero-size plot.
    const juce::Rectangle<float> plot (54.0f, 66.0f, juce::jmax (bw - 84.0f, 0.0f), juce::jmax (bh - 108.0f, 0.0f));
    const auto x0 = plot.getX(), y0 = plot.getY(), pw = plot.getWidth(), ph = plot.getHeight();

    // Nine vertical lines sit at eighths of the width, brighter at 0, 4 and 8, the start, middle
    // and end that the phase labels mark. Positions round to whole pixels so each 1 px line stays
    // sharp.
    for (int i = 0; i <= 8; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (i % 4 == 0 ? 0.12f : 0.045f));

        if (ph > 0.0f)
            g.fillRect ((float) juce::roundToInt (x0 + (float) i * pw * 0.125f), y0, 1.0f, ph);
    }

    // Five horizontal lines sit at quarters of the height; the centre one (j == 2) is the zero
    // line and is drawn brightest.
    for (int j = 0; j <= 4; ++j)
    {
        g.setColour (juce::Colours::white.withAlpha (j == 2 ? 0.16f : 0.05f));

        if (pw > 0.0f)
            g.fillRect (x0, (float) juce::roundToInt (y0 + (float) j * ph * 0.25f), pw, 1.0f);
    }

    g.setFont (juce::FontOptions (10.0f));
    g.setColour (juce::Colours::white.withAlpha (0.34f));
    g.drawText ("+1", juce::Rectangle<float> (x0 - 32.0f, y0 - 7.0f, 28.0f, 14.0f), juce::Justification::centredRight);
    g.drawText ("0", juce::Rectangle<float> (x0 - 32.0f, y0 + ph * 0.5f - 7.0f, 28.0f, 14.0f), juce::Justification::centredRight);
    g.drawText ("-1", juce::Rectangle<float> (x0 - 32.0f, y0 + ph - 7.0f, 28.0f, 14.0f), juce::Justification::centredRight);
    g.drawText ("0", juce::Rectangle<float> (x0 - 10.0f, y0 + ph + 5.0f, 20.0f, 14.0f), juce::Justification::centred);
    g.drawText (juce::CharPointer_UTF8 ("2\xcf\x80"), juce::Rectangle<float> (x0 + pw * 0.5f - 14.0f, y0 + ph + 5.0f, 28.0f, 14.0f),
                juce::Justification::centred);
    g.drawText (juce::CharPointer_UTF8 ("4\xcf\x80"), juce::Rectangle<float> (x0 + pw - 18.0f, y0 + ph + 5.0f, 36.0f, 14.0f),
                juce::Justification::centred);

    // Trace brightness follows the mix, so OSC 1 at a full mix of 1.0 draws at 0.96.
    drawTrace (g, plot, 1.0f, juce::Colour (0xff4ccaff), 0.58f + 0.38f * mix.mix1, phase);

    if (mix.secondEnabled)
        drawTrace (g, plot, mix.ratio, juce::Colour (0xfff25ad6), 0.48f + 0.48f * mix.mix2, secondPhase);

    // Both captions share one row, OSC 1 left-aligned and OSC 2 right-aligned, and the OSC 2
    // caption dims to 0.34 when that oscillator is off.
    const juce::Rectangle<float> captions (36.0f, 25.0f, juce::jmax (bw - 48.0f, 0.0f),
                                           juce::jmin (juce::jmax (bh - 26.0f, 0.0f), 19.0f));
    g.setFont (juce::FontOptions (11.0f));
    g.setColour (juce::Colour (0xf04ccaff));
    g.drawText (firstCaption (mix), captions, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xfff25ad6).withAlpha (mix.secondEnabled ? 0.94f : 0.34f));
    g.drawText (secondCaption (mix), captions, juce::Justification::centredRight);

    // The footer's bottom edge works out to y = bh, which is 12 px above the panel's bottom edge.
    const auto bottomHeight = juce::jmin (juce::jmax (bh - 24.0f, 0.0f), 19.0f);
    g.setFont (juce::FontOptions (10.5f));
    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.drawText ("AMPLITUDE / PHASE COORDINATE VIEW",
                juce::Rectangle<float> (36.0f, 24.0f + juce::jmax (bh - 24.0f, 0.0f) - bottomHeight,
                                        juce::jmax (bw - 48.0f, 0.0f), bottomHeight),
                juce::Justification::centred);

    // The outline is drawn last so it sits on top of the fill and the grid.
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (12.0f, 12.0f, bw, bh, 18.0f, 1.2f);
}

void SineDisplay::drawTrace (juce::Graphics& g, juce::Rectangle<float> plot, float cycles, juce::Colour colour,
                             float alpha, float tracePhase) const
{
    juce::Path trace;

    for (int i = 0; i < tracePoints; ++i)
    {
        // Dividing by tracePoints - 1 makes t run from 0 to 1 inclusive, so the last point lands
        // exactly on the right edge.
        const auto t = (float) i / (float) (tracePoints - 1);
        // The sine runs 2 × cycles periods across the plot, two for OSC 1. It is subtracted
        // because screen y grows downward, and its 0.42 height scale keeps the peaks inside the ±1
        // lines.
        const juce::Point<float> point (plot.getX() + t * plot.getWidth(),
                                        plot.getY() + plot.getHeight() * 0.5f
                                            - std::sin (t * twoPi * 2.0f * cycles + tracePhase) * plot.getHeight() * 0.42f);

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    // A wide, faint stroke drawn under a thin, bright one gives the trace a glow.
    g.setColour (withAlphaByte (colour, alpha * 0.17f));
    g.strokePath (trace, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (withAlphaByte (colour, alpha));
    g.strokePath (trace, juce::PathStrokeType (2.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
