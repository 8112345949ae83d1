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
};
