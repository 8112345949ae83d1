#pragma once

#include <juce_core/juce_core.h>

class LyrandelAudioProcessor;

/** The editor's catalogue of the mathematics: family and system names, formula texts,
    descriptions and control guides, and the readers through which the editor learns the
    current family and system. Program-wide constants; nothing writes them after load.
*/
namespace SystemCatalogue
{
    /** The five family names in choice order. */
    const juce::StringArray& familyNames();

    /** A family's system names; families 1..4 give their own list, anything else the Waves list. */
    const juce::StringArray& systemNames (int family);

    /** A family's formula texts, same selection rule and order as systemNames. */
    const juce::StringArray& systemFormulas (int family);

    /** A family's descriptions, same selection rule and order as systemNames. */
    const juce::StringArray& systemDescriptions (int family);

    /** The family's four-paragraph knob guide; empty outside 0..4. */
    juce::String controlGuide (int family);

    /** The ID of the family's system choice parameter; the family is limited to 0..4. */
    juce::String systemParameterId (int family);

    /** "mathFamily" rounded and limited to 0..4 (0 when the parameter is missing). */
    int currentFamily (const LyrandelAudioProcessor& processor);

    /** The family's system parameter rounded and limited to its list (0 when missing). */
    int currentSystem (const LyrandelAudioProcessor& processor, int family);

    /** A parameter's raw value, or the fallback when no parameter has that ID. */
    float rawValueOr (const LyrandelAudioProcessor& processor, const juce::String& parameterId, float fallback);

    /** Two decimals with trailing zeros and a trailing point removed; never "-0". */
    juce::String formatTrimmed (float value);
}
