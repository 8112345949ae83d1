// The display's share of a block: the batches of evaluations the display publisher builds while
// a pass fills in, at 48 kHz, against the real-time length of the block.

#include "processor/display/MathScopePublisher.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int systemCounts[] = { 14, 20, 20, 20, 20 };

    /** A whole rebuild in blocks of `blockSize`; reports the dearest single block. */
    void rebuild (benchmark::State& state, int family, int system, int blockSize)
    {
        SettingsSnapshot s;
        s.mathFamily = family;
        int32_t* formulas[] = { &s.waveFormula, &s.geometryFormula, &s.sequenceFormula, &s.chaosFormula, &s.bitwiseFormula };
        *formulas[family] = system;
        s.steps = 64;
        s.pitchMode = 2;            // Delta: two evaluations per entry
        s.chaosIterations = 64;
        s.chaosEnergy = 1.0f;
        s.sequenceModulus = 64;
        s.sequenceSeed = 127;
        s.sequenceStride = 32;

        constexpr int baseKey = 60;
        MathScopePublisher display;
        display.prepare (s, baseKey, blockSize);

        double worst = 1.0e9;   // the smallest, over repetitions, of each rebuild's dearest block
        int offset = 0;

        for (auto _ : state)
        {
            // a knob every evaluation depends on changes each time: a rebuild that
            // remembers nothing, as while a knob is being turned
            s.chaosSeedX = 0.3f + 0.001f * (float) (offset++ % 2);

            double dearest = 0.0;

            for (int call = 0; call < 400 && (call == 0 || display.getStepFillIndex() < 64 || display.getPreviewFillIndex() < 128); ++call)
            {
                const auto start = std::chrono::steady_clock::now();
                display.build (s, baseKey, blockSize);
                const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                dearest = std::max (dearest, seconds);
            }

            worst = std::min (worst, dearest);
        }

        const auto blockSeconds = blockSize / sampleRate;
        state.counters["worst_block_us"] = worst * 1.0e6;
        state.counters["block_us"] = blockSeconds * 1.0e6;
        state.counters["share_of_block"] = worst / blockSeconds;
    }
}

int main (int argc, char** argv)
{
    for (int family = 0; family < 5; ++family)
        for (int system = 0; system < systemCounts[family]; ++system)
            for (int blockSize : { 64, 512 })
                benchmark::RegisterBenchmark (("rebuild/" + std::to_string (family) + "/" + std::to_string (system)
                                               + "/block" + std::to_string (blockSize)).c_str(),
                                              rebuild, family, system, blockSize)
                    ->Iterations (5)
                    ->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
