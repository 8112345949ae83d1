/*
 * Tests MathDisplay's static layout helpers (computeGeometry, computeStepGrid, dragButtonText)
 * against fixed numbers. It then drives a MathDisplay over a real LyrandelAudioProcessor with
 * synthetic mouse events. RecordedDrag replaces the view's startExternalDrag callback: it records
 * each call and its arguments, and it lets a test choose whether the drag starts and whether it
 * finishes at once. The MathDisplayMouse fixture redirects the temporary folder, so exported MIDI
 * clips land in a folder of their own. The mouse tests follow press, dragTo and release, readying
 * or silencing the processor through mathviews helpers, and then check arming, the six-pixel
 * threshold, clip files and button text. The last tests render the whole component to images.
 */
#include "editor/MathDisplay.h"
#include "editor/MidiClipExport.h"
#include "MathViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <unistd.h>
#endif

using mathviews::makeSnapshot;

namespace
{
    // Each coordinate may differ by up to 1e-3, because the expected values are decimal results of
    // float arithmetic; what labels the failing rectangle.
    void expectRectangle (const juce::Rectangle<float>& actual, float x, float y, float w, float h, const char* what)
    {
        EXPECT_NEAR (actual.getX(), x, 1.0e-3f) << what;
        EXPECT_NEAR (actual.getY(), y, 1.0e-3f) << what;
        EXPECT_NEAR (actual.getWidth(), w, 1.0e-3f) << what;
        EXPECT_NEAR (actual.getHeight(), h, 1.0e-3f) << what;
    }

    //==============================================================================
    TEST (MathDisplayGeometry, WindowSizesOfTheCorePageAndTheFamilyPages)
    {
        // a family page: 808 x 212
        auto g = MathDisplay::computeGeometry (808.0f, 212.0f);
        // The expected values fit these relations: the area is inset 10 on every side, and the
        // notes strip is 0.36 of the area height (0.36 * 192 = 69.12) and ends 10 above the area
        // bottom. The bars take 0.18 of the span from the curve top to 11 above the notes (0.18 *
        // 65.88 = 11.8584). The curve fills the rest of that span less a gap of 3 (65.88 - 11.8584
        // - 3 = 51.0216).
        expectRectangle (g.area, 10, 10, 788, 192, "area");
        expectRectangle (g.titleRow, 28, 20, 752, 22, "title");
        expectRectangle (g.notes, 28, 122.88f, 752, 69.12f, "notes");
        expectRectangle (g.bars, 34, 100.0216f, 740, 11.8584f, "bars");
        expectRectangle (g.curve, 34, 46, 740, 51.0216f, "curve");
        // The header is 14 high, 4 below the notes top, and the grid starts at its bottom.
        expectRectangle (g.header, 28, 126.88f, 752, 14, "header");
        expectRectangle (g.grid, 28, 140.88f, 650, 51.12f, "grid");
        // The 102 x 25 button sits 10 in from the area's right edge (798 - 10 - 102 = 686) and 6
        // above its bottom; the grid ends 8 before it.
        expectRectangle (g.dragButton, 686, 171, 102, 25, "button");

        // the CORE page: 586 x 252, where the notes strip is 0.36 of the area's height
        g = MathDisplay::computeGeometry (586.0f, 252.0f);
        expectRectangle (g.area, 10, 10, 566, 232, "area");
        expectRectangle (g.notes, 28, 148.48f, 530, 83.52f, "notes");
        // Same relations as above: 148.48 - 11 - 46 = 91.48, bars 0.18 * 91.48 = 16.4664, curve
        // 91.48 - 16.4664 - 3 = 72.0136.
        expectRectangle (g.bars, 34, 121.0136f, 518, 16.4664f, "bars");
        expectRectangle (g.curve, 34, 46, 518, 72.0136f, "curve");
        expectRectangle (g.grid, 28, 166.48f, 428, 65.52f, "grid");
        expectRectangle (g.dragButton, 464, 211, 102, 25, "button");

        // the notes strip is never below 66 or above 98 (nor taller than what the title leaves),
        // and the bars keep to 10..17
        EXPECT_FLOAT_EQ (MathDisplay::computeGeometry (400.0f, 160.0f).notes.getHeight(), 66.0f);
        // Height 120 leaves only 58 from 10 below the title row (ending at 42) down to 110, which
        // beats the minimum of 66.
        EXPECT_FLOAT_EQ (MathDisplay::computeGeometry (400.0f, 120.0f).notes.getHeight(), 58.0f);
        // Height 600 gives 0.36 * 580 = 208.8, capped at 98; the bars hit their cap of 17 in the
        // same view.
        EXPECT_FLOAT_EQ (MathDisplay::computeGeometry (400.0f, 600.0f).notes.getHeight(), 98.0f);
        EXPECT_FLOAT_EQ (MathDisplay::computeGeometry (400.0f, 600.0f).bars.getHeight(), 17.0f);
    }

    TEST (MathDisplayGeometry, CurvePointsSpanThePlot)
    {
        const auto g = MathDisplay::computeGeometry (808.0f, 212.0f);
        const auto middle = 46.0f + 51.0216f * 0.5f;

        // Indices 0 and 127 land on the plot's left and right edges, so 128 steps share 740 pixels
        // in 127 intervals.
        EXPECT_NEAR (g.curvePoint (0, 0.0f).x, 34.0f, 1.0e-3f);
        EXPECT_NEAR (g.curvePoint (127, 0.0f).x, 774.0f, 1.0e-3f);
        EXPECT_NEAR (g.curvePoint (64, 0.0f).x, 34.0f + 64.0f * 740.0f / 127.0f, 1.0e-3f);
        // A value of 0 sits at the curve's vertical centre, and plus or minus 1 moves it 0.43 of
        // the curve height up or down, so the line never touches the plot's top or bottom.
        EXPECT_NEAR (g.curvePoint (0, 0.0f).y, middle, 1.0e-3f);
        EXPECT_NEAR (g.curvePoint (0, 1.0f).y, middle - 51.0216f * 0.43f, 1.0e-3f);
        EXPECT_NEAR (g.curvePoint (0, -1.0f).y, middle + 51.0216f * 0.43f, 1.0e-3f);
    }

    TEST (MathDisplayGeometry, SmallViewsKeepEveryRectangleNonNegative)
    {
        // Includes a zero-sized view, where every inset would otherwise drive widths and heights
        // negative.
        for (auto size : { juce::Point<float> (0, 0), { 1, 1 }, { 30, 30 }, { 120, 40 } })
        {
            const auto g = MathDisplay::computeGeometry (size.x, size.y);

            for (const auto& r : { g.area, g.titleRow, g.curve, g.bars, g.notes, g.header, g.grid })
            {
                EXPECT_GE (r.getWidth(), 0.0f);
                EXPECT_GE (r.getHeight(), 0.0f);
            }

            // the grid's right edge never comes closer than 108
            EXPECT_FLOAT_EQ (g.grid.getRight(), 108.0f);
        }
    }

    struct GridCase
    {
        float width, height;
        // The expected column and row counts for count steps in a grid of this width and height.
        int count, columns, rows;
    };

    class MathDisplayStepGrid : public ::testing::TestWithParam<GridCase> {};

    TEST_P (MathDisplayStepGrid, ColumnsAndRows)
    {
        const auto& c = GetParam();
        const juce::Rectangle<float> area (28.0f, 140.0f, c.width, c.height);
        const auto grid = MathDisplay::computeStepGrid (area, c.count);

        EXPECT_EQ (grid.columns, c.columns) << c.count << " steps in " << c.width;
        EXPECT_EQ (grid.rows, c.rows) << c.count << " steps in " << c.width;
        // Cells divide the area evenly with no gap between slots; shrinking happens only in
        // cell().
        EXPECT_FLOAT_EQ (grid.cellWidth, c.width / (float) c.columns);
        EXPECT_FLOAT_EQ (grid.cellHeight, c.height / (float) c.rows);
    }

    // The expected counts fit choosing rows from the column limit and then spreading the steps
    // evenly over those rows. For example, 128 steps with at most 23 columns need 6 rows, and 6
    // rows of 22 already hold 132. Likewise 24 steps in 560 give 2 rows of 12 rather than 23 + 1,
    // and 300 steps give the same 22 x 6 as 128.
    INSTANTIATE_TEST_SUITE_P (Counts, MathDisplayStepGrid, ::testing::Values (
        GridCase { 560, 60, 128, 22, 6 },     // at most 23 columns: 6 rows of 22
        GridCase { 650, 51.12f, 16, 16, 1 },
        GridCase { 650, 51.12f, 128, 26, 5 },
        GridCase { 428, 65.52f, 16, 16, 1 },
        GridCase { 560, 60, 23, 23, 1 },
        GridCase { 560, 60, 24, 12, 2 },
        GridCase { 80, 10, 64, 8, 8 },        // never fewer than 8 columns
        GridCase { 560, 60, 0, 1, 1 },        // an empty pass still has the cell of step 0
        GridCase { 560, 60, 300, 22, 6 }));

    TEST (MathDisplayStepGridCells, CellOfAStepIsItsSlotShrunkByOne)
    {
        const juce::Rectangle<float> area (28.0f, 140.0f, 560.0f, 60.0f);
        const auto grid = MathDisplay::computeStepGrid (area, 128);

        // With 22 columns and 6 rows over 560 x 60, each slot is 560/22 by 10, and the cell loses
        // 1 on every side, giving height 8. Step 23 is column 1 of row 1 because rows hold 22.
        expectRectangle (grid.cell (area, 0), 29.0f, 141.0f, 560.0f / 22.0f - 2.0f, 8.0f, "step 0");
        expectRectangle (grid.cell (area, 23), 28.0f + 560.0f / 22.0f + 1.0f, 151.0f, 560.0f / 22.0f - 2.0f, 8.0f, "step 23");
        // A 1-wide slot would shrink to width -1; the expected width is 0 while the height keeps
        // its 60 - 2.
        expectRectangle (MathDisplay::computeStepGrid (area.withWidth (1.0f), 1).cell (area.withWidth (1.0f), 0),
                         29.0f, 141.0f, 0.0f, 58.0f, "narrow cell");
    }

    //==============================================================================
    TEST (MathDisplayButtonText, FollowsTheSnapshotAndTheDrag)
    {
        // A snapshot that is not ready shows PREPARING even while a drag runs, so readiness
        // outranks the drag state.
        auto notReady = makeSnapshot ({ 60 });
        notReady.ready = false;
        // Steps of -1 are rests; a pass made only of rests shows NO NOTES, while a single note
        // among rests is enough for DRAG ME.
        const auto rests = makeSnapshot ({ -1, -1, -1, -1 });
        const auto notes = makeSnapshot ({ -1, 61 });

        EXPECT_EQ (MathDisplay::dragButtonText (notReady, false), "PREPARING");
        EXPECT_EQ (MathDisplay::dragButtonText (notReady, true), "PREPARING");
        EXPECT_EQ (MathDisplay::dragButtonText (rests, false), "NO NOTES");
        EXPECT_EQ (MathDisplay::dragButtonText (notes, false), "DRAG ME");
        EXPECT_EQ (MathDisplay::dragButtonText (notes, true), "DROP IN DAW");
    }

    //==============================================================================
    /** Stands in for the operating system's file drag, which needs a desktop session. */
    struct RecordedDrag
    {
        // The number of times the view asked for an external drag.
        int calls = 0;
        juce::StringArray files;
        // Starts true so a test can prove the view passed false.
        bool canMoveFiles = true;
        juce::Component* source = nullptr;
        std::function<void()> onFinished;
        // What the fake returns, telling the view whether the drag began.
        bool starts = true;
        // When set, the finish callback runs inside the start call, before the view has seen the
        // return value.
        bool finishesAtOnce = false;

        void installIn (MathDisplay& view)
        {
            view.startExternalDrag = [this] (const juce::StringArray& dragged, bool canMove, juce::Component* from,
                                             std::function<void()> finished)
            {
                ++calls;
                files = dragged;
                canMoveFiles = canMove;
                source = from;
                onFinished = finished;

                // The callback is invoked immediately only for a drag that starts; a drag that
                // fails to start is never finished.
                if (finishesAtOnce && starts)
                    finished();

                return starts;
            };
        }
    };

    juce::MouseEvent mouseAt (MathDisplay& view, juce::Point<float> position, juce::Point<float> pressedAt = {})
    {
        // Builds an event whose event and originator components are both the view, with one click,
        // marked as dragged whenever the position differs from the press position.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &view, &view, juce::Time::getCurrentTime(),
                                 pressedAt, juce::Time::getCurrentTime(), 1, position != pressedAt);
    }

    /** A view of a family page's size over a real processor, exporting into a folder of its own. */
    class MathDisplayMouse : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Clips must not reach the real temporary folder, so the whole fixture is skipped
            // where redirection is not in effect.
            if (! temporary.isInEffect())
                GTEST_SKIP() << "the temporary folder cannot be redirected on this platform";

            view = std::make_unique<MathDisplay> (processor);
            // The family-page size; buttonCentre is read only after the size is set, because the
            // button's bounds depend on it.
            view->setSize (808, 212);
            drag.installIn (*view);
            buttonCentre = view->getDragButtonBounds().getCentre();
        }

        // pressedAt is stored after mouseDown, and every later drag and release reports it as the
        // press position.
        void press (juce::Point<float> at)          { view->mouseDown (mouseAt (*view, at, at)); pressedAt = at; }
        void dragTo (juce::Point<float> at)         { view->mouseDrag (mouseAt (*view, at, pressedAt)); }
        // The release is sent at the press position, not at the last drag position.
        void release()                              { view->mouseUp (mouseAt (*view, pressedAt, pressedAt)); }

        int clipsOnDisk() const
        {
            // Counts only .mid files directly in the export folder.
            return MidiClipExport::exportFolder().getNumberOfChildFiles (juce::File::findFiles, "*.mid");
        }

        // Declared before processor and view, so the folder is redirected before the view exists;
        // ConstructionPurgesOldClips relies on that, since it expects the constructor to work on
        // the export folder.
        mathviews::ScopedTemporaryFolder temporary;
        LyrandelAudioProcessor processor;
        std::unique_ptr<MathDisplay> view;
        RecordedDrag drag;
        juce::Point<float> buttonCentre, pressedAt;
    };

    TEST_F (MathDisplayMouse, ButtonTextOfARealProcessor)
    {
        // A fresh processor has no ready snapshot yet.
        EXPECT_EQ (view->getDragButtonText(), "PREPARING");

        mathviews::runUntilReady (processor);
        EXPECT_EQ (view->getDragButtonText(), "DRAG ME");

        mathviews::silenceEveryStep (processor);
        const auto snapshot = mathviews::runUntilReady (processor);
        // Guards the premise: if the silencing helper left a sounding step, the NO NOTES check
        // below would be meaningless.
        ASSERT_FALSE (MidiClipExport::hasExportableNotes (snapshot)) << "the threshold let a step sound";
        EXPECT_EQ (view->getDragButtonText(), "NO NOTES");
    }

    TEST_F (MathDisplayMouse, HoverShowsThePointingHandEvenWhenInactive)
    {
        const auto button = view->getDragButtonBounds();
        // Hover behaviour is checked while the button is still inactive, to show the cursor
        // ignores readiness.
        ASSERT_FALSE (processor.getMathScopeSnapshot().ready);

        view->mouseMove (mouseAt (*view, button.getTopLeft()));
        EXPECT_TRUE (view->isHoveringDragButton());
        EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor::PointingHandCursor);

        // the button's right and bottom edges are outside it
        view->mouseMove (mouseAt (*view, { button.getRight(), button.getCentreY() }));
        EXPECT_FALSE (view->isHoveringDragButton());
        EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor::NormalCursor);

        view->mouseMove (mouseAt (*view, { button.getCentreX(), button.getBottom() - 0.01f }));
        EXPECT_TRUE (view->isHoveringDragButton());
        // Leaving the view clears the hover and the cursor even though the last move was inside
        // the button.
        view->mouseExit (mouseAt (*view, { 0.0f, 0.0f }));
        EXPECT_FALSE (view->isHoveringDragButton());
        EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor::NormalCursor);
    }

    TEST_F (MathDisplayMouse, PressArmsOnlyOnTheButtonOfAPassWithNotes)
    {
        // not ready yet
        press (buttonCentre);
        // Each of the three cases runs a full press, drag and release, so a drag that should not
        // arm also never reaches the export.
        EXPECT_FALSE (view->isDragArmed());
        dragTo (buttonCentre + juce::Point<float> (20.0f, 0.0f));
        release();

        // ready, but pressed beside the button
        mathviews::runUntilReady (processor);
        press ({ 100.0f, 100.0f });
        EXPECT_FALSE (view->isDragArmed());
        dragTo ({ 140.0f, 100.0f });
        release();

        // ready and every step a rest
        mathviews::silenceEveryStep (processor);
        mathviews::runUntilReady (processor);
        press (buttonCentre);
        EXPECT_FALSE (view->isDragArmed());
        dragTo (buttonCentre + juce::Point<float> (20.0f, 0.0f));
        release();

        // No drag was requested, and the export folder was never even created.
        EXPECT_EQ (drag.calls, 0);
        EXPECT_FALSE (MidiClipExport::exportFolder().exists());
    }

    TEST_F (MathDisplayMouse, SixPixelsFromThePressStartTheDrag)
    {
        mathviews::runUntilReady (processor);

        press (buttonCentre);
        EXPECT_TRUE (view->isDragArmed());

        // 5.9 along either axis stays below the threshold, so the press stays armed with no drag
        // request.
        dragTo (buttonCentre + juce::Point<float> (5.9f, 0.0f));
        dragTo (buttonCentre + juce::Point<float> (0.0f, -5.9f));
        EXPECT_EQ (drag.calls, 0);
        EXPECT_TRUE (view->isDragArmed());

        // Exactly 6 starts the drag, which moves the view from armed to dragging.
        dragTo (buttonCentre + juce::Point<float> (0.0f, 6.0f));
        ASSERT_EQ (drag.calls, 1);
        EXPECT_FALSE (view->isDragArmed());
        EXPECT_TRUE (view->isDraggingClip());
        EXPECT_EQ (view->getDragButtonText(), "DROP IN DAW");

        // one clip, offered for copying only, from this view
        ASSERT_EQ (drag.files.size(), 1);
        const juce::File clip (drag.files[0]);
        EXPECT_TRUE (clip.existsAsFile());
        EXPECT_EQ (clip.getParentDirectory(), MidiClipExport::exportFolder());
        // The expected name for the processor's default state after runUntilReady.
        EXPECT_EQ (clip.getFileName(), "Lyrandel_Waves_Sine_C3_16steps.mid");
        // The clip is offered for copying only.
        EXPECT_FALSE (drag.canMoveFiles);
        EXPECT_EQ (drag.source, view.get());

        dragTo (buttonCentre + juce::Point<float> (0.0f, 60.0f));
        release();
        EXPECT_EQ (drag.calls, 1);
        // A running drag ends only through its finish callback, never through the mouse release.
        EXPECT_TRUE (view->isDraggingClip());     // the release leaves a running drag alone

        drag.onFinished();
        EXPECT_FALSE (view->isDraggingClip());
        EXPECT_EQ (view->getDragButtonText(), "DRAG ME");
        // Finishing the drag leaves the exported file in place for the host to copy.
        EXPECT_TRUE (clip.existsAsFile());        // the clip stays for the host to copy
    }

    TEST_F (MathDisplayMouse, OnePressMakesOneAttempt)
    {
        mathviews::runUntilReady (processor);
        // The fake now reports that the drag did not start.
        drag.starts = false;

        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));
        dragTo (buttonCentre + juce::Point<float> (20.0f, 0.0f));

        // The second drag movement within the same press makes no second attempt, and the press is
        // no longer armed.
        EXPECT_EQ (drag.calls, 1);
        EXPECT_FALSE (view->isDraggingClip());
        EXPECT_FALSE (view->isDragArmed());
        EXPECT_EQ (clipsOnDisk(), 0);             // the clip of a drag that did not start is deleted
        release();

        drag.starts = true;
        // A new press arms again, and this time the drag starts.
        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));
        EXPECT_EQ (drag.calls, 2);
        EXPECT_TRUE (view->isDraggingClip());

        // while that drag runs, a new press arms but starts nothing
        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));
        EXPECT_EQ (drag.calls, 2);
    }

    TEST_F (MathDisplayMouse, DragThatEndsAtOnceLeavesTheButtonIdle)
    {
        mathviews::runUntilReady (processor);
        // The finish callback now runs inside the start call.
        drag.finishesAtOnce = true;

        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));

        // The view ends idle even though the finish arrived before the start call returned.
        EXPECT_EQ (drag.calls, 1);
        EXPECT_FALSE (view->isDraggingClip());
        EXPECT_EQ (view->getDragButtonText(), "DRAG ME");
    }

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    TEST_F (MathDisplayMouse, ExportThatFailsOffersNothingAndLeavesTheButtonIdle)
    {
        // neither the export folder nor the account's own one beside it can be made
        for (const auto& company : { juce::String ("Halvren Audio"), "Halvren Audio-" + juce::String ((juce::uint64) ::geteuid()) })
            ASSERT_TRUE (temporary.folder.getChildFile (company).replaceWithText ("not a folder"));

        mathviews::runUntilReady (processor);
        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));

        // A failed export never reaches startExternalDrag, and the button falls back to DRAG ME.
        EXPECT_EQ (drag.calls, 0);
        EXPECT_FALSE (view->isDraggingClip());
        EXPECT_EQ (view->getDragButtonText(), "DRAG ME");
    }
   #endif

    TEST_F (MathDisplayMouse, DragFinishingAfterTheViewIsGoneDoesNothing)
    {
        mathviews::runUntilReady (processor);
        press (buttonCentre);
        dragTo (buttonCentre + juce::Point<float> (10.0f, 0.0f));
        ASSERT_TRUE (view->isDraggingClip());

        // Both the copied callback and the recorded one are invoked after the view is destroyed;
        // the test passes if neither call touches the deleted view.
        auto copy = drag.onFinished;
        view.reset();
        copy();
        drag.onFinished();
        SUCCEED();
    }

    TEST_F (MathDisplayMouse, ConstructionPurgesOldClips)
    {
        mathviews::runUntilReady (processor);
        // Writes a clip into the export folder directly, without any drag.
        const auto clip = MidiClipExport::writeMidiClip (processor.getMathScopeSnapshot());
        ASSERT_TRUE (clip.existsAsFile());
        // The clip is back-dated by 25 hours before a new view is built.
        ASSERT_TRUE (clip.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (25)));

        MathDisplay another (processor);
        // Building a second view over the same processor deletes the back-dated clip.
        EXPECT_FALSE (clip.exists());
    }

    //==============================================================================
    juce::Image render (juce::Component& view)
    {
        // The image starts cleared, and its size matches the component's current size.
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        // Paints the view and its children as the screen would.
        view.paintEntireComponent (g, true);
        return image;
    }

    // Counts only exact matches, including alpha.
    int countPixels (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;

        return count;
    }

    TEST_F (MathDisplayMouse, PlayheadMarkerSitsOnTheSoundingPosition)
    {
        // The true argument asks runUntilReady for a snapshot with a sounding playhead, which the
        // next assertion requires.
        const auto playing = mathviews::runUntilReady (processor, true);
        ASSERT_GE (playing.playhead, 0);

        const auto geometry = MathDisplay::computeGeometry (808.0f, 212.0f);
        // The marker is expected on the curve point of the playhead step and its preview value,
        // using the same geometry the view computes for 808 x 212.
        const auto centre = geometry.curvePoint (playing.playhead, playing.previewValues[(size_t) playing.playhead]);
        const auto image = render (*view);
        EXPECT_EQ (image.getPixelAt (juce::roundToInt (centre.x), juce::roundToInt (centre.y)), juce::Colour (0xffffce80));

        // released and stopped: no marker anywhere
        juce::MidiBuffer midi;
        // A note-off for note 60 on channel 1 is queued for the first block only; midi is cleared
        // after each block so it is not resent.
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        juce::AudioBuffer<float> buffer (2, 512);

        // At most 8 blocks of 512 samples are processed, stopping as soon as the snapshot reports
        // no playhead.
        for (int block = 0; block < 8 && processor.getMathScopeSnapshot().playhead >= 0; ++block)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
        }

        ASSERT_EQ (processor.getMathScopeSnapshot().playhead, -1);
        // With the playhead at -1, no pixel anywhere in the render has the marker's colour.
        EXPECT_EQ (countPixels (render (*view), juce::Colour (0xffffce80)), 0);
    }

    TEST_F (MathDisplayMouse, ButtonFaceShowsActivityAndHighlight)
    {
        const auto button = view->getDragButtonBounds();
        // The probe sits 12 pixels right of and 3 pixels below the button's top-left corner,
        // inside the face.
        const auto probe = juce::Point<int> (juce::roundToInt (button.getX() + 12.0f), juce::roundToInt (button.getY() + 3.0f));

        // Three renders are taken in order: before the snapshot is ready, after it is ready, and
        // while the mouse hovers the button.
        const auto inactive = render (*view).getPixelAt (probe.x, probe.y);
        mathviews::runUntilReady (processor);
        const auto active = render (*view).getPixelAt (probe.x, probe.y);
        view->mouseMove (mouseAt (*view, buttonCentre));
        const auto highlighted = render (*view).getPixelAt (probe.x, probe.y);

        // the face's top-left takes more of the cyan as the button wakes and lights up
        EXPECT_LT (inactive.getGreen(), active.getGreen());
        EXPECT_LT (active.getGreen(), highlighted.getGreen());
        EXPECT_LT (active.getBlue(), highlighted.getBlue());
    }

    TEST_F (MathDisplayMouse, PaintsAtAnySize)
    {
        mathviews::runUntilReady (processor, true);

        // Sizes range from 1 x 1 to 2000 x 900; only the width is checked, so each case chiefly
        // shows that painting at that size completes.
        for (auto size : { juce::Point<int> (1, 1), { 30, 30 }, { 120, 40 }, { 586, 252 }, { 2000, 900 } })
        {
            view->setSize (size.x, size.y);
            const auto image = render (*view);
            EXPECT_EQ (image.getWidth(), size.x);
        }
    }
}
