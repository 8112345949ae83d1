#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The x/y scope of the sounding points with its fading trail. */
class OscilloscopeDisplay : public juce::Component
{
public:
    explicit OscilloscopeDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

    /** Takes the newest sounding point into the trail; called every tick while the scope page shows. */
    void updateTrail() {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeDisplay)
};
