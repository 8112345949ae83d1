// The display's share of a block: the batches of evaluations buildMathScope does while
// a pass fills in, at 48 kHz, against the real-time length of the block.

#include "tests/support/ProcessorTestAccess.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    using A = LyrandelProcessorTestAccess;
    constexpr double sampleRate = 48000.0;
    const char* const familyIds[] = { "waveFormula", "geometryFormula", "sequenceFormula", "chaosFormula", "bitwiseFormula" };
    constexpr int systemCounts[] = { 14, 20, 20, 20, 20 };

    /** A whole rebuild in blocks of `blockSize`; reports the dearest single block. */
    void rebuild (benchmark::State& state, int family, int system, int blockSize)
    {
        LyrandelAudioProcessor p;
        setParameterValue (p, "mathFamily", (float) family);
        setParameterValue (p, familyIds[family], (float) system);
        setParameterValue (p, "steps", 64);
        setParameterValue (p, "pitchMode", 2);          // Delta: two evaluations per entry
        setParameterValue (p, "chaosIterations", 64);
        setParameterValue (p, "chaosEnergy", 1.0f);
        setParameterValue (p, "sequenceModulus", 64);
        setParameterValue (p, "sequenceSeed", 127);
        setParameterValue (p, "sequenceStride", 32);
        p.prepareToPlay (sampleRate, blockSize);

        double worst = 1.0e9;   // the smallest, over repetitions, of each rebuild's dearest block
        int offset = 0;

        for (auto _ : state)
        {
            // a knob every evaluation depends on changes each time: a rebuild that
            // remembers nothing, as while a knob is being turned
            A::loadSettings (p);
            A::settings (p).chaosSeedX = 0.3f + 0.001f * (float) (offset++ % 2);

            double dearest = 0.0;

            for (int call = 0; call < 400 && (call == 0 || A::stepFillIndex (p) < 64 || A::previewFillIndex (p) < 128); ++call)
            {
                const auto start = std::chrono::steady_clock::now();
                A::buildMathScope (p, blockSize);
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
