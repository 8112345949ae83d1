#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lyrandel::host
{

/** The names of a VST3 plug-in's programs, read from its unit info as a DAW's
    preset menu does. JUCE's hosted instance lists programs only when the plug-in
    offers a program-change parameter, which a plug-in with a single program does not.
*/
juce::StringArray readProgramNames (const juce::AudioPluginInstance& instance);

} // namespace lyrandel::host
