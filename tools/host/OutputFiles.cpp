/*
 * Writes a render's results to disk: a WAV of the audio, a text listing of MIDI messages with
 * their sample and second times, and a format 1 MIDI file whose ticks are derived from sample
 * positions at a given tempo. Each writer opens its file through openForWriting, which replaces
 * any old file. Each reports failure as a Result naming the path.
 */
#include "OutputFiles.h"

#include <cmath>

namespace lyrandel::host
{

namespace
{
    constexpr int ticksPerQuarterNote = 960;

    std::unique_ptr<juce::FileOutputStream> openForWriting (const juce::File& file)
    {
        // Missing folders are created. An old file is deleted because a FileOutputStream opened on
        // an existing file writes after its end rather than over it.
        file.getParentDirectory().createDirectory();
        file.deleteFile();

        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return nullptr;

        return stream;
    }

    juce::Result cannotWrite (const juce::File& file)
    {
        return juce::Result::fail ("cannot write " + file.getFullPathName());
    }
}

juce::Result writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio,
                           double sampleRate, int bitsPerSample)
{
    auto stream = openForWriting (file);

    if (stream == nullptr)
        return cannotWrite (file);

    juce::WavAudioFormat wav;
    // A WAV file needs at least one channel, so a buffer with no channels still yields a
    // one-channel file with no samples.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) juce::jmax (1, audio.getNumChannels()),
                                                                          bitsPerSample, {}, 0));
    // On this failure the stream is still owned here and is deleted on return.
    if (writer == nullptr)
        return juce::Result::fail ("the WAV writer refused " + juce::String (bitsPerSample) + " bits at "
                                   + juce::String (sampleRate) + " Hz");

    stream.release(); // the writer owns the stream now

    // An empty buffer writes no samples, so the file holds only the header.
    if (audio.getNumChannels() > 0 && audio.getNumSamples() > 0
        && ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return cannotWrite (file);

    return writer->flush() ? juce::Result::ok() : cannotWrite (file);
}

juce::String formatMidiListing (const std::vector<TimedMidiMessage>& messages, double sampleRate)
{
    juce::String text;
    text << "# sample\tseconds\tmessage" << juce::newLine;

    for (const auto& m : messages)
        text << juce::String (m.samplePosition) << '\t'
             << juce::String ((double) m.samplePosition / sampleRate, 6) << '\t'
             << m.message.getDescription() << juce::newLine;

    return text;
}

juce::Result writeMidiListing (const juce::File& file, const std::vector<TimedMidiMessage>& messages, double sampleRate)
{
    auto stream = openForWriting (file);

    if (stream == nullptr || ! stream->writeText (formatMidiListing (messages, sampleRate), false, false, nullptr))
        return cannotWrite (file);

    // Flushing first lets getStatus report an error from the last write as well.
    stream->flush();
    return stream->getStatus();
}

juce::MidiFile makeMidiFile (const std::vector<TimedMidiMessage>& messages, double sampleRate, double bpm)
{
    // At 120 BPM and 44100 Hz this is 2 beats a second times 960 ticks, divided by 44100 samples,
    // so sample 44100 becomes tick 1920.
    const auto ticksPerSample = bpm / 60.0 * ticksPerQuarterNote / sampleRate;

    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);
    // The tempo event holds microseconds per quarter note: 120 BPM gives 500000.
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60'000'000.0 / bpm)), 0.0);

    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::textMetaEvent (3, "Lyrandel output"), 0.0);

    for (const auto& m : messages)
    {
        // A message keeps the time stamp it had inside its block; the file wants ticks.
        auto message = m.message;
        message.setTimeStamp (std::round ((double) m.samplePosition * ticksPerSample));
        notes.addEvent (message);
    }

    // Links each note-on in the track to its matching note-off.
    notes.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
    midiFile.addTrack (tempoTrack);
    midiFile.addTrack (notes);
    return midiFile;
}

juce::Result writeMidiFile (const juce::File& file, const std::vector<TimedMidiMessage>& messages,
                            double sampleRate, double bpm)
{
    auto stream = openForWriting (file);

    // The 1 writes a format 1 file, keeping the tempo track and the note track separate.
    if (stream == nullptr || ! makeMidiFile (messages, sampleRate, bpm).writeTo (*stream, 1))
        return cannotWrite (file);

    stream->flush();
    return stream->getStatus();
}

} // namespace lyrandel::host
