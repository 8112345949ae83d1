#pragma once

#include "TimedMidiMessage.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace lyrandel::host
{

/** Writes audio as a WAV file; 32 bits writes IEEE floats, so the file holds exactly what the plug-in gave. */
juce::Result writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio,
                           double sampleRate, int bitsPerSample = 32);

/** One line per message: sample position, time in seconds, and the message in words. */
juce::String formatMidiListing (const std::vector<TimedMidiMessage>& messages, double sampleRate);

/** Writes formatMidiListing to a text file. */
juce::Result writeMidiListing (const juce::File& file, const std::vector<TimedMidiMessage>& messages, double sampleRate);

/** A Standard MIDI File (format 1, 960 ticks per quarter note, a tempo track) holding the messages;
    sample positions become ticks at the given tempo, so the file keeps their times in seconds.
*/
juce::MidiFile makeMidiFile (const std::vector<TimedMidiMessage>& messages, double sampleRate, double bpm);

/** Writes makeMidiFile to a .mid file. */
juce::Result writeMidiFile (const juce::File& file, const std::vector<TimedMidiMessage>& messages,
                            double sampleRate, double bpm);

} // namespace lyrandel::host
