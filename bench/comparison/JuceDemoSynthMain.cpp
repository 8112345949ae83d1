// JUCE's AudioPluginDemo as it ships with the framework, only given a plug-in entry point.
#include <JuceHeader.h>

#include "AudioPluginDemo.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new JuceDemoPluginAudioProcessor();
}
