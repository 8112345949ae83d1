/*
 * Checks the clip export against expectations built by hand. Helper functions assemble a standard
 * MIDI file byte by byte from a snapshot's steps: a track name, a note pair for each sounding
 * step, then the end of track. Tests compare the exporter's bytes with these for timing, velocity,
 * naming and empty cases. Fixture tests redirect the temporary folder through the scoped helper,
 * then cover writing to disk, numbered names for repeat exports and purging clips older than a
 * day. On Unix-like systems they also cover folder permissions, obstacles standing where the
 * folders should be, and a write cut short by a file size limit; written clips are read back by
 * the framework's reader and, when python3 is found, by a separate script.
 */
#include "editor/MidiClipExport.h"
#include "MathViewTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <csignal>
 #include <sys/resource.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using mathviews::makeSnapshot;

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Copies the block's bytes into a vector so that gtest can compare and print them element by
    // element.
    Bytes toBytes (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    // Loads the whole file; a read failure is recorded as a failed expectation, and the test goes
    // on with whatever the block holds.
    Bytes readBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (file.loadFileAsData (block)) << "cannot read " << file.getFullPathName();
        return toBytes (block);
    }

    // Turns the hex literals of the tests into bytes through the framework's hex parser.
    Bytes fromHex (const char* hex)
    {
        Bytes bytes;
        juce::MemoryBlock block;
        block.loadFromHexString (hex);
        return toBytes (block);
    }

    /** An event of the track as the clip should hold it. */
    struct TrackEvent
    {
        // Absolute tick from the start of the track. standardMidiFile turns these into deltas, so
        // events must come in non-decreasing tick order.
        int tick;
        // The event as written after its delta: a status byte with its data bytes, or a meta event
        // with its type and length.
        Bytes bytes;
    };

    // Writes a MIDI variable-length quantity: seven bits per byte, most significant group first,
    // with the top bit set on every byte but the last. For 240, the low group 0x70 goes in first;
    // then 240 >> 7 = 1 is put in front as 0x81, giving 81 70. Zero gives the single byte 00.
    void appendVariableLength (Bytes& out, juce::uint32 value)
    {
        Bytes groups { (juce::uint8) (value & 0x7f) };

        // Each further group is inserted at the front, so the loop ends with the highest group
        // leading.
        while ((value >>= 7) != 0)
            groups.insert (groups.begin(), (juce::uint8) (0x80 | (value & 0x7f)));

        out.insert (out.end(), groups.begin(), groups.end());
    }

    /** A format-0 file of 960 ticks per quarter note, written by hand. */
    Bytes standardMidiFile (const std::vector<TrackEvent>& events)
    {
        // Holds the event stream without its chunk header, so that its size is known before the
        // header is written.
        Bytes track;
        int previous = 0;

        for (const auto& event : events)
        {
            // Delta from the previous event; events at the same tick get a zero delta.
            appendVariableLength (track, (juce::uint32) (event.tick - previous));
            track.insert (track.end(), event.bytes.begin(), event.bytes.end());
            previous = event.tick;
        }

        // The header chunk is the same for every file built here; only the track chunk's length
        // and body vary.
        Bytes file { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xc0, 'M', 'T', 'r', 'k' };

        // The track length as four bytes, most significant first, as the chunk layout of a
        // standard MIDI file requires.
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back ((juce::uint8) (track.size() >> shift));

        file.insert (file.end(), track.begin(), track.end());
        return file;
    }

    /** The clip a snapshot should give, worked out from the steps by hand. */
    Bytes expectedClip (const MathScopeSnapshot& snapshot, const std::string& trackName, int stepTicks, int gateTicks,
                        const std::vector<int>& velocityBytes)
    {
        // A track-name meta event with its length as a variable-length quantity; the names used in
        // these tests are short enough for one length byte.
        Bytes name { 0xff, 0x03 };
        appendVariableLength (name, (juce::uint32) trackName.size());
        name.insert (name.end(), trackName.begin(), trackName.end());

        // The name sits at tick 0, ahead of all notes.
        std::vector<TrackEvent> events { { 0, name } };
        // The pass is clamped to 1 to 128 steps. A larger pointCount writes 128 steps, and
        // stepNotes entries past the pass are ignored.
        const auto count = juce::jlimit (1, 128, (int) snapshot.pointCount);

        for (int step = 0; step < count; ++step)
        {
            const auto note = snapshot.stepNotes[(size_t) step];

            // Negative notes are rests: they write nothing but still take their step's ticks.
            if (note < 0)
                continue;

            // Each note's off is pushed right after its on. When the gate fills the step, the off
            // lands on the same tick as the next step's on and comes before it.
            events.push_back ({ step * stepTicks, { 0x90, (juce::uint8) note, (juce::uint8) velocityBytes[(size_t) step] } });
            events.push_back ({ step * stepTicks + gateTicks, { 0x80, (juce::uint8) note, 0 } });
        }

        // The end of track falls at the end of the last step, so trailing rests still set the clip
        // length; three steps of 240 ticks end at tick 720.
        events.push_back ({ count * stepTicks, { 0xff, 0x2f, 0x00 } });
        return standardMidiFile (events);
    }

    Bytes expectedClip (const MathScopeSnapshot& snapshot, const std::string& trackName, int stepTicks, int gateTicks,
                        int velocityByte)
    {
        // Gives the same velocity byte to each of the 128 possible steps.
        return expectedClip (snapshot, trackName, stepTicks, gateTicks, std::vector<int> (128, velocityByte));
    }

    /** A note as a reader of the file finds it. */
    struct ReadNote
    {
        // Ticks of the note-on and of its matching note-off, the note number and the note-on
        // velocity.
        int onTick, offTick, note, velocity;

        bool operator== (const ReadNote& other) const
        {
            return onTick == other.onTick && offTick == other.offTick && note == other.note && velocity == other.velocity;
        }
    };

    // Lets gtest print mismatched notes readably.
    std::ostream& operator<< (std::ostream& os, const ReadNote& n)
    {
        return os << "{on " << n.onTick << " off " << n.offTick << " note " << n.note << " vel " << n.velocity << "}";
    }

    // The notes a reader should recover from expectedClip's file, using the same 1 to 128 clamp
    // and skipping rests.
    std::vector<ReadNote> notesOf (const MathScopeSnapshot& snapshot, int stepTicks, int gateTicks,
                                   const std::vector<int>& velocityBytes)
    {
        std::vector<ReadNote> notes;

        for (int step = 0; step < juce::jlimit (1, 128, (int) snapshot.pointCount); ++step)
            if (snapshot.stepNotes[(size_t) step] >= 0)
                notes.push_back ({ step * stepTicks, step * stepTicks + gateTicks, snapshot.stepNotes[(size_t) step],
                                   velocityBytes[(size_t) step] });

        return notes;
    }

    /** A pass of 128 sounding steps with notes and velocities that all differ from their neighbours. */
    MathScopeSnapshot fullPass (std::vector<int>& velocityBytes)
    {
        // The single note only sets up the other fields. Rate 0.125 gives 120-tick steps, and a
        // gate of 1.0 fills each step.
        auto snapshot = makeSnapshot ({ 60 }, 0.125, 1.0f);
        snapshot.pointCount = 128;
        velocityBytes.assign (128, 0);

        for (int step = 0; step < 128; ++step)
        {
            // Stepping by 7 modulo 80 keeps notes between 24 and 103, and no note repeats its
            // neighbour because 7 is not a multiple of 80.
            snapshot.stepNotes[(size_t) step] = 24 + (step * 7) % 80;
            // Velocities run from 1 to 127 and wrap to 1 at step 127. Storing v / 127 lets the
            // export's rounding give back exactly v.
            velocityBytes[(size_t) step] = 1 + step % 127;
            snapshot.stepVelocities[(size_t) step] = (float) velocityBytes[(size_t) step] / 127.0f;
        }

        return snapshot;
    }

    //==============================================================================
    TEST (MidiClipBytes, ThreeStepExampleIsFiftyNineBytes)
    {
        // Steps of 240 ticks with 120-tick gates; the third step's velocity of 0.5 should come out
        // as byte 64.
        auto snapshot = makeSnapshot ({ 60, -1, 64 }, 0.25, 0.5f);
        snapshot.stepVelocities[2] = 0.5f;

        // Written out in full so that this expectation does not rest on the test's own byte
        // builder.
        const auto expected = fromHex ("4D546864 00000006 0000 0001 03C0 4D54726B 00000025"
                                       "00FF030C 5761766573202D2053696E65"
                                       "00903C7F 78803C00 826890 4040 78804000 78FF2F00");
        // 59 = 22 bytes of file and chunk headers plus 37 of track. The track holds the 16-byte
        // name event, four-byte events for the first note's on and off, a five-byte note-on at
        // tick 480 whose 360-tick delta needs two bytes, and four-byte events for its off and the
        // end of track.
        ASSERT_EQ (expected.size(), 59u);
        EXPECT_EQ (toBytes (MidiClipExport::createClipData (snapshot)), expected);
    }

    // One rate and gate length with the step and gate lengths in ticks they must produce.
    struct TimingCase
    {
        double rateBeats;
        float gateLength;
        int stepTicks;
        int gateTicks;
    };

    class MidiClipTiming : public ::testing::TestWithParam<TimingCase> {};

    TEST_P (MidiClipTiming, StepAndGateLengthsInTicks)
    {
        const auto& c = GetParam();
        // The rest between notes checks that a silent step still takes its ticks.
        const auto snapshot = makeSnapshot ({ 60, -1, 62, 64 }, c.rateBeats, c.gateLength);

        // Expected ticks follow step = rate × 960 and gate = step × gate length, each rounded. For
        // 0.25 and 0.72: 240 × 0.72 = 172.8, which gives 173.
        EXPECT_EQ (toBytes (MidiClipExport::createClipData (snapshot)),
                   expectedClip (snapshot, "Waves - Sine", c.stepTicks, c.gateTicks, 127))
            << "rate " << c.rateBeats << " gate " << c.gateLength;
    }

    // the step lengths of every rate choice, as the processor hands them over (through a float)
    INSTANTIATE_TEST_SUITE_P (EveryRate, MidiClipTiming, ::testing::Values (
        TimingCase { 4.0, 0.72f, 3840, 2765 },
        TimingCase { 2.0, 0.72f, 1920, 1382 },
        TimingCase { 1.0, 0.72f, 960, 691 },
        TimingCase { 0.5, 0.72f, 480, 346 },
        TimingCase { 0.25, 0.72f, 240, 173 },
        TimingCase { 0.125, 0.72f, 120, 86 },
        TimingCase { 1.5, 0.72f, 1440, 1037 },
        TimingCase { 0.75, 0.72f, 720, 518 },
        TimingCase { 0.375, 0.72f, 360, 259 },
        TimingCase { (double) (float) (2.0 / 3.0), 0.72f, 640, 461 },
        TimingCase { (double) (float) (1.0 / 3.0), 0.72f, 320, 230 },
        TimingCase { (double) (float) (1.0 / 6.0), 0.72f, 160, 115 }));

    // A full gate equals the step. Steps and gates never drop below one tick, even for zero or
    // negative rates. Exact halves go to the even neighbour.
    INSTANTIATE_TEST_SUITE_P (EdgesAndRounding, MidiClipTiming, ::testing::Values (
        TimingCase { 0.25, 1.0f, 240, 240 },              // the gate fills the step
        TimingCase { 0.25, 0.01f, 240, 2 },
        TimingCase { 0.25, 0.0f, 240, 1 },                // never shorter than a tick
        TimingCase { 0.001, 0.72f, 1, 1 },                // 0.96 ticks: the one-tick floor
        TimingCase { 0.0, 0.72f, 1, 1 },
        TimingCase { -1.0, 0.5f, 1, 1 },
        TimingCase { 1.5 / 960.0, 0.5f, 2, 1 },           // 1.5 ticks round to the even 2
        TimingCase { 3.0 / 960.0, 0.5f, 3, 2 },           // 1.5 gate ticks round up to 2
        TimingCase { 5.0 / 960.0, 0.5f, 5, 2 }));         // 2.5 gate ticks round down to 2

    struct VelocityCase
    {
        // Note velocity as the snapshot holds it.
        float velocity;
        // Velocity byte expected in the note-on.
        int byte;
    };

    class MidiClipVelocity : public ::testing::TestWithParam<VelocityCase> {};

    TEST_P (MidiClipVelocity, VelocityByteOfTheStep)
    {
        const auto& c = GetParam();
        // A single note of that velocity, with the default 240-tick step and 120-tick gate.
        const auto snapshot = makeSnapshot ({ 67 }, 0.25, 0.5f, c.velocity);

        EXPECT_EQ (toBytes (MidiClipExport::createClipData (snapshot)),
                   expectedClip (snapshot, "Waves - Sine", 240, 120, c.byte))
            << "velocity " << c.velocity;
    }

    // Expected bytes are velocity × 127 rounded, kept within 1 to 127. 0.75 gives 95.25 → 95, 0.1
    // gives 12.7 → 13, and 0.001 gives 0.127, which the floor lifts to 1.
    INSTANTIATE_TEST_SUITE_P (Bytes, MidiClipVelocity, ::testing::Values (
        VelocityCase { 1.0f, 127 },
        VelocityCase { 0.5f, 64 },                        // 63.5 rounds to the even 64
        VelocityCase { 0.75f, 95 },
        VelocityCase { 0.1f, 13 },
        VelocityCase { 0.3f, 38 },
        VelocityCase { 0.0f, 1 },                         // a note-on never reads as a note-off
        VelocityCase { 0.001f, 1 },
        VelocityCase { -2.0f, 1 },
        VelocityCase { 3.0f, 127 }));

    TEST (MidiClipBytes, NoteOffBeforeTheNoteOnAtTheSameTick)
    {
        // Two equal notes back to back with a full gate, so the first note's off and the second
        // note's on share tick 240. If the on came first, a reader pairing offs with ons would end
        // the second note at once.
        const auto snapshot = makeSnapshot ({ 60, 60, 62 }, 0.25, 1.0f);
        const auto bytes = toBytes (MidiClipExport::createClipData (snapshot));

        // ... 81 70 (240 ticks) 80 3C 00, then 00 90 3C 7F at the same tick
        const auto fragment = fromHex ("8170803C0000903C7F");
        // The off-then-on sequence must appear somewhere in the file.
        EXPECT_NE (std::search (bytes.begin(), bytes.end(), fragment.begin(), fragment.end()), bytes.end());
        EXPECT_EQ (bytes, expectedClip (snapshot, "Waves - Sine", 240, 240, 127));
    }

    TEST (MidiClipBytes, FullPassOf128SoundingSteps)
    {
        std::vector<int> velocities;
        const auto snapshot = fullPass (velocities);
        const auto bytes = toBytes (MidiClipExport::createClipData (snapshot));

        // Step and gate are both 120 ticks, because fullPass uses rate 0.125 and gate 1.0.
        EXPECT_EQ (bytes, expectedClip (snapshot, "Waves - Sine", 120, 120, velocities));

        juce::MidiFile file;
        // Reads the vector's bytes in place through the stream.
        juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
        ASSERT_TRUE (file.readFrom (stream));
        const auto* track = file.getTrack (0);
        ASSERT_NE (track, nullptr);

        int noteEvents = 0;

        // 128 sounding steps should give 128 note-ons and 128 note-offs.
        for (const auto* event : *track)
            noteEvents += (event->message.isNoteOn() || event->message.isNoteOff()) ? 1 : 0;

        EXPECT_EQ (noteEvents, 256);
        // The track ends after 128 steps of 120 ticks, at tick 15360. Times are still in ticks
        // because nothing converts them to seconds.
        EXPECT_DOUBLE_EQ (track->getEndTime(), 128.0 * 120.0);
        // The end-of-track meta event must be the last event of the track.
        EXPECT_TRUE (track->getEventPointer (track->getNumEvents() - 1)->message.isEndOfTrackMetaEvent());
    }

    TEST (MidiClipBytes, StepsBeyondThePassAreNotWritten)
    {
        auto snapshot = makeSnapshot ({ 60, 62 });
        // Step 2 is set but lies outside pointCount, so the clip must match a two-step pass.
        snapshot.stepNotes[2] = 64;                       // not part of the two-step pass
        snapshot.pointCount = 2;

        EXPECT_EQ (toBytes (MidiClipExport::createClipData (snapshot)),
                   expectedClip (makeSnapshot ({ 60, 62 }), "Waves - Sine", 240, 120, 127));
    }

    TEST (MidiClipBytes, NothingToExport)
    {
        // Four ways to have nothing to export: a snapshot that is not ready, every step a rest, a
        // negative pass length and a zero pass length.
        auto notReady = makeSnapshot ({ 60, 62 });
        notReady.ready = false;
        auto rests = makeSnapshot ({ -1, -1, -1 });
        auto noPass = makeSnapshot ({ 60 });
        noPass.pointCount = -1;
        auto emptyPass = makeSnapshot ({ 60 });
        emptyPass.pointCount = 0;

        for (const auto& snapshot : { notReady, rests, noPass, emptyPass })
        {
            EXPECT_FALSE (MidiClipExport::hasExportableNotes (snapshot));
            // createClipData gives an empty block here rather than a clip holding only a name.
            EXPECT_TRUE (MidiClipExport::createClipData (snapshot).isEmpty());
        }

        // Note 0 is a real note, not a rest; only negative values rest.
        EXPECT_TRUE (MidiClipExport::hasExportableNotes (makeSnapshot ({ -1, -1, 0 })));
    }

    //==============================================================================
    struct NameCase
    {
        // Family and system indices, root note and pass length, with the file prefix and track
        // name they should give.
        int family, system, baseNote, pointCount;
        const char* prefix;
        const char* trackName;
    };

    class MidiClipNames : public ::testing::TestWithParam<NameCase> {};

    TEST_P (MidiClipNames, FileAndTrackNames)
    {
        const auto& c = GetParam();
        auto snapshot = makeSnapshot ({ 60 });
        snapshot.family = c.family;
        snapshot.system = c.system;
        snapshot.baseNote = c.baseNote;
        snapshot.pointCount = c.pointCount;

        EXPECT_EQ (MidiClipExport::clipNamePrefix (snapshot), juce::String (c.prefix));

        const auto bytes = toBytes (MidiClipExport::createClipData (snapshot));
        const std::string name (c.trackName);
        // Offset 26 is where the name's text begins. It comes after 14 header bytes, 4 bytes of
        // "MTrk" and 4 of length, then the zero delta, FF 03 and a one-byte length.
        ASSERT_GT (bytes.size(), 26 + name.size());
        EXPECT_EQ (std::string (bytes.begin() + 26, bytes.begin() + 26 + (long) name.size()), name);
    }

    // A 200-step pass is named 128steps, matching the clamp on written steps. Sharps are left out
    // of the prefix: 61 names as C3 and 70 as A3, though noteName gives C#3 for 61.
    INSTANTIATE_TEST_SUITE_P (FamiliesSystemsRootsAndSteps, MidiClipNames, ::testing::Values (
        NameCase { 0, 3, 61, 16, "Lyrandel_Waves_Damped_Sine_C3_16steps", "Waves - Damped Sine" },
        NameCase { 1, 11, 60, 8, "Lyrandel_Geometry_Polygon_C3_8steps", "Geometry - Polygon" },
        NameCase { 2, 11, 72, 30, "Lyrandel_Sequences_Van_der_Corput_C4_30steps", "Sequences - Van der Corput" },
        NameCase { 2, 5, 59, 4, "Lyrandel_Sequences_Thue-Morse_B2_4steps", "Sequences - Thue-Morse" },
        NameCase { 3, 19, 127, 1, "Lyrandel_Chaos_Sine_Map_G8_1steps", "Chaos - Sine Map" },
        NameCase { 4, 19, 0, 128, "Lyrandel_Bitwise_Dragon_Turn_C-2_128steps", "Bitwise - Dragon Turn" },
        NameCase { 4, 0, 70, 200, "Lyrandel_Bitwise_Saw_Modulo_A3_128steps", "Bitwise - Saw Modulo" },
        // out-of-range indices: the family is limited first and its own list names the system
        NameCase { 9, 99, 60, 16, "Lyrandel_Bitwise_Dragon_Turn_C3_16steps", "Bitwise - Dragon Turn" },
        NameCase { -1, -5, 60, 16, "Lyrandel_Waves_Sine_C3_16steps", "Waves - Sine" },
        NameCase { 0, 20, 60, 16, "Lyrandel_Waves_Golden_Quasiperiodic_C3_16steps", "Waves - Golden Quasiperiodic" }));

    TEST (MidiClipNames, NoteNamesOfTheEditor)
    {
        // Octaves count with 60 as C3, so 0 is C-2 and 127 is G8. Values outside 0 to 127 give an
        // empty name.
        EXPECT_EQ (MidiClipExport::noteName (60), "C3");
        EXPECT_EQ (MidiClipExport::noteName (61), "C#3");
        EXPECT_EQ (MidiClipExport::noteName (0), "C-2");
        EXPECT_EQ (MidiClipExport::noteName (127), "G8");
        EXPECT_EQ (MidiClipExport::noteName (-1), "");
        EXPECT_EQ (MidiClipExport::noteName (128), "");
    }

    //==============================================================================
    /** Exports into a temporary folder of the test's own. */
    class MidiClipExportFolder : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The member temporary is built before SetUp runs, so TMPDIR already points at the
            // test folder. Where it cannot be redirected, each folder test is skipped.
            if (! temporary.isInEffect())
                GTEST_SKIP() << "the temporary folder cannot be redirected on this platform";
        }

        // The folder names the exporter is expected to use under the temporary folder.
        juce::File companyFolder() const        { return temporary.folder.getChildFile ("Halvren Audio"); }
        juce::File clipFolder() const           { return companyFolder().getChildFile ("Lyrandel MIDI"); }

        juce::Array<juce::File> clipsInFolder() const
        {
            // Non-recursive listing of everything directly in the clip folder, files and folders
            // alike.
            return clipFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
        }

        mathviews::ScopedTemporaryFolder temporary;
    };

    TEST_F (MidiClipExportFolder, FolderIsInTheUsersTemporaryFolderAndNotMadeByAsking)
    {
        // Asking for the folder only works out its path; the company folder must still be absent
        // afterwards.
        EXPECT_EQ (MidiClipExport::exportFolder(), clipFolder());
        EXPECT_FALSE (companyFolder().exists());
    }

    TEST_F (MidiClipExportFolder, EachExportIsANewFileWithTheClipsBytes)
    {
        // Sixteen steps with system 3 and root 61 give the damped sine prefix seen in the names
        // test.
        auto snapshot = makeSnapshot ({ 60, 62, -1, 64, 60, 62, -1, 64, 60, 62, -1, 64, 60, 62, -1, 64 });
        snapshot.baseNote = 61;
        snapshot.system = 3;

        const auto first = MidiClipExport::writeMidiClip (snapshot);
        // A second export of the same snapshot must not overwrite the first.
        const auto second = MidiClipExport::writeMidiClip (snapshot);

        EXPECT_EQ (first, clipFolder().getChildFile ("Lyrandel_Waves_Damped_Sine_C3_16steps.mid"));
        // The repeat gets a 2 appended before the extension.
        EXPECT_EQ (second, clipFolder().getChildFile ("Lyrandel_Waves_Damped_Sine_C3_16steps2.mid"));

        const auto expected = toBytes (MidiClipExport::createClipData (snapshot));
        EXPECT_EQ (readBytes (first), expected);
        EXPECT_EQ (readBytes (second), expected);
    }

    TEST_F (MidiClipExportFolder, NothingIsWrittenWithoutNotes)
    {
        auto notReady = makeSnapshot ({ 60 });
        notReady.ready = false;

        // An empty File signals that nothing was written.
        EXPECT_EQ (MidiClipExport::writeMidiClip (notReady), juce::File());
        EXPECT_EQ (MidiClipExport::writeMidiClip (makeSnapshot ({ -1, -1 })), juce::File());
        // No notes means no folders are made either.
        EXPECT_FALSE (companyFolder().exists());
    }

    //==============================================================================
    /** Reads a clip back with the framework's own MIDI file reader. */
    std::vector<ReadNote> readWithJuce (const juce::File& file, int& ticksPerQuarter)
    {
        juce::FileInputStream stream (file);
        juce::MidiFile midiFile;
        // Stays 0 on any failure, so the caller's check for 960 fails too.
        ticksPerQuarter = 0;

        if (! stream.openedOk())
        {
            ADD_FAILURE() << "cannot open " << file.getFullPathName();
            return {};
        }

        // A parse failure, or a track count other than one, returns no notes, which fails the
        // caller's comparison.
        if (! midiFile.readFrom (stream) || midiFile.getNumTracks() != 1)
            return {};

        // The time format read from the header is the ticks per quarter note.
        ticksPerQuarter = midiFile.getTimeFormat();
        std::vector<ReadNote> notes;
        const auto& track = *midiFile.getTrack (0);

        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& message = track.getEventPointer (i)->message;

            if (message.isNoteOn())
            {
                // Pairs the note-on with its key-up. With no match, the off tick is -1 and the
                // comparison fails.
                const auto off = track.getIndexOfMatchingKeyUp (i);
                const auto offTick = off >= 0 ? track.getEventTime (off) : -1.0;
                // Timestamps are still in ticks, since the file is never converted to seconds.
                notes.push_back ({ (int) message.getTimeStamp(), (int) offTick, message.getNoteNumber(),
                                   (int) message.getVelocity() });
            }
        }

        return notes;
    }

    // Parses the bytes by hand, so that the clip is read by something that shares no code with its writer.
    constexpr auto pythonReader = R"PY(
import sys

def read(path):
    data = open(path, 'rb').read()
    assert data[0:4] == b'MThd'
    length = int.from_bytes(data[4:8], 'big')
    fmt, tracks, division = (int.from_bytes(data[8 + 2 * i:10 + 2 * i], 'big') for i in range(3))
    print('file')
    print('header', fmt, tracks, division)
    pos = 8 + length
    assert data[pos:pos + 4] == b'MTrk'
    end = pos + 8 + int.from_bytes(data[pos + 4:pos + 8], 'big')
    pos += 8
    tick, status, sounding = 0, 0, {}

    def quantity():
        nonlocal pos
        value = 0
        while True:
            byte = data[pos]
            pos += 1
            value = (value << 7) | (byte & 0x7f)
            if byte < 0x80:
                return value

    while pos < end:
        tick += quantity()
        if data[pos] & 0x80:
            status = data[pos]
            pos += 1
        if status == 0xff:
            kind = data[pos]
            pos += 1
            size = quantity()
            body = data[pos:pos + size]
            pos += size
            if kind == 0x03:
                print('name', body.decode('utf-8'))
            elif kind == 0x2f:
                print('end', tick)
        else:
            note, velocity = data[pos], data[pos + 1]
            pos += 2
            if status & 0xf0 == 0x90 and velocity > 0:
                sounding[note] = (tick, velocity, status & 0x0f)
            else:
                start, vel, channel = sounding.pop(note)
                print('note', start, tick, note, vel, channel)
    print('bytes', len(data), end)

for path in sys.argv[1:]:
    read(path)
)PY";
    /** python3 on the search path, or an empty file. */
    juce::File findPython()
    {
        // Splits PATH on colons, which suits Unix-like systems; empty entries are skipped.
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
            if (folder.isNotEmpty() && juce::File (folder).getChildFile ("python3").existsAsFile())
                return juce::File (folder).getChildFile ("python3");

        return {};
    }

    TEST_F (MidiClipExportFolder, IndependentReadersFindTheSameNotes)
    {
        // Filled by fullPass when the case list is built.
        std::vector<int> fullVelocities;

        struct Case
        {
            MathScopeSnapshot snapshot;
            int stepTicks, gateTicks;
            std::vector<int> velocities;
        };

        // The same three-step example as the byte test; the velocity of its rest step is never
        // read.
        auto example = makeSnapshot ({ 60, -1, 64 }, 0.25, 0.5f);
        example.stepVelocities[2] = 0.5f;

        // Covers the byte example, an off and an on at the same tick, one-tick steps and gates at
        // the floor, and a full pass of 128 steps.
        const std::vector<Case> cases {
            { example, 240, 120, { 127, 0, 64 } },
            { makeSnapshot ({ 60, 60, 62 }, 0.25, 1.0f), 240, 240, std::vector<int> (3, 127) },
            { makeSnapshot ({ 48, -1, 50 }, 0.001, 0.72f, 0.3f), 1, 1, std::vector<int> (3, 38) },
            { fullPass (fullVelocities), 120, 120, fullVelocities },
        };

        // The script's path comes before the clip paths in the command. The script is written
        // there only once python3 has been found.
        juce::StringArray command { "python3", temporary.folder.getChildFile ("read_clip.py").getFullPathName() };
        juce::StringArray expectedLines;

        for (const auto& c : cases)
        {
            // Every case exports the same name and root, so later files get numbered names; each
            // returned path is read on its own.
            const auto file = MidiClipExport::writeMidiClip (c.snapshot);
            ASSERT_TRUE (file.existsAsFile());
            const auto expected = notesOf (c.snapshot, c.stepTicks, c.gateTicks, c.velocities);

            int ticksPerQuarter = 0;
            EXPECT_EQ (readWithJuce (file, ticksPerQuarter), expected);
            EXPECT_EQ (ticksPerQuarter, 960);

            command.add (file.getFullPathName());
            // Format 0, one track, 960 ticks per quarter; each note line ends in channel nibble 0.
            expectedLines.addArray ({ "file", "header 0 1 960", "name Waves - Sine" });

            for (const auto& note : expected)
                expectedLines.add ("note " + juce::String (note.onTick) + " " + juce::String (note.offTick) + " "
                                   + juce::String (note.note) + " " + juce::String (note.velocity) + " 0");

            // The end tick is the clamped step count times the step ticks.
            expectedLines.add ("end " + juce::String (juce::jlimit (1, 128, (int) c.snapshot.pointCount) * c.stepTicks));
            // The two numbers are equal only when the declared track length ends exactly at the
            // end of the file.
            expectedLines.add ("bytes " + juce::String (file.getSize()) + " " + juce::String (file.getSize()));
        }

        // The check comes after the framework's reader has run on every file, so that part still
        // counts without python3.
        if (findPython() == juce::File())
            GTEST_SKIP() << "python3 is not installed: only the framework's reader ran";

        // command[1] is the script path set up above.
        ASSERT_TRUE (juce::File (command[1]).replaceWithText (pythonReader));
        juce::ChildProcess reader;
        ASSERT_TRUE (reader.start (command));
        // Reads all output before waiting, then allows the script up to 60 seconds to finish.
        const auto output = reader.readAllProcessOutput().trim();
        ASSERT_TRUE (reader.waitForProcessToFinish (60000));
        // A non-zero exit shows the script's output, which tells which check failed.
        EXPECT_EQ (reader.getExitCode(), 0u) << output;
        EXPECT_EQ (output, expectedLines.joinIntoString ("\n"));
    }

    //==============================================================================
    void setAge (const juce::File& file, double hours)
    {
        // Backdates the modification time by the given hours; the purge judges age by this time.
        const auto when = juce::Time::currentTimeMillis() - (juce::int64) (hours * 3600.0 * 1000.0);
        ASSERT_TRUE (file.setLastModificationTime (juce::Time (when)));
    }

    TEST_F (MidiClipExportFolder, PurgeDeletesOnlyOldClipsDirectlyInTheFolder)
    {
        // A fresh clip that makes the folders and must survive the purge.
        ASSERT_NE (MidiClipExport::writeMidiClip (makeSnapshot ({ 60 })), juce::File());

        struct Entry { const char* path; double hours; bool survives; };
        // Only .mid files directly in the clip folder and older than a day go. 24.02 hours is
        // about a minute past a day, and 23.9 hours is six minutes short.
        const Entry entries[] {
            { "old.mid", 25.0, false },
            { "a day and a minute.mid", 24.02, false },
            { "young.mid", 23.9, true },
            { "old.txt", 25.0, true },
            { "old.mid.txt", 25.0, true },
            { "sub/old.mid", 25.0, true },
        };

        for (const auto& entry : entries)
        {
            const auto file = clipFolder().getChildFile (entry.path);
            // create also makes missing parent folders, which gives the sub folder.
            ASSERT_TRUE (file.create());
            setAge (file, entry.hours);
        }

        MidiClipExport::purgeOldExports();

        for (const auto& entry : entries)
            EXPECT_EQ (clipFolder().getChildFile (entry.path).existsAsFile(), entry.survives) << entry.path;

        EXPECT_TRUE (clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps.mid").existsAsFile());
    }

    TEST_F (MidiClipExportFolder, PurgeNeverCreatesTheFolder)
    {
        // Purging with no folder present must not make one.
        MidiClipExport::purgeOldExports();
        EXPECT_FALSE (companyFolder().exists());
    }

    //==============================================================================
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    int permissionsOf (const juce::File& file)
    {
        struct stat info {};
        // lstat describes a link itself rather than its target. The mask keeps the permission and
        // special bits, and -1 means the path does not exist.
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    TEST_F (MidiClipExportFolder, FoldersAndClipsArePrivateToTheUser)
    {
        const auto clip = MidiClipExport::writeMidiClip (makeSnapshot ({ 60 }));
        ASSERT_TRUE (clip.existsAsFile());

        // Folders must be owner-only (0700) and the clip owner read-write (0600).
        EXPECT_EQ (permissionsOf (companyFolder()), 0700);
        EXPECT_EQ (permissionsOf (clipFolder()), 0700);
        EXPECT_EQ (permissionsOf (clip), 0600);
    }

    TEST_F (MidiClipExportFolder, FolderOfOursLeftOpenIsClosedAgain)
    {
        // Makes both folders, which then get the loose modes set on the next lines.
        ASSERT_TRUE (clipFolder().createDirectory());
        ASSERT_EQ (::chmod (companyFolder().getFullPathName().toRawUTF8(), 0777), 0);
        ASSERT_EQ (::chmod (clipFolder().getFullPathName().toRawUTF8(), 0755), 0);

        // The export must tighten both existing folders back to 0700.
        EXPECT_TRUE (MidiClipExport::writeMidiClip (makeSnapshot ({ 60 })).existsAsFile());
        EXPECT_EQ (permissionsOf (companyFolder()), 0700);
        EXPECT_EQ (permissionsOf (clipFolder()), 0700);
    }

    /** What can stand where a folder of the export should be. */
    enum class Obstacle { plainFile, linkToFolder, folderOfAnotherUser };

    struct ObstacleCase
    {
        Obstacle obstacle;
        bool atClipFolder;      // in place of "Lyrandel MIDI" rather than of the company folder
        // Used as the instance name and printed by the stream operator.
        const char* name;
    };

    // Prints the case by name in gtest messages.
    std::ostream& operator<< (std::ostream& os, const ObstacleCase& c)    { return os << c.name; }

    // Each kind of obstacle is tried in place of the company folder and in place of the clip
    // folder.
    const ObstacleCase obstacleCases[] {
        { Obstacle::plainFile, false, "PlainFileAsCompanyFolder" },
        { Obstacle::plainFile, true, "PlainFileAsClipFolder" },
        { Obstacle::linkToFolder, false, "LinkAsCompanyFolder" },
        { Obstacle::linkToFolder, true, "LinkAsClipFolder" },
        { Obstacle::folderOfAnotherUser, false, "CompanyFolderOfAnotherUser" },
        { Obstacle::folderOfAnotherUser, true, "ClipFolderOfAnotherUser" },
    };

    /** The temporary folder shared by every account, as Linux has it: the export folder there
        may be unusable for this account, which then keeps its clips in a folder of its own.
    */
    class MidiClipSharedTemporaryFolder : public MidiClipExportFolder
    {
    protected:
        juce::File ownCompanyFolder() const
        {
            // The account's fallback company folder is the shared name with a dash and the
            // effective user id appended.
            return temporary.folder.getChildFile ("Halvren Audio-" + juce::String ((juce::uint64) ::geteuid()));
        }

        juce::File ownClipFolder() const        { return ownCompanyFolder().getChildFile ("Lyrandel MIDI"); }

        /** Puts the obstacle in place of the company folder (or of the clip folder in it); whatever
            lies behind it holds a clip two days old that no export or purge may touch.
        */
        void block (const juce::File& company, const ObstacleCase& c)
        {
            // The spot the obstacle takes.
            const auto at = c.atClipFolder ? company.getChildFile ("Lyrandel MIDI") : company;

            if (c.atClipFolder)
            {
                // Blocking the clip folder needs a real company folder above it.
                ASSERT_TRUE (company.createDirectory());
            }

            if (c.obstacle == Obstacle::plainFile)
            {
                // A plain file there has nothing behind it to protect.
                ASSERT_TRUE (at.replaceWithText ("not a folder"));
                return;
            }

            // A link points at a new folder elsewhere in the temporary folder. A foreign folder is
            // the blocked spot itself.
            const auto real = c.obstacle == Obstacle::linkToFolder
                                  ? temporary.folder.getChildFile ("elsewhere").getNonexistentChildFile ("folder", {})
                                  : at;
            // The old clip goes where the clip folder would sit behind the obstacle: directly
            // inside when the clip folder is blocked, otherwise in its clip subfolder.
            const auto oldClip = (c.atClipFolder ? real : real.getChildFile ("Lyrandel MIDI")).getChildFile ("old.mid");
            ASSERT_TRUE (oldClip.create());
            // Two days old, so any purge that reached it would delete it.
            setAge (oldClip, 48.0);

            if (c.obstacle == Obstacle::linkToFolder)
            {
                // The link is made last, after the real folder has its contents.
                ASSERT_TRUE (real.createSymbolicLink (at, false));
            }
            else
            {
                // Hands the spot to user and group ids other than the test's.
                ASSERT_EQ (::chown (at.getFullPathName().toRawUTF8(), 65534, 65534), 0);
            }
        }

        void skipWithoutOwnership (const ObstacleCase& c)
        {
            // Changing a folder's owner to another user needs the superuser, so other runs skip
            // only these cases.
            if (c.obstacle == Obstacle::folderOfAnotherUser && ::geteuid() != 0)
                GTEST_SKIP() << "only the superuser can hand a folder to another user";
        }

        /** Every path under the temporary folder (links not followed) with its size, owner and kind. */
        juce::StringArray everythingOutside (const juce::File& excluded) const
        {
            // Records, for each entry, the relative path, file type bits from lstat, size and
            // owner id, so a change to any of them shows when two listings are compared.
            juce::StringArray entries;

            for (const auto& entry : juce::RangedDirectoryIterator (temporary.folder, true, "*",
                                                                    juce::File::findFilesAndDirectories
                                                                        | juce::File::ignoreHiddenFiles, juce::File::FollowSymlinks::no))
            {
                const auto file = entry.getFile();

                // The excluded folder and its contents are left out, because exports and purges
                // there are expected.
                if (file == excluded || file.isAChildOf (excluded))
                    continue;

                struct stat info {};
                ::lstat (file.getFullPathName().toRawUTF8(), &info);
                entries.add (file.getRelativePathFrom (temporary.folder) + " " + juce::String ((int) (info.st_mode & S_IFMT))
                             + " " + juce::String ((juce::int64) info.st_size) + " " + juce::String ((int) info.st_uid));
            }

            // Sorted so that the order of the directory walk does not matter.
            entries.sort (false);
            return entries;
        }
    };

    class MidiClipObstacle : public MidiClipSharedTemporaryFolder,
                             public ::testing::WithParamInterface<ObstacleCase> {};

    TEST_P (MidiClipObstacle, UnusableExportFolderSendsTheClipToTheAccountsOwn)
    {
        skipWithoutOwnership (GetParam());
        block (companyFolder(), GetParam());
        // Lists everything except the account's own folder, where the export and purge are allowed
        // to act.
        const auto before = everythingOutside (ownCompanyFolder());

        const auto clip = MidiClipExport::writeMidiClip (makeSnapshot ({ 60, -1, 64 }));

        // The clip lands in the fallback with the name it would have had in the shared folder.
        EXPECT_EQ (clip, ownClipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_3steps.mid"));
        EXPECT_EQ (readBytes (clip), toBytes (MidiClipExport::createClipData (makeSnapshot ({ 60, -1, 64 }))));
        // The same permission rules hold for the fallback folders.
        EXPECT_EQ (permissionsOf (ownCompanyFolder()), 0700);
        EXPECT_EQ (permissionsOf (ownClipFolder()), 0700);
        EXPECT_EQ (permissionsOf (clip), 0600);

        // the purge clears old clips from the account's folder, and never reaches behind the obstacle
        const auto oldClip = ownClipFolder().getChildFile ("old.mid");
        ASSERT_TRUE (oldClip.create());
        setAge (oldClip, 48.0);
        MidiClipExport::purgeOldExports();

        EXPECT_FALSE (oldClip.exists());
        EXPECT_TRUE (clip.existsAsFile());
        // Nothing behind the obstacle changed, including its two-day-old clip.
        EXPECT_EQ (everythingOutside (ownCompanyFolder()), before);
    }

    TEST_P (MidiClipObstacle, UnusableOwnFolderIsRefusedInTurn)
    {
        skipWithoutOwnership (GetParam());
        // Making the shared company folder unusable forces the export towards the account's own
        // folder, which is blocked too.
        ASSERT_TRUE (companyFolder().replaceWithText ("not a folder"));
        block (ownCompanyFolder(), GetParam());
        // Lists the whole temporary folder, since nothing at all may change.
        const auto before = everythingOutside ({});

        // With both folders unusable, nothing is written and an empty File comes back.
        EXPECT_EQ (MidiClipExport::writeMidiClip (makeSnapshot ({ 60 })), juce::File());
        MidiClipExport::purgeOldExports();

        // The purge must not touch anything either.
        EXPECT_EQ (everythingOutside ({}), before);
    }

    // Names each instance after its case.
    INSTANTIATE_TEST_SUITE_P (Obstacles, MidiClipObstacle, ::testing::ValuesIn (obstacleCases),
                              [] (const auto& test) { return std::string (test.param.name); });

    TEST_F (MidiClipSharedTemporaryFolder, UsableExportFolderIsUsedEvenBesideTheAccountsOwn)
    {
        // The account's own folder exists with an old clip, but the shared folder is usable.
        ASSERT_TRUE (ownClipFolder().createDirectory());
        const auto oldClip = ownClipFolder().getChildFile ("old.mid");
        ASSERT_TRUE (oldClip.create());
        setAge (oldClip, 48.0);

        // The shared folder is chosen even though the account's own exists.
        EXPECT_EQ (MidiClipExport::writeMidiClip (makeSnapshot ({ 60 })),
                   clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps.mid"));

        // clips left in the account's own folder from a time the shared one was taken still age out
        MidiClipExport::purgeOldExports();
        EXPECT_FALSE (oldClip.exists());
        // The purge covers the account's folder as well, leaving it empty.
        EXPECT_EQ (ownClipFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    TEST_F (MidiClipExportFolder, WhateverHoldsTheClipsNameIsNeverWrittenThrough)
    {
        ASSERT_TRUE (clipFolder().createDirectory());
        // The link's target, which must never come into being.
        const auto target = temporary.folder.getChildFile ("target.txt");

        // a link to a missing file (which does not count as existing), then a plain file of someone's
        ASSERT_TRUE (target.createSymbolicLink (clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps.mid"), false));
        // The second name is taken by a plain file whose text must stay unchanged.
        ASSERT_TRUE (clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps2.mid").replaceWithText ("keep"));

        const auto clip = MidiClipExport::writeMidiClip (makeSnapshot ({ 60 }));

        // Both taken names are skipped, the dangling link included, so the clip gets the third
        // name.
        EXPECT_EQ (clip, clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps3.mid"));
        // Writing through the link would have created target.txt.
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (clipFolder().getChildFile ("Lyrandel_Waves_Sine_C3_1steps2.mid").loadFileAsString(), "keep");
        EXPECT_EQ (readBytes (clip), toBytes (MidiClipExport::createClipData (makeSnapshot ({ 60 }))));
    }

    TEST_F (MidiClipExportFolder, FailedWriteLeavesNoFileAndNoClip)
    {
        // A first clip makes the folders, so the later count isolates what the failed write leaves
        // behind.
        ASSERT_TRUE (MidiClipExport::writeMidiClip (makeSnapshot ({ 60 })).existsAsFile());

        // the system refuses every byte past the 20th of a file
        struct rlimit previous {};
        // Saves the current file size limit so that it can be restored.
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
        // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the test
        // process.
        auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto small = previous;
        // Only the soft limit drops to 20 bytes, below even the 22 header bytes of a clip. The
        // hard limit is untouched, so the old soft limit can be set again.
        small.rlim_cur = 20;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);

        const auto clip = MidiClipExport::writeMidiClip (makeSnapshot ({ 60, 62 }));

        ::setrlimit (RLIMIT_FSIZE, &previous);
        // The limit and the handler are both restored before any check runs.
        std::signal (SIGXFSZ, previousHandler);

        EXPECT_EQ (clip, juce::File());
        // Only the first clip remains, so the failed write left no partial file.
        EXPECT_EQ (clipsInFolder().size(), 1);
    }
   #endif
}
