/*
 * Checks the host's output writers in a scratch folder: WAV files must hold the samples exactly at
 * the default 32-bit float depth and to within one step at 16 bits, the MIDI listing must have a
 * header and one line per message with its sample position and seconds, and MIDI files must keep
 * each message's time to within half a tick at 960 ticks per quarter note. readWav opens a written
 * file for the checks and fails the test with a reason when it cannot. Every writer must report
 * failure when the target lies below a plain file.
 */
#include "HostTestSupport.h"

#include "host/OutputFiles.h"
#include "support/ScratchFolder.h"

#include <cmath>

using namespace lyrandel::host;

namespace
{
    using lyrandel::test::ScratchFolder;

    /** A reader for a WAV file, or nullptr after failing the test with the reason. */
    std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
    {
        // A null stream means the file could not be opened; the message also says whether the file
        // is missing.
        auto stream = file.createInputStream();

        if (stream == nullptr)
        {
            ADD_FAILURE() << "cannot open " << file.getFullPathName() << (file.existsAsFile() ? "" : ": there is no such file");
            return nullptr;
        }

        juce::WavAudioFormat wav;
        // release() hands the stream to the reader, and the true argument has JUCE delete it if
        // the header cannot be read, so the stream is not leaked either way.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

        if (reader == nullptr)
            ADD_FAILURE() << file.getFullPathName() << " is not a WAV file JUCE can read";

        return reader;
    }
}

TEST (HostOutput, WavFilesHoldTheSamplesExactlyAtThirtyTwoBits)
{
    ScratchFolder scratch;
    // 1001 samples, with channel 0 a sine scaled to 0.9 and channel 1 a ramp from -0.5 at i = 0 to
    // 0.5 at i = 1000.
    juce::AudioBuffer<float> audio (2, 1001);

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        audio.setSample (0, i, std::sin ((float) i * 0.01f) * 0.9f);
        audio.setSample (1, i, (float) i / 1000.0f - 0.5f);
    }

    // The "sub" folder does not exist yet, so the writer must create the parent folder for this to
    // succeed.
    const auto file = scratch.folder.getChildFile ("sub/out.wav");
    ASSERT_TRUE (writeWavFile (file, audio, 48000.0).wasOk());

    auto reader = readWav (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, 1001);
    EXPECT_TRUE (reader->usesFloatingPointData);

    juce::AudioBuffer<float> back (2, 1001);
    // Reads 1001 samples from the start of the file into both channels of back, starting at sample
    // 0.
    ASSERT_TRUE (reader->read (&back, 0, 1001, 0, true, true));

    // Exact equality, not a tolerance: 32-bit float samples must come back bit for bit.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1001; ++i)
            ASSERT_EQ (back.getSample (channel, i), audio.getSample (channel, i)) << channel << ", " << i;

    // 16 bits round to the nearest step.
    ASSERT_TRUE (writeWavFile (file, audio, 44100.0, 16).wasOk());
    // Reassigning reader destroys the previous reader before the rewritten file is checked.
    reader = readWav (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    ASSERT_TRUE (reader->read (&back, 0, 1001, 0, true, true));
    // One 16-bit step is 1/32768, so rounding to the nearest step stays within that bound.
    EXPECT_NEAR (back.getSample (0, 500), audio.getSample (0, 500), 1.0f / 32768.0f);
}

TEST (HostOutput, MidiListingHasOneLinePerMessageWithSampleAndSeconds)
{
    // At 48000 Hz these positions fall at 0, 0.5 and 1 second.
    const std::vector<TimedMidiMessage> messages {
        { 0,     juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 24000, juce::MidiMessage::noteOff (1, 60) },
        { 48000, juce::MidiMessage::controllerEvent (1, 64, 127) },
    };

    juce::StringArray lines;
    // trimEnd drops the trailing newline, so addLines adds no empty last line: the header and
    // three messages make four lines.
    lines.addLines (formatMidiListing (messages, 48000.0).trimEnd());

    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].startsWith ("#"));
    // JUCE's description names note 60 as C3.
    EXPECT_TRUE (lines[1].startsWith ("0\t0.000000\tNote on C3 Velocity 100 Channel 1")) << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("24000\t0.500000\tNote off C3")) << lines[2];
    EXPECT_TRUE (lines[3].startsWith ("48000\t1.000000\tController")) << lines[3];

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("out.txt");
    ASSERT_TRUE (writeMidiListing (file, messages, 48000.0).wasOk());
    // The written file must hold exactly the text that formatMidiListing returns.
    EXPECT_EQ (file.loadFileAsString(), formatMidiListing (messages, 48000.0));
}

TEST (HostOutput, MidiFilesKeepEachMessageAtItsTime)
{
    // A tempo that does not divide the sample rate evenly, and times that are not on the beat.
    const auto sampleRate = 44100.0;
    // At 97 BPM, 11025 samples (a quarter second at 44100 Hz) and 100000 samples do not fall on
    // whole ticks.
    const auto bpm = 97.0;
    const std::vector<TimedMidiMessage> messages {
        { 0,      juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 11025,  juce::MidiMessage::noteOff (1, 60) },
        { 11025,  juce::MidiMessage::noteOn (1, 67, (juce::uint8) 80) },
        { 100000, juce::MidiMessage::noteOff (1, 67) },
    };

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("out.mid");
    ASSERT_TRUE (writeMidiFile (file, messages, sampleRate, bpm).wasOk());

    juce::MidiFile read;
    juce::FileInputStream in (file);
    ASSERT_TRUE (in.openedOk()) << "cannot open " << file.getFullPathName();
    ASSERT_TRUE (read.readFrom (in));
    // 960 ticks per quarter note.
    EXPECT_EQ (read.getTimeFormat(), 960);
    // Uses the file's own tempo events, so timestamps become seconds that can be compared with
    // sample positions divided by the rate.
    read.convertTimestampTicksToSeconds();

    juce::MidiMessageSequence notes;
    // Gathers the non-meta events of every track, leaving out tempo and other meta events, then
    // sorts them by time so they line up with messages.
    for (int track = 0; track < read.getNumTracks(); ++track)
        for (const auto* event : *read.getTrack (track))
            if (! event->message.isMetaEvent())
                notes.addEvent (event->message);

    notes.sort();
    ASSERT_EQ (notes.getNumEvents(), (int) messages.size());

    // One tick at 97 BPM is about 0.64 ms.
    const auto tickSeconds = 60.0 / bpm / 960.0;

    for (size_t i = 0; i < messages.size(); ++i)
    {
        const auto& event = notes.getEventPointer ((int) i)->message;
        // A tick is 60 / 97 / 960 ≈ 0.000644 s; half a tick, plus a tiny margin, allows rounding
        // to the nearest tick.
        EXPECT_NEAR (event.getTimeStamp(), (double) messages[i].samplePosition / sampleRate, tickSeconds / 2.0 + 1.0e-9) << i;
        EXPECT_EQ (event.getNoteNumber(), messages[i].message.getNoteNumber()) << i;
        EXPECT_EQ (event.isNoteOn(), messages[i].message.isNoteOn()) << i;
    }
}

TEST (HostOutput, WritingToAPlaceThatCannotHoldAFileFails)
{
    ScratchFolder scratch;
    const auto blocker = scratch.folder.getChildFile ("file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // No file can be created here, because its parent is a plain file and not a folder.
    const auto impossible = blocker.getChildFile ("out");   // below a plain file

    EXPECT_TRUE (writeWavFile (impossible, juce::AudioBuffer<float> (2, 10), 44100.0).failed());
    EXPECT_TRUE (writeMidiListing (impossible, {}, 44100.0).failed());
    EXPECT_TRUE (writeMidiFile (impossible, {}, 44100.0, 120.0).failed());
}
