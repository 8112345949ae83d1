#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** The formula of the selected system and the current values of its family's four knobs.

    It reads the family and system from the parameters, not from the processor's display
    state, so a new selection shows at the next repaint. Clicks fall through to what lies
    behind it.
*/
class EquationDisplay : public juce::Component
{
public:
    explicit EquationDisplay (LyrandelAudioProcessor& processor);

    /** The values of a family's four knobs as one line ("f=3   w=0.35   d=0   m=0.5");
        empty for a family outside 0..4.
    */
    static juce::String variablesLine (const LyrandelAudioProcessor& processor, int family);

    /** The formula text of the currently selected system. */
    juce::String getFormulaText() const;

    /** The whole values line as drawn, "CURRENT VALUES  /  " and the knob values. */
    juce::String getValuesText() const;

    void paint (juce::Graphics& g) override;

private:
    LyrandelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquationDisplay)
};
