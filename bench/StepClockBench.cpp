#include "processor/math/StepMapping.h"
#include "CostliestSettings.h"
#include "processor/ParameterChoices.h"
#include "tests/support/ProcessorTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
    using A = LyrandelProcessorTestAccess;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int steps = 64;

    /** Settings that make a step as dear as it gets: the longest pass, the most chaos
        iterations, the Delta source (a second evaluation), a prime-jump traversal and the
        logistic velocity, whose iterations grow with the index.
    */
    SettingsSnapshot costlySettings (int family, int formula)
    {
        auto s = costliestSettings (family, formula);
        s.traversal = 4;
        s.pitchMode = 2;
        s.gateMode = 5;
        s.velocityMode = 4;
        s.mathRange = 24;
        return s;
    }

    /** The dearest step over all 94 systems and a pass of 64 positions: the mathematics
        of one step (mapStep) and the voice it starts, as the step clock does them inside
        the sample loop. Each step is timed many times and its fastest run kept, so the
        figure is the step's cost rather than the machine's noise.
    */
    void worstStep (benchmark::State& state)
    {
        LyrandelAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);

        const juce::StringArray* systems[] { &ParameterChoices::wavesSystems, &ParameterChoices::geometrySystems,
                                             &ParameterChoices::sequenceSystems, &ParameterChoices::chaosSystems,
                                             &ParameterChoices::bitwiseSystems };
        double worstMicroseconds = 0.0;
        juce::String worstName;

        for (auto _ : state)
        {
            for (int family = 0; family < 5; ++family)
            {
                for (int formula = 0; formula < systems[family]->size(); ++formula)
                {
                    const auto settings = costlySettings (family, formula);

                    for (int step = 0; step < steps; ++step)
                    {
                        auto fastest = 1.0e9;

                        for (int run = 0; run < 25; ++run)
                        {
                            const auto start = std::chrono::steady_clock::now();
                            const auto mapped = lyrandel::mapStep (settings, step, steps, 60);
                            const auto slot = A::voices (processor).startVoice (mapped.gate ? mapped.note : 60, mapped.velocity, true);
                            const auto end = std::chrono::steady_clock::now();

                            benchmark::DoNotOptimize (slot);
                            A::voices (processor).killAllVoices();
                            fastest = std::min (fastest, std::chrono::duration<double, std::micro> (end - start).count());
                        }

                        if (fastest > worstMicroseconds)
                        {
                            worstMicroseconds = fastest;
                            worstName = ParameterChoices::families[family] + " " + (*systems[family])[formula]
                                        + ", index " + juce::String (step);
                        }
                    }
                }
            }
        }

        state.counters["worst_step_us"] = worstMicroseconds;
        state.SetLabel (worstName.toStdString());
    }

    /** Real-time factor of the default patch with one key held: the step clock, the voices,
        the filter, as the instrument starts up.
    */
    void defaultPatchPlaying (benchmark::State& state)
    {
        LyrandelAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }

        for (auto _ : state)
        {
            midi.clear();
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }
}

BENCHMARK (worstStep)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (defaultPatchPlaying)->MinTime (2.0);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
