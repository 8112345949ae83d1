#pragma once

#include "../processor/MathScopeSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The amplitude envelope on a logarithmic time scale, editable by dragging a handle or
    a stage line, with a dot for every sounding voice at its place in its own envelope.
*/
class EnvelopeDisplay : public juce::Component
{
public:
    /** What a press or the pointer is over. */
    enum class EnvelopeTarget { none = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    /** The layout for the current size and parameter values. */
    struct EnvelopeGeometry
    {
        juce::Rectangle<float> bounds;
        juce::Rectangle<float> plot;
        juce::Rectangle<float> label;
        float attack = 0.01f, decay = 0.35f, sustain = 0.68f, release = 0.45f;
        float x0 = 0.0f, xA = 0.0f, xD = 0.0f, xS = 0.0f, xR = 0.0f;
        float bottom = 0.0f, top = 0.0f, sustainY = 0.0f;
        juce::Point<float> p0, p1, p2, p3, p4;
    };

    /** Reads and writes the envelope through the processor's parameter tree. */
    explicit EnvelopeDisplay (LyrandelAudioProcessor& processor);

    /** Ends the change gesture of a drag still running. */
    ~EnvelopeDisplay() override;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    /** The layout for the view's size and the parameters' present values. */
    EnvelopeGeometry computeGeometry() const;

    /** The handle or stage line at a point; none when nothing is near enough. */
    static EnvelopeTarget findTarget (juce::Point<float> point, const EnvelopeGeometry& geometry) noexcept;

    /** Where a voice in a stage at a progress of 0..1 sits on the curve. */
    static juce::Point<float> stagePoint (const EnvelopeGeometry& geometry, EnvelopeStage stage, float progress) noexcept;

    /** Relative width a stage of t seconds takes on the time axis. */
    static float timeToWidth (float seconds) noexcept;

    /** The stage time that takes a relative width u. */
    static float widthToTime (float width) noexcept;

    /** The target under the pointer and the one being dragged. */
    EnvelopeTarget getHoverTarget() const noexcept      { return hoverTarget; }
    EnvelopeTarget getDragTarget() const noexcept       { return dragTarget; }

private:
    juce::RangedAudioParameter* parameterForTarget (EnvelopeTarget target) const;
    float readStageValue (const char* id, float fallback, float low, float high) const;
    void updateCursor (EnvelopeTarget target);
    void applyDrag (juce::Point<float> position);
    void setDraggedValue (float value);
    void drawCard (juce::Graphics&, const EnvelopeGeometry&) const;
    void drawCurve (juce::Graphics&, const EnvelopeGeometry&) const;
    void drawHandle (juce::Graphics&, const EnvelopeGeometry&, juce::Point<float> centre,
                     const juce::String& letter, EnvelopeTarget target) const;
    void drawVoices (juce::Graphics&, const EnvelopeGeometry&) const;

    LyrandelAudioProcessor& audioProcessor;
    juce::Colour accentColour { 0xFFDCE2F0 };
    EnvelopeTarget hoverTarget = EnvelopeTarget::none;
    EnvelopeTarget dragTarget = EnvelopeTarget::none;
    juce::RangedAudioParameter* dragParameter = nullptr;
    EnvelopeGeometry dragStartGeometry;
    juce::Point<float> dragStartPosition;
    bool pointerMoved = false;      // a press that never moves must not write

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeDisplay)
};
