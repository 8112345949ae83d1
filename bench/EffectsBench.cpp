/*
 * Times the instrument's room reverb, JUCE's reverb and the ping-pong delay, one 512-sample stereo
 * block per iteration. Each block starts from the same sounding source, and the result is reported
 * as realtime_x, audio seconds per elapsed second.
 */
#include "processor/effects/PingPongDelay.h"
#include "processor/effects/RoomReverb.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    /** A block of a chord-like signal on both channels, so no stage can skip it. */
    juce::AudioBuffer<float> soundingBlock()
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            // Two sines at 0.031 and 0.047 radians per sample, about 237 Hz and 359 Hz at 48 kHz,
            // with a peak below 0.3.
            const auto value = 0.2f * std::sin (0.031f * (float) i) + 0.1f * std::sin (0.047f * (float) i);
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }

        return block;
    }

    // One set of parameters is shared so both reverbs run the same room.
    juce::Reverb::Parameters reverbParameters()
    {
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.68f;
        parameters.damping = 0.46f;
        parameters.wetLevel = 0.34f;
        parameters.dryLevel = 0.94f;
        parameters.width = 1.0f;
        return parameters;
    }

    template <typename Reverb>
    void reverbOverSound (benchmark::State& state)
    {
        Reverb reverb;
        reverb.setParameters (reverbParameters());
        const auto source = soundingBlock();
        juce::AudioBuffer<float> block (2, blockSize);

        for (auto _ : state)
        {
            // Every iteration restores the source, so each block sees the same input instead of
            // its own processed output.
            block.makeCopyOf (source, true);
            reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), blockSize);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                           benchmark::Counter::kIsRate);
    }

    /** The instrument's reverb, and JUCE's with the same arithmetic, over sound. */
    void roomReverb (benchmark::State& state)     { reverbOverSound<RoomReverb> (state); }
    void juceReverb (benchmark::State& state)     { reverbOverSound<juce::Reverb> (state); }

    /** The delay at the default time with ping pong, over sound. */
    void pingPongDelay (benchmark::State& state)
    {
        SettingsSnapshot settings;
        settings.delayEnabled = true;
        settings.delayPingPong = true;
        settings.delayFeedback = 0.5f;
        settings.delayMix = 0.3f;

        PingPongDelay delay;
        // Prepared with the snapshot's default delay time, the one process later reads from
        // settings.
        delay.prepare (sampleRate, blockSize, settings.delayTime);
        const auto source = soundingBlock();
        juce::AudioBuffer<float> block (2, blockSize);

        for (auto _ : state)
        {
            block.makeCopyOf (source, true);
            delay.process (block, settings, 120.0);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                           benchmark::Counter::kIsRate);
    }
}

BENCHMARK (roomReverb);
BENCHMARK (juceReverb);
BENCHMARK (pingPongDelay);

BENCHMARK_MAIN();
