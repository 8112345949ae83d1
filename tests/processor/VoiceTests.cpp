/*
 * Runs the voice engine on its own through VoiceTestEngine and checks it sample by sample. It
 * covers pitch of both oscillators, octave folding, bends and long-run phase, then velocity
 * scaling and the square-root normaliser with its ramp. It also covers slot allocation, stealing
 * and key release, envelope timing, and the packed display states. The last tests render the same
 * dense sequence of starts, releases, steals and cutoff moves through every lane-kernel build, in
 * runs and one sample at a time. They require the results to be bit-identical.
 */
#include "support/EngineRendering.h"
#include "support/VoiceRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// The voice engine on its own, without a processor around it.

namespace
{
    // Converts a MIDI note to hertz with A4 (69) at 440 Hz. Fractional notes express detune in
    // cents.
    double noteFrequency (double note)
    {
        return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
    }

    /** Every build of the lane loops this processor runs, by name. */
    std::vector<std::pair<const char*, const VoiceLaneKernels*>> everyLaneBuild()
    {
        // The baseline and packed builds are always present. AVX2 and AVX-512 are added only when
        // their accessor returns a build.
        std::vector<std::pair<const char*, const VoiceLaneKernels*>> builds { { "baseline", &VoiceLaneKernels::baseline() },
                                                                              { "packed", &VoiceLaneKernels::packed() } };

        if (const auto* wide = VoiceLaneKernels::avx2())
            builds.emplace_back ("AVX2", wide);

        if (const auto* wider = VoiceLaneKernels::avx512())
            builds.emplace_back ("AVX-512", wider);

        return builds;
    }
}

//==============================================================================
TEST (VoicePitch, SoundsTheNoteAndFoldsOctavesAboveTheLimit)
{
    struct Case { int note; double rate; bool osc2Only; int interval; float detune; double expectedHz; const char* what; };
    // Octaves fold while the pitch is above 0.45 fs. Note 127 (about 12544 Hz) passes at 48 kHz,
    // where the limit is 21600 Hz, but halves once at 22.05 kHz, where the limit is 9922.5 Hz. Two
    // octaves up, 50175 Hz at 44.1 kHz halves twice to land under 19845 Hz.
    const Case cases[] = {
        { 69,  48000.0, false, 2, 0.0f,   440.0,                    "A4 is 440 Hz" },
        { 60,  48000.0, false, 2, 0.0f,   noteFrequency (60),       "middle C" },
        { 0,   48000.0, false, 2, 0.0f,   noteFrequency (0),        "lowest note" },
        { 127, 48000.0, false, 2, 0.0f,   noteFrequency (127),      "highest note, below the limit" },
        { 127, 22050.0, false, 2, 0.0f,   noteFrequency (127) / 2,  "above 0.45 fs drops an octave" },
        { 127, 44100.0, true,  6, 0.0f,   noteFrequency (127),      "osc 2 at +2 Oct halves twice" },
        { 60,  48000.0, true,  5, 0.0f,   noteFrequency (79),       "osc 2 at +12th" },
        { 60,  48000.0, true,  2, 25.0f,  noteFrequency (60.25),    "osc 2 detuned a quarter semitone" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = VoiceTestEngine::plainSound();
        settings.osc2Enabled = c.osc2Only;
        // A balance of 1 makes only the second oscillator audible, and 0 only the first.
        settings.oscBalance = c.osc2Only ? 1.0f : 0.0f;
        settings.osc2Interval = c.interval;
        settings.osc2Detune = c.detune;
        VoiceTestEngine engine (c.rate, settings);
        engine.engine.startVoice (c.note, 1.0f, true);

        // Note 0 is about 8.2 Hz, so it gets three seconds to supply enough cycles for the
        // measurement.
        const auto seconds = c.note == 0 ? 3.0 : 0.5;
        const auto out = engine.render ((int) (seconds * c.rate));
        EXPECT_NEAR (measureFrequency (out, c.rate, 2000), c.expectedHz, c.expectedHz * 1.0e-4);
    }
}

TEST (VoicePitch, SecondOscillatorFollowsTheIntervalTableAndDetune)
{
    // This maps each osc2Interval index 0..6 to its offset in semitones. Index 5 is the +19 (a
    // twelfth) used in the pitch cases above.
    const int semitones[] = { -24, -12, 0, 7, 12, 19, 24 };

    for (const auto detune : { -25.0f, 0.0f, 13.0f })
    {
        for (int index = 0; index < 7; ++index)
        {
            SCOPED_TRACE (testing::Message() << "interval " << index << ", detune " << detune);
            VoiceTestEngine engine;
            engine.settings.osc2Interval = index;
            engine.settings.osc2Detune = detune;
            engine.applySettings();
            const auto slot = engine.engine.startVoice (48, 1.0f, true);
            const auto& voice = engine.voice (slot);

            // The increment ratio does not depend on the note. Detune is in cents, so -25 adds a
            // quarter semitone downward.
            const auto ratio = voice.increment2 / voice.increment1;
            EXPECT_NEAR (ratio, std::pow (2.0, (semitones[index] + detune / 100.0) / 12.0), 1.0e-12);
        }
    }
}

TEST (VoicePitch, OscillatorsKeepTheirPhaseThroughLongNotesBendsAndTimeUnheard)
{
    // Each oscillator must sound the sine of its phase summed in double, sample after
    // sample: over seconds, across a bend, and for the second oscillator across the time
    // it was off (it runs on unheard, so switching it on starts mid-cycle).
    auto s = VoiceTestEngine::plainSound();
    s.attack = 0.0f;
    s.decay = 0.0f;
    s.osc2Enabled = false;
    s.oscBalance = 1.0f;        // once on, only the second oscillator is heard
    s.osc2Interval = 3;
    VoiceTestEngine engine (48000.0, s);
    const auto slot = engine.engine.startVoice (57, 1.0f, true);

    const auto twoPi = juce::MathConstants<long double>::twoPi;
    // The reference phases are summed in long double for the whole test, so any drift in the
    // voice's double phase shows up as sample error.
    long double phase1 = 0, phase2 = 0;
    const auto check = [&] (const std::vector<float>& out, bool secondHeard, const char* what)
    {
        const auto increment1 = (long double) engine.voice (slot).increment1;
        const auto increment2 = (long double) engine.voice (slot).increment2;
        auto worst = 0.0;

        for (const auto sample : out)
        {
            // The increments are read after each render has run, so during the bent segment they
            // already hold the bent pitch. The phases continue from the earlier segments.
            const auto expected = 0.34 * std::sin ((double) std::fmod (secondHeard ? phase2 : phase1, twoPi));
            worst = std::max (worst, std::abs ((double) sample - expected));
            phase1 += increment1;
            phase2 += increment2;
        }

        EXPECT_LT (worst, 1.0e-6) << what;
    };

    // The block sizes 512 and 333 and the odd length 30001 put block boundaries mid-cycle, so
    // phase must carry across them.
    check (engine.render (240000, 512), false, "five seconds of the first oscillator");
    engine.engine.setPitchBend (1.5f);
    check (engine.render (30001, 333), false, "bent, the second oscillator still unheard");
    engine.settings.osc2Enabled = true;
    // phase2 has advanced through every earlier sample, so the expected sine starts wherever the
    // unheard oscillator has reached.
    check (engine.render (48000, 512), true, "the second oscillator switched on");
}

TEST (VoicePitch, BendMovesSoundingAndReleasingVoices)
{
    for (const auto bend : { -2.0f, 2.0f })
    {
        SCOPED_TRACE (bend);
        VoiceTestEngine engine;
        const auto held = engine.engine.startVoice (60, 1.0f, true);
        const auto released = engine.engine.startVoice (64, 1.0f, true);
        engine.render (256);
        engine.engine.releaseVoice (released);

        // The bend is in semitones. It must reach both the held voice and the one already
        // releasing.
        engine.engine.setPitchBend (bend);
        engine.render (64);

        const auto& voices = engine.engine.getVoices();
        // The increment is 2π f / fs per sample.
        const auto incrementOf = [&] (double note) { return juce::MathConstants<double>::twoPi * noteFrequency (note) / 48000.0; };
        EXPECT_NEAR (voices[(size_t) held].increment1, incrementOf (60 + bend), 1.0e-12);
        EXPECT_TRUE (voices[(size_t) released].releasing);
        EXPECT_NEAR (voices[(size_t) released].increment1, incrementOf (64 + bend), 1.0e-12);
    }
}

//==============================================================================
TEST (VoiceLevel, VelocityResponseScalesTheEnvelope)
{
    struct Case { float velocity; float response; float expectedGain; };
    const Case cases[] = {
        { 0.5f,  0.0f,  1.0f },      // no response: every velocity at full level
        { 0.5f,  1.0f,  0.5f },      // full response: proportional
        { 0.25f, 0.72f, 0.46f },
        { 0.0f,  1.0f,  0.0f },
        { 1.0f,  0.3f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "velocity " << c.velocity << ", response " << c.response);
        auto s = VoiceTestEngine::plainSound();
        s.velocityResponse = c.response;
        s.attack = 0.0f;
        s.decay = 0.0f;
        s.sustain = 1.0f;
        VoiceTestEngine engine (48000.0, s);
        const auto slot = engine.engine.startVoice (69, c.velocity, true);

        auto peak = 0.0f;

        for (const auto x : engine.render (4800))
            peak = std::max (peak, std::abs (x));

        // With zero attack and decay and a sustain of 1, the envelope level after 4800 samples is
        // the velocity gain alone.
        EXPECT_NEAR (engine.voice (slot).level, c.expectedGain, 1.0e-6f);
        // The allowed error covers samples that miss the exact crest of the 0.34 sine.
        EXPECT_NEAR (peak, 0.34f * c.expectedGain, 2.0e-4f);
    }
}

TEST (VoiceLevel, SumIsNormalisedByTheSquareRootOfTheVoiceCount)
{
    struct Case { int voices; float gain; };
    // The gain is 1/sqrt(n). For 24 voices, 1/sqrt(24) ≈ 0.2041241.
    const Case cases[] = { { 1, 1.0f }, { 2, 0.7071068f }, { 4, 0.5f }, { 24, 0.2041241f } };

    VoiceTestEngine single;
    single.engine.startVoice (57, 1.0f, true);
    // One voice of the same note gives the per-voice waveform. Identical voices sum to n copies of
    // it.
    const auto reference = single.render (4800);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.voices);
        VoiceTestEngine engine;

        for (int v = 0; v < c.voices; ++v)
            engine.engine.startVoice (57, 1.0f, true);

        const auto out = engine.render (4800);
        EXPECT_NEAR (engine.engine.getVoiceGain(), c.gain, 1.0e-6f);

        // past the 15 ms ramp every sample is n voices times the gain
        for (size_t i = 1000; i < out.size(); i += 97)
            EXPECT_NEAR (out[i], reference[i] * (float) c.voices * c.gain, 1.0e-5f);
    }
}

TEST (VoiceLevel, NormaliserRampsOverFifteenMilliseconds)
{
    VoiceTestEngine engine;
    engine.engine.startVoice (60, 1.0f, true);
    engine.render (1024);
    engine.engine.startVoice (67, 1.0f, true);

    // 720 samples is 15 ms at 48 kHz.
    const auto rampLength = 720;    // 15 ms at 48 kHz
    const auto target = 1.0f / std::sqrt (2.0f);

    for (int i = 1; i <= rampLength + 10; ++i)
    {
        engine.render (1, 1);

        if (i == rampLength / 2)
        {
            // Halfway through, the gain sits midway between 1 and 1/sqrt(2), which shows a linear
            // ramp.
            EXPECT_NEAR (engine.engine.getVoiceGain(), 0.5f * (1.0f + target), 1.0e-4f);
        }
        else if (i == rampLength - 1)
        {
            // One sample before the end the gain is still above target. It reaches target only at
            // the 720th sample.
            EXPECT_GT (engine.engine.getVoiceGain(), target);
        }
    }

    EXPECT_FLOAT_EQ (engine.engine.getVoiceGain(), target);
}

//==============================================================================
TEST (VoiceAllocation, TakesTheLowestIdleSlotAndStealsTheOldest)
{
    auto settings = VoiceTestEngine::plainSound();
    settings.release = 0.0f;     // a released voice ends at its next sample
    VoiceTestEngine engine (48000.0, settings);
    // getVoices returns a reference, so later reads of voices see the engine's live slot states.
    auto& voices = engine.engine.getVoices();

    // With every slot idle, starts fill the slots in order and each returns its slot index.
    for (int n = 0; n < VoiceEngine::numVoices; ++n)
        EXPECT_EQ (engine.engine.startVoice (40 + n, 1.0f, true), n);

    // all busy: the earliest start (slot 0) is taken over at once
    EXPECT_EQ (engine.engine.startVoice (100, 1.0f, true), 0);
    EXPECT_EQ (voices[0].note, 100);
    EXPECT_FALSE (voices[0].releasing);
    // This is the 25th start overall, and its stamp is 25.
    EXPECT_EQ (voices[0].startStamp, 25u);

    // now slot 1 holds the oldest start
    EXPECT_EQ (engine.engine.startVoice (101, 1.0f, true), 1);

    int active = 0;

    for (const auto& v : voices)
        active += v.active ? 1 : 0;

    // Stealing replaces notes rather than adding voices, so every one of the 24 slots is still
    // sounding.
    EXPECT_EQ (active, 24);

    // a freed slot in the middle is the lowest idle one, not the one that ended last
    engine.engine.releaseVoice (9);
    engine.engine.releaseVoice (5);
    // A release time of 0 ends both released voices within this one sample.
    engine.render (1);
    ASSERT_FALSE (voices[9].active);
    ASSERT_FALSE (voices[5].active);
    EXPECT_EQ (engine.engine.startVoice (60, 1.0f, true), 5);
}

TEST (VoiceAllocation, EndedVoiceFreesItsSlotAndKeyReleaseSparesSequencedVoices)
{
    auto settings = VoiceTestEngine::plainSound();
    settings.release = 0.02f;
    VoiceTestEngine engine (48000.0, settings);
    auto& voices = engine.engine.getVoices();

    // A final argument of false marks a key-played voice. releaseKeyVoices releases only those,
    // leaving the sequenced voice on the same note sounding.
    const auto direct = engine.engine.startVoice (60, 1.0f, false);
    const auto sequenced = engine.engine.startVoice (60, 1.0f, true);
    engine.render (512);

    engine.engine.releaseKeyVoices (60);
    EXPECT_TRUE (voices[(size_t) direct].releasing);
    EXPECT_FALSE (voices[(size_t) sequenced].releasing);

    // 2000 samples exceed the 960-sample (20 ms) release.
    engine.render (2000);   // 20 ms release ends
    EXPECT_FALSE (voices[(size_t) direct].active);
    // An idle slot reports note -1.
    EXPECT_EQ (voices[(size_t) direct].note, -1);
    // The freed slot is now the lowest idle one, so the next start reuses it.
    EXPECT_EQ (engine.engine.startVoice (62, 1.0f, true), direct);

    engine.engine.killAllVoices();

    for (const auto& v : voices)
        EXPECT_FALSE (v.active);
}

//==============================================================================
TEST (VoiceEnvelope, StagesTakeTheirTimesInSamples)
{
    auto s = VoiceTestEngine::plainSound();
    s.attack = 0.01f;       // 480 samples
    s.decay = 0.02f;        // 960 samples from 1 to the sustain level
    s.sustain = 0.5f;
    s.release = 0.03f;      // 1440 samples from the level at release
    VoiceTestEngine engine (48000.0, s);

    const auto slot = engine.engine.startVoice (69, 1.0f, true);
    const auto& voice = engine.voice (slot);

    std::vector<float> levels;

    for (int i = 0; i < 3000; ++i)
    {
        engine.renderOne();
        // Each level is recorded after its sample, so index i holds the level after i + 1 samples.
        // Hence the + 1 in the checks below.
        levels.push_back (voice.level);
    }

    const auto firstAtOrBelow = [&] (float level, size_t from)
    {
        for (auto i = from; i < levels.size(); ++i)
            if (levels[i] <= level)
                return (int) i;

        return -1;
    };

    const auto peakAt = (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    EXPECT_NEAR (peakAt + 1, 480, 1);
    EXPECT_NEAR (firstAtOrBelow (0.5f, (size_t) peakAt) + 1, 480 + 960, 2);
    // After 3000 samples the envelope has passed 1440 and holds the sustain level exactly.
    EXPECT_FLOAT_EQ (levels.back(), 0.5f);

    engine.engine.releaseVoice (slot);
    int rendered = 0;

    // The 10000 cap keeps the loop finite if the voice never goes inactive.
    while (voice.active && rendered < 10000)
    {
        engine.renderOne();
        ++rendered;

        if (rendered == 720)
        {
            // The release is linear from 0.5 to 0 over 1440 samples, so halfway through it has
            // reached 0.25.
            EXPECT_NEAR (voice.level, 0.25f, 0.001f);
        }
    }

    EXPECT_NEAR (rendered, 1440, 2);
}

TEST (VoiceEnvelope, ReleaseFadesFromItsLevelWhateverTheBlocksAndLaterNotes)
{
    // A release that starts in the decay, with a sustain of 0 and of 0.68. Blocks of
    // every size refresh the envelope settings, and a note started during the release
    // refreshes them again; neither may cut or re-rate the released voice.
    const int releaseSamples = 14400;   // 0.3 s at 48 kHz

    for (const auto sustain : { 0.0f, 0.68f })
    {
        for (const auto blockSize : { 1, 17, 64, 512 })
        {
            SCOPED_TRACE (testing::Message() << "sustain " << sustain << ", block " << blockSize);
            auto s = VoiceTestEngine::plainSound();
            s.attack = 0.001f;
            s.decay = 1.0f;
            s.sustain = sustain;
            s.release = 0.3f;
            VoiceTestEngine engine (48000.0, s);

            const auto slot = engine.engine.startVoice (60, 1.0f, true);
            const auto& voice = engine.voice (slot);
            // After 0.1 s of a 1 s decay the level is still well above the sustain, so the release
            // starts from inside the decay.
            engine.render (4800, blockSize);

            const auto levelAtRelease = voice.level;
            ASSERT_GT (levelAtRelease, sustain + 0.05f);
            engine.engine.releaseVoice (slot);

            int elapsed = 0;
            const auto advance = [&] (int samples)
            {
                engine.render (samples, blockSize);
                elapsed += samples;
            };

            advance (releaseSamples / 4);
            engine.engine.startVoice (72, 1.0f, true);      // a later note
            advance (releaseSamples / 4);
            // The release is linear from the level at release, so after half its length the level
            // has halved whatever the block size.
            EXPECT_NEAR (voice.level, levelAtRelease * 0.5f, 0.002f);
            EXPECT_TRUE (voice.active);

            advance (releaseSamples / 2 - 3);
            EXPECT_TRUE (voice.active);
            advance (6);
            // The released slot must have stopped sounding note 60. The later note 72 may by then
            // occupy a slot, so the test checks the pairing instead of activity alone.
            EXPECT_FALSE (voice.active && voice.note == 60);
        }
    }
}

//==============================================================================
TEST (VoiceDisplay, StatesPackTheSoundingVoicesWithTheirStageAndProgress)
{
    auto s = VoiceTestEngine::plainSound();
    s.attack = 0.1f;
    s.decay = 0.4f;
    s.sustain = 0.68f;
    s.release = 0.5f;
    VoiceTestEngine engine (48000.0, s);
    auto& voices = engine.engine;

    voices.startVoice (40, 1.0f, true);     // slot 0, ended before the look
    voices.startVoice (60, 1.0f, true);     // slot 1, released at 0.375 s
    // The timeline is: slots 0 and 1 start at 0 s. After 0.2 s slot 2 starts, slot 1 releases at
    // 0.375 s, and slot 3 starts at 0.45 s. The look comes at about 0.5 s.
    engine.render (9600);
    voices.startVoice (49, 1.0f, true);     // slot 2, started at 0.2 s
    engine.render (8400);
    voices.releaseVoice (1);
    engine.render (3600);
    voices.startVoice (45, 1.0f, true);     // slot 3, started at 0.45 s
    engine.render (2400);

    // a release of 0 ends slot 0 at its next sample
    engine.settings.release = 0.0f;
    engine.render (1);
    voices.releaseVoice (0);
    engine.render (1);
    engine.settings.release = 0.5f;
    engine.applySettings();

    // The states pack the sounding voices first, in slot order, and skip the ended slot 0. Slot 1
    // is 6000 samples into a 24000-sample release (0.25). Slot 2 is 0.2 s into its 0.4 s decay
    // (0.5). Slot 3 is 0.05 s into its 0.1 s attack (0.5).
    auto states = voices.getDisplayStates();
    EXPECT_EQ (states[0].note, 60);
    EXPECT_EQ (states[0].stage, EnvelopeStage::release);
    EXPECT_NEAR (states[0].progress, 0.25f, 1.0e-3f);
    EXPECT_EQ (states[1].note, 49);
    EXPECT_EQ (states[1].stage, EnvelopeStage::decay);
    EXPECT_NEAR (states[1].progress, 0.5f, 1.0e-3f);
    EXPECT_EQ (states[2].note, 45);
    EXPECT_EQ (states[2].stage, EnvelopeStage::attack);
    EXPECT_NEAR (states[2].progress, 0.5f, 1.0e-3f);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (states[i].active);

    for (size_t i = 3; i < states.size(); ++i)
    {
        EXPECT_FALSE (states[i].active);
        EXPECT_EQ (states[i].note, -1);
        EXPECT_EQ (states[i].stage, EnvelopeStage::none);
    }

    engine.render (2400);                   // just past the attack of slot 3
    states = voices.getDisplayStates();
    EXPECT_EQ (states[2].stage, EnvelopeStage::decay);
    EXPECT_NEAR (states[2].progress, 0.0f, 1.0e-3f);

    // Slot 1's release has ended, so slots 2 and 3 shift down to indices 0 and 1. The sustain
    // stage reports a fixed progress of 0.5.
    engine.render (24000);                  // past attack and decay; slot 1 has ended
    states = voices.getDisplayStates();
    EXPECT_EQ (states[1].note, 45);
    EXPECT_EQ (states[1].stage, EnvelopeStage::sustain);
    EXPECT_FLOAT_EQ (states[1].progress, 0.5f);
    EXPECT_FALSE (states[2].active);
}

TEST (VoiceLanes, EveryBuildOfTheLaneLoopsAndRunsOfSamplesGiveTheSameBits)
{
    // Every build of the lane loops (the widest, and the plain arrays other compilers
    // build) against the baseline, and runs of samples against one sample at a time:
    // every filter mode and slope, with and without drive and the second oscillator,
    // 24 voices in groups whose envelope stages end at different samples, starting,
    // ending and stealing while the cutoff moves.
    const auto builds = everyLaneBuild();

    for (int combination = 0; combination < 16; ++combination)
    {
        SCOPED_TRACE (combination);
        auto s = VoiceTestEngine::plainSound();
        s.filterEnabled = true;
        // The 16 combinations cover four modes, both slopes, and drive on the upper eight. The
        // second oscillator is on whenever the index is not a multiple of 3.
        s.filterMode = combination % 4;
        s.filterSlope = (combination / 4) % 2 == 1;
        s.filterDrive = combination / 8 == 1 ? 7.0f : 0.0f;
        s.osc2Enabled = combination % 3 != 0;
        s.osc2Interval = 5;
        s.osc2Detune = -7.0f;
        s.filterResonance = 0.8f;
        s.filterEnvAmount = 40.0f;
        s.filterAttack = 0.05f;
        s.filterDecay = 0.2f;
        s.release = 0.05f;
        s.velocityResponse = 0.6f;

        const auto play = [&] (const VoiceLaneKernels& kernels, bool inRuns)
        {
            VoiceTestEngine engine (48000.0, s);
            engine.engine.useLaneKernels (kernels);
            std::vector<float> out;

            for (int block = 0; block < 40; ++block)
            {
                // Nine starts every third block give 126 starts over 40 blocks on 24 slots, which
                // forces repeated stealing. Even v start sequenced voices and odd v key voices.
                if (block % 3 == 0)
                    for (int v = 0; v < 9; ++v)
                        engine.engine.startVoice (30 + (block * 7 + v * 5) % 70, 0.3f + 0.07f * (float) v, v % 2 == 0);

                // releaseAllKeyVoices ends only the key-played starts, so releasing voices mix
                // with sequenced ones.
                if (block % 5 == 4)
                    engine.engine.releaseAllKeyVoices();

                // The cutoff rises 150 Hz each block, so coefficients change at every block while
                // voices start and end.
                engine.settings.filterCutoff = 300.0f + 150.0f * (float) block;
                engine.engine.setSettings (engine.settings);
                engine.engine.beginBlock();
                std::vector<float> samples (300);

                if (inRuns)
                {
                    // Rendering in runs of 7 and then 293 samples must match the baseline taken
                    // one sample at a time.
                    engine.engine.render (samples.data(), 7);
                    engine.engine.render (samples.data() + 7, 293);
                }
                else
                {
                    for (auto& sample : samples)
                        sample = engine.engine.renderSample();
                }

                engine.engine.endBlock();
                out.insert (out.end(), samples.begin(), samples.end());
            }

            return out;
        };

        const auto reference = play (VoiceLaneKernels::baseline(), false);
        // This guards against the whole comparison passing on silence.
        EXPECT_GT (*std::max_element (reference.begin(), reference.end()), 0.01f);

        for (const auto& [name, build] : builds)
        {
            SCOPED_TRACE (name);
            const auto inRuns = play (*build, true);
            ASSERT_EQ (reference.size(), inRuns.size());
            // memcmp compares raw bits, so even a last-place rounding difference between builds
            // fails the test.
            EXPECT_EQ (0, std::memcmp (reference.data(), inRuns.data(), reference.size() * sizeof (float)));
        }
    }
}

TEST (VoiceLanes, NewResonanceIsTakenAtTheNextSampleWhileTheCutoffHolds)
{
    // A steady cutoff never asks for new coefficients by itself: a new resonance must
    // still reach both stages of every sounding voice at the first sample it applies to,
    // in every build of the lane loops.
    const auto builds = everyLaneBuild();

    for (const auto& [name, build] : builds)
    {
        SCOPED_TRACE (name);

        // The build pointer is captured by value, because a structured binding cannot be captured
        // directly.
        const auto play = [build = build] (float laterResonance)
        {
            auto s = VoiceTestEngine::plainSound();
            s.filterEnabled = true;
            // A slope of 1 selects 24 dB, so both stages must pick up the new resonance.
            s.filterSlope = 1;
            s.filterCutoff = 900.0f;
            s.filterEnvAmount = 0.0f;
            s.filterResonance = 0.1f;
            VoiceTestEngine engine (48000.0, s);
            engine.engine.useLaneKernels (*build);

            for (const auto note : { 48, 55, 64 })
                engine.engine.startVoice (note, 0.8f, true);

            engine.render (2048);
            engine.settings.filterResonance = laterResonance;
            return engine.render (512);
        };

        const auto steady = play (0.1f);
        const auto moved = play (0.9f);
        // A difference on the very first sample shows the new resonance took effect without
        // waiting for a cutoff change.
        EXPECT_NE (steady[0], moved[0]);
        EXPECT_NE (steady[511], moved[511]);
    }
}
