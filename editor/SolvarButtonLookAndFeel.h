#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints every button of the editor by the role in its component ID:
    "tab-button", "secondary-action", "panic-action" or "effect-toggle".
*/
class SolvarButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SolvarButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The rectangle a button of this role and size writes its text into. */
    static juce::Rectangle<int> getTextArea (const juce::String& role, int width, int height);

    /** The height of the text font of a button of this role, size and toggle state. */
    static float getTextHeight (const juce::String& role, int width, bool isOn);

    /** Where an "effect-toggle" of this size centres its status dot. */
    static juce::Point<float> getStatusDotCentre (int width, int height);
};
