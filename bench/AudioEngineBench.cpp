/*
 * Benchmarks the processor's processBlock in real time under several loads: the everything-on
 * patch with a chosen number of restarted voices, silence with delay and reverb running, and the
 * default patch with one key held under a chosen set of lane loops. EverythingOn, PlainVoices and
 * OneKeyDefaultPatch each expose processNextBlock, which measure calls once per iteration before
 * reporting audio seconds per wall second as realtime_x. PlainVoices computes the same voices with
 * plain library calls and drives an EverythingOn that starts no voices, so its own effects stages
 * still run. With --callgrind, main skips the timing and runs a fixed number of blocks through
 * runCountedBlocks.
 */
#include "tests/support/ProcessorTestAccess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
    // Shared by every benchmark here: it sets the processor's rate, the oscillator increments, the
    // filter's clamp and coefficients, and the audio seconds in realtime_x.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** The processor with both oscillators, the 24 dB filter with its envelope moving,
        drive, delay and reverb on, and `numVoices` notes restarted every two seconds.
    */
    struct EverythingOn
    {
        // voicesToStart is the number of notes this object restarts itself. voicesToPlay is only
        // read by PlainVoices, which passes 0 here so the processor's own voices stay silent while
        // its effects still run.
        explicit EverythingOn (int voicesToPlay, int voicesToStart)
            : numVoices (voicesToPlay), voicesStarted (voicesToStart)
        {
            const std::pair<const char*, float> parameters[] = {
                { "osc2Enabled", 1.0f }, { "osc2Interval", 3.0f }, { "osc2Detune", 6.0f }, { "oscBalance", 0.4f },
                { "attack", 0.01f }, { "decay", 0.5f }, { "sustain", 0.7f }, { "release", 0.5f },
                { "filterEnabled", 1.0f }, { "filterSlope", 1.0f }, { "filterMode", 0.0f }, { "filterCutoff", 900.0f },
                { "filterResonance", 0.4f }, { "filterEnvAmount", 36.0f }, { "filterKeyTrack", 0.5f }, { "filterDrive", 6.0f },
                { "filterAttack", 0.3f }, { "filterDecay", 1.6f }, { "filterSustain", 0.1f },
                { "delayEnabled", 1.0f }, { "delayPingPong", 1.0f }, { "delayFeedback", 0.5f }, { "delayMix", 0.3f },
                { "reverbEnabled", 1.0f }, { "reverbMix", 0.3f },
            };

            // Parameters are set before prepareToPlay, so the processor is prepared with the patch
            // already in place.
            for (const auto& [id, value] : parameters)
                setParameterValue (processor, id, value);

            processor.prepareToPlay (sampleRate, blockSize);
        }

        // Steps through fifths folded into four octaves from 36: voice 0 gives 36, voice 1 gives
        // 43, and voice 7 gives 36 + 49 % 48 = 37. Every result lies between 36 and 83.
        static int noteOf (int voice)       { return 36 + (voice * 7) % 48; }

        void processNextBlock()
        {
            // Notes restart every two seconds, so the filter envelope is always moving.
            if (block++ % blocksPerNote == 0)
            {
                // Every voice is killed first, so each restart leaves exactly voicesStarted notes
                // sounding rather than piling new ones onto old tails.
                LyrandelProcessorTestAccess::voices (processor).killAllVoices();

                for (int v = 0; v < voicesStarted; ++v)
                    LyrandelProcessorTestAccess::voices (processor).startVoice (noteOf (v), 0.8f, true);
            }

            // The block runs under the processor's callback lock, as it would when a host calls
            // it.
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }

        LyrandelAudioProcessor processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        const int numVoices, voicesStarted;
        // The result is (int) 187.5 = 187 blocks, which is 187 × 512 / 48000 ≈ 1.995 s between
        // restarts. Block 0 restarts as well, so notes sound from the first block.
        const int blocksPerNote = (int) (2.0 * sampleRate / blockSize);
        int block = 0;
    };

    //==============================================================================
    /** The same voices computed the plain way, for a ratio measured in the same minute:
        a double sin per oscillator, a pow per cutoff, std::tanh for the drive, and a
        float tan whenever a filter stage's cutoff has moved past its tolerance.
    */
    struct PlainVoices
    {
        struct Stage
        {
            float process (float x, float fc, float r, int mode)
            {
                // Cutoff is clamped to between 8 Hz and 0.475 × 48000 = 22800 Hz, which keeps the
                // tan below its pole at half the sample rate.
                fc = fc < 8.0f ? 8.0f : std::min (fc, (float) (0.475 * sampleRate));

                // Coefficients are recomputed only when cutoff moves by more than 0.1 % of its
                // last value (at least 0.25 Hz) or resonance moves by more than 0.001. At 900 Hz
                // the tolerance is 0.9 Hz. lastCutoff starts at -1, so the first call always
                // computes them.
                if (std::abs (fc - lastCutoff) > std::max (0.001f * std::abs (lastCutoff), 0.25f)
                    || std::abs (r - lastResonance) > 0.001f)
                {
                    const auto g = std::tan (juce::MathConstants<float>::pi * fc / (float) sampleRate);
                    // Damping falls as resonance rises: r = 0.4 gives k = 1.264, and r = 0 gives k
                    // = 2.
                    k = 2.0f - 1.84f * r;
                    a1 = 1.0f / ((k + g) * g + 1.0f);
                    a2 = a1 * g;
                    a3 = a2 * g;
                    lastCutoff = fc;
                    lastResonance = r;
                }

                // Trapezoidal state-variable update: the two integrator states ic1eq and ic2eq
                // yield band and low, and high is whatever remains of the input.
                const auto d = x - ic2eq;
                const auto band = a1 * ic1eq + a2 * d;
                const auto low = a2 * ic1eq + ic2eq + a3 * d;
                ic1eq = 2.0f * band - ic1eq;
                ic2eq = 2.0f * low - ic2eq;
                const auto high = x - k * band - low;
                // Mode 1 is band pass, 2 high pass, 3 low plus high (a notch), and 0 or any other
                // value low pass.
                return mode == 1 ? band : mode == 2 ? high : mode == 3 ? low + high : low;
            }

            float ic1eq = 0, ic2eq = 0, a1 = 1, a2 = 0, a3 = 0, k = 2, lastCutoff = -1, lastResonance = -1;
        };

        struct PlainVoice
        {
            juce::ADSR amp, filter;
            double phase1 = 0, phase2 = 0, increment1 = 0, increment2 = 0;
            float velocity = 0.8f;
            int note = 60;
            Stage stage1, stage2;
        };

        // The engine gets voicesToPlay as numVoices but starts 0 voices, so its processBlock adds
        // only the stages after the voices.
        explicit PlainVoices (int voicesToPlay) : engine (voicesToPlay, 0)
        {
            for (auto& v : voices)
            {
                v.amp.setSampleRate (sampleRate);
                v.filter.setSampleRate (sampleRate);
                v.amp.setParameters ({ 0.01f, 0.5f, 0.7f, 0.5f });
                v.filter.setParameters ({ 0.3f, 1.6f, 0.1f, 0.5f });
            }
        }

        void processNextBlock()
        {
            // This reads engine.block before engine.processNextBlock increments it, so the plain
            // voices restart on the same blocks the engine would.
            if (engine.block % engine.blocksPerNote == 0)
            {
                for (int i = 0; i < engine.numVoices; ++i)
                {
                    auto& v = voices[(size_t) i];
                    // A fresh voice resets phases, filter stages and velocity, but keeps the
                    // envelopes copied from the old one so their sample rate and parameters
                    // survive.
                    PlainVoice fresh;
                    fresh.amp = v.amp;
                    fresh.filter = v.filter;
                    fresh.note = EverythingOn::noteOf (i);
                    v = fresh;
                    v.amp.reset();
                    v.filter.reset();
                    // Equal-tempered pitch as a phase step per sample: note 69 gives 2π × 440 /
                    // 48000, and note 36 gives about 65.4 Hz. The second oscillator sits 7.06
                    // semitones higher.
                    v.increment1 = juce::MathConstants<double>::twoPi * 440.0 * std::pow (2.0, (v.note - 69.0) / 12.0) / sampleRate;
                    v.increment2 = juce::MathConstants<double>::twoPi * 440.0 * std::pow (2.0, (v.note + 7.06 - 69.0) / 12.0) / sampleRate;
                    v.amp.noteOn();
                    v.filter.noteOn();
                }
            }

            // The drive blends half-way (u = 0.5) between the dry signal and tanh(4.5 × out) /
            // tanh(4.5). That divisor maps an input of 1 to exactly 1.
            const auto u = 0.5f, k = 7.0f * u + 1.0f;

            for (int i = 0; i < blockSize; ++i)
            {
                auto sum = 0.0f;

                for (int n = 0; n < engine.numVoices; ++n)
                {
                    auto& v = voices[(size_t) n];
                    const auto a = v.amp.getNextSample();
                    const auto e = v.filter.getNextSample();
                    const auto s1 = (float) std::sin (v.phase1);
                    const auto s2 = (float) std::sin (v.phase2);
                    v.phase1 += v.increment1;
                    v.phase2 += v.increment2;
                    v.phase1 -= v.phase1 >= juce::MathConstants<double>::twoPi ? juce::MathConstants<double>::twoPi : 0.0;
                    v.phase2 -= v.phase2 >= juce::MathConstants<double>::twoPi ? juce::MathConstants<double>::twoPi : 0.0;

                    // Works out to the velocity itself, 0.8.
                    const auto gain = (v.velocity - 1.0f) + 1.0f;
                    auto out = gain * a * 0.34f * (0.6f * s1 + 0.4f * s2);
                    // The same 900 Hz base, 0.5 key tracking and 36-semitone envelope amount as
                    // the parameters above. Note 60 at full envelope gives 900 × 2³ = 7200 Hz;
                    // note 36 with the envelope at zero gives 900 × 2⁻¹ = 450 Hz.
                    const auto cutoff = 900.0f * std::pow (2.0f, ((float) (v.note - 60) * 0.5f + e * 36.0f) / 12.0f);
                    out = out + (std::tanh (k * out) / std::tanh (k) - out) * u;
                    // Two stages in series make the 24 dB slope; the second one runs at 0.42 of
                    // the first stage's resonance.
                    out = v.stage1.process (out, cutoff, 0.4f, 0);
                    sum += v.stage2.process (out, cutoff, 0.4f * 0.42f, 0);
                }

                // voiceSum is only handed to DoNotOptimize, which keeps the compiler from dropping
                // the voice loop.
                voiceSum[(size_t) i] = sum;
            }

            // the stages after the voices (delay, reverb, output) as the processor runs them
            engine.processNextBlock();
            benchmark::DoNotOptimize (voiceSum.data());
        }

        EverythingOn engine;
        // One plain voice per processor voice, indexed from 0 up to engine.numVoices.
        std::array<PlainVoice, LyrandelAudioProcessor::numVoices> voices;
        std::array<float, blockSize> voiceSum {};
    };

    //==============================================================================
    template <typename Engine>
    void measure (benchmark::State& state, Engine& engine)
    {
        // ClobberMemory after each block makes the block's writes count as used.
        for (auto _ : state)
        {
            engine.processNextBlock();
            benchmark::ClobberMemory();
        }

        // Example: 9375 iterations are 9375 × 512 / 48000 = 100 s of audio. kIsRate divides this
        // by the elapsed seconds, so 100 s rendered in 2 s reads as 50, i.e. fifty times real
        // time.
        const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }

    /** Real-time factor of processBlock with `voices` voices and every stage running. */
    void processBlockWithEverythingOn (benchmark::State& state)
    {
        // The voice count argument is used both as the play count and as the number started.
        EverythingOn engine ((int) state.range (0), (int) state.range (0));
        measure (state, engine);
    }

    /** Nothing sounding, delay and reverb on: never played, or played and left until the
        tails have died away (a minute of audio after the notes were released).
    */
    void processBlockIdle (benchmark::State& state)
    {
        // Built with no voices, so the periodic restarts in processNextBlock only kill voices.
        EverythingOn engine (0, 0);

        if (state.range (0) != 0)
        {
            // (int) 93.75 = 93 blocks, so the loop runs 61 × 93 = 5673 blocks, about 60.5 s of
            // audio.
            const auto blocksPerSecond = (int) (sampleRate / blockSize);

            // (after the first block, which starts no voices)
            for (int b = 0; b < 61 * blocksPerSecond; ++b)
            {
                // Voices start at b == 1 because block 0 is a restart block, whose killAllVoices
                // would otherwise remove them at once.
                if (b == 1)
                    for (int v = 0; v < 8; ++v)
                        LyrandelProcessorTestAccess::voices (engine.processor).startVoice (EverythingOn::noteOf (v), 0.8f, true);

                // Keys are released after 93 blocks, about one second, leaving roughly a minute
                // for the envelopes, delay and reverb to fade before timing.
                if (b == blocksPerSecond)
                    for (int v = 0; v < 8; ++v)
                        LyrandelProcessorTestAccess::voices (engine.processor).releaseVoice (v);

                engine.processNextBlock();
            }
        }

        measure (state, engine);
    }

    /** The default patch with one key held from the start: the step clock plays the
        sequence, a few voices overlap in their releases. */
    struct OneKeyDefaultPatch
    {
        OneKeyDefaultPatch()
        {
            processor.prepareToPlay (sampleRate, blockSize);
            // The note-on goes into the first block only, because processNextBlock clears the MIDI
            // afterwards; with no note-off, the key stays held.
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        }

        void processNextBlock()
        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
            midi.clear();
        }

        LyrandelAudioProcessor processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
    };

    /** Argument: the build of the lane loops, 0 the one chosen at run time, 1 AVX2, 2 the baseline. */
    void processBlockOneKeyDefaultPatch (benchmark::State& state)
    {
        OneKeyDefaultPatch engine;
        // A null result means AVX2 is not available on this machine, which the check below relies
        // on.
        const auto* avx2 = VoiceLaneKernels::avx2();

        if (state.range (0) == 1 && avx2 == nullptr)
            return state.SkipWithError ("no AVX2 here");

        // Argument 0 leaves the lane kernels the processor chose for itself.
        if (state.range (0) != 0)
            LyrandelProcessorTestAccess::voices (engine.processor)
                .useLaneKernels (state.range (0) == 1 ? *avx2 : VoiceLaneKernels::baseline());

        measure (state, engine);
    }

    /** The same load with the voices computed the plain way: the yardstick for the ratio. */
    void plainVoicesWithEverythingOn (benchmark::State& state)
    {
        PlainVoices engine ((int) state.range (0));
        measure (state, engine);
    }

    //==============================================================================
    /** A fixed number of blocks, no timing: for instruction counts under callgrind
        (--toggle-collect='*runCountedBlocks*' counts just these).
    */
    template <typename Engine>
    __attribute__ ((noinline)) void runCountedBlocks (Engine& engine, int numBlocks)
    {
        // noinline keeps this function's symbol in the binary, so callgrind's toggle can match it
        // and count only these blocks.
        for (int b = 0; b < numBlocks; ++b)
            engine.processNextBlock();
    }

    int runForCallgrind (int argc, char** argv)
    {
        // Defaults are 24 voices and 200 blocks. --one-key takes precedence over --plain, and the
        // remaining arguments pick the everything-on engine.
        int voices = 24, blocks = 200;
        bool plain = false, oneKey = false;

        for (int i = 1; i < argc; ++i)
        {
            const std::string arg (argv[i]);

            // substr (9) skips the nine characters of the prefix. std::stoi throws if the rest is
            // not a number.
            if (arg.rfind ("--voices=", 0) == 0)    voices = std::stoi (arg.substr (9));
            if (arg.rfind ("--blocks=", 0) == 0)    blocks = std::stoi (arg.substr (9));
            if (arg == "--plain")                   plain = true;
            if (arg == "--one-key")                 oneKey = true;
        }

        if (oneKey)
        {
            OneKeyDefaultPatch engine;
            runCountedBlocks (engine, blocks);
        }
        else if (plain)
        {
            PlainVoices engine (voices);
            runCountedBlocks (engine, blocks);
        }
        else
        {
            EverythingOn engine (voices, voices);
            runCountedBlocks (engine, blocks);
        }

        std::printf ("%d blocks of %d samples, %s\n", blocks, blockSize,
                     oneKey ? "one key on the default patch" : (std::to_string (voices) + " voices" + (plain ? ", plain voices" : "")).c_str());
        return 0;
    }
}

// MinTime (2.0) keeps each case running for at least two seconds.
BENCHMARK (processBlockOneKeyDefaultPatch)->ArgName ("lanes")->Arg (0)->Arg (1)->Arg (2)->MinTime (2.0);
BENCHMARK (processBlockIdle)->ArgName ("afterNotes")->Arg (0)->Arg (1)->MinTime (2.0);
BENCHMARK (processBlockWithEverythingOn)->ArgName ("voices")->Arg (0)->Arg (1)->Arg (2)->Arg (4)->Arg (8)->Arg (16)->Arg (24)->MinTime (2.0);
BENCHMARK (plainVoicesWithEverythingOn)->ArgName ("voices")->Arg (24)->MinTime (2.0);

int main (int argc, char** argv)
{
    // Held for all of main, so both the callgrind path and the benchmarks create processors with
    // JUCE initialised.
    const juce::ScopedJuceInitialiser_GUI juce;

    // --callgrind is looked for before benchmark::Initialize, so the library's flag parser never
    // sees this program's own flags.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--callgrind") == 0)
            return runForCallgrind (argc, argv);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
