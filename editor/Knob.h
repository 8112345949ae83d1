#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** How a knob writes its value as text. */
enum class ValueFormat : int32_t
{
    percent = 0,
    time = 1,
    frequency = 2,
    decibels = 3,
    cents = 4,
    semitones = 5,
    integer = 6,
    gatePercent = 7,
    ratio = 8
};

/** The editor's rotary control: a title, a painted dial and the value as text. The slider
    inside carries the value and takes the mouse; the knob knows nothing of parameters.
*/
class Knob : public juce::Component
{
public:
    Knob (juce::String title, juce::Colour accent, ValueFormat valueFormat);

    /** The value and mouse surface; the editor binds it to a parameter. */
    juce::Slider& getSlider() noexcept                       { return slider; }

    /** Draws step ticks for a knob of this many steps (none for 1 or less). */
    void setStepped (int steps);

    /** Writes the slider's value into the value label. */
    void refreshValueText();

    /** The text of a value in this knob's format. */
    juce::String formatValue (double value) const;

    /** One step tick of the dial: its angle (degrees, 0 pointing right, clockwise) and length. */
    struct TickMark
    {
        float angleDegrees = 0.0f;
        bool isLong = false;
    };

    /** The ticks the dial draws for its step count, the closing long tick at the end included. */
    juce::Array<TickMark> getTickMarks() const;

    /** The dial's sweep: from this angle (lower left) over the top... */
    static constexpr float startAngleDegrees = 132.0f;
    /** ...to this one (lower right). */
    static constexpr float endAngleDegrees = 408.0f;

    bool isStepped() const noexcept                          { return stepped; }
    int getStepCount() const noexcept                        { return stepCount; }
    const juce::String& getTitle() const noexcept            { return title; }
    juce::String getValueText() const                        { return valueLabel.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String title;
    juce::Colour accent;
    ValueFormat valueFormat;
    juce::Slider slider;
    juce::Label titleLabel;
    juce::Label valueLabel;
    bool stepped = false;
    int32_t stepCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
