/*
 * Checks the processor's audio callback through TestEngine: output that is bit-identical whatever
 * the block sizes, no heap allocation once blocks are steady, how a host tempo is clamped or
 * ignored, that prepare and release wait for the callback lock, the output gain and its ramp,
 * identical channels, the MIDI-only mode with its peak meter, reset requests and filter switches.
 * Most tests start voices directly through LyrandelProcessorTestAccess, render, and compare whole
 * sample vectors exactly. FixedPlayHead supplies the host position when a test needs a tempo or a
 * playing state.
 */
#include "support/AllocationCounter.h"
#include "support/EngineRendering.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <thread>

namespace
{
    using A = LyrandelProcessorTestAccess;

    /** A host transport that reports a fixed position. */
    struct FixedPlayHead : juce::AudioPlayHead
    {
        // Builds a fresh PositionInfo on every call and sets the tempo only when bpm holds a
        // value, so an empty bpm reports a position without a tempo.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;

            if (bpm.hasValue())
                info.setBpm (*bpm);

            info.setIsPlaying (playing);
            return info;
        }

        // Empty means the host reports no tempo; any double can be stored, including NaN, to test
        // how the callback rejects it.
        juce::Optional<double> bpm;
        bool playing = false;
    };

    /** Everything that runs per sample or per block switched on. */
    void switchEverythingOn (TestEngine& engine)
    {
        engine.set ("osc2Enabled", 1.0f);
        engine.set ("osc2Interval", 3.0f);
        engine.set ("osc2Detune", 7.0f);
        engine.set ("velocityResponse", 0.72f);
        engine.set ("attack", 0.01f);
        engine.set ("sustain", 0.6f);
        engine.set ("release", 0.2f);
        engine.set ("filterEnabled", 1.0f);
        engine.set ("filterSlope", 1.0f);
        engine.set ("filterCutoff", 1200.0f);
        engine.set ("filterResonance", 0.5f);
        engine.set ("filterDrive", 6.0f);
        engine.set ("delayEnabled", 1.0f);
        engine.set ("delayPingPong", 1.0f);
        engine.set ("delayFeedback", 0.5f);
        engine.set ("reverbEnabled", 1.0f);
        engine.set ("reverbMix", 0.4f);
        engine.set ("output", -3.0f);
    }
}

//==============================================================================
TEST (AudioCallback, OutputDoesNotDependOnBlockSizes)
{
    // The note change comes after 3000 samples in every run, so between runs only the way the
    // signal is split into blocks differs.
    const auto firstPart = 3000, secondPart = 30000;

    // Each call builds its own engine, so runs share no state; nextBlockSize is asked again for
    // every block.
    const auto play = [&] (const std::function<int()>& nextBlockSize)
    {
        TestEngine engine (48000.0, 4096);
        switchEverythingOn (engine);
        A::voices (*engine).startVoice (48, 0.9f, true);
        A::voices (*engine).startVoice (55, 0.6f, true);
        A::voices (*engine).startVoice (64, 1.0f, true);

        auto out = engine.renderChannels (firstPart, nextBlockSize);
        A::voices (*engine).releaseVoice (1);
        A::voices (*engine).startVoice (71, 0.7f, true);
        const auto rest = engine.renderChannels (secondPart, nextBlockSize);

        // Appends the second stretch to the first per channel, giving one continuous signal to
        // compare.
        for (size_t c = 0; c < out.size(); ++c)
            out[c].insert (out[c].end(), rest[c].begin(), rest[c].end());

        return out;
    };

    const auto reference = play ([] { return 512; });
    // Guards against a pass where every run is silent.
    ASSERT_GT (peakOf (reference[0]), 0.01f);

    // From single samples up to 4096, the size the engine is built with.
    for (const auto size : { 1, 17, 64, 4096 })
    {
        SCOPED_TRACE (size);
        EXPECT_EQ (play ([size] { return size; }), reference);
    }

    // A fixed seed keeps the random block sizes the same on every test run.
    std::mt19937 random (20240611);
    std::uniform_int_distribution<int> sizes (1, 700);
    EXPECT_EQ (play ([&] { return sizes (random); }), reference) << "random sizes";
}

TEST (AudioCallback, SteadyStateBlocksDoNotAllocate)
{
    TestEngine engine (48000.0, 512);
    switchEverythingOn (engine);
    engine.prepare();

    FixedPlayHead playHead;
    playHead.bpm = 133.0;
    playHead.playing = true;
    // A play head with a tempo makes the tempo path of the callback run during the counted blocks.
    engine.processor.setPlayHead (&playHead);

    for (int n = 0; n < 8; ++n)
        A::voices (*engine).startVoice (50 + 3 * n, 0.8f, true);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Reserves room for the per-block events so the MIDI buffer does not need to grow inside the
    // loop.
    midi.ensureSize (1024);

    for (int block = 0; block < 40; ++block)
    {
        // Events at sample offsets 10, 100 and 300 fall inside the 512-sample block, so the
        // callback has to split the block around them.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 100);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 300);

        // A release halfway through puts a voice's release phase inside the counted blocks.
        if (block == 20)
            A::voices (*engine).releaseVoice (3);

        // The counter covers only the callback; adding the MIDI events above is not counted.
        const ScopedAllocationCounter allocations;

        {
            // Holds the callback lock around processBlock as JUCE's plugin wrappers do.
            const juce::ScopedLock lock (engine.processor.getCallbackLock());
            engine.processor.processBlock (buffer, midi);
        }

        // Blocks 0 to 3 may allocate while things warm up; from block 4 on every callback must
        // make zero allocations.
        if (block >= 4)
        {
            EXPECT_EQ (allocations.getCount(), 0) << "block " << block;
        }
    }
}

TEST (AudioCallback, HostTempoIsClampedAndNaNMeansNone)
{
    // The synced delay shows the tempo the callback settled on.
    const auto play = [] (std::optional<double> bpm, bool withPlayHead)
    {
        TestEngine engine;
        engine.set ("delayEnabled", 1.0f);
        engine.set ("delayMix", 0.7f);
        engine.set ("delayFeedback", 0.5f);
        // A synced division makes the delay time depend on the tempo, so the output differs
        // whenever the settled tempo differs.
        engine.set ("delayDivision", 3.0f);

        FixedPlayHead playHead;

        if (bpm.has_value())
            playHead.bpm = *bpm;

        if (withPlayHead)
            engine.processor.setPlayHead (&playHead);

        A::voices (*engine).startVoice (60, 1.0f, true);
        auto out = engine.render (48000);
        // Detaches the play head before the local FixedPlayHead goes out of scope.
        engine.processor.setPlayHead (nullptr);
        return out;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { std::optional<double> bpm; bool withPlayHead; double sameAs; const char* what; };
    // Each case is compared with a run at the tempo it should settle on: 120 when there is no
    // usable tempo, and the range edges otherwise, so 10 BPM must sound like 20 and 1000 like 400.
    const Case cases[] = {
        { std::nullopt, false, 120.0, "no play head" },
        { std::nullopt, true,  120.0, "a position without a tempo" },
        { nan,          true,  120.0, "a NaN tempo" },
        { 10.0,         true,  20.0,  "below the range" },
        { 1000.0,       true,  400.0, "above the range" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto out = play (c.bpm, c.withPlayHead);

        for (const auto sample : out)
            ASSERT_TRUE (std::isfinite (sample));

        EXPECT_EQ (out, play (c.sameAs, true));
    }

    // Shows that the tempo reaches the output at all; without this the equalities above could pass
    // trivially.
    EXPECT_NE (play (60.0, true), play (120.0, true));
}

TEST (AudioCallback, PrepareAndReleaseHoldTheCallbackLock)
{
    const std::function<void (LyrandelAudioProcessor&)> calls[] = {
        [] (LyrandelAudioProcessor& p) { p.prepareToPlay (48000.0, 256); },
        [] (LyrandelAudioProcessor& p) { p.releaseResources(); },
    };

    for (const auto& call : calls)
    {
        TestEngine engine;
        std::atomic<bool> done { false };
        std::thread host;

        {
            // The test thread holds the lock while a second thread calls prepareToPlay or
            // releaseResources, which should block until this scope ends.
            const juce::ScopedLock lock (engine.processor.getCallbackLock());
            host = std::thread ([&] { call (engine.processor); done = true; });
            // Gives the thread 200 ms to finish if it were not waiting; a pass shows only that it
            // had not finished in that time.
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            EXPECT_FALSE (done.load()) << "finished while the callback lock was held elsewhere";
        }

        // Once the lock is released the call must complete.
        host.join();
        EXPECT_TRUE (done.load());
    }
}

//==============================================================================
TEST (AudioCallback, OutputGainAndItsRamp)
{
    const auto play = [] (float decibels)
    {
        TestEngine engine;
        engine.set ("output", decibels);
        engine.prepare();
        A::voices (*engine).startVoice (60, 1.0f, true);
        return engine.render (2400);
    };

    const auto unity = play (0.0f);
    const auto reduced = play (-6.0f);

    // -6 dB is a factor of 0.5011872 (10^(-6/20)); the gain is set before prepare, so no glide
    // shows from sample 0, and every 11th sample is checked.
    for (size_t i = 0; i < unity.size(); i += 11)
        EXPECT_NEAR (reduced[i], unity[i] * 0.5011872f, 1.0e-6f);

    // a change glides linearly over 25 ms (1200 samples at 48 kHz)
    TestEngine engine;
    engine.set ("output", -6.0f);
    engine.prepare();
    // Lets the gain settle at -6 dB before the change to +6 dB.
    engine.render (64);
    engine.set ("output", 6.0f);

    // Linear factors for -6 dB and +6 dB.
    const auto from = 0.5011872f, to = 1.9952623f;

    for (int i = 1; i <= 1210; ++i)
    {
        // One sample per block, so the gain can be read after each sample.
        engine.render (1, 1);

        // Halfway through the 1200-sample linear glide the gain is the mean of both ends: 0.5 ×
        // (0.501 + 1.995) ≈ 1.248.
        if (i == 600)
        {
            EXPECT_NEAR (A::effects (*engine).getOutputGain(), 0.5f * (from + to), 1.0e-4f);
        }
    }

    // After 1210 samples, past the 1200 of the glide, the gain sits exactly on the target.
    EXPECT_FLOAT_EQ (A::effects (*engine).getOutputGain(), to);
}

TEST (AudioCallback, ChannelsCarryTheSameSignal)
{
    const auto play = [] (int channels)
    {
        TestEngine engine (48000.0, 512, channels);
        engine.set ("filterEnabled", 1.0f);
        engine.set ("osc2Enabled", 1.0f);

        // Sets a one-channel output layout and prepares again so the processor runs in mono.
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            EXPECT_TRUE (engine.processor.setBusesLayout (mono));
            engine.prepare();
        }

        A::voices (*engine).startVoice (52, 1.0f, true);
        A::voices (*engine).startVoice (59, 0.5f, true);
        return engine.renderChannels (9000, 333);
    };

    const auto stereo = play (2);
    const auto mono = play (1);

    ASSERT_GT (peakOf (stereo[0]), 0.05f);
    // Both stereo channels must match bit for bit, and the mono channel must match the stereo left
    // one.
    EXPECT_EQ (stereo[0], stereo[1]);
    ASSERT_EQ (mono.size(), 1u);
    EXPECT_EQ (mono[0], stereo[0]);
}

TEST (AudioCallback, MidiOnlyIsSilentAndPeakFollowsTheOutput)
{
    TestEngine engine;
    A::voices (*engine).startVoice (60, 1.0f, true);

    std::vector<std::vector<float>> block;
    engine.processBlock (512, block);
    // After one block the meter equals the peak of that block's first channel.
    EXPECT_FLOAT_EQ (engine.processor.getOutputPeak(), peakOf (block[0]));
    EXPECT_GT (engine.processor.getOutputPeak(), 0.1f);

    // Mode 1 silences the audio output and mode 2 returns to the voices' own sound.
    engine.set ("midiOutputMode", 1.0f);
    const auto midiOnly = engine.renderChannels (2048);
    EXPECT_EQ (peakOf (midiOnly[0]), 0.0f);
    EXPECT_EQ (peakOf (midiOnly[1]), 0.0f);
    EXPECT_EQ (engine.processor.getOutputPeak(), 0.0f);
    // The voices keep running in MIDI-only mode.
    EXPECT_TRUE (A::voices (*engine).getVoices()[0].active) << "voices keep running";

    // back to the voices' own sound, then silence: the peak decays by 0.88 per block
    engine.set ("midiOutputMode", 2.0f);
    engine.render (512);
    A::voices (*engine).killAllVoices();
    // The first silent block already decays the held peak once (0.88 times the last loud peak), so
    // it is still above 0.1.
    engine.render (512);
    const auto peak = engine.processor.getOutputPeak();
    EXPECT_GT (peak, 0.1f);

    engine.render (512);
    EXPECT_FLOAT_EQ (engine.processor.getOutputPeak(), 0.88f * peak);
}

TEST (AudioCallback, ResetRequestSilencesEverythingAtOnce)
{
    TestEngine engine;
    engine.set ("delayEnabled", 1.0f);
    engine.set ("reverbEnabled", 1.0f);

    for (int n = 0; n < 5; ++n)
        A::voices (*engine).startVoice (60 + n, 1.0f, true);

    engine.render (24000);
    // The next render must be exactly silent, delay and reverb tails included, and every voice
    // inactive.
    engine.processor.requestReset();
    const auto after = engine.renderChannels (24000);

    EXPECT_EQ (peakOf (after[0]), 0.0f);
    EXPECT_EQ (peakOf (after[1]), 0.0f);

    for (const auto& voice : A::voices (*engine).getVoices())
        EXPECT_FALSE (voice.active);
}

TEST (AudioCallback, FilterSwitchResetsEveryStageAtTheBlockStart)
{
    struct Case { const char* id; float value; };
    // Three different settings that should each clear the filter state of every voice.
    const Case cases[] = { { "filterMode", 2.0f }, { "filterSlope", 0.0f }, { "filterEnabled", 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        TestEngine engine;
        engine.set ("filterEnabled", 1.0f);
        A::voices (*engine).startVoice (60, 1.0f, true);
        engine.render (512);
        // A non-zero ic1eq shows that the filter held state before the switch.
        ASSERT_NE (A::voices (*engine).getVoices()[0].filterStage1.ic1eq, 0.0f);

        engine.set (c.id, c.value);
        std::vector<std::vector<float>> empty;
        engine.processBlock (0, empty);     // a block without samples still reacts

        for (const auto& voice : A::voices (*engine).getVoices())
        {
            // Every voice is checked, not only the sounding one, and both stages of each.
            EXPECT_EQ (voice.filterStage1.lastCutoff, -1.0f);
            EXPECT_EQ (voice.filterStage2.lastCutoff, -1.0f);
            EXPECT_EQ (voice.filterStage1.ic1eq, 0.0f);
        }

        // Clearing the filter does not stop the voice.
        EXPECT_TRUE (A::voices (*engine).getVoices()[0].active);
    }
}
