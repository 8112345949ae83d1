/*
 * Drives the processor through a Session that feeds host MIDI at absolute sample positions and
 * splits it over blocks of chosen sizes. The Session records the generated MIDI and the channel-0
 * audio at absolute positions. The tests check how each of these changes the held keys, the step
 * sequencer and the voices: keys, velocity-zero note-ons, the sustain pedal, repeated presses,
 * panic controllers, pitch bend, the math-engine switch and reset requests. They also check that a
 * pass's generated notes match lyrandel::mapStep in every block layout. Expected timings rest on
 * the defaults: a 6000-sample step with a 0.72 gate, so a step's note lasts about 4320 samples.
 */
#include "processor/math/StepMapping.h"
#include "support/EngineRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace
{
    using A = LyrandelProcessorTestAccess;

    constexpr int stepLength = 6000;    // "1/16" at 120 BPM and 48 kHz, the defaults here

    /** A MIDI message at an absolute sample position of a session. */
    struct TimedMessage
    {
        // Counted from the first sample the session rendered; runBlock turns it into an offset
        // within the block that contains it.
        juce::int64 position;
        juce::MidiMessage message;
    };

    /** The processor driven block by block with host MIDI at absolute positions; keeps
        what it sends back, also at absolute positions, and the audio of channel 0.
    */
    struct Session
    {
        explicit Session (double rate = 48000.0) : engine (rate, 4096)
        {
            engine.set ("midiOutputMode", 2.0f);   // "Both": the generated notes are visible
        }

        void set (const char* id, float value)    { engine.set (id, value); }
        LyrandelAudioProcessor& processor()       { return engine.processor; }

        // Keeps pending sorted by position; upper_bound puts a message after those already queued
        // at the same sample, so same-sample messages reach the processor in the order they were
        // added.
        void add (juce::int64 at, const juce::MidiMessage& message)
        {
            const auto later = std::upper_bound (pending.begin(), pending.end(), at,
                                                 [] (juce::int64 p, const TimedMessage& m) { return p < m.position; });
            pending.insert (later, { at, message });
        }

        void noteOn (juce::int64 at, int note, int velocity = 100, int channel = 1)
        {
            add (at, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
        }

        void noteOff (juce::int64 at, int note, int channel = 1)
        {
            // A note-off with release velocity 0; a test that needs another release velocity
            // builds the message itself.
            add (at, juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
        }

        void pedal (juce::int64 at, bool down, int channel = 1)
        {
            // Controller 64 carries the pedal as 127 for down and 0 for up.
            add (at, juce::MidiMessage::controllerEvent (channel, 64, down ? 127 : 0));
        }

        /** One block; the events due in it go in at their offsets. */
        void runBlock (int numSamples)
        {
            juce::MidiBuffer midi;
            // pending is sorted, so the events due in this block form a prefix starting at its
            // front.
            auto due = pending.begin();

            // Takes each event that falls before the block's end. One whose position is already
            // past is clamped to offset 0, which is how events added at s.position land on the
            // first sample of the next block. A zero-length block takes nothing.
            for (; numSamples > 0 && due != pending.end() && due->position < position + numSamples; ++due)
                midi.addEvent (due->message, (int) std::max<juce::int64> (0, due->position - position));

            // Only the events handed to this block are dropped; a zero-length block leaves the
            // queue untouched.
            if (numSamples > 0)
                pending.erase (pending.begin(), due);

            std::vector<std::vector<float>> block;
            engine.processBlock (numSamples, block, &midi);

            // Whatever the buffer holds after processBlock is recorded as output, with block
            // offsets turned back into absolute positions so results stay comparable whatever
            // block sizes were used.
            for (const auto metadata : midi)
                output.push_back ({ position + metadata.samplePosition, metadata.getMessage() });

            // Zero-length blocks are skipped so block[0] is only read when audio was rendered;
            // audio keeps one float per rendered sample, so an index into it is an absolute
            // position.
            if (numSamples > 0)
                audio.insert (audio.end(), block[0].begin(), block[0].end());

            position += numSamples;
        }

        /** Blocks until `numSamples` more are rendered, cycling through `sizes` (0 allowed). */
        void render (juce::int64 numSamples, const std::vector<int>& sizes = { 512 })
        {
            size_t next = 0;

            for (auto remaining = numSamples; remaining > 0;)
            {
                // Cycles through sizes and cuts the last block to what remains: render (1100) with
                // the default { 512 } runs 512, 512 and 76. A 0 in sizes runs an empty block and
                // leaves remaining unchanged.
                const auto size = (int) std::min<juce::int64> (sizes[next], remaining);
                next = (next + 1) % sizes.size();
                runBlock (size);
                remaining -= size;
            }
        }

        /** The generated MIDI from an absolute position on. */
        std::vector<TimedMessage> outputFrom (juce::int64 from) const
        {
            // Keeps events at from itself and keeps the recorded order.
            std::vector<TimedMessage> result;

            for (const auto& event : output)
                if (event.position >= from)
                    result.push_back (event);

            return result;
        }

        TestEngine engine;
        juce::int64 position = 0;
        std::vector<TimedMessage> pending;
        std::vector<TimedMessage> output;
        std::vector<float> audio;
    };

    /** A generated event reduced to what the output format fixes. */
    struct Generated
    {
        juce::int64 position;
        bool on;
        int note;
        int velocity;

        // Field-wise, so EXPECT_EQ on vectors of these compares position, on/off, note and
        // velocity of each event in order.
        bool operator== (const Generated& other) const
        {
            return position == other.position && on == other.on && note == other.note && velocity == other.velocity;
        }
    };

    std::ostream& operator<< (std::ostream& os, const Generated& g)
    {
        return os << (g.on ? "on " : "off ") << g.note << " v" << g.velocity << " @" << g.position;
    }

    std::vector<Generated> generated (const std::vector<TimedMessage>& events)
    {
        std::vector<Generated> result;

        for (const auto& e : events)
        {
            // Reads the upper nibble of the status byte: 0x9n counts as on and any other status as
            // off. Bytes 1 and 2 are taken as note and velocity whatever the message is.
            const auto* raw = e.message.getRawData();
            result.push_back ({ e.position, (raw[0] & 0xf0) == 0x90, raw[1], raw[2] });
        }

        return result;
    }

    std::set<int> heldKeys (const LyrandelAudioProcessor& p, bool sustainedOnly = false)
    {
        std::set<int> result;

        for (int note = 0; note < LyrandelAudioProcessor::numKeys; ++note)
        {
            // getKeys is indexed by note number.
            const auto& key = A::sequencer (p).getKeys()[(size_t) note];

            // With sustainedOnly, only keys that are both held and sustained count; otherwise
            // every held key does.
            if (key.held && (key.sustained || ! sustainedOnly))
                result.insert (note);
        }

        return result;
    }

    /** The first step of a pass at the defaults sits at value 0, which is the base key itself. */
    int firstNoteOnAt (const Session& s, juce::int64 position)
    {
        // Scans all recorded output and returns the note of the first note-on at exactly that
        // sample, or -1 when there is none.
        for (const auto& g : generated (s.output))
            if (g.on && g.position == position)
                return g.note;

        return -1;
    }
}

//==============================================================================
TEST (KeyHandling, NotesCountOnEveryChannelAndVelocityZeroIsANoteOff)
{
    // The two ways a host may release a key: a real note-off (here with release velocity 64) or a
    // note-on of velocity 0.
    enum class Release { noteOff, noteOnVelocityZero };

    for (int channel = 1; channel <= 16; ++channel)
    {
        for (const auto release : { Release::noteOff, Release::noteOnVelocityZero })
        {
            SCOPED_TRACE (testing::Message() << "channel " << channel << (release == Release::noteOff ? ", note-off" : ", velocity 0"));
            Session s;
            // Pressed at 100 with velocity 90 on the channel under test; the release at 7000 falls
            // after the first render of 6500 samples.
            s.noteOn (100, 62, 90, channel);
            s.add (7000, release == Release::noteOff ? juce::MidiMessage::noteOff (channel, 62, (juce::uint8) 64)
                                                     : juce::MidiMessage::noteOn (channel, 62, (juce::uint8) 0));
            // Covers samples 0 to 6499: step 0 at 100 and step 1 at 6100 have started, and the
            // release has not.
            s.render (6500);

            EXPECT_EQ (heldKeys (s.processor()), std::set<int> { 62 });
            EXPECT_TRUE (A::sequencer (s.processor()).isRunning());
            // At the defaults step 0 maps to value 0, so the first generated note is the pressed
            // key.
            EXPECT_EQ (firstNoteOnAt (s, 100), 62);

            // Now up to 7499, which takes in the release at 7000.
            s.render (1000);
            EXPECT_TRUE (heldKeys (s.processor()).empty());
            EXPECT_FALSE (A::sequencer (s.processor()).isRunning());

            // The second step (five semitones up in the major scale) is still sounding
            // (gate 0.72): its note-off comes with the key.
            ASSERT_FALSE (s.output.empty());
            // 6100 + 0.72 x 6000 = 10420 lies past 7000, so note 62 + 5 = 67 is cut at 7000
            // itself.
            EXPECT_EQ (generated (s.output).back(), (Generated { 7000, false, 67, 0 }));
        }
    }
}

TEST (KeyHandling, MessagesThatAreNotNotesPedalBendOrPanicChangeNothing)
{
    // The same keys with and without a barrage of other messages on all channels,
    // several of them at the very samples of the notes.
    const auto play = [] (bool withOthers)
    {
        // Channel 1 holds 60 from 100 to 30000 and channel 3 holds 67 from 9000 to 20000, the same
        // in both runs.
        Session s;
        s.noteOn (100, 60, 100);
        s.noteOn (9000, 67, 80, 3);
        s.noteOff (20000, 67, 3);
        s.noteOff (30000, 60);

        if (withOthers)
        {
            for (int channel = 1; channel <= 16; ++channel)
            {
                // Each channel gets the barrage at the note samples 100, 9000 and 20000, and at
                // 15000 + channel, a sample of its own. The notes were queued first, so at shared
                // samples the barrage follows them.
                for (const auto position : { 100, 9000, 15000 + channel, 20000 })
                {
                    s.add (position, juce::MidiMessage::midiClock());
                    s.add (position, juce::MidiMessage::midiStart());
                    s.add (position, juce::MidiMessage::midiStop());
                    s.add (position, juce::MidiMessage::aftertouchChange (channel, 60, 99));
                    s.add (position, juce::MidiMessage::channelPressureChange (channel, 77));
                    s.add (position, juce::MidiMessage::programChange (channel, 5));
                    s.add (position, juce::MidiMessage::controllerEvent (channel, 1, 90));
                    s.add (position, juce::MidiMessage::controllerEvent (channel, 7, 10));
                    s.add (position, juce::MidiMessage::controllerEvent (channel, 121, 0));
                    s.add (position, juce::MidiMessage::allControllersOff (channel));
                    s.add (position, juce::MidiMessage::songPositionPointer (12));
                }
            }

            const juce::uint8 sysex[] { 0x7e, 0x7f, 0x09, 0x01 };
            // A system-exclusive message at the sample of the second key's press.
            s.add (9000, juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)));
        }

        // Alternating blocks of 512 and 77 samples put the events at many different block offsets.
        s.render (36000, { 512, 77 });
        return std::make_pair (generated (s.output), s.audio);
    };

    const auto plain = play (false);
    const auto busy = play (true);

    ASSERT_FALSE (plain.first.empty());
    // The generated notes must match event for event, and the audio sample for sample, since == on
    // the float vectors compares every value exactly.
    EXPECT_EQ (busy.first, plain.first);
    EXPECT_TRUE (busy.second == plain.second) << "the audio differs";
}

TEST (KeyHandling, ManyEventsAtOneSampleAreTakenInOrderBeforeTheClockTicks)
{
    Session s;
    // Every message goes in at sample 200 in this order, and add keeps it, so the processor sees
    // 60, 64, a clock, 67, a program change, the release of 67 and a pressure message one after
    // another.
    s.noteOn (200, 60, 40, 1);
    s.noteOn (200, 64, 90, 2);
    s.add (200, juce::MidiMessage::midiClock());
    s.noteOn (200, 67, 120, 16);
    s.add (200, juce::MidiMessage::programChange (4, 9));
    // The velocity-0 note-on comes on channel 3 while 67 was pressed on channel 16, and it still
    // releases the key.
    s.add (200, juce::MidiMessage::noteOn (3, 67, (juce::uint8) 0));   // 67 released again
    s.add (200, juce::MidiMessage::channelPressureChange (1, 30));
    // 1024 samples: the next step would be at 6200 and the first step's gate ends past 1024, so
    // output holds just the one note-on.
    s.render (1024);

    // Held 60 and 64; the last pressed, 64, is the base, and only one step sounds at 200.
    EXPECT_EQ (heldKeys (s.processor()), (std::set<int> { 60, 64 }));
    EXPECT_EQ (A::sequencer (s.processor()).lastHeldKey(), 64);
    // A single note-on of 64 at velocity 90: no step was played for 60 or 67 while the events at
    // 200 were still being taken.
    EXPECT_EQ (generated (s.output), (std::vector<Generated> { { 200, true, 64, 90 } }));
}

//==============================================================================
TEST (KeyHandling, SustainPedal)
{
    // Each kind turns into one message. on and off take value as the note, down and up send the
    // pedal on channel 1, and ccValue sends controller 64 with value on channel 9.
    enum Kind { on, off, down, up, ccValue };
    struct Action { Kind kind; int value; };

    struct Case
    {
        const char* name;
        std::vector<Action> actions;
        std::set<int> held;
        std::set<int> sustained;
        bool running;
    };

    // Each case lists the actions, the keys expected held, those of them held by the pedal, and
    // whether the sequencer should still run.
    const Case cases[] {
        { "a released key is held while the pedal is down",     { { on, 60 }, { down, 0 }, { off, 60 } },                          { 60 }, { 60 }, true },
        { "lifting the pedal lets it go",                        { { on, 60 }, { down, 0 }, { off, 60 }, { up, 0 } },              {},     {},     false },
        { "a key held through the lift stays held",              { { on, 60 }, { on, 64 }, { down, 0 }, { off, 60 }, { up, 0 } },  { 64 }, {},     true },
        { "pressing a sustained key again clears its sustain",   { { down, 0 }, { on, 60 }, { off, 60 }, { on, 60 }, { up, 0 } },  { 60 }, {},     true },
        { "a stray note-off under the pedal holds nothing",      { { down, 0 }, { off, 62 } },                                     {},     {},     false },
        { "a stray note-off beside a sustained key",             { { on, 60 }, { down, 0 }, { off, 60 }, { off, 62 } },            { 60 }, { 60 }, true },
        { "a duplicate note-off under the pedal",                { { on, 60 }, { down, 0 }, { off, 60 }, { off, 60 }, { up, 0 } }, {},     {},     false },
        { "controller 64 at 63 is up",                           { { on, 60 }, { ccValue, 63 }, { off, 60 } },                      {},     {},     false },
        { "controller 64 at 64 is down",                         { { on, 60 }, { ccValue, 64 }, { off, 60 } },                      { 60 }, { 60 }, true },
        { "the pedal on another channel counts",                 { { on, 60 }, { ccValue, 127 }, { off, 60 }, { ccValue, 0 } },     {},     {},     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Session s;
        // Actions start at 50 and follow 700 samples apart, each at its own sample.
        juce::int64 position = 50;

        for (const auto& action : c.actions)
        {
            switch (action.kind)
            {
                case on:      s.noteOn (position, action.value, 100); break;
                case off:     s.noteOff (position, action.value); break;
                case down:    s.pedal (position, true); break;
                case up:      s.pedal (position, false); break;
                case ccValue: s.add (position, juce::MidiMessage::controllerEvent (9, 64, action.value)); break;
            }

            position += 700;
        }

        // position is already past the last action, so this renders every action plus 7000 more
        // samples.
        s.render (position + 7000);

        EXPECT_EQ (heldKeys (s.processor()), c.held);
        EXPECT_EQ (heldKeys (s.processor(), true), c.sustained);
        EXPECT_EQ (A::sequencer (s.processor()).isRunning(), c.running);

        // Stray and duplicate note-offs must not drive a key's press count below zero.
        for (const auto& key : A::sequencer (s.processor()).getKeys())
            EXPECT_GE (key.pressCount, 0);

        // A stopped sequence has ended its generated note.
        if (! c.running)
        {
            // -1 means no generated note is sounding.
            EXPECT_EQ (A::midiOutput (s.processor()).getSoundingNote(), -1);
        }

        // Without a press nothing may play, whatever note-offs arrive.
        if (std::none_of (c.actions.begin(), c.actions.end(), [] (const Action& a) { return a.kind == on; }))
        {
            EXPECT_TRUE (s.output.empty());
        }
    }
}

TEST (KeyHandling, RepeatedNoteOnsNeedAsManyNoteOffs)
{
    // For each count, key 60 gets one note-off fewer than its presses, which leaves it held, and
    // then a last note-off.
    for (const auto presses : { 1, 2, 3, 5 })
    {
        SCOPED_TRACE (presses);
        Session s;
        s.set ("resetOnNote", 0.0f);

        // From several sources at once: different channels, some at the same sample.
        for (int i = 0; i < presses; ++i)
            s.noteOn (100 + 1000 * (i / 2), 60, 100, 1 + i);

        // Depending on presses, the presses go in at 100, 100, 1100, 1100 and 2100 on channels 1
        // to 5. From 10000 on, channels 1 to presses - 1 each send one note-off, 1000 samples
        // apart.
        juce::int64 position = 10000;

        for (int i = 0; i < presses - 1; ++i, position += 1000)
            s.noteOff (position, 60, 1 + i);

        // Rendering from 0 up to position covers every press and note-off queued so far, and
        // leaves s.position equal to position.
        s.render (position);
        EXPECT_EQ (heldKeys (s.processor()), std::set<int> { 60 });
        // presses - 1 note-offs against presses note-ons leave a count of 1, whatever channels
        // they came on.
        EXPECT_EQ (A::sequencer (s.processor()).getKeys()[60].pressCount, 1);
        EXPECT_TRUE (A::sequencer (s.processor()).isRunning());

        // With Reset On Note off, the further presses did not restart the pass.
        const auto events = generated (s.output);
        ASSERT_GE (events.size(), 3u);
        EXPECT_EQ (events[0], (Generated { 100, true, 60, 100 }));
        EXPECT_EQ (events[1], (Generated { 100 + 4321, false, 60, 0 }));
        // Step 1 (60 + 5 = 65) comes 6000 after the first press; a restart at 1100 or 2100 would
        // have moved it.
        EXPECT_EQ (events[2], (Generated { 6100, true, 65, 100 }));

        // Queued at the current position, so it lands on sample 0 of the next block. It comes on
        // channel 16, which pressed nothing, and the count still drops to 0.
        s.noteOff (position, 60, 16);
        s.render (1000);
        EXPECT_TRUE (heldKeys (s.processor()).empty());
        EXPECT_EQ (A::sequencer (s.processor()).getKeys()[60].pressCount, 0);
        EXPECT_FALSE (A::sequencer (s.processor()).isRunning());
    }
}

TEST (KeyHandling, AllNotesOffAndAllSoundOffOnAnyChannelStopEverythingAtTheirSample)
{
    // Controllers 120 and 123 on several channels, each in a separate session.
    for (const auto controller : { 120, 123 })
    {
        for (const auto channel : { 1, 2, 10, 16 })
        {
            SCOPED_TRACE (testing::Message() << "controller " << controller << ", channel " << channel);
            Session s;
            s.set ("release", 2.0f);   // a long tail that the panic must cut

            s.noteOn (100, 60, 100);
            s.noteOn (2000, 64, 100);    // restarts the pass on 64: steps at 2000, 8000, ...
            s.pedal (3000, true);
            s.noteOff (3500, 64);
            s.add (9000, juce::MidiMessage::controllerEvent (channel, controller, 0));
            s.noteOff (10000, 60);       // the pedal is up now: 60 goes idle, nothing else
            // Blocks of 512 and 100 alternate, so the controller at 9000 falls inside a block
            // (8568 to 9079) rather than on its edge.
            s.render (24000, { 512, 100 });

            // Held keys, pedal and sequencer are all cleared, although 60 was still pressed when
            // the controller came.
            EXPECT_TRUE (heldKeys (s.processor()).empty());
            EXPECT_FALSE (A::sequencer (s.processor()).isSustainPedalDown());
            EXPECT_FALSE (A::sequencer (s.processor()).isRunning());

            // The second step (64 + 5) is cut at the controller's own sample.
            const auto after = generated (s.outputFrom (8000));
            // From 8000 on only step 1 of the pass on 64 appears: note 69 starts at 8000 and ends
            // at 9000, long before its gate of about 4320 samples would end.
            EXPECT_EQ (after, (std::vector<Generated> { { 8000, true, 69, 100 }, { 9000, false, 69, 0 } }));

            EXPECT_GT (peakOf (s.audio, 8000, 9000), 0.01f);
            // With release 2.0 the voice would still ring, so silence from 9000 on means the
            // controller stopped it outright.
            EXPECT_EQ (peakOf (s.audio, 9000), 0.0f);

            // No voice may be left, releasing or not.
            for (const auto& voice : A::voices (s.processor()).getVoices())
                EXPECT_FALSE (voice.active);
        }
    }
}

TEST (KeyHandling, PitchBendCoversTwoSemitonesEachWayOnAnyChannel)
{
    struct Case { int wheel; float semitones; int channel; };

    // (v - 8192) / 8192 x 2, each exact in float
    const Case cases[] {
        { 0,     -2.0f,          1 },
        { 4096,  -1.0f,          7 },
        { 8192,  0.0f,           16 },
        { 12288, 1.0f,           2 },
        { 16383, 1.999755859375f, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wheel);
        Session s;
        s.set ("mathEnabled", 0.0f);
        s.noteOn (0, 69, 100);                                        // 440 Hz played directly
        // The wheel moves at 4800 (0.1 s at 48 kHz) and returns to 8192 at 28800 (0.6 s).
        s.add (4800, juce::MidiMessage::pitchWheel (c.channel, c.wheel));
        s.add (28800, juce::MidiMessage::pitchWheel (c.channel, 8192));
        s.render (48000);

        // After the return to 8192 the stored bend is exactly 0.
        EXPECT_EQ (A::voices (s.processor()).getPitchBend(), 0.0f);

        // The sounding voice follows the wheel and comes back with it.
        const std::vector<float> bent (s.audio.begin() + 9600, s.audio.begin() + 28800);
        const std::vector<float> centred (s.audio.begin() + 33600, s.audio.end());
        // bent starts 4800 samples after the wheel moves and ends at its return, and centred
        // starts 4800 samples after the return. The expected pitch is 440 x 2^(semitones / 12), so
        // 4096 gives -1 semitone, about 415.3 Hz.
        EXPECT_NEAR (measureFrequency (bent, 48000.0), 440.0 * std::pow (2.0, c.semitones / 12.0), 0.1);
        EXPECT_NEAR (measureFrequency (centred, 48000.0), 440.0, 0.1);

        // Queued at s.position, so it falls on sample 0 of a one-sample block. The stored bend
        // then equals the table value exactly: 16383 gives 8191 / 4096 = 1.999755859375.
        s.add (s.position, juce::MidiMessage::pitchWheel (c.channel, c.wheel));
        s.render (1);
        EXPECT_EQ (A::voices (s.processor()).getPitchBend(), c.semitones);
    }
}

//==============================================================================
TEST (KeyHandling, MathEngineOffPlaysTheKeysAndSwitchingHandsThemOver)
{
    Session s;
    s.set ("mathEnabled", 0.0f);
    s.set ("release", 0.5f);
    s.noteOn (100, 60, 100);
    s.noteOn (300, 64, 50);
    s.noteOn (300, 64, 70, 2);     // a second press: a second direct voice
    s.render (2048);

    // Active voices not driven by the sequencer, as (note, velocity) pairs, chosen by whether they
    // are releasing; the multiset keeps both voices of 64.
    const auto directVoices = [&] (bool releasing)
    {
        std::multiset<std::pair<int, float>> result;

        for (const auto& voice : A::voices (s.processor()).getVoices())
            if (voice.active && ! voice.sequenced && voice.releasing == releasing)
                result.insert ({ voice.note, voice.velocity });

        return result;
    };

    // Velocities are stored as the MIDI byte over 127.
    EXPECT_EQ (directVoices (false), (std::multiset<std::pair<int, float>> { { 60, 100 / 127.0f }, { 64, 50 / 127.0f }, { 64, 70 / 127.0f } }));
    EXPECT_TRUE (s.output.empty()) << "keys played directly send no MIDI";
    EXPECT_FALSE (A::sequencer (s.processor()).isRunning());

    // On: the direct voices are released and the pass starts at sample 0 of the next block.
    s.set ("mathEnabled", 1.0f);
    // The switch reaches the processor with the next block, which starts at 2048.
    s.render (512);
    EXPECT_TRUE (directVoices (false).empty());
    EXPECT_EQ (directVoices (true).size(), 3u);
    // The pass starts on 64, the last pressed key, with the velocity 70 of its latest press.
    EXPECT_EQ (generated (s.output), (std::vector<Generated> { { 2048, true, 64, 70 } }));

    // The pedal sustains 64; off again: the step ends at sample 0 and each held key,
    // sustained ones included, gets one direct voice with its stored velocity.
    s.pedal (s.position + 10, true);
    // Both presses of 64 are released, on channels 1 and 2, while the pedal is down, so 64 stays
    // held only by the pedal.
    s.noteOff (s.position + 20, 64);
    s.noteOff (s.position + 30, 64, 2);
    s.render (512);
    ASSERT_EQ (heldKeys (s.processor(), true), std::set<int> { 64 });

    // The block that sees the switch starts here.
    const auto switchedOff = s.position;
    s.set ("mathEnabled", 0.0f);
    s.render (512);
    // Only one event since then: the note-off of 64 at switchedOff itself, because the step that
    // began at 2048 was still within its gate.
    EXPECT_EQ (generated (s.outputFrom (switchedOff)), (std::vector<Generated> { { switchedOff, false, 64, 0 } }));
    // 60 and 64 get one voice each; 64 takes the velocity 70 of its latest press rather than the
    // two voices it had before.
    EXPECT_EQ (directVoices (false), (std::multiset<std::pair<int, float>> { { 60, 100 / 127.0f }, { 64, 70 / 127.0f } }));

    // The keys still work directly, and the pedal's lift releases the sustained one.
    s.pedal (s.position + 5, false);
    s.render (512);
    // Lifting the pedal releases the sustained 64, while 60, still pressed, keeps sounding.
    EXPECT_EQ (directVoices (false), (std::multiset<std::pair<int, float>> { { 60, 100 / 127.0f } }));
    // Playing directly while the engine is off added no MIDI.
    EXPECT_EQ (generated (s.outputFrom (switchedOff)).size(), 1u);
}

TEST (KeyHandling, ResetRequestEndsTheNoteAtSampleZeroAndTheBlockIsSilent)
{
    Session s;
    s.set ("release", 3.0f);
    s.noteOn (100, 60, 100);
    // 67 restarts the pass, so steps fall at 200, 6200, 12200 and so on.
    s.noteOn (200, 67, 100);
    s.pedal (300, true);
    // Released under the pedal, 67 stays held by it.
    s.noteOff (400, 67);
    s.render (6656);   // the step at 6200 sounds into the next block

    ASSERT_GE (A::midiOutput (s.processor()).getSoundingNote(), 0);
    const auto sounding = A::midiOutput (s.processor()).getSoundingNote();
    // at is the first sample of the block that handles the reset request.
    const auto at = s.position;

    s.processor().requestReset();
    s.noteOff (at + 100, 60);   // finds no key: the reset cleared them
    s.render (512);

    // Only one event from at on: the sounding step note, ended at at itself.
    EXPECT_EQ (generated (s.outputFrom (at)), (std::vector<Generated> { { at, false, sounding, 0 } }));
    // Even with release 3.0, nothing is heard from at on.
    EXPECT_EQ (peakOf (s.audio, (size_t) at), 0.0f);
    EXPECT_TRUE (heldKeys (s.processor()).empty());
    EXPECT_FALSE (A::sequencer (s.processor()).isSustainPedalDown());
    EXPECT_FALSE (A::sequencer (s.processor()).isRunning());

    // Nothing starts again by itself.
    s.render (20000);
    // After 20000 more samples there is still the one note-off and silence, since no key, pedal or
    // running pass was left.
    EXPECT_EQ (generated (s.outputFrom (at)).size(), 1u);
    EXPECT_EQ (peakOf (s.audio, (size_t) at), 0.0f);
}

//==============================================================================
TEST (GeneratedNotes, APassPlaysWhatTheMathematicsGivesInEveryBlockSize)
{
    struct Setting { const char* id; float value; };

    struct Case
    {
        const char* name;
        std::vector<Setting> settings;
        int base;
        int velocity;
    };

    // Each case picks one family and formula with its own traversal, scale, gate and velocity
    // options. base is the pressed key and velocity its note-on velocity, sent on channel 5.
    const Case cases[] {
        { "Waves FM Sine, golden jumps, Dorian, threshold gate, magnitude velocity",
          { { "mathFamily", 0 }, { "waveFormula", 6 }, { "steps", 12 }, { "traversal", 3 }, { "scale", 3 }, { "mathRange", 10 },
            { "gateMode", 2 }, { "gateThreshold", 0.1f }, { "velocityMode", 1 }, { "velocityDepth", 0.9f } }, 57, 110 },
        { "Geometry Rose Curve, ping pong, major pentatonic, absolute pitch",
          { { "mathFamily", 1 }, { "geometryFormula", 12 }, { "steps", 20 }, { "traversal", 2 }, { "scale", 8 }, { "pitchMode", 1 },
            { "velocityMode", 2 }, { "velocityDepth", 1.0f } }, 62, 127 },
        { "Sequences Collatz, reverse, harmonic minor, prime gate, golden velocity",
          { { "mathFamily", 2 }, { "sequenceFormula", 8 }, { "steps", 32 }, { "traversal", 1 }, { "scale", 7 },
            { "gateMode", 5 }, { "velocityMode", 3 }, { "velocityDepth", 0.8f } }, 48, 96 },
        { "Chaos Lorenz X, chromatic over 24, delta pitch, logistic velocity",
          { { "mathFamily", 3 }, { "chaosFormula", 4 }, { "steps", 16 }, { "scale", 0 }, { "mathRange", 24 }, { "pitchMode", 2 },
            { "velocityMode", 4 }, { "velocityDepth", 1.0f } }, 66, 80 },
        { "Bitwise Rule 30, bit reverse over 64, whole tone, Sierpinski gate, wrapped",
          { { "mathFamily", 4 }, { "bitwiseFormula", 11 }, { "steps", 64 }, { "traversal", 5 }, { "scale", 11 },
            { "gateMode", 6 }, { "wrapMode", 1 }, { "valueOffset", 0.3f } }, 72, 64 },
    };

    // Block layouts from whole 4096-sample blocks down to single-sample and empty blocks, plus
    // mixed sizes that put step boundaries at changing offsets.
    const std::vector<std::vector<int>> blockPatterns { { 4096 }, { 512 }, { 1, 0, 4096, 333, 0, 17 }, { 480, 4000 } };
    // The key goes down at 4037, which is not on a block boundary of the 512 or 4096 layouts.
    const juce::int64 start = 4000 + 37;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Generated> first;

        for (const auto& pattern : blockPatterns)
        {
            SCOPED_TRACE (testing::Message() << "first block " << pattern.front() << " of " << pattern.size());
            Session s;
            // A gate of 0.5 makes each generated note last 3000 samples.
            s.set ("gate", 0.5f);

            for (const auto& setting : c.settings)
                s.set (setting.id, setting.value);

            s.noteOn (start, c.base, c.velocity, 5);
            // One sample is rendered before getSettings is read; the note-on at 4037 is not due
            // yet.
            s.render (1);

            const auto settings = s.processor().getSettings();
            // The pass length can differ from settings.steps, depending on the traversal.
            const auto passLength = lyrandel::passLength (settings, settings.steps);
            const auto positions = passLength + 3;      // and on into the next pass

            // The step at position k begins k x 6000 after the note-on; a gated step's note
            // lasts half of that and ends before the next begins.
            std::vector<Generated> expected;

            for (int k = 0; k < positions; ++k)
            {
                // k wraps at the pass length, so the three extra positions repeat the first steps
                // of the pass.
                const auto step = lyrandel::mapStep (settings, k % passLength, settings.steps, c.base);

                // Ungated steps are rests: they add no event, but the next step still comes 6000
                // samples later.
                if (! step.gate)
                    continue;

                const auto velocity = (float) c.velocity / 127.0f * step.velocity;
                // Key velocity over 127, times the step's factor, back to a byte and kept within 1
                // to 127: a key of 96 and a factor of 0.5 give 96 / 127 x 0.5 x 127 = 48.
                const auto byte = juce::jlimit (1, 127, juce::roundToInt (velocity * 127.0f));
                const auto at = start + (juce::int64) k * stepLength;
                expected.push_back ({ at, true, step.note, byte });
                expected.push_back ({ at + stepLength / 2, false, step.note, 0 });
            }

            ASSERT_GE (expected.size(), 4u) << "a case should sound";
            // Ends one sample before start + positions x 6000, where position k = positions would
            // begin, so the last expected note-off at + 3000 is included and no further note-on
            // is.
            s.render (start + (juce::int64) positions * stepLength - 1 - s.position, pattern);

            EXPECT_EQ (generated (s.output), expected);

            // Besides matching the expectation, every layout must give the same events as the
            // first one.
            if (first.empty())
                first = generated (s.output);
            else
                EXPECT_EQ (generated (s.output), first);
        }
    }
}
