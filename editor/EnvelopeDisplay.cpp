/*
 * An interactive ADSR view. computeGeometry reads the attack, decay, sustain and release values,
 * clamps them, and turns them into five corner points. Horizontal spacing uses a logarithmic width
 * per timed stage plus a fixed sustain plateau. Hover and press both use findTarget on that
 * geometry. A press begins a change gesture on the matching parameter; drags rebuild the value
 * from the geometry captured at the press and write it with setValueNotifyingHost; release or
 * destruction ends the gesture. paint draws the card, the filled curve, four lettered handles and
 * a dot for each active voice placed along its current stage.
 */
#include "EnvelopeDisplay.h"

#include "SystemCatalogue.h"
#include "../processor/LyrandelAudioProcessor.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
    constexpr float sustainWidth = 1.15f;     // the plateau's fixed share of the time axis
    // Handles are checked with this larger radius before the chords are checked with chordRadius.
    constexpr float handleRadius = 15.0f;
    constexpr float chordRadius = 12.0f;
    // Each sloped stage is drawn as this many straight pieces.
    constexpr int stageSteps = 48;

    float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b) noexcept
    {
        // Projects p onto segment ab and clamps t to 0..1 so the nearest point stays on the
        // segment. A degenerate segment (squared length at most 0.0001) falls back to the distance
        // to a.
        const auto ab = b - a;
        const auto lengthSquared = ab.x * ab.x + ab.y * ab.y;

        if (lengthSquared <= 0.0001f)
            return p.getDistanceFrom (a);

        const auto t = juce::jlimit (0.0f, 1.0f, ((p - a).x * ab.x + (p - a).y * ab.y) / lengthSquared);
        return p.getDistanceFrom (a + ab * t);
    }

    juce::Rectangle<float> circle (juce::Point<float> centre, float diameter) noexcept
    {
        return { centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter };
    }
}

EnvelopeDisplay::EnvelopeDisplay (LyrandelAudioProcessor& processor)
    : audioProcessor (processor)
{
    // Not opaque, because the rounded card corners leave the parent visible. Clicks are taken here
    // and never passed to child components.
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
}

EnvelopeDisplay::~EnvelopeDisplay()
{
    // A view destroyed in the middle of a drag still closes its open gesture, so each
    // beginChangeGesture gets a matching end.
    if (dragParameter != nullptr)
        dragParameter->endChangeGesture();
}

//==============================================================================
float EnvelopeDisplay::timeToWidth (float seconds) noexcept
{
    // Maps seconds to layout width: 0 s gives 0.18, 0.01 s about 0.198, and 1 s about 1.21.
    // Negative input is treated as 0, so every width is at least 0.18.
    return std::log1p (1.8f * juce::jmax (seconds, 0.0f)) + 0.18f;
}

float EnvelopeDisplay::widthToTime (float width) noexcept
{
    // Inverse of timeToWidth; any width at or below 0.18 maps to 0 seconds.
    return juce::jmax ((std::exp (juce::jmax (width, 0.18f) - 0.18f) - 1.0f) / 1.8f, 0.0f);
}

float EnvelopeDisplay::readStageValue (const char* id, float fallback, float low, float high) const
{
    const auto value = SystemCatalogue::rawValueOr (audioProcessor, id, fallback);
    // A non-finite read is replaced by the fallback before clamping, so a NaN attack becomes 0.01.
    return juce::jlimit (low, high, std::isfinite (value) ? value : fallback);
}

EnvelopeDisplay::EnvelopeGeometry EnvelopeDisplay::computeGeometry() const
{
    EnvelopeGeometry g;
    // Drawing area is one pixel smaller than the component and offset half a pixel.
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    g.bounds = { 0.5f, 0.5f, w, h };

    // A zero-size view returns geometry with only bounds set; findTarget and paint check bounds
    // before using anything else.
    if (w <= 0.0f || h <= 0.0f)
        return g;

    // Margins are 15 at the top and bottom and 18 at the sides; the label strip is at most 18
    // high, under the plot with a 3-pixel gap.
    const auto inner = juce::jmax (h - 30.0f, 0.0f);
    const auto plotWidth = juce::jmax (w - 36.0f, 0.0f);
    const auto labelHeight = juce::jmin (inner, 18.0f);
    g.plot = { 18.5f, 15.5f, plotWidth, juce::jmax (inner - labelHeight - 3.0f, 0.0f) };
    g.label = { 18.5f, 15.5f + inner - labelHeight + 5.0f, plotWidth, labelHeight };

    g.attack = readStageValue ("attack", 0.01f, 0.001f, 5.0f);
    g.decay = readStageValue ("decay", 0.35f, 0.01f, 5.0f);
    g.sustain = readStageValue ("sustain", 0.68f, 0.0f, 1.0f);
    g.release = readStageValue ("release", 0.45f, 0.02f, 10.0f);

    const auto wA = timeToWidth (g.attack);
    const auto wD = timeToWidth (g.decay);
    const auto wR = timeToWidth (g.release);
    // With the defaults (0.01, 0.35, 0.45) the widths are about 0.198, 0.669 and 0.773, for a
    // total of 2.79. That gives attack about 7% of the plot, decay 24%, sustain 41% and release
    // 28%.
    const auto total = wA + wD + sustainWidth + wR;

    g.x0 = g.plot.getX();
    g.xA = g.x0 + plotWidth * wA / total;
    g.xD = g.xA + plotWidth * wD / total;
    g.xS = g.xD + plotWidth * sustainWidth / total;
    g.xR = g.x0 + plotWidth;
    g.top = g.plot.getY();
    g.bottom = g.plot.getBottom();
    // Sustain 0.68, for example, puts the plateau 68% of the plot height above the bottom.
    g.sustainY = g.bottom - g.sustain * g.plot.getHeight();

    // Corners in order: start, attack peak, decay end, sustain end, release end.
    g.p0 = { g.x0, g.bottom };
    g.p1 = { g.xA, g.top };
    g.p2 = { g.xD, g.sustainY };
    g.p3 = { g.xS, g.sustainY };
    g.p4 = { g.xR, g.bottom };
    return g;
}

EnvelopeDisplay::EnvelopeTarget EnvelopeDisplay::findTarget (juce::Point<float> p, const EnvelopeGeometry& g) noexcept
{
    if (g.bounds.getWidth() <= 0.0f || g.bounds.getHeight() <= 0.0f)
        return EnvelopeTarget::none;

    const std::array<juce::Point<float>, 5> corners { g.p0, g.p1, g.p2, g.p3, g.p4 };
    auto nearest = EnvelopeTarget::none;
    auto nearestDistance = std::numeric_limits<float>::max();

    // handles first: a press near a handle takes it even when a chord is nearer
    for (int i = 1; i <= 4; ++i)
    {
        // Handle i is corner i and maps to target i, so this cast needs attack, decay, sustain and
        // release to have values 1..4 in that order.
        const auto distance = p.getDistanceFrom (corners[(size_t) i]);

        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = static_cast<EnvelopeTarget> (i);
        }
    }

    if (nearestDistance <= handleRadius)
        return nearest;

    nearestDistance = std::numeric_limits<float>::max();

    for (int i = 1; i <= 4; ++i)
    {
        // Chord i runs from corner i - 1 to corner i and selects the stage that draws it.
        const auto distance = distanceToSegment (p, corners[(size_t) i - 1], corners[(size_t) i]);

        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = static_cast<EnvelopeTarget> (i);
        }
    }

    return nearestDistance <= chordRadius ? nearest : EnvelopeTarget::none;
}

juce::Point<float> EnvelopeDisplay::stagePoint (const EnvelopeGeometry& g, EnvelopeStage stage, float progress) noexcept
{
    switch (stage)
    {
        // Straight interpolation along the stage's chord, matching the drawn curve; the sustain
        // stage moves along the plateau.
        case EnvelopeStage::attack:     return g.p0 + (g.p1 - g.p0) * progress;
        case EnvelopeStage::decay:      return g.p1 + (g.p2 - g.p1) * progress;
        case EnvelopeStage::sustain:    return g.p2 + (g.p3 - g.p2) * progress;
        case EnvelopeStage::release:    return g.p3 + (g.p4 - g.p3) * progress;
        case EnvelopeStage::none:       break;
    }

    return g.p0;
}

juce::RangedAudioParameter* EnvelopeDisplay::parameterForTarget (EnvelopeTarget target) const
{
    switch (target)
    {
        // none yields nullptr, which mouseDown treats as a press that starts no drag.
        case EnvelopeTarget::attack:    return audioProcessor.parameterTree.getParameter ("attack");
        case EnvelopeTarget::decay:     return audioProcessor.parameterTree.getParameter ("decay");
        case EnvelopeTarget::sustain:   return audioProcessor.parameterTree.getParameter ("sustain");
        case EnvelopeTarget::release:   return audioProcessor.parameterTree.getParameter ("release");
        case EnvelopeTarget::none:      break;
    }

    return nullptr;
}

//==============================================================================
void EnvelopeDisplay::updateCursor (EnvelopeTarget target)
{
    switch (target)
    {
        // Sustain is dragged vertically because it sets a level; the timed stages move a vertical
        // boundary left and right.
        case EnvelopeTarget::sustain:
            setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
            break;
        case EnvelopeTarget::attack:
        case EnvelopeTarget::decay:
        case EnvelopeTarget::release:
            setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
            break;
        case EnvelopeTarget::none:
            setMouseCursor (juce::MouseCursor::NormalCursor);
            break;
    }
}

void EnvelopeDisplay::mouseMove (const juce::MouseEvent& event)
{
    // Hover is frozen during a drag so the highlight stays on the dragged handle; repaint happens
    // only when the target changes.
    if (dragTarget != EnvelopeTarget::none)
        return;

    const auto target = findTarget (event.position, computeGeometry());

    if (target != hoverTarget)
    {
        hoverTarget = target;
        updateCursor (target);
        repaint();
    }
}

void EnvelopeDisplay::mouseExit (const juce::MouseEvent&)
{
    if (dragTarget != EnvelopeTarget::none)
        return;

    hoverTarget = EnvelopeTarget::none;
    updateCursor (EnvelopeTarget::none);
    repaint();
}

void EnvelopeDisplay::mouseDown (const juce::MouseEvent& event)
{
    // The press-time geometry is stored and every later drag is measured against it, not against
    // the live geometry, so moves do not compound as values change.
    const auto geometry = computeGeometry();
    const auto target = findTarget (event.position, geometry);
    dragTarget = hoverTarget = target;
    auto* parameter = parameterForTarget (target);

    // A press on empty space starts no gesture and clears any stale drag state.
    if (parameter == nullptr)
    {
        dragParameter = nullptr;
        dragTarget = EnvelopeTarget::none;
        updateCursor (target);
        return;
    }

    dragParameter = parameter;
    dragStartGeometry = geometry;
    dragStartPosition = event.position;
    pointerMoved = false;
    // Paired with endChangeGesture in mouseUp or in the destructor.
    dragParameter->beginChangeGesture();
    updateCursor (dragTarget);
    repaint();
}

void EnvelopeDisplay::mouseDrag (const juce::MouseEvent& event)
{
    applyDrag (event.position);
}

void EnvelopeDisplay::mouseUp (const juce::MouseEvent& event)
{
    if (dragParameter != nullptr)
    {
        // The final position is applied before the gesture ends. Hover is then recomputed from the
        // live geometry, because the values may have moved the corners.
        applyDrag (event.position);
        dragParameter->endChangeGesture();
    }

    dragParameter = nullptr;
    dragTarget = EnvelopeTarget::none;
    hoverTarget = findTarget (event.position, computeGeometry());
    updateCursor (hoverTarget);
    repaint();
}

void EnvelopeDisplay::applyDrag (juce::Point<float> position)
{
    // Only a press on a handle or chord that found a parameter reaches a write. A collapsed plot
    // is skipped because its height and width are used as divisors below.
    const auto& g = dragStartGeometry;

    if (dragParameter == nullptr || dragTarget == EnvelopeTarget::none
        || g.plot.getWidth() <= 0.0f || g.plot.getHeight() <= 0.0f)
        return;

    // Sustain follows the absolute pointer, and every stage is recomputed from its width:
    // a press that has not moved would still nudge the value.
    pointerMoved = pointerMoved || position != dragStartPosition;

    if (! pointerMoved)
        return;

    if (dragTarget == EnvelopeTarget::sustain)
    {
        // Absolute pointer y maps top to 1 and bottom to 0; a pointer a quarter of the way down
        // the plot gives 0.75.
        setDraggedValue (juce::jlimit (0.0f, 1.0f, 1.0f - (position.y - g.top) / g.plot.getHeight()));
        repaint();
        return;
    }

    const auto plotWidth = g.plot.getWidth();
    const auto dx = position.x - dragStartPosition.x;
    // The smallest gap a boundary keeps to its neighbours is 1.8% of the plot or 7 pixels,
    // whichever is larger; a 600-wide plot gives 10.8.
    const auto minimumWidth = juce::jmax (0.018f * plotWidth, 7.0f);
    const auto wA = timeToWidth (g.attack);
    const auto wD = timeToWidth (g.decay);
    const auto wR = timeToWidth (g.release);

    float boundary = 0.0f, lower = 0.0f, upper = 0.0f;

    // Each target moves one boundary by the pointer's x offset from the press: attack moves xA,
    // decay moves xD and release moves xS, each kept between its neighbours.
    switch (dragTarget)
    {
        case EnvelopeTarget::attack:  boundary = g.xA + dx; lower = g.x0 + minimumWidth; upper = g.xD - minimumWidth; break;
        case EnvelopeTarget::decay:   boundary = g.xD + dx; lower = g.xA + minimumWidth; upper = g.xS - minimumWidth; break;
        case EnvelopeTarget::release: boundary = g.xS + dx; lower = g.xD + minimumWidth; upper = g.xR - minimumWidth; break;
        case EnvelopeTarget::sustain:
        case EnvelopeTarget::none:    return;
    }

    // the limits cross in a narrow view: the lower one wins
    boundary = boundary < lower ? lower : juce::jmin (boundary, upper);
    // The share of the plot left of the boundary is kept off 0 and 1 so the divisions below stay
    // finite.
    const auto f = juce::jlimit (0.001f, 0.999f, (boundary - g.x0) / plotWidth);

    float width = 0.0f;

    switch (dragTarget)
    {
        // Each case solves for the dragged stage's width with the other widths fixed. For attack:
        // wA = rest * f / (1 - f). With the default rest of 2.592 and f = 0.1, wA is about 0.288,
        // which is roughly 0.063 s.
        case EnvelopeTarget::attack:  width = (wD + sustainWidth + wR) * f / (1.0f - f); break;
        case EnvelopeTarget::decay:   width = (wR + sustainWidth) * f / (1.0f - f) - wA; break;
        case EnvelopeTarget::release: width = (wA + wD + sustainWidth) * (1.0f - f) / f; break;
        case EnvelopeTarget::sustain:
        case EnvelopeTarget::none:    return;
    }

    // Range ends come from the parameter and are ordered with jmin/jmax. The width is clamped to
    // their widths before converting back, so a negative decay width ends up at the range minimum.
    const auto a = dragParameter->convertFrom0to1 (0.0f);
    const auto b = dragParameter->convertFrom0to1 (1.0f);
    const auto low = juce::jmin (a, b), high = juce::jmax (a, b);
    width = juce::jlimit (timeToWidth (low), timeToWidth (high), width);
    setDraggedValue (juce::jlimit (low, high, widthToTime (width)));
    repaint();
}

void EnvelopeDisplay::setDraggedValue (float value)
{
    // Clamps to the range, snaps to a legal value of the range, then writes the normalised value.
    // dragParameter must be non-null, as applyDrag checks before calling.
    const auto a = dragParameter->convertFrom0to1 (0.0f);
    const auto b = dragParameter->convertFrom0to1 (1.0f);
    const auto plain = juce::jlimit (juce::jmin (a, b), juce::jmax (a, b), value);
    const auto legal = dragParameter->getNormalisableRange().snapToLegalValue (plain);
    dragParameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, dragParameter->convertTo0to1 (legal)));
}

//==============================================================================
void EnvelopeDisplay::paint (juce::Graphics& g)
{
    // Drawn in order card, curve, handles and voices, so voice dots sit on top of the handles.
    const auto geometry = computeGeometry();

    if (geometry.bounds.getWidth() <= 0.0f || geometry.bounds.getHeight() <= 0.0f)
        return;

    drawCard (g, geometry);
    drawCurve (g, geometry);

    drawHandle (g, geometry, geometry.p1, "A", EnvelopeTarget::attack);
    drawHandle (g, geometry, geometry.p2, "D", EnvelopeTarget::decay);
    drawHandle (g, geometry, geometry.p3, "S", EnvelopeTarget::sustain);
    drawHandle (g, geometry, geometry.p4, "R", EnvelopeTarget::release);

    drawVoices (g, geometry);

    g.setFont (juce::FontOptions (10.2f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x6B));
    g.drawFittedText ("MASTER AMP", geometry.label.toNearestInt(), juce::Justification::centred, 1);
}

void EnvelopeDisplay::drawCard (juce::Graphics& g, const EnvelopeGeometry& geometry) const
{
    const auto b = geometry.bounds;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x61));
    g.fillRoundedRectangle (b.translated (0.0f, 2.0f), 11.0f);

    juce::ColourGradient card (accentColour.withAlpha ((juce::uint8) 0x17), b.getTopLeft(),
                               juce::Colour (0xF7090C12), b.getBottomRight(), false);
    card.addColour (0.48, juce::Colour (0xFF0C0F16).withAlpha (0.95f));
    g.setGradientFill (card);
    g.fillRoundedRectangle (b, 11.0f);

    g.setColour (accentColour.withAlpha (0.24f));
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (b.getWidth() - 1.0f, 0.0f),
                            juce::jmax (b.getHeight() - 1.0f, 0.0f), 11.0f, 1.1f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 13));
    g.drawRoundedRectangle (b.getX() + 2.0f, b.getY() + 2.0f, juce::jmax (b.getWidth() - 4.0f, 0.0f),
                            juce::jmax (b.getHeight() - 4.0f, 0.0f), 9.0f, 1.0f);

    const auto plot = geometry.plot;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 9));

    // Four rows and eight columns of faint grid, with each line rounded to a whole pixel.
    if (plot.getWidth() > 0.0f)
        for (int i = 1; i <= 3; ++i)
            g.fillRect (plot.getX(), (float) juce::roundToInt (plot.getY() + (float) i * plot.getHeight() / 4.0f),
                        plot.getWidth(), 1.0f);

    if (plot.getHeight() > 0.0f)
        for (int i = 1; i <= 7; ++i)
            g.fillRect ((float) juce::roundToInt (plot.getX() + (float) i * plot.getWidth() / 8.0f), plot.getY(),
                        1.0f, plot.getHeight());

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
    g.drawLine (plot.getX(), plot.getBottom(), plot.getRight(), plot.getBottom(), 1.0f);

    g.setColour (accentColour.withAlpha ((juce::uint8) 26));

    // Faint accent lines mark the three inner stage boundaries.
    for (auto x : { geometry.xA, geometry.xD, geometry.xS })
        g.drawLine (x, plot.getY(), x, plot.getBottom(), 1.0f);
}

void EnvelopeDisplay::drawCurve (juce::Graphics& g, const EnvelopeGeometry& geometry) const
{
    juce::Path line;
    line.startNewSubPath (geometry.p0);

    // The sustain plateau is flat and gets a single lineTo; only the sloped stages are subdivided.
    auto addStage = [&line] (juce::Point<float> from, juce::Point<float> to)
    {
        for (int i = 1; i <= stageSteps; ++i)
            line.lineTo (from + (to - from) * ((float) i / (float) stageSteps));
    };

    addStage (geometry.p0, geometry.p1);
    addStage (geometry.p1, geometry.p2);
    line.lineTo (geometry.p3);
    addStage (geometry.p3, geometry.p4);

    // The fill copies the stroke path and closes it along the plot bottom; a wide faint stroke is
    // drawn before the thin bright one to form a glow.
    auto area = line;
    area.lineTo (geometry.xR, geometry.bottom);
    area.lineTo (geometry.x0, geometry.bottom);
    area.closeSubPath();

    g.setGradientFill (juce::ColourGradient (accentColour.withAlpha ((juce::uint8) 46), 0.0f, geometry.plot.getY(),
                                             accentColour.withAlpha ((juce::uint8) 3), 0.0f, geometry.plot.getBottom(),
                                             false));
    g.fillPath (area);

    const juce::PathStrokeType::JointStyle joints = juce::PathStrokeType::curved;
    g.setColour (accentColour.withAlpha ((juce::uint8) 41));
    g.strokePath (line, juce::PathStrokeType (7.0f, joints, juce::PathStrokeType::rounded));
    g.setColour (accentColour.withAlpha ((juce::uint8) 235));
    g.strokePath (line, juce::PathStrokeType (1.8f, joints, juce::PathStrokeType::rounded));
}

void EnvelopeDisplay::drawHandle (juce::Graphics& g, const EnvelopeGeometry& geometry, juce::Point<float> centre,
                                  const juce::String& letter, EnvelopeTarget target) const
{
    // A handle is enlarged when it is hovered or dragged; its letter is drawn just below the plot
    // at the handle's x.
    const bool emphasised = target == hoverTarget || target == dragTarget;
    const auto dot = emphasised ? 9.0f : 7.0f;

    g.setColour (accentColour.withAlpha (emphasised ? 0.24f : 0.14f));
    g.fillEllipse (circle (centre, emphasised ? 22.0f : 16.0f));
    g.setColour (accentColour.withAlpha (emphasised ? 1.0f : 0.92f));
    g.fillEllipse (circle (centre, dot));

    const auto ring = juce::jmax (dot - 1.0f, 0.0f);
    g.setColour (juce::Colours::white.withAlpha (emphasised ? 0.92f : 0.7f));
    g.drawEllipse (centre.x - dot * 0.5f + 0.5f, centre.y - dot * 0.5f + 0.5f, ring, ring, emphasised ? 1.3f : 1.0f);

    g.setFont (juce::FontOptions (emphasised ? 10.8f : 10.0f));
    g.setColour (juce::Colours::white.withAlpha (emphasised ? 0.82f : 0.52f));
    g.drawFittedText (letter, { juce::roundToInt (centre.x - 12.0f), juce::roundToInt (geometry.plot.getBottom() + 2.0f), 24, 13 },
                      juce::Justification::centred, 1);
}

void EnvelopeDisplay::drawVoices (juce::Graphics& g, const EnvelopeGeometry& geometry) const
{
    const auto voices = audioProcessor.getVoiceDisplayStates();

    for (size_t k = 0; k < voices.size(); ++k)
    {
        const auto& voice = voices[k];

        if (! voice.active || voice.stage == EnvelopeStage::none)
            continue;

        const auto position = stagePoint (geometry, voice.stage, juce::jlimit (0.0f, 1.0f, voice.progress));
        // The slot index steps the hue by the golden-ratio conjugate, plus a small note-based
        // shift, and floor wraps the result into 0..1. For example, k = 1 with note 60 gives
        // 1.118, which wraps to 0.118.
        const auto hue = 0.618034f * (float) k + 0.08f + 0.007f * (float) juce::jmax (voice.note, 0);
        const auto colour = juce::Colour::fromHSV (hue - std::floor (hue), 0.48f, 1.0f, 1.0f);
        // Alpha follows the voice level, clamped to 0.34..1: level 0 gives 0.42 and level 1 gives
        // 1.
        const auto a = juce::jlimit (0.34f, 1.0f, 0.42f + 0.72f * voice.level);

        g.setColour (colour.withAlpha (0.12f * a));
        g.fillEllipse (circle (position, 20.0f));
        g.setColour (colour.withAlpha (0.3f * a));
        g.fillEllipse (circle (position, 11.0f));
        g.setColour (colour.withAlpha (0.98f * a));
        g.fillEllipse (circle (position, 6.0f));
        g.setColour (juce::Colours::white.withAlpha (0.76f * a));
        g.drawEllipse (circle (position, 5.2f), 0.9f);
    }
}
