/*
 * Checks the math scope snapshot that the processor publishes for display. Its step notes, preview
 * values and velocities must equal what lyrandel::mapStep, rawStepValue and shapeValue give. The
 * snapshot fills in batches by block size and reports ready only when complete, its generation
 * counter moves only for settings that enter the hash, and its current step and playhead follow
 * the step clock. runBlocks drives processBlock under the callback lock, and one test reads
 * snapshots and voice states from a second thread while blocks rebuild the pass, counting any copy
 * that mixes two generations.
 */
#include "support/ProcessorTestAccess.h"
#include "processor/math/StepMapping.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace
{
    using A = LyrandelProcessorTestAccess;

    /** Runs blocks of one size under the callback lock, with optional MIDI in the first. */
    void runBlocks (LyrandelAudioProcessor& p, int count, int blockSize, juce::MidiBuffer firstBlockMidi = {})
    {
        // Two channels of blockSize samples, reused for every block.
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < count; ++i)
        {
            juce::MidiBuffer midi;
            // Only the first block carries firstBlockMidi; the rest run with empty buffers.
            if (i == 0)
                midi = firstBlockMidi;

            // The callback lock is taken for each block.
            const juce::ScopedLock lock (p.getCallbackLock());
            p.processBlock (buffer, midi);
        }
    }

    // A channel-1 note-on at velocity 100 at the given offset.
    juce::MidiBuffer noteOn (int note, int sample = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), sample);
        return midi;
    }

    /** The notes of one pass as the step clock would play them around `base`. */
    std::vector<int> expectedStepNotes (const SettingsSnapshot& s, int base)
    {
        std::vector<int> notes;
        // One note per position of the pass, which can be longer than steps; a rest shows as -1,
        // as the gated checks below rely on.
        const auto pass = lyrandel::passLength (s, s.steps);

        for (int j = 0; j < pass; ++j)
            notes.push_back (lyrandel::mapStep (s, j, s.steps, base).note);

        return notes;
    }
}

TEST (MathScope, DefaultSnapshotFillsInWithThePassOfTheDefaultSettings)
{
    LyrandelAudioProcessor p;
    auto before = p.getMathScopeSnapshot();
    // Before prepareToPlay nothing is playing, so the current step, note and playhead are -1.
    EXPECT_EQ (before.currentStep, -1);
    EXPECT_EQ (before.currentNote, -1);
    EXPECT_EQ (before.playhead, -1);

    p.prepareToPlay (48000.0, 512);
    auto early = p.getMathScopeSnapshot();
    // Right after prepare the fill is not complete yet.
    EXPECT_FALSE (early.ready);

    // 40 blocks of 512 complete the fill. The defaults are then 16 points around key 60, family
    // and system 0, a rate of a quarter beat and a gate of 0.72.
    runBlocks (p, 40, 512);
    auto snapshot = p.getMathScopeSnapshot();

    EXPECT_TRUE (snapshot.ready);
    EXPECT_EQ (snapshot.pointCount, 16);
    EXPECT_EQ (snapshot.baseNote, 60);
    EXPECT_EQ (snapshot.family, 0);
    EXPECT_EQ (snapshot.system, 0);
    EXPECT_DOUBLE_EQ (snapshot.rateBeats, 0.25);
    EXPECT_FLOAT_EQ (snapshot.gateLength, 0.72f);
    EXPECT_EQ (snapshot.currentStep, -1);
    EXPECT_EQ (snapshot.playhead, -1);

    const auto expected = expectedStepNotes (p.getSettings(), 60);
    for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_EQ (snapshot.stepNotes[j], expected[j]) << "step " << j;

    // rests appear as -1 where a gate source shuts steps
    setParameterValue (p, "gateMode", 1);   // "Positive"
    runBlocks (p, 40, 512);
    snapshot = p.getMathScopeSnapshot();
    const auto gated = expectedStepNotes (p.getSettings(), 60);
    // The Positive gate mode must shut at least one step of the default pass.
    EXPECT_NE (std::count (gated.begin(), gated.end(), -1), 0);
    for (size_t j = 0; j < gated.size(); ++j)
        EXPECT_EQ (snapshot.stepNotes[j], gated[j]) << "step " << j;

    // position 64 of a 16-step preview shows step roundToInt (15 * 64 / 127) = 8
    const auto s = p.getSettings();
    EXPECT_FLOAT_EQ (snapshot.previewValues[64], (float) lyrandel::shapeValue (s, lyrandel::rawStepValue (s, 8, 16), 8, 16));
}

TEST (MathScope, GenerationFollowsTheHashedSettingsOnly)
{
    LyrandelAudioProcessor p;
    p.prepareToPlay (44100.0, 256);
    runBlocks (p, 2, 256);

    struct Change { const char* id; float value; bool rebuilds; };
    // Applied in order, each followed by one block; rebuilds says whether the generation must
    // move. chaosFormula at 5 changes nothing while family 0 is active, but once mathFamily is 3
    // the change to 7 does.
    const Change changes[] = {
        { "rate", 2, false }, { "gate", 0.3f, false }, { "filterCutoff", 500, false }, { "output", -20, false },
        { "chaosFormula", 5, false },                       // an inactive family's selector
        { "waveFormula", 3, true }, { "steps", 12, true }, { "scale", 4, true }, { "valueOffset", 0.001f, true },
        { "chaosSeedX", 0.5f, true }, { "bitMask", 17, true }, { "mathFamily", 3, true }, { "chaosFormula", 7, true },
    };

    for (const auto& c : changes)
    {
        const auto before = p.getMathScopeSnapshot().generation;
        setParameterValue (p, c.id, c.value);
        runBlocks (p, 1, 256);
        const auto after = p.getMathScopeSnapshot().generation;
        // Only whether the generation changed is compared, not by how much.
        EXPECT_EQ (after != before, c.rebuilds) << c.id;
    }

    // the rate and gate still reach the snapshot without a rebuild
    auto snapshot = p.getMathScopeSnapshot();
    // rate and gate reached the snapshot without moving the generation; family 3 and system 7 come
    // from the last two changes.
    EXPECT_DOUBLE_EQ (snapshot.rateBeats, 1.0);
    EXPECT_FLOAT_EQ (snapshot.gateLength, 0.3f);
    EXPECT_EQ (snapshot.family, 3);
    EXPECT_EQ (snapshot.system, 7);
}

TEST (MathScope, PassLengthsAndTheHeldKeyMoveTheSnapshot)
{
    // With ping-pong traversal a pass of n steps has 2n - 2 points: 16 gives 30, 64 gives 126 and
    // 4 gives 6.
    const std::pair<int, int> pingPong[] = { { 16, 30 }, { 64, 126 }, { 4, 6 } };

    for (auto [steps, points] : pingPong)
    {
        LyrandelAudioProcessor p;
        setParameterValue (p, "traversal", 2);
        setParameterValue (p, "steps", (float) steps);
        p.prepareToPlay (48000.0, 4096);
        runBlocks (p, 20, 4096);
        auto snapshot = p.getMathScopeSnapshot();
        EXPECT_EQ (snapshot.pointCount, points) << steps;
        EXPECT_TRUE (snapshot.ready) << steps;
    }

    LyrandelAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    runBlocks (p, 40, 512);
    const auto before = p.getMathScopeSnapshot().generation;
    // Pressing 67 in the first of 40 more blocks makes it the base note and moves the generation.
    runBlocks (p, 40, 512, noteOn (67));
    auto snapshot = p.getMathScopeSnapshot();
    EXPECT_GT (snapshot.generation, before);
    EXPECT_EQ (snapshot.baseNote, 67);
    const auto expected = expectedStepNotes (p.getSettings(), 67);
    for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_EQ (snapshot.stepNotes[j], expected[j]) << "step " << j;
}

TEST (MathScope, FillsInBatchesByBlockSizeAndIsReadyOnlyWhenComplete)
{
    // block size -> entries per batch; one batch about every 64 samples
    struct Case { int blockSize; int batch; int blocksPerBatch; };
    // For each block size, the entries added per batch and the blocks one batch takes: 16 and 32
    // sample blocks need 4 and 2 blocks per entry, and larger blocks add 2, 4 or 8 entries each.
    const Case cases[] = { { 16, 1, 4 }, { 32, 1, 2 }, { 64, 2, 1 }, { 128, 2, 1 }, { 512, 4, 1 }, { 2048, 8, 1 } };

    for (const auto& c : cases)
    {
        LyrandelAudioProcessor p;
        setParameterValue (p, "steps", 64);
        p.prepareToPlay (48000.0, c.blockSize);
        // prepare computes one batch of its own for the largest block
        const auto afterPrepare = A::display (p).getStepFillIndex();
        // prepareToPlay has already added one batch, so the index starts at the batch size.
        EXPECT_EQ (afterPrepare, c.batch) << c.blockSize;

        int blocks = 0;
        // Until all 64 steps are filled, the snapshot must not be ready.
        while (A::display (p).getStepFillIndex() < 64)
        {
            const auto filled = A::display (p).getStepFillIndex();
            EXPECT_FALSE (p.getMathScopeSnapshot().ready) << c.blockSize << " at " << filled;
            runBlocks (p, 1, c.blockSize);
            ++blocks;
            ASSERT_LT (blocks, 10000);
        }

        EXPECT_TRUE (p.getMathScopeSnapshot().ready) << c.blockSize;
        // Blocks needed for the rest: 512 gives (64 - 4) / 4 x 1 = 15, and 16 gives (64 - 1) / 1 x
        // 4 = 252.
        EXPECT_EQ (blocks, (64 - afterPrepare) / c.batch * c.blocksPerBatch) << c.blockSize;
        // The preview fill moves with the step fill: for 512 it is 4 x (1 + 15) = 64, capped at
        // the 128 preview positions.
        EXPECT_EQ (A::display (p).getPreviewFillIndex(), std::min (128, c.batch * (1 + (64 - afterPrepare) / c.batch))) << c.blockSize;
    }
}

TEST (MathScope, CurrentPointAndPlayheadFollowTheStepClock)
{
    LyrandelAudioProcessor p;
    p.prepareToPlay (48000.0, 500);
    // The key goes down at sample 0, so step k starts at 6000 k.
    runBlocks (p, 1, 500, noteOn (60, 0));

    const auto s = p.getSettings();

    // 1/16 at 120 BPM and 48 kHz: a step every 6000 samples, so 12 blocks of 500 each
    for (int step = 0; step < 20; ++step)
    {
        auto snapshot = p.getMathScopeSnapshot();
        const auto position = step % 16;
        const auto expected = lyrandel::mapStep (s, position, 16, 60);

        EXPECT_EQ (snapshot.currentStep, position);
        EXPECT_EQ (snapshot.currentNote, expected.note);
        EXPECT_FLOAT_EQ (snapshot.currentX, (float) expected.point.x);
        EXPECT_FLOAT_EQ (snapshot.currentY, (float) expected.point.y);
        // The playhead spreads the 16 steps over 0 to 127: step 8 gives roundToInt (8 / 15 x 127)
        // = 68, and step 15 gives 127.
        EXPECT_EQ (snapshot.playhead, juce::roundToInt (position / 15.0 * 127.0));

        // 12 blocks of 500 advance exactly one step; 20 iterations cross the wrap from step 15
        // back to 0.
        runBlocks (p, 12, 500);
    }

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    // Releasing the only key stops the clock, and the current fields go back to -1.
    runBlocks (p, 1, 500, off);
    auto stopped = p.getMathScopeSnapshot();
    EXPECT_EQ (stopped.currentStep, -1);
    EXPECT_EQ (stopped.currentNote, -1);
    EXPECT_EQ (stopped.playhead, -1);
}

TEST (MathScope, VoiceDisplayStatesAreTheEnginesBetweenBlocks)
{
    LyrandelAudioProcessor p;
    p.prepareToPlay (48000.0, 480);
    runBlocks (p, 1, 480);

    // Before any voice starts, every display slot is inactive with no note and no envelope stage.
    for (auto& state : p.getVoiceDisplayStates())
    {
        EXPECT_FALSE (state.active);
        EXPECT_EQ (state.note, -1);
        EXPECT_EQ (state.stage, EnvelopeStage::none);
    }

    // Started directly on the voice engine, without MIDI.
    A::voices (p).startVoice (40, 1.0f, true);
    A::voices (p).startVoice (52, 1.0f, true);
    runBlocks (p, 3, 480);

    const auto states = p.getVoiceDisplayStates();
    // The processor's copy, taken between blocks, must equal the engine's own states field by
    // field.
    const auto expected = A::voices (p).getDisplayStates();

    for (size_t i = 0; i < states.size(); ++i)
    {
        EXPECT_EQ (states[i].active, expected[i].active);
        EXPECT_EQ (states[i].note, expected[i].note);
        EXPECT_EQ (states[i].stage, expected[i].stage);
        EXPECT_EQ (states[i].progress, expected[i].progress);
    }

    // The second voice started sits in slot 1.
    EXPECT_EQ (states[1].note, 52);
}

TEST (MathScope, HashStepsAndQuantisedFloatsFollowTheFormat)
{
    // the values a small offset enters the hash with
    EXPECT_EQ ((uint32_t) juce::roundToInt (-0.001f * 10000.0f), 4294967286u);
    // The quantised offset enters as an unsigned 32-bit value, so -10 wraps to 2^32 - 10 =
    // 4294967286 while +10 stays 10.
    EXPECT_EQ ((uint32_t) juce::roundToInt (0.001f * 10000.0f), 10u);

    const uint64_t h1 = hashCombine (hashSeed, 1);
    // hashCombine must follow this exact formula, shifts and constant included.
    EXPECT_EQ (h1, hashSeed ^ (1 + 0x9e3779b97f4a7c15ull + (hashSeed << 6) + (hashSeed >> 2)));
    // Order matters: combining 1 then 2 differs from combining 2 then 1.
    EXPECT_NE (hashCombine (h1, 2), hashCombine (hashCombine (hashSeed, 2), 1));
}

TEST (MathScope, CopiesStayConsistentWhileTheAudioThreadRebuilds)
{
    // each family is paired with its own step count and every round with its own key,
    // so a copy mixing two generations shows up as a mismatch
    const auto stepsOf = [] (int family) { return (family + 1) * 4 + 4; };

    // Families 0 to 4 use 8, 12, 16, 20 and 24 steps. The expected passes come from default
    // settings with only family and steps changed, for every base from 48 to 71.
    std::map<std::pair<int, int>, std::vector<int>> passes;   // (family, base note) -> step notes
    for (int family = 0; family < 5; ++family)
        for (int base = 48; base < 72; ++base)
        {
            SettingsSnapshot s;
            s.mathFamily = family;
            s.steps = stepsOf (family);
            passes[{ family, base }] = expectedStepNotes (s, base);
        }

    LyrandelAudioProcessor p;
    // The processor starts with the step count of family 0, matching the map.
    setParameterValue (p, "steps", (float) stepsOf (0));
    p.prepareToPlay (48000.0, 64);

    std::atomic<bool> done { false };
    std::atomic<int> accepted { 0 }, inconsistent { 0 };

    // Copies snapshots and voice states repeatedly until done is set, counting the ready snapshots
    // it accepts and every inconsistency.
    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto snapshot = p.getMathScopeSnapshot();
            const auto voiceStates = p.getVoiceDisplayStates();

            for (const auto& state : voiceStates)
                if (state.active && (state.note < 0 || state.note > 127))
                    ++inconsistent;

            if (! snapshot.ready)
                continue;

            ++accepted;

            // A step count that does not fit the family, or a system other than 0, means fields
            // from different generations.
            if (snapshot.pointCount != stepsOf (snapshot.family) || snapshot.system != 0)
            {
                ++inconsistent;
                continue;
            }

            const auto found = passes.find ({ snapshot.family, snapshot.baseNote });
            if (found == passes.end())
            {
                if (snapshot.baseNote != 60)   // the default key, before any note
                    ++inconsistent;
                continue;
            }

            for (int j = 0; j < snapshot.pointCount; ++j)
                if (snapshot.stepNotes[(size_t) j] != found->second[(size_t) j])
                    ++inconsistent;

            // Entries past the pass must be -1.
            for (int j = snapshot.pointCount; j < 128; ++j)
                if (snapshot.stepNotes[(size_t) j] != -1)
                    ++inconsistent;
        }
    });

    juce::AudioBuffer<float> buffer (2, 64);
    // 300 rounds, each changing family, steps and velocityMode and then running 48 blocks of 64
    // samples.
    for (int round = 0; round < 300; ++round)
    {
        const auto family = round % 5;
        setParameterValue (p, "mathFamily", (float) family);
        setParameterValue (p, "steps", (float) stepsOf (family));
        setParameterValue (p, "velocityMode", (float) (round % 4));

        for (int block = 0; block < 48; ++block)
        {
            // The first block of each round presses a new key at offset 3. 48 + (round x 7) mod 24
            // runs through all 24 bases from 48 to 71, since 7 and 24 share no factor.
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (round * 7) % 24, (juce::uint8) 90), 3);
            const juce::ScopedLock lock (p.getCallbackLock());
            p.processBlock (buffer, midi);
        }
    }

    done = true;
    reader.join();
    // The reader must have seen at least one ready snapshot, and no copy may be inconsistent.
    EXPECT_GT (accepted.load(), 0);
    EXPECT_EQ (inconsistent.load(), 0);
}

TEST (MathScope, RememberedPointsGiveExactlyWhatFreshEvaluationsGive)
{
    const char* const selectors[] = { "waveFormula", "geometryFormula", "sequenceFormula", "chaosFormula", "bitwiseFormula" };
    // Number of systems per family, in the order of selectors.
    const int systemCounts[] = { 14, 20, 20, 20, 20 };

    // the direct computation, with no memory between evaluations
    const auto expectPassMatches = [] (LyrandelAudioProcessor& p, const char* what)
    {
        const auto snapshot = p.getMathScopeSnapshot();
        const auto s = p.getSettings();
        ASSERT_TRUE (snapshot.ready) << what;

        // The pass is clamped to the 1 to 128 entries the snapshot holds.
        const auto pass = std::clamp (lyrandel::passLength (s, s.steps), 1, 128);
        for (int i = 0; i < 128; ++i)
        {
            // Preview position i maps linearly to a step: with a pass of 16, i = 64 gives
            // roundToInt (15 x 64 / 127) = 8.
            const auto step = juce::roundToInt ((double) std::max (pass - 1, 1) * ((double) i / 127.0));
            const auto value = lyrandel::shapeValue (s, lyrandel::rawStepValue (s, step, s.steps), step, s.steps);
            // Exact equality: remembered points must give the same floats as fresh evaluation,
            // with preview values clamped to -1 to 1.
            ASSERT_EQ (snapshot.previewValues[(size_t) i], (float) juce::jlimit (-1.0, 1.0, value)) << what << " preview " << i;
            ASSERT_EQ (snapshot.previewVelocities[(size_t) i], lyrandel::velocityForStep (s, step, s.steps, value)) << what << " preview " << i;
        }

        for (int j = 0; j < pass; ++j)
        {
            const auto mapped = lyrandel::mapStep (s, j, s.steps, snapshot.baseNote);
            ASSERT_EQ (snapshot.stepNotes[(size_t) j], mapped.note) << what << " step " << j;
            ASSERT_EQ (snapshot.stepVelocities[(size_t) j], mapped.velocity) << what << " step " << j;
        }
    };

    for (int family = 0; family < 5; ++family)
        for (int system = 0; system < systemCounts[family]; ++system)
        {
            LyrandelAudioProcessor p;
            setParameterValue (p, "mathFamily", (float) family);
            setParameterValue (p, selectors[family], (float) system);
            setParameterValue (p, "pitchMode", 2);      // Delta reads the previous position too
            setParameterValue (p, "traversal", (float) (system % 6));
            // steps grows 5, 8, 11 and so on with the system, and traversal cycles through 0 to 5,
            // so each system gets a different pass.
            setParameterValue (p, "steps", (float) (5 + system * 3));
            setParameterValue (p, "velocityMode", 4);
            setParameterValue (p, "gateMode", 2);
            p.prepareToPlay (48000.0, 4096);
            runBlocks (p, 20, 4096);
            const auto what = std::to_string (family) + "/" + std::to_string (system);
            expectPassMatches (p, what.c_str());

            // a rebuild that keeps the remembered points: only the key and the wrap move
            setParameterValue (p, "wrapMode", 3);
            runBlocks (p, 20, 4096, noteOn (50));
            expectPassMatches (p, (what + " kept").c_str());

            // and one that must forget them: a single knob of the family's own
            const std::pair<const char*, float> ownKnob[] = { { "waveWarp", 0.4f }, { "geometryScan", 0.7f },
                                                              { "sequenceVariant", 0.9f }, { "chaosSeedY", 0.6f },
                                                              { "bitStride", 7.0f } };
            // One parameter of the family's own, which must make the remembered points be
            // evaluated afresh.
            setParameterValue (p, ownKnob[family].first, ownKnob[family].second);
            runBlocks (p, 20, 4096);
            expectPassMatches (p, (what + " renewed").c_str());
        }
}
