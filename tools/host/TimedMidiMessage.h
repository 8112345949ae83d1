#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lyrandel::host
{

/** A MIDI message at an absolute sample position of a session (0 is the first rendered sample). */
struct TimedMidiMessage
{
    juce::int64 samplePosition = 0;
    juce::MidiMessage message;
};

} // namespace lyrandel::host
