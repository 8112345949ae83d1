/*
 * Tests StepSequencer through RecordedActions, an Actions implementation that appends one line to
 * a log for each callback. takeLog returns the log and empties it, so each assertion checks
 * exactly the actions since the last take, in order. The first test follows a key starting the
 * clock, a step's voice and MIDI note, its gate closing, and key-up stopping the clock. The second
 * plays keys with the engine off: pedal, pitch wheel, all-notes-off, then switching the engine on.
 * The third checks that skipping quiet samples produces the same actions at the same sample
 * indices as ticking every sample.
 */
#include "processor/math/StepMapping.h"
#include "processor/sequencer/StepSequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The step sequencer on its own: what it asks of the rest of the instrument, in order.

namespace
{
    /** Writes down every action the sequencer takes. */
    struct RecordedActions final : StepSequencer::Actions
    {
        // Slots are handed out as 0, 1, 2… in call order, so "releaseVoice 0" refers to the first
        // voice started. Velocity is ignored.
        int startVoice (int note, float, bool sequenced) override
        {
            log.push_back ("startVoice " + std::to_string (note) + (sequenced ? " step" : " key"));
            return nextSlot++;
        }

        void releaseVoice (int slot) override        { log.push_back ("releaseVoice " + std::to_string (slot)); }
        void releaseKeyVoices (int note) override    { log.push_back ("releaseKeyVoices " + std::to_string (note)); }
        void releaseAllKeyVoices() override          { log.push_back ("releaseAllKeyVoices"); }
        void killAllVoices() override                { log.push_back ("killAllVoices"); }
        // The log keeps only the integer part of the bend: a bend anywhere from 1 up to but not
        // including 2 semitones logs "setPitchBend 1".
        void setPitchBend (float semitones) override { log.push_back ("setPitchBend " + std::to_string ((int) semitones)); }

        // sounding models a single outgoing note. sendNoteOff logs only while a note is on, so
        // repeated offs leave one entry.
        void sendNoteOn (int note, float) override   { log.push_back ("sendNoteOn " + std::to_string (note)); sounding = true; }
        void sendNoteOff() override                  { if (sounding) log.push_back ("sendNoteOff"); sounding = false; }
        bool isNoteSounding() const override         { return sounding; }

        void showStep (float, float, int note, int step) override
        {
            log.push_back ("showStep " + std::to_string (note) + " " + std::to_string (step));
        }

        void clearStep() override                    { log.push_back ("clearStep"); }
        void setPlayhead (int position) override     { log.push_back ("setPlayhead " + std::to_string (position)); }

        // Returns a copy and clears, so the next take starts empty.
        std::vector<std::string> takeLog()           { auto taken = log; log.clear(); return taken; }

        std::vector<std::string> log;
        bool sounding = false;
        int nextSlot = 0;
    };

    using Log = std::vector<std::string>;
}

TEST (StepSequencer, AKeyStartsTheClockAndEachStepActsInOrder)
{
    SettingsSnapshot s;
    s.steps = 4;
    s.gate = 0.5f;
    RecordedActions actions;
    StepSequencer sequencer (actions);
    sequencer.prepare (s);

    // A key press starts the clock and resets the playhead to -1 before any step has played.
    sequencer.handleMidiMessage (juce::MidiMessage::noteOn (1, 60, 1.0f), s);
    EXPECT_TRUE (sequencer.isRunning());
    EXPECT_EQ (actions.takeLog(), (Log { "setPlayhead -1", "clearStep" }));

    // Computes the note the sequencer should play for step 0 of 4 from key 60. The ASSERT stops
    // the test if that step's gate is off, since the expected log assumes it sounds.
    const auto first = lyrandel::mapStep (s, 0, s.steps, 60);
    ASSERT_TRUE (first.gate);
    const auto note = std::to_string (first.note);

    // The first argument is samples per step. This first tick plays step 0 at once: it shows the
    // step, starts the voice, sends MIDI, then moves the playhead.
    sequencer.tick (100.0, s);
    EXPECT_EQ (actions.takeLog(), (Log { "showStep " + note + " 0", "startVoice " + note + " step",
                                         "sendNoteOn " + note, "setPlayhead 0" }));
    EXPECT_EQ (sequencer.getOpenGateNote(), first.note);

    // the gate closes half way through the step
    for (int i = 1; i < 50; ++i)
        sequencer.tick (100.0, s);

    // Ticks 1 to 49 fall inside the open gate: 0.5 × 100 = 50 samples, so nothing happens.
    EXPECT_TRUE (actions.takeLog().empty());
    // The 51st tick, at sample 50 of the step, closes the gate. MIDI off is sent before the voice
    // in slot 0 is released.
    sequencer.tick (100.0, s);
    EXPECT_EQ (actions.takeLog(), (Log { "sendNoteOff", "releaseVoice 0" }));
    EXPECT_EQ (sequencer.getOpenGateNote(), -1);

    // letting go of the key stops the clock
    sequencer.handleMidiMessage (juce::MidiMessage::noteOff (1, 60), s);
    // Releasing the key logs the same pair as starting did.
    EXPECT_FALSE (sequencer.isRunning());
    EXPECT_EQ (actions.takeLog(), (Log { "setPlayhead -1", "clearStep" }));
}

TEST (StepSequencer, WithTheEngineOffKeysAndPedalPlayVoices)
{
    SettingsSnapshot s;
    s.mathEnabled = false;
    RecordedActions actions;
    StepSequencer sequencer (actions);
    sequencer.prepare (s);

    sequencer.handleMidiMessage (juce::MidiMessage::noteOn (1, 60, 1.0f), s);
    sequencer.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 64, 127), s);
    sequencer.handleMidiMessage (juce::MidiMessage::noteOff (1, 60), s);
    // The pedal goes down before the key is released, so the noteOff only marks the key sustained
    // and leaves its voice alone.
    EXPECT_EQ (actions.takeLog(), (Log { "startVoice 60 key" }));
    EXPECT_TRUE (sequencer.getKeys()[60].sustained);

    sequencer.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 64, 0), s);
    sequencer.handleMidiMessage (juce::MidiMessage::pitchWheel (1, 16383), s);
    sequencer.handleMidiMessage (juce::MidiMessage::allNotesOff (1), s);
    // Pedal up releases the sustained key's voices. The full wheel (16383) logs a bend of 1 after
    // truncation. All-notes-off resets the playhead and kills every voice.
    EXPECT_EQ (actions.takeLog(), (Log { "releaseKeyVoices 60", "setPitchBend 1", "setPlayhead -1", "clearStep",
                                         "killAllVoices" }));

    // switching the engine on releases the keys' voices and starts the clock for held keys
    sequencer.handleMidiMessage (juce::MidiMessage::noteOn (1, 64, 1.0f), s);
    // Drops the key voice started for 64; only the switch's own actions are checked.
    actions.takeLog();
    s.mathEnabled = true;
    // Turning the engine on releases every key voice. Because key 64 is still held, the clock
    // restarts with the playhead at -1.
    sequencer.followMathEngine (s);
    EXPECT_EQ (actions.takeLog(), (Log { "releaseAllKeyVoices", "setPlayhead -1", "clearStep" }));
    EXPECT_TRUE (sequencer.isRunning());

    sequencer.followMathEngine (s);      // no change, nothing to do
    EXPECT_TRUE (actions.takeLog().empty());
}

TEST (StepSequencer, SkippingQuietSamplesGivesTheSameActionsAtTheSameSamples)
{
    // The callback ticks once at each event or action and skips the quiet samples between;
    // every action must fall on the sample it falls on when ticking sample by sample.
    struct Case { double samplesPerStep; float gate; bool mathEnabled; };
    // Covers a fractional step length, steps of 2.5 and 1 sample, a very short gate, and the
    // engine off.
    const Case cases[] { { 6000.3, 0.72f, true }, { 2.5, 0.5f, true }, { 1.0, 0.98f, true },
                         { 733.0, 0.05f, true }, { 500.0, 0.5f, false } };
    // Pairs of sample index and message, in ascending order; play delivers each one at its sample.
    const std::vector<std::pair<int, juce::MidiMessage>> events { { 10, juce::MidiMessage::noteOn (1, 60, 1.0f) },
                                                                  { 3001, juce::MidiMessage::noteOn (1, 64, 0.5f) },
                                                                  { 5000, juce::MidiMessage::noteOff (1, 60) },
                                                                  { 9000, juce::MidiMessage::noteOff (1, 64) },
                                                                  { 9500, juce::MidiMessage::noteOn (1, 67, 0.8f) } };
    constexpr int length = 14000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samplesPerStep);
        SettingsSnapshot s;
        s.gate = c.gate;
        s.mathEnabled = c.mathEnabled;

        const auto play = [&] (bool skipping)
        {
            RecordedActions actions;
            StepSequencer sequencer (actions);
            sequencer.prepare (s);
            Log timed;
            size_t next = 0;

            // Stamps each action logged since the last call with the sample index i, so the two
            // runs compare timing as well as order.
            const auto note = [&] (int sample)
            {
                for (const auto& entry : actions.takeLog())
                    timed.push_back (std::to_string (sample) + " " + entry);
            };

            for (int i = 0; i < length;)
            {
                // Every event due at or before i is handled before the tick, as the callback does
                // at an event.
                for (; next < events.size() && events[next].first <= i; ++next)
                    sequencer.handleMidiMessage (events[next].second, s);

                sequencer.tick (c.samplesPerStep, s);
                note (i);

                const auto nextEvent = next < events.size() ? events[next].first : length;
                // nextEvent - i - 1 samples lie strictly between i and the next event, and
                // skipQuietSamples returns how many of them it passed. For example, at i = 10 with
                // the next event at 3001, at most 2990 are skipped, so the next tick lands on 3001
                // or earlier.
                i += 1 + (skipping ? sequencer.skipQuietSamples (nextEvent - i - 1, s) : 0);
            }

            return timed;
        };

        const auto sampleBySample = play (false);
        // More than four timed actions, so equal logs cannot come from two runs that did nothing.
        EXPECT_GT (sampleBySample.size(), 4u);
        EXPECT_EQ (play (true), sampleBySample);
    }
}
