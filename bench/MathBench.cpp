#include "processor/math/MathSystems.h"
#include "processor/math/StepMapping.h"
#include "CostliestSettings.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lyrandel;

namespace
{
    constexpr int32_t steps = 64;

    const char* const familyNames[] = { "Waves", "Geometry", "Sequences", "Chaos", "Bitwise" };
    constexpr int32_t systemCounts[] = { 14, 20, 20, 20, 20 };

    /** One evaluation per item, walking the whole pass so every index is paid for. */
    void evaluatePass (benchmark::State& state, int32_t family, int32_t system)
    {
        const auto s = costliestSettings (family, system);
        int32_t step = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (evaluateStep (s, step, steps));
            step = step == steps - 1 ? 0 : step + 1;
        }

        state.SetItemsProcessed (state.iterations());
    }

    /** The dearest single evaluation: the Rossler flow at the last index, with the most iterations. */
    void BM_EvaluateWorstCase (benchmark::State& state)
    {
        constexpr int32_t rosslerX = 16;
        const auto s = costliestSettings (3, rosslerX);

        for (auto _ : state)
            benchmark::DoNotOptimize (evaluateStep (s, steps - 1, steps));
    }

    /** One full mapped step as the step clock plays it, at the default sound. */
    void BM_MappedStepDefault (benchmark::State& state)
    {
        const SettingsSnapshot s;
        int32_t step = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (mapStep (s, step, 16, 60));
            step = step == 15 ? 0 : step + 1;
        }
    }

    /** One full mapped step at its dearest: the worst system evaluated twice (Delta source),
        Bit Reverse traversal, and the Logistic velocity source's longest iteration. */
    void BM_MappedStepWorstCase (benchmark::State& state)
    {
        auto s = costliestSettings (3, 16);
        s.traversal = 5;
        s.pitchMode = 2;
        s.gateMode = 5;
        s.velocityMode = 4;
        s.scale = 12;
        s.mathRange = 24;

        // position 0 of Bit Reverse over 64 steps is index 0; take the position that lands on 63
        int32_t lastIndexPosition = 0;

        while (traverseStep (s, lastIndexPosition, steps) != steps - 1)
            ++lastIndexPosition;

        for (auto _ : state)
            benchmark::DoNotOptimize (mapStep (s, lastIndexPosition, steps, 60));
    }
}

BENCHMARK (BM_EvaluateWorstCase);
BENCHMARK (BM_MappedStepDefault);
BENCHMARK (BM_MappedStepWorstCase);

/** One benchmark per system ("evaluate/<family>/<system>"), so the median and the worst can be read off. */
static const bool everySystemRegistered = []
{
    for (int32_t family = 0; family < 5; ++family)
        for (int32_t system = 0; system < systemCounts[family]; ++system)
            benchmark::RegisterBenchmark ((std::string ("evaluate/") + familyNames[family] + "/" + std::to_string (system)).c_str(),
                                          [family, system] (benchmark::State& state) { evaluatePass (state, family, system); });

    return true;
}();

BENCHMARK_MAIN();
