/*
 * Paints a framed panel from a snapshot of the processor's display state, fetched on every paint:
 * a titled value curve with gate and velocity bars, a grid of step notes, and a drag button. Every
 * rectangle comes from computeGeometry at the current size, and nothing is cached. The mouse
 * handlers drive three flags. Hovering sets isHoveringButton, and a press on the button arms a
 * drag if notes exist. Moving dragThreshold pixels then calls startMidiDrag. That writes a clip
 * file and hands its path to startExternalDrag, whose end callback clears isDragging. paintButton
 * reads all three flags to pick its highlight.
 */
#include "MathDisplay.h"

#include "MidiClipExport.h"
#include "processor/LyrandelAudioProcessor.h"

namespace
{
    // Button size. computeGeometry places the button 112 px left of the panel's right edge and 31
    // px above its bottom, leaving a 10 px margin to the right and 6 px below.
    constexpr float buttonWidth = 102.0f;
    constexpr float buttonHeight = 25.0f;

    // Takes a 0..1 float alpha. Both overloads force full opacity with the OR before withAlpha
    // replaces it. Callers passing an integer must cast to juce::uint8, because a plain int
    // literal would be ambiguous between the two overloads.
    juce::Colour rgb (juce::uint32 rgbHex, float alpha)
    {
        return juce::Colour (0xff000000 | rgbHex).withAlpha (alpha);
    }

    // Takes a 0..255 byte alpha. For example, 107 is about 42% opacity.
    juce::Colour rgb (juce::uint32 rgbHex, juce::uint8 alpha)
    {
        return juce::Colour (0xff000000 | rgbHex).withAlpha (alpha);
    }

    juce::Font plainFont (float height)
    {
        return juce::Font (juce::FontOptions (height));
    }
}

//==============================================================================
MathDisplay::MathDisplay (LyrandelAudioProcessor& processor)
    : startExternalDrag ([] (const juce::StringArray& files, bool canMoveFiles, juce::Component* source,
                             std::function<void()> onFinished)
                         {
                             // The default drag hands the request straight to JUCE's external file
                             // drag and returns whether it began.
                             return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, canMoveFiles, source,
                                                                                                std::move (onFinished));
                         }),
      audioProcessor (processor)
{
    // Runs on every construction, before this view can write a clip of its own.
    MidiClipExport::purgeOldExports();
}

MathDisplay::~MathDisplay() = default;

//==============================================================================
float MathDisplay::Geometry::previewX (int position) const noexcept
{
    // Spreads positions 0..scopeLength-1 evenly across the curve, so the last position lands
    // exactly on the right edge.
    return curve.getX() + (float) position * curve.getWidth() / (float) (MathScopeSnapshot::scopeLength - 1);
}

juce::Point<float> MathDisplay::Geometry::curvePoint (int position, float value) const noexcept
{
    // A value of 1 sits 43% of the height above the centre and -1 sits 43% below it. The curve
    // therefore fills 86% of the rectangle, with margins at top and bottom.
    return { previewX (position), curve.getCentreY() - curve.getHeight() * value * 0.43f };
}

juce::Rectangle<float> MathDisplay::StepGrid::cell (const juce::Rectangle<float>& grid, int step) const noexcept
{
    // Steps fill the grid row by row. With 4 columns, step 7 goes to row 1, column 3.
    const auto row = step / columns;
    const auto column = step % columns;

    // Shrinking each slot by 1 px on every side leaves a 2 px gap between neighbours.
    return juce::Rectangle<float> (grid.getX() + (float) column * cellWidth, grid.getY() + (float) row * cellHeight,
                                   cellWidth, cellHeight)
        .reduced (1.0f);
}

MathDisplay::Geometry MathDisplay::computeGeometry (float width, float height) noexcept
{
    Geometry geometry;
    // Clamped at zero, so a view smaller than its 10 px margins gets an empty area instead of a
    // negative one.
    const auto areaWidth = juce::jmax (width - 20.0f, 0.0f);
    const auto areaHeight = juce::jmax (height - 20.0f, 0.0f);
    geometry.area = { 10.0f, 10.0f, areaWidth, areaHeight };

    auto inner = geometry.area.reduced (18.0f, 10.0f);
    geometry.titleRow = inner.removeFromTop (22.0f);
    // The notes strip takes 36% of the area height, kept within 66..98 px. A 200 px area gives 72
    // px, while a 400 px area gives 144, limited to 98.
    geometry.notes = inner.removeFromBottom (juce::jlimit (66.0f, 98.0f, areaHeight * 0.36f));
    inner.removeFromBottom (7.0f);

    auto plot = inner.reduced (6.0f, 4.0f);
    // The bars take 18% of the plot height, kept within 10..17 px, with a 3 px gap above them.
    geometry.bars = plot.removeFromBottom (juce::jlimit (10.0f, 17.0f, plot.getHeight() * 0.18f));
    plot.removeFromBottom (3.0f);
    geometry.curve = plot;

    geometry.dragButton = { areaWidth + 10.0f - 112.0f, areaHeight + 10.0f - 31.0f, buttonWidth, buttonHeight };

    auto notes = geometry.notes;
    notes.removeFromTop (4.0f);
    geometry.header = notes.removeFromTop (14.0f);
    // The grid stops 8 px before the button, but its right edge is never placed left of x = 108.
    geometry.grid = notes.withRight (juce::jmax (geometry.dragButton.getX() - 8.0f, 108.0f));
    return geometry;
}

MathDisplay::StepGrid MathDisplay::computeStepGrid (const juce::Rectangle<float>& grid, int count) noexcept
{
    // The count is clamped first, so a zero or oversized pointCount still gives at least one cell
    // and never more cells than the snapshot arrays hold.
    count = juce::jlimit (1, MathScopeSnapshot::scopeLength, count);

    StepGrid stepGrid;
    // The column limit is about one column per 24 px, with at least 8. The rows are then
    // rebalanced so the columns even out. For a 480 px grid and 32 steps: the limit is 20 columns,
    // which gives 2 rows of 16 rather than 20 + 12.
    const auto maxColumns = juce::jmax (8, juce::roundToInt (grid.getWidth() / 24.0f));
    stepGrid.rows = juce::jmax (1, (count + maxColumns - 1) / maxColumns);
    stepGrid.columns = juce::jmax (1, (count + stepGrid.rows - 1) / stepGrid.rows);
    stepGrid.cellWidth = grid.getWidth() / (float) stepGrid.columns;
    stepGrid.cellHeight = grid.getHeight() / (float) stepGrid.rows;
    return stepGrid;
}

juce::Rectangle<float> MathDisplay::getDragButtonBounds() const
{
    // Recomputed from the current size on every call, so hit tests and repaints follow a resize
    // with no stored state.
    return computeGeometry ((float) getWidth(), (float) getHeight()).dragButton;
}

juce::String MathDisplay::dragButtonText (const MathScopeSnapshot& snapshot, bool dragging)
{
    // The checks run in order: an unready snapshot reads PREPARING even if it has notes, and the
    // drag text appears only after both checks pass.
    if (! snapshot.ready)
        return "PREPARING";

    if (! MidiClipExport::hasExportableNotes (snapshot))
        return "NO NOTES";

    return dragging ? "DROP IN DAW" : "DRAG ME";
}

juce::String MathDisplay::getDragButtonText() const
{
    return dragButtonText (audioProcessor.getMathScopeSnapshot(), isDragging);
}

//==============================================================================
bool MathDisplay::startMidiDrag()
{
    // Fetches a fresh snapshot at drag time, which may differ from the one last painted.
    const auto clip = MidiClipExport::writeMidiClip (audioProcessor.getMathScopeSnapshot());

    // An empty File or a path with no file behind it means the write failed. In that case no drag
    // is attempted.
    if (clip == juce::File() || ! clip.existsAsFile())
        return false;

    // the drag may end long after this view is gone
    juce::Component::SafePointer<MathDisplay> view (this);
    // Files are offered as copy-only. The end callback reaches this view only through the
    // SafePointer, so it does nothing if the view has been deleted.
    const auto started = startExternalDrag ({ clip.getFullPathName() }, false, this,
                                            [view]
                                            {
                                                if (auto* display = view.getComponent())
                                                    display->dragFinished();
                                            });

    // A drag that never started would leave its clip behind, so the clip is removed here.
    if (! started)
        clip.deleteFile();

    return started;
}

void MathDisplay::dragFinished()
{
    isDragging = false;
    repaintButton();
}

bool MathDisplay::isOnButton (juce::Point<float> position) const
{
    const auto button = getDragButtonBounds();

    // A half-open test: a point exactly on the right or bottom edge counts as outside.
    return position.x >= button.getX() && position.y >= button.getY()
        && position.x < button.getRight() && position.y < button.getBottom();
}

void MathDisplay::repaintButton()
{
    // Expanded by 3 px to cover the shadow drawn 1.5 px below the button and its thicker outline
    // while highlighted.
    repaint (getDragButtonBounds().toNearestInt().expanded (3));
}

//==============================================================================
void MathDisplay::mouseMove (const juce::MouseEvent& event)
{
    const auto onButton = isOnButton (event.position);

    // Repaints only when the hover state changes, not on every move.
    if (onButton == isHoveringButton)
        return;

    isHoveringButton = onButton;
    setMouseCursor (onButton ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaintButton();
}

void MathDisplay::mouseExit (const juce::MouseEvent&)
{
    isHoveringButton = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaintButton();
}

void MathDisplay::mouseDown (const juce::MouseEvent& event)
{
    // Arms only for a press on the button while the current snapshot has exportable notes. The
    // press position is kept for the distance test in mouseDrag.
    dragArmed = isOnButton (event.position)
             && MidiClipExport::hasExportableNotes (audioProcessor.getMathScopeSnapshot());
    downPosition = event.position;
    repaintButton();
}

void MathDisplay::mouseDrag (const juce::MouseEvent& event)
{
    // The pointer must move at least dragThreshold (6 px) from the press before a drag starts. A
    // drag already in progress blocks a second one.
    if (! dragArmed || isDragging || event.position.getDistanceFrom (downPosition) < dragThreshold)
        return;

    // Disarming here means one press can start at most one drag.
    dragArmed = false;

    // set before the start, so that a drag which reports its end at once leaves the button idle
    isDragging = true;
    const auto started = startMidiDrag();
    // If the end callback already ran during the start, isDragging is already false and stays
    // false. A drag that failed to start also leaves it false.
    isDragging = started && isDragging;
    repaintButton();
}

void MathDisplay::mouseUp (const juce::MouseEvent&)
{
    // Releasing disarms. It does not touch isDragging, which only the drag's end callback clears.
    dragArmed = false;
    repaintButton();
}

//==============================================================================
void MathDisplay::paint (juce::Graphics& g)
{
    // One snapshot copy is used by every part of the paint, so all parts show the same pass.
    const auto snapshot = audioProcessor.getMathScopeSnapshot();
    const auto geometry = computeGeometry ((float) getWidth(), (float) getHeight());
    const auto& area = geometry.area;

    juce::ColourGradient background (rgb (0x090d17, 0.98f), area.getX(), area.getY(),
                                     rgb (0x120c19, 0.96f), area.getRight(), area.getBottom(), false);
    background.addColour (0.48, rgb (0x0c121d, 0.98f));
    g.setGradientFill (background);
    g.fillRoundedRectangle (area, 16.0f);

    const auto names = MidiClipExport::systemNamesOf (snapshot);
    g.setColour (rgb (0xc6d0e6, 0.92f));
    g.setFont (plainFont (13.0f));
    g.drawText (names.family + "  /  " + names.system, geometry.titleRow, juce::Justification::centredLeft, true);

    // Painting order: the curve and bars, then the separator and header, the step grid, the
    // button, and finally the frame outline on top.
    paintCurve (g, geometry, snapshot);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawHorizontalLine (juce::roundToInt (geometry.notes.getY()), geometry.notes.getX(), geometry.notes.getRight());

    g.setColour (rgb (0xaebedc, 0.7f));
    g.setFont (plainFont (10.0f));
    g.drawText ("SEQUENCE NOTES  /  ROOT " + MidiClipExport::noteName (snapshot.baseNote), geometry.header,
                juce::Justification::centredLeft, true);

    paintSteps (g, geometry, snapshot);
    paintButton (g, snapshot);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (area, 16.0f, 1.2f);
}

void MathDisplay::paintCurve (juce::Graphics& g, const Geometry& geometry, const MathScopeSnapshot& snapshot) const
{
    const auto& curve = geometry.curve;

    // Seven vertical guides at eighths of the width. The fourth, in the middle, is brighter.
    for (int i = 1; i <= 7; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (i == 4 ? 0.09f : 0.035f));
        g.drawVerticalLine (juce::roundToInt (curve.getX() + (float) i * curve.getWidth() * 0.125f),
                            curve.getY(), curve.getBottom());
    }

    // Four horizontal guides at fifths of the height. The second is drawn brighter.
    for (int j = 1; j <= 4; ++j)
    {
        g.setColour (juce::Colours::white.withAlpha (j == 2 ? 0.1f : 0.035f));
        g.drawHorizontalLine (juce::roundToInt (curve.getY() + (float) j * curve.getHeight() / 5.0f),
                              curve.getX(), curve.getRight());
    }

    juce::Path path;
    // The path runs through every preview value. Values outside -1..1 are not clamped and can
    // leave the curve rectangle.
    path.startNewSubPath (geometry.curvePoint (0, snapshot.previewValues[0]));

    for (int k = 1; k < MathScopeSnapshot::scopeLength; ++k)
        path.lineTo (geometry.curvePoint (k, snapshot.previewValues[(size_t) k]));

    // A wide, faint stroke drawn first acts as a glow beneath the thin gradient line.
    g.setColour (rgb (0x4e7eff, 0.18f));
    g.strokePath (path, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4eccff), curve.getX(), curve.getCentreY(),
                                             juce::Colour (0xfff654c4), curve.getRight(), curve.getCentreY(), false));
    g.strokePath (path, juce::PathStrokeType (2.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto& bars = geometry.bars;
    // Bars are 1.7/128 of the curve width, at least 1 px, and are drawn at every second position,
    // so most of each two-position gap is filled.
    const auto barWidth = juce::jmax (curve.getWidth() * 1.7f / 128.0f, 1.0f);

    for (int k = 0; k < MathScopeSnapshot::scopeLength; k += 2)
    {
        // Velocity is clamped to 0..1 and sets both the bar height and the opacity of open gates.
        // A gate at 0.5 or above counts as open. The extra 1 px keeps a zero-velocity bar visible.
        const auto v = juce::jlimit (0.0f, 1.0f, snapshot.previewVelocities[(size_t) k]);
        g.setColour (snapshot.previewGates[(size_t) k] >= 0.5f ? rgb (0x5cdcbe, 0.28f + 0.5f * v)
                                                                : rgb (0xff6896, 0.13f));
        g.fillRoundedRectangle (geometry.previewX (k), bars.getBottom() - v * bars.getHeight(),
                                barWidth, v * bars.getHeight() + 1.0f, 1.0f);
    }

    // A negative playhead hides the marker. Larger values are clamped to the last preview
    // position.
    if (snapshot.playhead >= 0)
    {
        // The marker is a faint 27 px halo with an 8 px dot, both centred on the curve.
        const auto position = juce::jmin ((int) snapshot.playhead, MathScopeSnapshot::scopeLength - 1);
        const auto centre = geometry.curvePoint (position, snapshot.previewValues[(size_t) position]);

        g.setColour (rgb (0xffb65c, 0.17f));
        g.fillEllipse (juce::Rectangle<float> (27.0f, 27.0f).withCentre (centre));
        g.setColour (juce::Colour (0xffffce80));
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre));
    }
}

void MathDisplay::paintSteps (juce::Graphics& g, const Geometry& geometry, const MathScopeSnapshot& snapshot) const
{
    const auto count = juce::jlimit (1, MathScopeSnapshot::scopeLength, (int) snapshot.pointCount);
    const auto stepGrid = computeStepGrid (geometry.grid, count);
    // currentStep may be negative or past the count. The test below then skips the highlight.
    const auto current = snapshot.currentStep;

    // A step with a note gets a warm fill and outline. A rest (negative note) gets only a pink
    // outline.
    if (current >= 0 && current < count)
    {
        const auto cell = stepGrid.cell (geometry.grid, current);

        if (snapshot.stepNotes[(size_t) current] >= 0)
        {
            g.setColour (rgb (0xffbe66, (juce::uint8) 36));
            g.fillRoundedRectangle (cell.expanded (3.0f, 2.0f), 5.0f);
            g.setColour (rgb (0xffcd7c, (juce::uint8) 82));
            g.drawRoundedRectangle (cell.expanded (1.0f), 4.0f, 1.2f);
        }
        else
        {
            g.setColour (rgb (0xff7094, 0.24f));
            g.drawRoundedRectangle (cell.expanded (1.0f), 4.0f, 1.0f);
        }
    }

    g.setFont (plainFont (10.0f));

    for (int i = 0; i < count; ++i)
    {
        const auto note = snapshot.stepNotes[(size_t) i];

        // Rests are drawn as "--" in pink, the current step in warm white, and other notes in
        // plain white.
        if (note < 0)
            g.setColour (rgb (0xff7094, (juce::uint8) 107));
        else if (i == current)
            g.setColour (juce::Colour (0xffffda98));
        else
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 184));

        g.drawText (note >= 0 ? MidiClipExport::noteName (note) : juce::String ("--"),
                    stepGrid.cell (geometry.grid, i).toNearestInt(), juce::Justification::centred, false);
    }
}

void MathDisplay::paintButton (juce::Graphics& g, const MathScopeSnapshot& snapshot) const
{
    const auto button = getDragButtonBounds();
    const auto active = MidiClipExport::hasExportableNotes (snapshot);
    // Highlighting needs exportable notes, so an inactive button never lights up on hover or
    // press.
    const auto highlight = active && (isHoveringButton || dragArmed || isDragging);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 107));
    // A shadow 1.5 px below the button face gives it depth.
    g.fillRoundedRectangle (button.translated (0.0f, 1.5f), 7.0f);

    const auto faceTop = ! active ? juce::Colours::white.withAlpha ((juce::uint8) 6)
                                  : rgb (0x5fcde2, highlight ? 0.25f : 0.13f);
    juce::ColourGradient face (faceTop, button.getX(), button.getY(),
                               rgb (0x070b12, (juce::uint8) 250), button.getRight(), button.getBottom(), false);
    face.addColour (0.5, rgb (0x0e161e, (juce::uint8) 250));
    g.setGradientFill (face);
    g.fillRoundedRectangle (button, 7.0f);

    g.setColour (! active ? juce::Colours::white.withAlpha (0.1f) : rgb (0x5fcde2, highlight ? 0.9f : 0.52f));
    g.drawRoundedRectangle (button.reduced (0.5f), 7.0f, highlight ? 1.4f : 1.0f);

    g.setColour (! active ? juce::Colours::white.withAlpha (0.2f) : rgb (0x5fcde2, highlight ? 0.95f : 0.68f));
    // A 10×13 outline with two vertical lines at thirds forms the icon at the button's left.
    g.drawRoundedRectangle ({ button.getX() + 7.0f, button.getY() + 6.0f, 10.0f, 13.0f }, 1.8f, 1.0f);

    for (int k = 1; k <= 2; ++k)
        g.drawVerticalLine (juce::roundToInt (button.getX() + 7.0f + (float) k * 10.0f / 3.0f),
                            button.getY() + 8.0f, button.getY() + 17.0f);

    g.setColour (juce::Colours::white.withAlpha (! active ? 0.28f : (highlight ? 0.96f : 0.78f)));
    g.setFont (juce::Font (juce::FontOptions (10.0f, juce::Font::bold)));
    // The label skips the 20 px icon strip and is fitted to one line at full scale.
    g.drawFittedText (dragButtonText (snapshot, isDragging), button.withTrimmedLeft (20.0f).reduced (4.0f, 1.0f).toNearestInt(),
                      juce::Justification::centred, 1, 1.0f);
}
