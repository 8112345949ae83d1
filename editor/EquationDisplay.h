#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The formula of the selected system and its current variables. */
class EquationDisplay : public juce::Component
{
public:
    explicit EquationDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquationDisplay)
};
