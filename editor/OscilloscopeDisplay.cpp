/*
 * Draws the processor's math scope as a round oscilloscope face: bezel, grid, a fading trail of
 * recent points, the live point, a HUD panel and axis labels. Each call to updateTrail takes a
 * fresh snapshot from the processor. While the snapshot's identity holds, it pushes each new step
 * into a ring buffer, and a change of identity empties the buffer. paint recomputes the screen
 * geometry from the component size, reads the display settings from parameters again and draws
 * from the stored snapshot. mapToScreen turns the snapshot's -1..1 coordinates into pixels inside
 * the grid square, and ringIndex turns trail positions, oldest first, into buffer slots.
 */
#include "OscilloscopeDisplay.h"

#include "SystemCatalogue.h"
#include "../processor/LyrandelAudioProcessor.h"

#include <cmath>

namespace
{
    const juce::Colour gridGreen { 0xFF5AB268 };
    const juce::Colour traceGreen { 0xFF84FF8C };

    // These arrays are parallel and indexed by DisplaySettings: trailLengthIndex is clamped to
    // 0..4, the style cast to int is clamped to 0..2, and drawHud clamps the family to 0..4 before
    // reading familyTexts.
    constexpr std::array<int, 5> trailLengths { 4, 8, 16, 32, 64 };
    const char* const trailLengthTexts[] { "4 POINTS", "8 POINTS", "16 POINTS", "32 POINTS", "64 POINTS" };
    const char* const trailStyleTexts[] { "LINE", "COMET", "DOTS" };
    const char* const familyTexts[] { "WAVES", "GEOMETRY", "SEQUENCES", "CHAOS", "BITWISE" };

    // Circle, Ellipse, Lissajous, Astroid, Cardioid, Lemniscate, Polygon, Rose Curve,
    // Epicycloid, Hypotrochoid, Superellipse, Butterfly Curve and Torus Knot
    constexpr uint32_t closedGeometryMask = 0xd7f13;
    // The family index for which isClosedCurveSystem can return true; it matches familyTexts[1].
    constexpr int geometryFamily = 1;

    // Height kept above the bezel for the HUD panel, which drawHud places at a fixed y of about
    // 20..78.
    constexpr float hudTop = 85.0f;
    constexpr float margin = 8.0f;

    // Bounds of a circle of the given diameter around centre, ready for fillEllipse.
    juce::Rectangle<float> centredSquare (juce::Point<float> centre, float diameter)
    {
        return { centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter };
    }
}

// The snapshot is copied once here, so paint has data before the first updateTrail. Mouse clicks
// are not intercepted, for this component or its children.
OscilloscopeDisplay::OscilloscopeDisplay (LyrandelAudioProcessor& processor)
    : audioProcessor (processor),
      snapshot (processor.getMathScopeSnapshot())
{
    clearTrail();
    setInterceptsMouseClicks (false, false);
}

//==============================================================================
OscilloscopeDisplay::ScreenGeometry OscilloscopeDisplay::computeScreenGeometry (float width, float height) noexcept
{
    // Worked example, 400 x 500: w = 384, h = 500 - 16 + 8 - 85 = 407, m = 384, bezel at (8,
    // 96.5), screen at (27, 115.5) with diameter 346, square side 252, centre (200.5, 288.5).
    ScreenGeometry g;
    const auto w = juce::jmax (width - 2.0f * margin, 0.0f);
    // This is the height between the HUD band and the bottom margin. Both clamps keep tiny or zero
    // sizes at 0 rather than negative.
    const auto h = juce::jmax (juce::jmax (height - 2.0f * margin, 0.0f) + margin - hudTop, 0.0f);
    const auto m = juce::jmin (w, h);

    g.bezelDiameter = m;
    g.bezelX = (w - m) * 0.5f + margin;
    g.bezelY = (h - m) * 0.5f + hudTop;
    // The bezel ring is 19 px wide on each side, so the screen is 38 px smaller than the bezel.
    g.screenX = g.bezelX + 19.0f;
    g.screenY = g.bezelY + 19.0f;
    g.screenDiameter = juce::jmax (m - 38.0f, 0.0f);
    g.panelWidth = w - 20.0f;

    // The grid square leaves 47 px on each side inside the screen circle. It is floored to whole
    // pixels and the centre is put on a .5 coordinate, so lines drawn through it land on single
    // pixel rows.
    g.squareSide = std::floor (juce::jmax (g.screenDiameter - 94.0f, 0.0f));
    g.centreX = std::floor (g.screenX + g.screenDiameter * 0.5f) + 0.5f;
    g.centreY = std::floor (g.screenY + g.screenDiameter * 0.5f) + 0.5f;
    return g;
}

// The scaled coordinate is clamped to -1..1, so points past the range sit on the square's edge. y
// is negated because screen y grows downward. For example, half 126, x 0.5, scale 2: the value
// clamps to 1, giving centreX + 126.
juce::Point<float> OscilloscopeDisplay::mapToScreen (const ScreenGeometry& g, float x, float y, float scale) noexcept
{
    const auto half = g.squareSide * 0.5f;
    return { g.centreX + half * juce::jlimit (-1.0f, 1.0f, scale * x),
             g.centreY - half * juce::jlimit (-1.0f, 1.0f, scale * y) };
}

// Only the fields that define the pass are hashed. currentStep and the current point stay out, so
// advancing steps does not reset the trail.
uint64_t OscilloscopeDisplay::snapshotIdentity (const MathScopeSnapshot& s) noexcept
{
    // 32-bit fields enter sign-extended, as the processor's own hash takes them
    auto h = hashCombine (hashSeed, s.generation);
    h = hashCombine (h, static_cast<uint64_t> (static_cast<int64_t> (s.family)));
    h = hashCombine (h, static_cast<uint64_t> (static_cast<int64_t> (s.system)));
    h = hashCombine (h, static_cast<uint64_t> (static_cast<int64_t> (s.pointCount)));
    return hashCombine (h, static_cast<uint64_t> (static_cast<int64_t> (s.baseNote)));
}

// Each system up to 19 tests its own bit of the mask, and the range check keeps the shift inside
// 32 bits. For example, system 4 tests (mask >> 4) & 1.
bool OscilloscopeDisplay::isClosedCurveSystem (int family, int system) noexcept
{
    return family == geometryFamily && system >= 0 && system < 20
        && ((closedGeometryMask >> system) & 1u) != 0;
}

// Notes outside 0..127 read "--". hidden leaves the label empty, so it becomes "HIDDEN". With
// octave offset 3, note 60 in midiAndNote reads "60 C3". Freezing appends "  HOLD" to any label,
// "--" included.
juce::String OscilloscopeDisplay::formatNoteLabel (int note, NoteFormat format, bool frozen)
{
    juce::String label;

    if (note < 0 || note > 127)
    {
        label = "--";
    }
    else
    {
        const auto name = juce::MidiMessage::getMidiNoteName (note, true, true, 3);

        switch (format)
        {
            case NoteFormat::midiNumber:    label = juce::String (note); break;
            case NoteFormat::noteName:      label = name; break;
            case NoteFormat::midiAndNote:   label = juce::String (note) + " " + name; break;
            case NoteFormat::hidden:        break;
        }

        if (label.isEmpty())
            label = format == NoteFormat::hidden ? "HIDDEN" : "--";
    }

    return frozen ? label + "  HOLD" : label;
}

// Position 0 is the oldest of the count shown entries and count - 1 is the head. C++ % keeps the
// sign of a negative operand, hence the correction. For example, head 2, count 5, position 0: raw
// = -2, which becomes trailCapacity - 2.
int OscilloscopeDisplay::ringIndex (int head, int count, int position) noexcept
{
    // The head may sit below the oldest shown entry once the ring has wrapped.
    const auto raw = (head - count + 1 + position) % trailCapacity;
    return raw < 0 ? raw + trailCapacity : raw;
}

//==============================================================================
float OscilloscopeDisplay::readParameter (const char* id, float fallback) const
{
    // Non-finite values are replaced by the fallback, so the clamps and roundToInt in
    // readDisplaySettings always get a number.
    const auto value = SystemCatalogue::rawValueOr (audioProcessor, id, fallback);
    return std::isfinite (value) ? value : fallback;
}

OscilloscopeDisplay::DisplaySettings OscilloscopeDisplay::readDisplaySettings() const
{
    // The ids are used as they stand. "scopeChannel" feeds the note format, "scopeTimebase" the
    // trail length index, "scopeTriggerMode" the style and "scopeTriggerLevel" the point size.
    // Every index is clamped to its array's range.
    DisplaySettings s;
    s.enabled = readParameter ("scopeEnabled", 1.0f) >= 0.5f;
    s.frozen = readParameter ("scopeFreeze", 0.0f) >= 0.5f;
    s.noteFormat = static_cast<NoteFormat> (juce::jlimit (0, 3, juce::roundToInt (readParameter ("scopeChannel", 0.0f))));
    s.trailLengthIndex = juce::jlimit (0, 4, juce::roundToInt (readParameter ("scopeTimebase", 2.0f)));
    s.style = static_cast<TrailStyle> (juce::jlimit (0, 2, juce::roundToInt (readParameter ("scopeTriggerMode", 1.0f))));
    s.scale = juce::jlimit (0.5f, 4.0f, readParameter ("scopeGain", 1.0f));
    s.persistence = juce::jlimit (0.0f, 1.0f, readParameter ("scopePersistence", 0.72f));
    s.pointSize = juce::jlimit (0.0f, 1.0f, readParameter ("scopeTriggerLevel", 0.35f));
    return s;
}

// trailHead -1 makes the first push land in slot 0, and lastTrailStep -1 makes any step from 0
// upward count as new.
void OscilloscopeDisplay::clearTrail() noexcept
{
    trail.fill (TrailPoint {});
    trailHead = -1;
    trailCount = 0;
    lastTrailStep = -1;
}

void OscilloscopeDisplay::updateTrail()
{
    // The repaint lets paint show the off message. Because trailIdentity is kept, turning the
    // scope back on with an unchanged pass starts filling an empty trail rather than resetting it.
    if (readParameter ("scopeEnabled", 1.0f) < 0.5f)
    {
        // the entries and the identity stay; only the shown count empties
        trailHead = -1;
        trailCount = 0;
        lastTrailStep = -1;
        repaint();
        return;
    }

    // While frozen, nothing is fetched and no repaint is asked for, so the stored snapshot and the
    // trail keep their last values.
    if (readParameter ("scopeFreeze", 0.0f) >= 0.5f)
        return;

    const auto fresh = audioProcessor.getMathScopeSnapshot();
    const auto identity = snapshotIdentity (fresh);
    snapshot = fresh;

    // A new identity empties the trail without pushing the current point. Since lastTrailStep is
    // then -1, the next call with the same identity pushes whatever step is current.
    if (identity != trailIdentity)
    {
        clearTrail();
        trailIdentity = identity;
    }
    else if (fresh.currentStep >= 0 && fresh.currentStep != lastTrailStep)
    {
        // A step repeated across calls is pushed only once. At capacity the count stays put and
        // the oldest slot is overwritten.
        trailHead = (trailHead + 1) % trailCapacity;
        trail[(size_t) trailHead] = { fresh.currentStep, fresh.currentNote, fresh.currentX, fresh.currentY, true };
        lastTrailStep = fresh.currentStep;
        trailCount = juce::jmin (trailCount + 1, trailCapacity);
    }

    repaint();
}

//==============================================================================
void OscilloscopeDisplay::paint (juce::Graphics& g)
{
    const auto geometry = computeScreenGeometry ((float) getWidth(), (float) getHeight());
    drawBezelAndScreen (g, geometry);

    const auto settings = readDisplaySettings();
    // The processor's snapshot is used only while the stored one has no points.
    const auto source = snapshot.pointCount > 0 ? snapshot : audioProcessor.getMathScopeSnapshot();
    // hasNotes scans the same step range as hasExportableNotes, without its ready check.
    const auto n = juce::jlimit (1, MathScopeSnapshot::scopeLength, source.pointCount);
    bool hasNotes = false;

    for (int i = 0; i < n; ++i)
        hasNotes = hasNotes || source.stepNotes[(size_t) i] >= 0;

    const auto xi = geometry.screenX, yi = geometry.screenY, o = geometry.screenDiameter;

    {
        // The save state limits the circular clip to the grid, trail, point and scanlines; the HUD
        // and labels are drawn after it is restored.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path screen;
        screen.addEllipse (xi, yi, o, o);
        g.reduceClipRegion (screen);

        drawGrid (g, geometry);

        if (settings.enabled)
        {
            drawTrail (g, geometry, settings, source);
            drawCurrentPoint (g, geometry, settings, source);
        }

        // The scanlines are 1 px tall every 3 px, rounded to whole pixel rows. The check skips
        // them when the screen has no size.
        if (o > 0.0f)
        {
            g.setColour (juce::Colour (0x0E000000));

            for (auto y = yi; y < yi + o; y += 3.0f)
                g.fillRect (xi, (float) juce::roundToInt (y), o, 1.0f);
        }
    }

    drawHud (g, geometry, settings, source);
    drawAxisLabels (g, geometry);

    // The square only serves to centre the status messages below.
    const auto square = juce::Rectangle<float> (geometry.squareX(), geometry.squareY(),
                                                geometry.squareSide, geometry.squareSide).toNearestInt();

    if (! settings.enabled)
    {
        g.setFont (juce::FontOptions (14.0f));
        g.setColour (juce::Colour (0x7584F090));
        g.drawText ("MATH SCOPE OFF", square, juce::Justification::centred, false);
    }
    else if (! hasNotes)
    {
        g.setFont (juce::FontOptions (13.0f));
        g.setColour (juce::Colour (0xFF84F090).withAlpha (0.42f));
        g.drawText ("WAITING FOR SEQUENCE NOTES", square, juce::Justification::centred, false);
    }

    // The rim rings are drawn last, over the trail and the messages.
    g.setColour (juce::Colour (0x4C6AD678));
    g.drawEllipse (xi, yi, o, o, 1.3f);
    g.setColour (juce::Colour (0x8F000000));
    g.drawEllipse (xi + 2.0f, yi + 2.0f, juce::jmax (o - 4.0f, 0.0f), juce::jmax (o - 4.0f, 0.0f), 3.0f);
    g.setColour (juce::Colour (0x09FFFFFF));
    g.drawEllipse (xi + 5.0f, yi + 5.0f, juce::jmax (o - 10.0f, 0.0f), juce::jmax (o - 10.0f, 0.0f), 1.0f);
}

void OscilloscopeDisplay::drawBezelAndScreen (juce::Graphics& g, const ScreenGeometry& geometry) const
{
    const auto x0 = geometry.bezelX, y0 = geometry.bezelY, m = geometry.bezelDiameter;

    g.setColour (juce::Colours::black.withAlpha (0.76f));
    // The shadow is the bezel's circle shifted 4 px down, drawn before the bezel itself.
    g.fillEllipse (x0, y0 + 4.0f, m, m);

    juce::ColourGradient bezel (juce::Colour (0xFF323A34), x0, y0, juce::Colour (0xFF040805), x0 + m, y0 + m, false);
    bezel.addColour (0.3, juce::Colour (0xFF181E1A));
    bezel.addColour (0.72, juce::Colour (0xFF0A0F0B));
    g.setGradientFill (bezel);
    g.fillEllipse (x0, y0, m, m);

    g.setColour (juce::Colours::white.withAlpha (0.075f));
    g.drawEllipse (x0 + 1.0f, y0 + 1.0f, juce::jmax (m - 2.0f, 0.0f), juce::jmax (m - 2.0f, 0.0f), 1.2f);
    g.setColour (juce::Colour (0xFF5C7660).withAlpha (0.18f));
    g.drawEllipse (x0 + 9.0f, y0 + 9.0f, juce::jmax (m - 18.0f, 0.0f), juce::jmax (m - 18.0f, 0.0f), 2.2f);

    const auto xi = geometry.screenX, yi = geometry.screenY, o = geometry.screenDiameter;
    juce::ColourGradient screen (juce::Colour (0xFF07190C), xi, yi, juce::Colour (0xFF010602), xi + o, yi + o, false);
    screen.addColour (0.48, juce::Colour (0xFF041008));
    g.setGradientFill (screen);
    g.fillEllipse (xi, yi, o, o);
}

void OscilloscopeDisplay::drawGrid (juce::Graphics& g, const ScreenGeometry& geometry) const
{
    const auto side = geometry.squareSide;
    const auto cx = geometry.centreX, cy = geometry.centreY;

    // Line i = 0 through the centre is brightest, every fifth line is medium, and the rest are
    // faint.
    auto alphaFor = [] (int i) { return i == 0 ? 0.3f : (i % 5 == 0 ? 0.125f : 0.037f); };

    if (side > 0.0f)
    {
        // Twenty-one lines each way, side / 20 apart. With side 252 they are 12.6 px apart, and i
        // = 5 falls at cx + 63 rounded.
        for (int i = -10; i <= 10; ++i)
        {
            g.setColour (gridGreen.withAlpha (alphaFor (i)));
            g.fillRect ((float) juce::roundToInt (cx + (float) i * side / 20.0f), geometry.squareY(), 1.0f, side);
        }

        for (int i = -10; i <= 10; ++i)
        {
            g.setColour (gridGreen.withAlpha (alphaFor (i)));
            g.fillRect (geometry.squareX(), (float) juce::roundToInt (cy + (float) i * side / 20.0f), side, 1.0f);
        }
    }

    g.setColour (traceGreen.withAlpha (0.32f));
    g.drawEllipse (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f, 1.0f);
}

void OscilloscopeDisplay::drawTrail (juce::Graphics& g, const ScreenGeometry& geometry,
                                     const DisplaySettings& settings, const MathScopeSnapshot& source) const
{
    std::array<VisibleTrailPoint, trailCapacity> shown {};
    int numShown = 0;

    // The newest k entries are taken oldest first. t runs from 0 at the oldest to 1 at the newest;
    // with k 4 it is 0, 1/3, 2/3, 1. shown is as long as the ring, so numShown never passes it.
    const auto length = trailLengths[(size_t) settings.trailLengthIndex];
    const auto k = juce::jmin (trailCount, length);
    const auto first = trailCount - k;

    for (int c = first; c < trailCount; ++c)
    {
        const auto& entry = trail[(size_t) ringIndex (trailHead, trailCount, c)];

        if (! entry.valid)
            continue;

        const auto position = mapToScreen (geometry, entry.x, entry.y, settings.scale);
        const auto t = k == 1 ? 1.0f : (float) (c - first) / (float) (k - 1);
        shown[(size_t) numShown++] = { position.x, position.y, entry.step, entry.note, t };
    }

    const auto p = settings.persistence;
    const bool closed = isClosedCurveSystem (source.family, source.system);
    const bool comet = settings.style == TrailStyle::comet;

    if (settings.style != TrailStyle::dots)
    {
        for (int j = 1; j < numShown; ++j)
        {
            const auto& older = shown[(size_t) j - 1];
            const auto& newer = shown[(size_t) j];

            // Rests break the line. Unless the curve is closed, a join where the step does not
            // rise is skipped, so the jump from the last step back to the first is not drawn
            // across the screen.
            if (older.note < 0 || newer.note < 0 || ! (closed || newer.step > older.step))
                continue;

            // Higher persistence raises the base alpha and flattens the fade: with p 1 the alpha
            // is 0.58 * t^1.35, with p 0 it is 0.16 * t^4.35, so older segments fade faster.
            const auto a = juce::jlimit (0.0f, 1.0f, (0.16f + 0.42f * p)
                                                       * std::pow (juce::jmax (newer.t, 0.001f), 1.35f + 3.0f * (1.0f - p)));
            const juce::Line<float> segment (older.x, older.y, newer.x, newer.y);

            // Three passes per segment: a wide faint glow, a middle band and a bright thin core.
            // The comet style widens the glow and the core.
            g.setColour (traceGreen.withAlpha (0.045f * a));
            g.drawLine (segment, comet ? 10.0f : 6.0f);
            g.setColour (traceGreen.withAlpha (0.14f * a));
            g.drawLine (segment, 3.0f);
            g.setColour (traceGreen.withAlpha (0.52f * a));
            g.drawLine (segment, comet ? 1.65f : 1.15f);
        }
    }

    const bool dots = settings.style == TrailStyle::dots;
    const auto d = dots ? 4.0f : 2.6f;

    // The loop stops before the newest shown entry, which gets no dot; drawCurrentPoint marks the
    // live position.
    for (int j = 0; j < numShown - 1; ++j)
    {
        const auto& point = shown[(size_t) j];

        if (point.note < 0)
            continue;

        const auto b = std::pow (juce::jmax (point.t, 0.001f), 1.2f + 2.5f * (1.0f - p));
        const auto a = (dots ? 0.46f : 0.22f) * b;
        const juce::Point<float> centre (point.x, point.y);

        // A halo four times the dot's diameter, at a tenth of its alpha.
        g.setColour (traceGreen.withAlpha (0.1f * a));
        g.fillEllipse (centredSquare (centre, 4.0f * d));
        g.setColour (traceGreen.withAlpha (a));
        g.fillEllipse (centredSquare (centre, d));
    }
}

void OscilloscopeDisplay::drawCurrentPoint (juce::Graphics& g, const ScreenGeometry& geometry,
                                            const DisplaySettings& settings, const MathScopeSnapshot& source) const
{
    // A rest has no point to mark.
    if (source.currentNote < 0)
        return;

    const auto centre = mapToScreen (geometry, source.currentX, source.currentY, settings.scale);
    // pointSize 0..1 gives a core diameter of 5..10 px, and the two glows scale with it.
    const auto z = 5.0f + 5.0f * settings.pointSize;

    g.setColour (traceGreen.withAlpha (0.045f));
    g.fillEllipse (centredSquare (centre, 5.2f * z));
    g.setColour (traceGreen.withAlpha (0.14f));
    g.fillEllipse (centredSquare (centre, 2.8f * z));
    g.setColour (traceGreen.withAlpha (0.98f));
    g.fillEllipse (centredSquare (centre, z));
    g.setColour (juce::Colours::white.withAlpha (0.82f));
    g.fillEllipse (centre.x - 1.0f, centre.y - 1.0f, 2.0f, 2.0f);
}

void OscilloscopeDisplay::drawHud (juce::Graphics& g, const ScreenGeometry& geometry,
                                   const DisplaySettings& settings, const MathScopeSnapshot& source) const
{
    const auto panel = geometry.panelWidth;

    if (panel > 0.0f)
    {
        g.setColour (juce::Colour (0x57000000));
        // The panel is drawn at a fixed position near the top and is as wide as
        // geometry.panelWidth. The darker copy 1.5 px lower acts as its shadow.
        g.fillRoundedRectangle (18.0f, 21.5f, panel, 58.0f, 8.0f);
        g.setColour (juce::Colour (0x21489E58));
        g.fillRoundedRectangle (18.0f, 20.0f, panel, 58.0f, 8.0f);
    }

    g.setColour (juce::Colour (0x3874E884));
    g.drawRoundedRectangle (18.5f, 20.5f, juce::jmax (panel - 1.0f, 0.0f), 57.0f, 8.0f, 1.0f);

    g.setColour (juce::Colour (0x1F74E884));
    // A vertical divider at the panel's middle and a horizontal one at y 49 split it into the four
    // HUD cells.
    g.fillRect ((float) juce::roundToInt (panel * 0.5f + 18.0f), 26.0f, 1.0f, 46.0f);

    if (panel + 10.0f > 26.0f)
        g.fillRect (26.0f, 49.0f, panel + 10.0f - 26.0f, 1.0f);

    // The left column takes 58% of the inner width. For example, panel 364 gives inner 344, left
    // 199.52 and right 144.48.
    const auto inner = juce::jmax (panel - 20.0f, 0.0f);
    const auto left = juce::jmin (inner, 0.58f * inner);
    const auto right = inner - left;

    juce::String plane ("OFF");

    if (settings.enabled)
    {
        // When the family has no system names, "FORMULA" stands in; the system index is clamped to
        // the list. While disabled the plane reads "OFF".
        const auto family = juce::jlimit (0, 4, source.family);
        const auto& names = SystemCatalogue::systemNames (family);
        const auto systemName = names.isEmpty() ? juce::String ("FORMULA")
                                                : names[juce::jlimit (0, names.size() - 1, source.system)];
        plane = juce::String (familyTexts[family]) + " / " + systemName;
    }

    drawHudRow (g, 28.0f, 25.0f, left, "PLANE", plane);
    drawHudRow (g, left + 28.0f, 25.0f, right, "TRAIL", trailLengthTexts[settings.trailLengthIndex]);
    drawHudRow (g, 28.0f, 49.0f, left, "STYLE", trailStyleTexts[(int) settings.style]);
    drawHudRow (g, left + 28.0f, 49.0f, right, "ACTIVE",
                formatNoteLabel (source.currentNote, settings.noteFormat, settings.frozen));
}

void OscilloscopeDisplay::drawHudRow (juce::Graphics& g, float x, float y, float width,
                                      const juce::String& title, const juce::String& value) const
{
    // The title gets at most 52 px. The value gets what is left after 8 px of padding and a 6 px
    // gap, and is squeezed onto one line down to 0.86 of its width.
    const auto titleWidth = juce::jmin (juce::jmax (width - 8.0f, 0.0f), 52.0f);
    const auto valueWidth = juce::jmax (width - 8.0f - titleWidth - 6.0f, 0.0f);

    g.setFont (juce::FontOptions (10.0f));
    g.setColour (juce::Colour (0x9E68CC76));
    g.drawText (title, juce::Rectangle<float> (x + 4.0f, y, titleWidth, 22.0f).toNearestInt(),
                juce::Justification::centredLeft, true);

    g.setFont (juce::FontOptions (12.0f));
    g.setColour (juce::Colour (0xEB92F89C));
    g.drawFittedText (value, juce::Rectangle<float> (x + titleWidth + 7.0f, y, valueWidth, 22.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.86f);
}

void OscilloscopeDisplay::drawAxisLabels (juce::Graphics& g, const ScreenGeometry& geometry) const
{
    const auto gx0 = geometry.squareX(), gy0 = geometry.squareY(), side = geometry.squareSide;
    const auto cx = geometry.centreX, cy = geometry.centreY;

    g.setFont (juce::FontOptions (10.0f));
    g.setColour (juce::Colour (0x9470D87C));
    // The labels sit at the grid square's edges along the axes through the centre, matching
    // mapToScreen's -1..1 range.
    g.drawText ("-1 X", juce::Rectangle<float> (gx0, cy + 5.0f, 42.0f, 14.0f), juce::Justification::centredLeft, true);
    g.drawText ("+1 X", juce::Rectangle<float> (gx0 + side - 42.0f, cy + 5.0f, 42.0f, 14.0f), juce::Justification::centredRight, true);
    g.drawText ("+1 Y", juce::Rectangle<float> (cx + 5.0f, gy0, 42.0f, 14.0f), juce::Justification::centredLeft, true);
    g.drawText ("-1 Y", juce::Rectangle<float> (cx + 5.0f, gy0 + side - 14.0f, 42.0f, 14.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xAD94F29E));
    g.drawText ("0,0", juce::Rectangle<float> (cx + 6.0f, cy + 5.0f, 32.0f, 14.0f), juce::Justification::centredLeft, true);
}
