#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** A stylised curve of the filter's mode, slope, cutoff and resonance, with a handle that
    sets the cutoff by its horizontal and the resonance by its vertical position.
*/
class FilterDisplay : public juce::Component
{
public:
    /** Reads and writes cutoff and resonance through the processor's parameter tree. */
    explicit FilterDisplay (LyrandelAudioProcessor& processor);

    /** Ends both change gestures of a drag still running. */
    ~FilterDisplay() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    /** The area of the curve in a view of w x h. */
    static juce::Rectangle<float> plotArea (float width, float height) noexcept;

    /** The curve's height (0..1.2) at u = 0..1 across the plot. */
    static float responseAt (float u, float cutoffNormalised, float resonance, int mode, int slope) noexcept;

    /** The readout's cutoff text: whole hertz below 1 kHz, else kilohertz with two decimals. */
    static juce::String formatCutoff (float hertz);

    /** The one-line readout above the curve. */
    static juce::String readoutText (float cutoffHertz, float resonance);

    /** The x of a frequency on the plot, by the cutoff parameter's own range. */
    float frequencyPosition (float hertz) const;

    /** The frequency labels under the plot: their texts, in order, and where each is drawn. */
    static const juce::StringArray& frequencyLabelTexts();
    juce::Rectangle<float> frequencyLabelBounds (int index) const;

    /** True between a press and its release. */
    bool isDragging() const noexcept      { return dragging; }

private:
    void updateFromPosition (juce::Point<float> position);
    float cutoffNormalised() const;

    LyrandelAudioProcessor& audioProcessor;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
};
