#include "tests/support/ProcessorTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Real-time factor of processBlock with `voices` voices and every stage running:
        both oscillators, the 24 dB filter with its envelope moving, drive, delay and reverb. */
    void processBlockWithEverythingOn (benchmark::State& state)
    {
        const auto numVoices = (int) state.range (0);

        LyrandelAudioProcessor processor;
        const std::pair<const char*, float> parameters[] = {
            { "osc2Enabled", 1.0f }, { "osc2Interval", 3.0f }, { "osc2Detune", 6.0f }, { "oscBalance", 0.4f },
            { "attack", 0.01f }, { "decay", 0.5f }, { "sustain", 0.7f }, { "release", 0.5f },
            { "filterEnabled", 1.0f }, { "filterSlope", 1.0f }, { "filterMode", 0.0f }, { "filterCutoff", 900.0f },
            { "filterResonance", 0.4f }, { "filterEnvAmount", 36.0f }, { "filterKeyTrack", 0.5f }, { "filterDrive", 6.0f },
            { "filterAttack", 0.3f }, { "filterDecay", 1.6f }, { "filterSustain", 0.1f },
            { "delayEnabled", 1.0f }, { "delayPingPong", 1.0f }, { "delayFeedback", 0.5f }, { "delayMix", 0.3f },
            { "reverbEnabled", 1.0f }, { "reverbMix", 0.3f },
        };

        for (const auto& [id, value] : parameters)
            setParameterValue (processor, id, value);

        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // Notes restart every two seconds, so the filter envelope is always moving.
        const auto restart = [&]
        {
            LyrandelProcessorTestAccess::killAllVoices (processor);

            for (int v = 0; v < numVoices; ++v)
                LyrandelProcessorTestAccess::startVoice (processor, 36 + (v * 7) % 48, 0.8f);
        };

        const auto blocksPerNote = (int) (2.0 * sampleRate / blockSize);
        int block = 0;

        for (auto _ : state)
        {
            if (block++ % blocksPerNote == 0)
                restart();

            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }
}

BENCHMARK (processBlockWithEverythingOn)->ArgName ("voices")->Arg (1)->Arg (8)->Arg (24)->MinTime (2.0);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
