#include "HostTestSupport.h"

#include <cmath>
#include <vector>

using namespace lyrandel::host;

namespace
{
    /** A generated note event: where, on or off, which note, which velocity byte. */
    struct NoteEvent
    {
        juce::int64 position;
        bool on;
        int note;
        int velocity;

        bool operator== (const NoteEvent& other) const
        {
            return position == other.position && on == other.on && note == other.note && velocity == other.velocity;
        }
    };

    std::ostream& operator<< (std::ostream& os, const NoteEvent& e)
    {
        return os << (e.on ? "on " : "off ") << e.note << " v" << e.velocity << " @" << e.position;
    }

    std::vector<NoteEvent> noteEvents (const PluginHost& host, juce::int64 from = 0, juce::int64 to = INT64_MAX)
    {
        std::vector<NoteEvent> events;

        for (const auto& m : host.getMidiOutput())
            if (m.samplePosition >= from && m.samplePosition < to && (m.message.isNoteOn() || m.message.isNoteOff()))
                events.push_back ({ m.samplePosition, m.message.isNoteOn(), m.message.getNoteNumber(), m.message.getVelocity() });

        return events;
    }

    std::vector<juce::int64> noteOnPositions (const PluginHost& host)
    {
        std::vector<juce::int64> positions;

        for (const auto& e : noteEvents (host))
            if (e.on)
                positions.push_back (e.position);

        return positions;
    }

    /** The default pass (Waves Sine over 16 steps, Major, range 8, curve 0.5) as offsets from
        the base key. Worked by hand: the value is sin (2 pi i / 16) raised, sign kept, to the
        power sqrt (0.35 x 3) = 1.0247; k = round (8 x value) scale degrees of the major scale.
        |sin| 0.38268 -> 0.37371 -> k 3 (+5); 0.70711 -> 0.70108 -> k 6 (+11);
        0.92388 -> 0.92207 -> k 7 (+12); 1 -> k 8 (+14); and mirrored below the base.
    */
    constexpr int defaultPassOffsets[16] { 0, 5, 11, 12, 14, 12, 11, 5, 0, -5, -10, -12, -13, -12, -10, -5 };

    class StepClock : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            host = test::loadLyrandel();
            ASSERT_NE (host, nullptr);
            set ("midiOutputMode", "MIDI Only");
            set ("gate", "0.5");
        }

        void set (const char* id, const juce::String& text)
        {
            ASSERT_TRUE (host->setParameter (id, text).wasOk()) << id << " " << text;
        }

        std::unique_ptr<PluginHost> host;
    };
}

//==============================================================================
TEST_F (StepClock, StepsBeginEveryStepLengthFromTheNoteOnsOwnSampleInAnyBlocks)
{
    const std::vector<std::vector<int>> patterns { { 512 }, { 7 }, { 4096, 0, 1, 333 }, { 100, 0, 0, 2900 } };

    for (const auto& pattern : patterns)
    {
        SCOPED_TRACE (testing::Message() << "first block " << pattern.front() << " of " << pattern.size());
        host = test::loadLyrandel();
        set ("midiOutputMode", "MIDI Only");
        set ("gate", "0.5");
        ASSERT_TRUE (host->prepare (48000.0, 4096).wasOk());

        host->noteOn (1100, 60, 100, 3);
        ASSERT_TRUE (host->render (1100 + 10 * 6000, pattern).wasOk());

        // "1/16" at 120 BPM and 48 kHz is 6000 samples; gate 0.5 ends each note after 3000.
        std::vector<NoteEvent> expected;

        for (int k = 0; k < 10; ++k)
        {
            const auto note = 60 + defaultPassOffsets[k];
            expected.push_back ({ 1100 + 6000 * k, true, note, 100 });
            expected.push_back ({ 1100 + 6000 * k + 3000, false, note, 0 });
        }

        EXPECT_EQ (noteEvents (*host), expected);
    }
}

TEST_F (StepClock, FractionalStepLengthsAreKept)
{
    struct Case { const char* rate; double bpm; double sampleRate; double beats; };

    const Case cases[] {
        { "1/16",   120.0, 44100.0, 0.25 },          // 5512.5
        { "1/16 T", 133.0, 44100.0, 1.0 / 6.0 },     // 3315.789...
        { "1/8 D",  97.0,  48000.0, 0.75 },          // 22268.04...
        { "1/32",   400.0, 44100.0, 0.125 },         // 826.875
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        host = test::loadLyrandel();
        set ("midiOutputMode", "MIDI Only");
        set ("rate", c.rate);
        host->getPlayHead().setTempo (c.bpm);
        ASSERT_TRUE (host->prepare (c.sampleRate, 512).wasOk());

        const auto length = c.sampleRate * 60.0 / c.bpm * c.beats;
        const juce::int64 start = 333;
        const int steps = 40;

        host->noteOn (start, 60, 100);
        ASSERT_TRUE (host->render (start + (juce::int64) std::ceil (steps * length) - 1, { 512, 97 }).wasOk());

        // Step k begins at the first sample at or after k x length from the note-on.
        std::vector<juce::int64> expected;

        for (int k = 0; k < steps; ++k)
            expected.push_back (start + (juce::int64) std::ceil (k * length));

        EXPECT_EQ (noteOnPositions (*host), expected);
    }
}

TEST_F (StepClock, GateLengthInSamples)
{
    struct Case { const char* gate; juce::int64 samples; };

    // Steps of 6000 samples. The gate is a float on a 0.001 grid: the values that are
    // exact in float end their notes exactly; 0.72 lands a little above, so its note
    // ends at the first whole sample past 4320.
    const Case cases[] { { "0.5", 3000 }, { "0.25", 1500 }, { "0.125", 750 }, { "0.72", 4321 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gate);
        host = test::loadLyrandel();
        set ("midiOutputMode", "MIDI Only");
        set ("gate", c.gate);
        ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());

        host->noteOn (50, 60, 100);
        ASSERT_TRUE (host->render (50 + 3 * 6000).wasOk());

        const auto events = noteEvents (*host);
        ASSERT_EQ (events.size(), 6u);

        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_EQ (events[2 * k].position, 50 + 6000 * (juce::int64) k);
            EXPECT_EQ (events[2 * k + 1].position - events[2 * k].position, c.samples);
            EXPECT_FALSE (events[2 * k + 1].on);
        }
    }
}

TEST_F (StepClock, TempoAndRateChangesTakeEffectAtTheNextStep)
{
    struct Case { const char* name; const char* rate; double bpm; juce::int64 newLength; };

    const Case cases[] {
        { "tempo halved",  "1/16", 60.0,  12000 },
        { "tempo doubled", "1/16", 240.0, 3000 },
        { "rate 1/8",      "1/8",  120.0, 12000 },
        { "rate 1/32",     "1/32", 120.0, 3000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host = test::loadLyrandel();
        set ("midiOutputMode", "MIDI Only");
        ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());

        host->noteOn (100, 60, 100);
        ASSERT_TRUE (host->render (7168).wasOk());    // steps at 100 and 6100 so far

        set ("rate", c.rate);
        host->getPlayHead().setTempo (c.bpm);
        ASSERT_TRUE (host->render (12100 + 3 * c.newLength + 1 - 7168).wasOk());

        // The step running at the change keeps its length; the following ones take the new one.
        const std::vector<juce::int64> expected { 100, 6100, 12100, 12100 + c.newLength, 12100 + 2 * c.newLength,
                                                  12100 + 3 * c.newLength };
        EXPECT_EQ (noteOnPositions (*host), expected);
    }
}

TEST_F (StepClock, TransportStartWithAKeyHeldRestartsAtTheBlockStart)
{
    ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());

    // Started with no key held: nothing to restart, and the later key starts normally.
    host->getPlayHead().setPlaying (true);
    ASSERT_TRUE (host->render (1024).wasOk());
    host->noteOn (1124, 60, 100);
    ASSERT_TRUE (host->render (8192 - 1024).wasOk());
    ASSERT_EQ (noteOnPositions (*host), (std::vector<juce::int64> { 1124, 7124 }));

    // Still playing: no restart. Stopped for a block and started again (the note of
    // 7124 still sounding): its note-off and the pass from its start, at the block start.
    host->getPlayHead().setPlaying (false);
    ASSERT_TRUE (host->render (512).wasOk());
    host->getPlayHead().setPlaying (true);
    host->clearRenderedOutput();
    const juce::int64 restart = host->getSamplePosition();
    ASSERT_TRUE (host->render (12100).wasOk());

    const std::vector<NoteEvent> expected {
        { restart, false, 65, 0 }, { restart, true, 60, 100 }, { restart + 3000, false, 60, 0 },
        { restart + 6000, true, 65, 100 }, { restart + 9000, false, 65, 0 },
        { restart + 12000, true, 71, 100 },
    };
    EXPECT_EQ (noteEvents (*host), expected);
}

TEST_F (StepClock, ResetOnNoteDecidesWhetherAFurtherKeyRestartsThePass)
{
    struct Case { const char* resetOnNote; std::vector<NoteEvent> noteOns; };

    // 60 at 100; 64 at 7000 (while 60 is held), released at 13000.
    const Case cases[] {
        // On: the pass restarts at 7000 on 64; after the release, 60 is the base again.
        { "on",  { { 100, true, 60, 100 }, { 6100, true, 65, 100 }, { 7000, true, 64, 90 },
                   { 13000, true, 60 + 5, 100 }, { 19000, true, 60 + 11, 100 } } },
        // Off: the pass keeps its position; 64 is the base of the step at 12100 only.
        { "off", { { 100, true, 60, 100 }, { 6100, true, 65, 100 }, { 12100, true, 64 + 11, 90 },
                   { 18100, true, 60 + 12, 100 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resetOnNote);
        host = test::loadLyrandel();
        set ("midiOutputMode", "MIDI Only");
        set ("resetOnNote", c.resetOnNote);
        set ("gate", "0.5");
        ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());

        host->noteOn (100, 60, 100);
        host->noteOn (7000, 64, 90, 2);
        host->noteOff (13000, 64, 2);
        ASSERT_TRUE (host->render (20000, { 512, 31 }).wasOk());

        std::vector<NoteEvent> ons;

        for (const auto& e : noteEvents (*host))
            if (e.on)
                ons.push_back (e);

        EXPECT_EQ (ons, c.noteOns);

        // Either way, a key pressed while none is held starts the pass at its own sample.
        host->noteOff (20000, 60);
        host->noteOn (26789, 67, 100);
        ASSERT_TRUE (host->render (10000, { 512, 31 }).wasOk());
        EXPECT_EQ (noteEvents (*host, 26789), (std::vector<NoteEvent> { { 26789, true, 67, 100 }, { 29789, false, 67, 0 } }));
    }
}

TEST_F (StepClock, WorkedPassesPlayTheSameNotesInEveryBlockSize)
{
    struct Setting { const char* id; const char* text; };

    struct Case
    {
        const char* name;
        std::vector<Setting> settings;
        int base;
        int velocity;
        std::vector<std::pair<int, int>> notes;   // per position: note and velocity byte, note -1 for a rest
    };

    std::vector<std::pair<int, int>> defaultPass;

    for (const auto offset : defaultPassOffsets)
        defaultPass.push_back ({ 60 + offset, 100 });

    const Case cases[] {
        { "the default pass", {}, 60, 100, defaultPass },

        // sin (2 pi i / 8) over the ping-pong path 0..7..1; Minor Pentatonic (0 3 5 7 10) from 57,
        // range 5: k = round (5 x 0.70108) = 4 gives +10, k = 5 gives +12; negative values rest.
        // Height velocity at depth 1 is 0.5 value + 0.5 of the full key: 63.5 rounds to the even 64,
        // 0.85054 x 127 to 108.
        { "ping pong, Minor Pentatonic, positive gate, height velocity",
          { { "steps", "8" }, { "traversal", "Ping Pong" }, { "scale", "Minor Pentatonic" }, { "mathRange", "5" },
            { "gateMode", "Positive" }, { "velocityMode", "Height" }, { "velocityDepth", "1" } },
          57, 127,
          { { 57, 64 }, { 67, 108 }, { 69, 127 }, { 67, 108 }, { 57, 64 }, { -1, 0 }, { -1, 0 },
            { -1, 0 }, { -1, 0 }, { -1, 0 }, { 57, 64 }, { 67, 108 }, { 69, 127 }, { 67, 108 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<NoteEvent> first;

        for (const auto& pattern : std::vector<std::vector<int>> { { 512 }, { 64 }, { 4096, 1, 0, 1999 } })
        {
            host = test::loadLyrandel();
            set ("midiOutputMode", "Both");
            set ("gate", "0.5");

            for (const auto& s : c.settings)
                set (s.id, s.text);

            ASSERT_TRUE (host->prepare (48000.0, 4096).wasOk());

            const juce::int64 start = 2222;
            const auto positions = (int) c.notes.size() + 2;   // into the next pass
            host->noteOn (start, c.base, c.velocity);
            ASSERT_TRUE (host->render (start + 6000 * (juce::int64) positions, pattern).wasOk());

            std::vector<NoteEvent> expected;

            for (int k = 0; k < positions; ++k)
            {
                const auto [note, velocity] = c.notes[(size_t) k % c.notes.size()];

                if (note >= 0)
                {
                    expected.push_back ({ start + 6000 * k, true, note, velocity });
                    expected.push_back ({ start + 6000 * k + 3000, false, note, 0 });
                }
            }

            EXPECT_EQ (noteEvents (*host), expected) << "blocks of " << pattern.front();

            if (first.empty())
                first = noteEvents (*host);
            else
                EXPECT_EQ (noteEvents (*host), first);
        }
    }
}
