#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The two oscillators, animated from the output peak. */
class SineDisplay : public juce::Component
{
public:
    explicit SineDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

    /** Moves the animation on by one timer tick. */
    void advancePhase() {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SineDisplay)
};
