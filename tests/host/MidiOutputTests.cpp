/*
 * Tests the notes the math engine sends as MIDI out through PluginHost. The fixture loads an
 * instance routed to Both with a gate of 0.5 and prepares it at 48 kHz for blocks of up to 4096
 * samples. Tests then queue keys, controllers and parameter changes, render, and inspect the
 * captured output. sent() turns that output into flat RawEvent lists for exact comparison, and
 * checkStream() enforces the one-channel-1-note-at-a-time rule. Cases cover routes, switching the
 * route or engine mid-note, deactivation, state-restore resets, zero-length blocks, bypass, and
 * long random sessions. Tests that loop over cases call SetUp again to get a fresh instance for
 * each case.
 */
#include "HostTestSupport.h"

#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace lyrandel::host;

namespace
{
    /** A MIDI event as sent: where, and its three bytes. */
    struct RawEvent
    {
        // The message's sample position in the host's overall timeline, not within a block.
        juce::int64 position;
        // The status byte, for example 0x90 for a channel-1 note-on or 0x80 for a channel-1
        // note-off.
        int status;
        int note;
        // Note-offs built by off() carry 0 here; -1 marks a message too short to have a third
        // byte.
        int velocity;

        // Field-by-field equality lets EXPECT_EQ compare whole vectors of events.
        bool operator== (const RawEvent& other) const
        {
            return position == other.position && status == other.status && note == other.note && velocity == other.velocity;
        }
    };

    // Lets googletest print events that do not match: the status in hex, then note, velocity and
    // position, for example 0x90 60 100 @100.
    std::ostream& operator<< (std::ostream& os, const RawEvent& e)
    {
        return os << std::hex << "0x" << e.status << std::dec << " " << e.note << " " << e.velocity << " @" << e.position;
    }

    // Builders for the expected channel-1 messages; the only other status in the expected lists is
    // the pass-through check in the bypass test.
    RawEvent on (juce::int64 position, int note, int velocity)   { return { position, 0x90, note, velocity }; }
    RawEvent off (juce::int64 position, int note)                { return { position, 0x80, note, 0 }; }

    // Flattens the captured MIDI output into RawEvents, skipping anything before from. A missing
    // data byte becomes -1, so it can never equal a real note or velocity.
    std::vector<RawEvent> sent (const PluginHost& host, juce::int64 from = 0)
    {
        std::vector<RawEvent> events;

        for (const auto& m : host.getMidiOutput())
        {
            if (m.samplePosition < from)
                continue;

            const auto* raw = m.message.getRawData();
            events.push_back ({ m.samplePosition, raw[0],
                                m.message.getRawDataSize() > 1 ? raw[1] : -1,
                                m.message.getRawDataSize() > 2 ? raw[2] : -1 });
        }

        return events;
    }

    /** Checks the generated stream: channel-1 note messages only, one note at a time, every
        note-off for the sounding note. Returns the note left sounding, -1 for none.
    */
    int checkStream (const std::vector<TimedMidiMessage>& stream)
    {
        // -1 means no note is sounding.
        auto sounding = -1;

        for (const auto& m : stream)
        {
            const auto* raw = m.message.getRawData();
            SCOPED_TRACE (testing::Message() << "at " << m.samplePosition << ": " << m.message.getDescription());
            EXPECT_EQ (m.message.getRawDataSize(), 3);

            // A note-on velocity must be 1 to 127, because a 0 would read as a note-off to a MIDI
            // receiver.
            if (raw[0] == 0x90)
            {
                EXPECT_GE (raw[2], 1);
                EXPECT_LE (raw[2], 127);
                // Two note-ons without a note-off between them break the one-note-at-a-time rule.
                EXPECT_EQ (sounding, -1) << "a note-on while " << sounding << " sounds";
                sounding = raw[1];
            }
            else if (raw[0] == 0x80)
            {
                EXPECT_EQ (raw[2], 0);
                EXPECT_EQ ((int) raw[1], sounding) << "a note-off for a note that is not sounding";
                sounding = -1;
            }
            else
            {
                // Any status other than 0x90 or 0x80 fails the check, including notes on other
                // channels.
                ADD_FAILURE() << "not a channel-1 note message";
            }
        }

        // The tests expect -1 here, meaning no generated note is left on at the end.
        return sounding;
    }

    float peakOf (const juce::AudioBuffer<float>& audio, int from = 0, int to = -1)
    {
        auto peak = 0.0f;
        // A negative to means up to the last sample; a range or buffer with no samples gives a
        // peak of 0.
        to = to < 0 ? audio.getNumSamples() : to;

        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = from; i < to; ++i)
                peak = std::max (peak, std::abs (audio.getSample (c, i)));

        return peak;
    }

    // SetUp sets the parameters first and prepares afterwards. When a test calls it again,
    // assigning host destroys the previous instance.
    class MidiOutput : public ::testing::Test
    {
    public:
        void SetUp() override
        {
            host = test::loadLyrandel();
            ASSERT_NE (host, nullptr);
            set ("midiOutputMode", "Both");
            // With the 6000-sample steps these tests see at 48 kHz, a gate of 0.5 makes each
            // generated note last 3000 samples, which is what the expected lists assume.
            set ("gate", "0.5");
            // The parameters are set before prepare, so even the first block runs with them.
            ASSERT_TRUE (host->prepare (48000.0, 4096).wasOk());
        }

        void set (const char* id, const juce::String& text)
        {
            // ASSERT_TRUE here returns only from set, so a failed set is recorded but the calling
            // test carries on.
            ASSERT_TRUE (host->setParameter (id, text).wasOk()) << id << " " << text;
        }

        std::unique_ptr<PluginHost> host;
    };
}

//==============================================================================
TEST_F (MidiOutput, ChannelOneNotesOneAtATimeWithANoteOffBeforeTheNextNoteOn)
{
    // Low key velocities under the Height source: the byte is never 0 however quiet the step.
    set ("velocityMode", "Height");
    set ("velocityDepth", "1");
    // A gate of 0.98 keeps each step sounding for 5880 of its 6000 samples, so a note is still on
    // when the restart at 20 000 arrives.
    set ("gate", "0.98");

    // The quietest key, velocity 1 on channel 9, is used below to check the floor of the velocity
    // byte.
    host->noteOn (100, 60, 1, 9);
    host->noteOn (20'000, 62, 127, 16);    // restarts while a step sounds
    // 28 000 lies 2000 samples into 62's second step; this third key is held on channel 2.
    host->noteOn (20'000 + 6000 + 2000, 64, 50, 2);
    host->noteOff (60'000, 60, 9);
    host->noteOff (60'000, 62, 16);
    host->noteOff (70'000, 64, 2);
    ASSERT_TRUE (host->render (80'000, { 512, 3 }).wasOk());

    const auto events = sent (*host);
    ASSERT_GT (events.size(), 10u);
    // Across three overlapping keys, a restart and their releases, no two notes overlap and none
    // stays on.
    EXPECT_EQ (checkStream (host->getMidiOutput()), -1);

    // At a restart the sounding note ends first, at the same sample as the new one.
    const auto at = std::find_if (events.begin(), events.end(), [] (const RawEvent& e) { return e.position == 20'000; });
    ASSERT_NE (at, events.end());
    // From 100, the steps fall at 6100, 12 100 and 18 100; with the 0.98 gate the last one would
    // sound until 23 980.
    EXPECT_EQ (*at, off (20'000, 72));          // the step of 18100 (60 + 12) still sounding
    EXPECT_EQ (*(at + 1), on (20'000, 62, 64)); // value 0 at full key: half height, 63.5 to even

    // The quietest key at the lowest step still gives a velocity byte of 1.
    for (const auto& e : events)
    {
        if (e.status == 0x90 && e.position < 20'000)
        {
            // Only key 60 at velocity 1 played before 20 000, so each of its note-ons must carry
            // the minimum byte.
            EXPECT_EQ (e.velocity, 1) << e;
        }
    }
}

TEST_F (MidiOutput, RoutesSendTheNotesSoundThemOrBoth)
{
    struct Case { const char* route; bool midi; bool audio; };
    const Case cases[] { { "Internal", false, true }, { "MIDI Only", true, false }, { "Both", true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.route);
        // Calling SetUp again gives each case a fresh instance with empty output.
        SetUp();
        set ("midiOutputMode", c.route);

        // The host's own MIDI (notes on channel 1 too, controllers, bends) never comes back.
        host->noteOn (100, 60, 100);
        host->noteOn (3000, 72, 30, 5);
        host->noteOff (3100, 72, 5);
        // A controller and a pitch bend on channel 1 must not appear in the output either.
        host->addMidiEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 4000);
        host->addMidiEvent (juce::MidiMessage::pitchWheel (1, 9000), 5000);
        host->noteOff (14'000, 60);
        ASSERT_TRUE (host->render (20'000).wasOk());

        // 72 restarted the pass at 3000 and was let go at 3100; 60 is the base again.
        const std::vector<RawEvent> generated { on (100, 60, 100), off (3000, 60), on (3000, 72, 30), off (6000, 72),
                                                on (9000, 65, 100), off (12'000, 65) };
        EXPECT_EQ (sent (*host), c.midi ? generated : std::vector<RawEvent> {});
        EXPECT_EQ (peakOf (host->getRenderedAudio()) > 0.01f, c.audio);
        // Together the two checks mean that a route that sounds is clearly above 0.01, while MIDI
        // Only is exactly silent.
        EXPECT_EQ (peakOf (host->getRenderedAudio()) == 0.0f, ! c.audio);
    }

    // With the math engine off the keys sound directly and nothing is sent on any route.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("engine off, ") + c.route);
        SetUp();
        set ("midiOutputMode", c.route);
        set ("mathEnabled", "off");
        host->noteOn (100, 60, 100);
        host->noteOn (200, 67, 100, 3);
        host->noteOff (9000, 60);
        ASSERT_TRUE (host->render (10'000).wasOk());
        // Keys that reach the synth directly produce no generated MIDI, whatever the route.
        EXPECT_TRUE (host->getMidiOutput().empty());
        EXPECT_EQ (peakOf (host->getRenderedAudio()) > 0.01f, c.audio);
    }
}

TEST_F (MidiOutput, SwitchingTheRouteMidNote)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        juce::int64 at;     // a block start
        std::vector<RawEvent> expected;
    };

    // Steps of 60 at 0 and 65 at 6000, each note sounding for 3000 samples.
    const Case cases[] {
        { "to Internal during a note ends it at once", "Both", "Internal", 2048,
          { on (0, 60, 100), off (2048, 60) } },
        { "from Internal during a gated step joins it", "Internal", "MIDI Only", 2048,
          { on (2048, 60, 100), off (3000, 60), on (6000, 65, 100), off (9000, 65) } },
        { "from Internal after the gate ended waits for the next step", "Internal", "Both", 3584,
          { on (6000, 65, 100), off (9000, 65) } },
        { "between MIDI Only and Both nothing changes", "MIDI Only", "Both", 2048,
          { on (0, 60, 100), off (3000, 60), on (6000, 65, 100), off (9000, 65) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        set ("midiOutputMode", c.from);
        host->noteOn (0, 60, 100);
        // Blocks of 512 put the switch exactly at c.at, which every case sets to a multiple of 512
        // (2048 or 3584).
        ASSERT_TRUE (host->render (c.at, { 512 }).wasOk());
        set ("midiOutputMode", c.to);
        ASSERT_TRUE (host->render (10'000 - c.at, { 512 }).wasOk());
        // In the third case the gate of the step at 0 ended at 3000, before the switch at 3584, so
        // the first output is the step at 6000.
        EXPECT_EQ (sent (*host), c.expected);
    }
}

TEST_F (MidiOutput, SwitchingTheMathEngineOnWithAKeyHeldStartsAtTheNextBlock)
{
    set ("mathEnabled", "off");
    host->noteOn (100, 60, 100);
    // A second key, 64 on channel 4, is the last one pressed when the engine comes on.
    host->noteOn (150, 64, 80, 4);
    ASSERT_TRUE (host->render (2048, { 512 }).wasOk());
    EXPECT_TRUE (host->getMidiOutput().empty());
    EXPECT_GT (peakOf (host->getRenderedAudio()), 0.01f);

    set ("mathEnabled", "on");
    // The engine starts at the block boundary 2048 with the last key, 64 at velocity 80. That note
    // ends 3000 samples later at 5048, and the next step at 8048 plays 69. The render ends at
    // 9216, before 69's gate runs out.
    ASSERT_TRUE (host->render (7168, { 512 }).wasOk());
    EXPECT_EQ (sent (*host), (std::vector<RawEvent> { on (2048, 64, 80), off (5048, 64), on (8048, 69, 80) }));

    // And off again while 69 sounds: it ends at sample 0 of the block that sees the switch.
    const auto at = host->getSamplePosition();
    set ("mathEnabled", "off");
    ASSERT_TRUE (host->render (512).wasOk());
    EXPECT_EQ (sent (*host, at), (std::vector<RawEvent> { off (at, 69) }));
}

TEST_F (MidiOutput, DeactivationEndsTheNoteFirstThingAfterReactivation)
{
    // The same expectations must hold whether the instance is prepared again at the fixture's rate
    // or at a different one.
    for (const auto rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SetUp();
        host->noteOn (100, 60, 100);
        ASSERT_TRUE (host->render (7000).wasOk());     // the step of 6100 (65) sounds

        host->release();
        host->noteOn (host->getSamplePosition(), 72, 100);   // arrives in the first block: after the note-off
        // Blocks are now at most 512 samples, so the render below is a single block.
        ASSERT_TRUE (host->prepare (rate, 512).wasOk());
        const auto at = host->getSamplePosition();
        ASSERT_TRUE (host->render (512).wasOk());

        const auto events = sent (*host, at);
        // Exactly two messages: the note-off for 65 at the block's first sample, then the queued
        // key's note-on.
        ASSERT_EQ (events.size(), 2u);
        EXPECT_EQ (events[0], off (at, 65));
        EXPECT_EQ (events[1], on (at, 72, 100));
    }
}

TEST_F (MidiOutput, AResetEndsTheNoteAtSampleZeroAndSilencesTheBlock)
{
    // A restored state asks for a reset; delay and reverb are off, and the release is long.
    set ("release", "4");
    // Saved before any key is pressed, so restoring it brings back no held keys.
    const auto state = host->saveState();

    host->noteOn (100, 60, 100);
    host->noteOn (200, 64, 100, 2);
    // Sustain pedal down on channel 1; the checks after the reset show that it is gone too.
    host->addMidiEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 300);
    ASSERT_TRUE (host->render (7168, { 512 }).wasOk());   // 64 + 5 = 69 sounding since 6200
    ASSERT_GT (peakOf (host->getLastBlock()), 0.01f);

    host->restoreState (state);
    const auto at = host->getSamplePosition();
    ASSERT_TRUE (host->runBlock (512).wasOk());
    EXPECT_EQ (sent (*host, at), (std::vector<RawEvent> { off (at, 69) }));
    // Exactly zero, not just quiet, despite the long release.
    EXPECT_EQ (peakOf (host->getLastBlock()), 0.0f);

    // The keys and the pedal are gone: nothing plays on.
    ASSERT_TRUE (host->render (30'000).wasOk());
    // Still only that one note-off: nothing is generated in the 30 000 samples that follow.
    EXPECT_EQ (sent (*host, at).size(), 1u);
    EXPECT_EQ (peakOf (host->getLastBlock()), 0.0f);
}

TEST_F (MidiOutput, BlocksOfNoSamplesCarryTheirMidiToTheNextBlock)
{
    struct Case
    {
        const char* name;
        const char* route;
        // Changes the instance after the first 1024 samples; it receives the fixture and the state
        // saved before any key was pressed.
        std::function<void (MidiOutput&, const juce::MemoryBlock&)> action;
        std::vector<RawEvent> expected;   // at positions relative to the next block with samples
    };

    // Expected positions count from the first block that has samples. From Internal, 60 joins at
    // that block and ends at absolute 3000, which is 3000 - 1024 in relative terms. A transport
    // restart ends 60 and then plays it again for a full 3000 samples.
    const Case cases[] {
        { "a deferred note-off", "Both",
          [] (MidiOutput& t, const juce::MemoryBlock&) { t.host->release(); ASSERT_TRUE (t.host->prepare (48000.0, 4096).wasOk()); },
          { off (0, 60) } },
        { "a reset", "Both",
          [] (MidiOutput& t, const juce::MemoryBlock& state) { t.host->restoreState (state); },
          { off (0, 60) } },
        { "the math engine off", "Both",
          [] (MidiOutput& t, const juce::MemoryBlock&) { t.set ("mathEnabled", "off"); },
          { off (0, 60) } },
        { "the route to Internal", "MIDI Only",
          [] (MidiOutput& t, const juce::MemoryBlock&) { t.set ("midiOutputMode", "Internal"); },
          { off (0, 60) } },
        { "the route from Internal", "Internal",
          [] (MidiOutput& t, const juce::MemoryBlock&) { t.set ("midiOutputMode", "Both"); },
          { on (0, 60, 100), off (3000 - 1024, 60) } },
        { "a transport restart", "Both",
          [] (MidiOutput& t, const juce::MemoryBlock&) { t.host->getPlayHead().setPlaying (true); },
          { off (0, 60), on (0, 60, 100), off (3000, 60) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        set ("midiOutputMode", c.route);
        // Saved with the case's route and no held keys.
        const auto state = host->saveState();

        // A note that the restored state keeps held would start again; this one is let go
        // under the reset, and the deferred note-off does not depend on it.
        host->noteOn (0, 60, 100);
        ASSERT_TRUE (host->render (1024, { 512 }).wasOk());    // 60 sounds until 3000

        c.action (*this, state);
        // Two empty blocks cover no position, so whatever the action caused has to wait for the
        // 4000-sample block.
        ASSERT_TRUE (host->runBlock (0).wasOk());
        ASSERT_TRUE (host->runBlock (0).wasOk());
        const auto at = host->getSamplePosition();
        ASSERT_TRUE (host->runBlock (4000).wasOk());

        std::vector<RawEvent> expected;

        // Shifts the relative positions to absolute ones, as sent() reports them.
        for (auto e : c.expected)
        {
            e.position += at;
            expected.push_back (e);
        }

        EXPECT_EQ (sent (*host, at), expected);
    }
}

TEST_F (MidiOutput, BypassEndsTheNoteAndTheSequenceDoesNotComeBack)
{
    // Key 60 on channel 5; the engine's note still goes out on channel 1.
    host->noteOn (100, 60, 100, 5);
    ASSERT_TRUE (host->render (1024, { 512 }).wasOk());    // 60 sounds until 3100

    ASSERT_TRUE (host->setBypassed (true).wasOk());
    host->noteOff (2000, 60, 5);                           // never seen by the engine
    // The empty block covers no position, so the note-off lands at 1024, the first sample rendered
    // after bypass was set.
    ASSERT_TRUE (host->render (2048, { 0, 512 }).wasOk());

    // The note-off at the first bypassed block's first sample; the host's own MIDI goes
    // through untouched while bypassed.
    const auto bypassed = sent (*host, 1024);
    ASSERT_EQ (bypassed.size(), 2u);
    EXPECT_EQ (bypassed[0], off (1024, 60));
    // 0x84 is a note-off on MIDI channel 5: the key released at 2000, not a generated channel-1
    // message.
    EXPECT_EQ (bypassed[1], (RawEvent { 2000, 0x84, 60, 0 }));

    ASSERT_TRUE (host->setBypassed (false).wasOk());
    host->clearRenderedOutput();
    ASSERT_TRUE (host->render (48'000).wasOk());
    EXPECT_TRUE (host->getMidiOutput().empty());
    // The key was released while bypassed, so after bypass ends neither the sequence nor any sound
    // resumes over the next 48 000 samples.
    EXPECT_EQ (peakOf (host->getRenderedAudio()), 0.0f);

    // A key pressed afterwards plays as usual.
    host->noteOn (host->getSamplePosition() + 10, 62, 90);
    const auto at = host->getSamplePosition();
    ASSERT_TRUE (host->render (512).wasOk());
    // The generated note-on follows the new key straight away, at at + 10 and with its velocity of
    // 90.
    EXPECT_EQ (sent (*host, at), (std::vector<RawEvent> { on (at + 10, 62, 90) }));
}

//==============================================================================
TEST (MidiOutputSession, LongRandomSessionsLeaveNoNoteOn)
{
    // Four fixed seeds keep the random sessions repeatable.
    for (const auto seed : { 1u, 2u, 3u, 4u })
    {
        SCOPED_TRACE (seed);
        auto host = test::loadLyrandel();
        ASSERT_NE (host, nullptr);
        ASSERT_TRUE (host->prepare (48000.0, 4096).wasOk());
        ASSERT_TRUE (host->setParameter ("midiOutputMode", "Both").wasOk());
        // The reset target restored at random below: route Both and no keys held.
        const auto state = host->saveState();

        std::mt19937 random (seed);
        // chance(p) is true about p percent of the time. pick(lo, hi) includes both ends, so
        // pick(0, 9) chooses one of ten branches.
        const auto chance = [&] (int percent) { return (int) (random() % 100) < percent; };
        const auto pick = [&] (int lo, int hi) { return lo + (int) (random() % (unsigned) (hi - lo + 1)); };

        const char* routes[] { "Internal", "MIDI Only", "Both" };
        const char* rates[] { "1/1", "1/4", "1/8", "1/16", "1/32", "1/16 T", "1/8 D" };
        // Counts presses per note, so a note pressed twice needs two note-offs before it leaves
        // the map.
        std::map<int, int> pressed;   // note -> note-ons not yet matched by a note-off

        for (int round = 0; round < 400; ++round)
        {
            const auto here = host->getSamplePosition();
            // Each round renders up to 6000 samples, possibly none.
            const auto length = pick (0, 6000);

            // In time order, so that a key is never let go before it is pressed.
            std::vector<juce::int64> times;

            // Up to four events per round, all inside the round's span; with a length of 0 they
            // all sit at here.
            for (int e = pick (0, 4); e > 0; --e)
                times.push_back (here + pick (0, std::max (length - 1, 0)));

            std::sort (times.begin(), times.end());

            for (const auto at : times)
            {
                const auto channel = pick (1, 16);

                // Of the ten branches, three press a key and two release one. The rest send the
                // pedal, a pitch bend, another controller, occasionally an all-sound-off or
                // all-notes-off, or a velocity-0 note-on.
                switch (pick (0, 9))
                {
                    case 0: case 1: case 2:
                    {
                        const auto note = pick (40, 90);
                        host->noteOn (at, note, pick (1, 127), channel);
                        ++pressed[note];
                        break;
                    }

                    case 3: case 4:
                        if (! pressed.empty())
                        {
                            auto key = pressed.begin();
                            // Picks one of the held notes at random; the release can come on a
                            // different channel from the press.
                            std::advance (key, pick (0, (int) pressed.size() - 1));
                            host->noteOff (at, key->first, channel);

                            if (--key->second == 0)
                                pressed.erase (key);
                        }
                        else
                        {
                            // A note-off for a key that may never have been pressed.
                            host->noteOff (at, pick (40, 90), channel);   // a stray one
                        }
                        break;

                    case 5: host->addMidiEvent (juce::MidiMessage::controllerEvent (channel, 64, chance (50) ? 127 : 0), at); break;
                    case 6: host->addMidiEvent (juce::MidiMessage::pitchWheel (channel, pick (0, 16383)), at); break;
                    case 7: host->addMidiEvent (juce::MidiMessage::controllerEvent (channel, pick (1, 11), pick (0, 127)), at); break;
                    // Controllers 120 and 123 are MIDI's all-sound-off and all-notes-off messages.
                    case 8: if (chance (15)) host->addMidiEvent (juce::MidiMessage::controllerEvent (channel, chance (50) ? 120 : 123, 0), at); break;
                    // MIDI treats a note-on with velocity 0 as a note-off; it is not counted in
                    // pressed.
                    default: host->noteOn (at, pick (40, 90), 0, channel); break;   // velocity 0
                }
            }

            // ASSERT_TRUE inside the lambda returns only from the lambda; the failure is still
            // recorded.
            const auto maybeSet = [&] (int percent, const char* id, const juce::String& text)
            {
                if (chance (percent))
                {
                    ASSERT_TRUE (host->setParameter (id, text).wasOk()) << id << " " << text;
                }
            };

            maybeSet (10, "midiOutputMode", routes[pick (0, 2)]);
            maybeSet (6, "mathEnabled", chance (70) ? "on" : "off");
            maybeSet (6, "resetOnNote", chance (50) ? "on" : "off");
            maybeSet (8, "rate", rates[pick (0, 6)]);
            maybeSet (5, "gate", juce::String (pick (50, 980) / 1000.0));
            maybeSet (5, "steps", juce::String (pick (4, 64)));
            // Nine times in ten this sets a tempo from 20 to 400 bpm; otherwise it sets none.
            if (chance (8))  host->getPlayHead().setTempo (chance (90) ? std::optional<double> (pick (20, 400)) : std::nullopt);
            if (chance (8))  host->getPlayHead().setPlaying (chance (50));
            // Restoring the saved state triggers the reset path in the middle of the session.
            if (chance (2))  host->restoreState (state);

            if (chance (2))
            {
                host->release();
                // Reactivation may switch between 44.1 and 48 kHz.
                ASSERT_TRUE (host->prepare (chance (50) ? 44100.0 : 48000.0, 4096).wasOk());
            }

            std::vector<int> sizes;

            // One to four sizes, each zero with a 15% chance and otherwise up to the prepared
            // maximum of 4096.
            for (int n = pick (1, 4); n > 0; --n)
                sizes.push_back (chance (15) ? 0 : pick (1, 4096));

            // render refuses a pattern of only zeros, so such a round runs one empty block instead
            // and renders nothing.
            if (std::all_of (sizes.begin(), sizes.end(), [] (int s) { return s == 0; }))
                ASSERT_TRUE (host->runBlock (0).wasOk());
            else
                ASSERT_TRUE (host->render (length, sizes).wasOk());
        }

        // Every key let go, the pedal up; then a while for the last gate.
        const auto end = host->getSamplePosition();

        // Each outstanding press gets its own note-off on channel 1 at the final position.
        for (const auto& [note, count] : pressed)
            for (int n = 0; n < count; ++n)
                host->noteOff (end, note, 1);

        // Pedal up one sample later, so no note stays sustained.
        host->addMidiEvent (juce::MidiMessage::controllerEvent (1, 64, 0), end + 1);
        // 48 000 more samples, in blocks of 777 after an empty one, give the last gate time to
        // end.
        ASSERT_TRUE (host->render (48'000, { 0, 777 }).wasOk());

        // More than 50 messages show that the session really generated notes, so the stream check
        // below has something to check.
        EXPECT_GT (host->getMidiOutput().size(), 50u);
        EXPECT_EQ (checkStream (host->getMidiOutput()), -1) << "a generated note is left on";
    }
}
