#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The value curve, gates, velocities and notes of the current pass, and the MIDI clip drag button. */
class MathDisplay : public juce::Component
{
public:
    explicit MathDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathDisplay)
};
