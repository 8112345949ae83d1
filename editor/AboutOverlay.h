#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessorEditor;

/** The product card over the whole window, with a CLOSE button. */
class AboutOverlay : public juce::Component
{
public:
    explicit AboutOverlay (LyrandelAudioProcessorEditor& editorToClose) : editor (editorToClose) {}

private:
    LyrandelAudioProcessorEditor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
