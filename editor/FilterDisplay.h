#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The stylised filter curve, editable by dragging cutoff and resonance. */
class FilterDisplay : public juce::Component
{
public:
    explicit FilterDisplay (LyrandelAudioProcessor& processor) : audioProcessor (processor) {}

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
};
