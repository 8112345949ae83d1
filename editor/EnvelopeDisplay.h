#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The amplitude envelope, editable by dragging, with a dot for every sounding voice. */
class EnvelopeDisplay : public juce::Component
{
public:
    explicit EnvelopeDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeDisplay)
};
