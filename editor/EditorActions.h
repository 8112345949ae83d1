#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <limits>

class LyrandelAudioProcessor;

/** What the window does beyond its attachments: the parameter writes made with a change
    gesture (family tabs, system selector, RESET, PANIC), keeping the system selector and
    the family page texts in line with the parameters, and the values the timer reads.
    Everything runs on the message thread and reads parameters only through the tree.
*/
class EditorActions
{
public:
    explicit EditorActions (LyrandelAudioProcessor& processor);

    /** Refills the selector when the family changes and selects the family's system when
        its value changed; leaves an open popup, and a pick not yet handled, alone.
    */
    void updateSystemSelector (juce::ComboBox& systemSelector);

    /** The selector's change handler: writes the picked system into the current family's parameter. */
    void systemSelectorChanged (const juce::ComboBox& systemSelector);

    /** Shows the current system's description and the family's control guide when either changed. */
    void updateDescriptionTexts (juce::Label& descriptionLabel, juce::Label& controlGuideLabel);

    /** Writes a choice parameter to an index (clamped to its choices) with one gesture,
        and only when that changes its value.
    */
    void setChoiceParameterIndex (const juce::String& parameterId, int index);

    /** RESET: every parameter to its default, each in its own gesture, then a reset request. */
    void resetToDefaults();

    /** PANIC: a reset request only. */
    void panic();

    /** The header line: family name and system name. */
    juce::String headerText() const;

    /** True when a switch parameter reads on (at least 0.5). */
    bool isSwitchOn (const juce::String& parameterId) const;

    /** True when the gate source is one of the two that use the threshold. */
    bool gateUsesThreshold() const;

private:
    LyrandelAudioProcessor& audioProcessor;
    bool updatingSystemSelector = false;
    int32_t systemSelectorFamily = -1;
    float selectorSystemValue = std::numeric_limits<float>::quiet_NaN();   // the raw system value last selected
    int32_t describedFamily = -1;
    int32_t describedSystem = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorActions)
};
