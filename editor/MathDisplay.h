#pragma once

#include "processor/MathScopeSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LyrandelAudioProcessor;

/** The value curve, gates, velocities and notes of the current pass, and the DRAG ME button
    that hands the pass to the host as a MIDI clip.

    Everything drawn comes from a snapshot of the processor's display state copied at paint
    time; every position is worked out from the current size.
*/
class MathDisplay : public juce::Component
{
public:
    explicit MathDisplay (LyrandelAudioProcessor& processor);
    ~MathDisplay() override;

    /** Where the parts of the view lie for a given size of the view. */
    struct Geometry
    {
        juce::Rectangle<float> area;        /**< the framed panel */
        juce::Rectangle<float> titleRow;    /**< family and system names */
        juce::Rectangle<float> curve;       /**< the value curve */
        juce::Rectangle<float> bars;        /**< gate and velocity bars */
        juce::Rectangle<float> notes;       /**< separator, header and step grid */
        juce::Rectangle<float> header;      /**< "SEQUENCE NOTES" line */
        juce::Rectangle<float> grid;        /**< the step cells */
        juce::Rectangle<float> dragButton;  /**< the DRAG ME button */

        /** The x of preview position 0..127 along the curve. */
        float previewX (int position) const noexcept;

        /** The point of the curve at a preview position for a value of -1..1. */
        juce::Point<float> curvePoint (int position, float value) const noexcept;
    };

    /** How the step grid divides its area for a number of steps. */
    struct StepGrid
    {
        int columns = 1;
        int rows = 1;
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;

        /** The text cell of a step: its grid slot shrunk by 1 on every side. */
        juce::Rectangle<float> cell (const juce::Rectangle<float>& grid, int step) const noexcept;
    };

    /** The layout of a view of this size. */
    static Geometry computeGeometry (float width, float height) noexcept;

    /** The grid of count steps (limited to 1..128) in a grid area. */
    static StepGrid computeStepGrid (const juce::Rectangle<float>& grid, int count) noexcept;

    /** The DRAG ME button's rectangle. */
    juce::Rectangle<float> getDragButtonBounds() const;

    /** The button's text for a snapshot: "PREPARING", "NO NOTES", "DROP IN DAW" or "DRAG ME". */
    static juce::String dragButtonText (const MathScopeSnapshot& snapshot, bool dragging);

    /** The button's text for the processor's current snapshot and this view's drag. */
    juce::String getDragButtonText() const;

    /** True between a press on the button that found notes and the release or the drag start. */
    bool isDragArmed() const noexcept                   { return dragArmed; }

    /** True from the start of a clip drag until it reports its end. */
    bool isDraggingClip() const noexcept                { return isDragging; }

    /** True while the mouse is over the button. */
    bool isHoveringDragButton() const noexcept          { return isHoveringButton; }

    /** Writes the clip of a fresh snapshot and starts the file drag; true when it started.
        A clip whose drag did not start is deleted again.
    */
    bool startMidiDrag();

    /** Starts the operating system's file drag: the files, whether they may be moved, the
        source component and the callback for the drag's end; true when the drag started.
        The framework's drag by default; a desktop-free run can put its own in here.
    */
    std::function<bool (const juce::StringArray&, bool, juce::Component*, std::function<void()>)> startExternalDrag;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Pointer movement from the press that starts a clip drag. */
    static constexpr float dragThreshold = 6.0f;

private:
    bool isOnButton (juce::Point<float> position) const;
    void repaintButton();
    void dragFinished();

    void paintCurve (juce::Graphics& g, const Geometry& geometry, const MathScopeSnapshot& snapshot) const;
    void paintSteps (juce::Graphics& g, const Geometry& geometry, const MathScopeSnapshot& snapshot) const;
    void paintButton (juce::Graphics& g, const MathScopeSnapshot& snapshot) const;

    LyrandelAudioProcessor& audioProcessor;
    juce::Point<float> downPosition;
    bool isHoveringButton = false;
    bool dragArmed = false;
    bool isDragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathDisplay)
};
