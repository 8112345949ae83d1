#include "VoiceLaneKernels.h"

#include "LaneMath.h"

#if (defined (__GNUC__) || defined (__clang__)) && (defined (__x86_64__) || defined (__i386__))
 #define LYRANDEL_AVX2_LANES 1
#else
 #define LYRANDEL_AVX2_LANES 0
#endif

static_assert (VoiceLanes::maxLanes % 8 == 0, "the lanes hold whole groups of either build");

namespace
{
    using namespace lyrandel::lanes;

    /** Each lane's bit in a mask of lanes. */
    constexpr auto laneBits = []
    {
        std::array<uint32_t, VoiceLanes::maxLanes> bits {};

        for (size_t v = 0; v < bits.size(); ++v)
            bits[v] = 1u << v;

        return bits;
    }();

    /** One sample of an envelope in every lane, as VoiceEnvelope::getNextSample steps it
        (x - rate is x + (-rate) exactly); true if a stage ended in any lane.
    */
    template <size_t group>
    LYRANDEL_LANE_INLINE bool stepEnvelopeLanes (VoiceLanes::EnvelopeLanes& lanes, int numLanes) noexcept
    {
        int32_t any = 0;

        for (size_t v = 0; v < (size_t) numLanes; ++v)
        {
            const auto x = lanes.value[v] + lanes.delta[v];
            const auto t = lanes.target[v];
            const int32_t above = x >= t ? -1 : 0;
            const int32_t below = x <= t ? -1 : 0;
            const auto reached = (lanes.rising[v] & above) | (~lanes.rising[v] & below);
            lanes.value[v] = (reached | lanes.held[v]) != 0 ? t : x;
            lanes.stageEnds[v] = reached & ~lanes.held[v];
            any |= lanes.stageEnds[v];
        }

        return any != 0;
    }

    /** Ages, both oscillators, velocity gain and amplitude envelope of every lane. The
        double-precision half (ages, phases, the fold) and the float half run as loops of
        their own, so that each fills whole vectors of its own type.
    */
    template <size_t group, bool withOsc2>
    LYRANDEL_LANE_INLINE void renderOscillatorLanes (VoiceLanes& lanes, size_t numLanes, float osc2Weight) noexcept
    {
        for (size_t v = 0; v < numLanes; ++v)
        {
            lanes.age[v] += lanes.ageStep[v];
            lanes.releaseAge[v] += lanes.releaseAgeStep[v];

            lanes.angle1[v] = foldedAngle (lanes.phase1[v]);
            lanes.phase1[v] = advancePhase (lanes.phase1[v], lanes.increment1[v]);

            // the second oscillator runs on while it is off, so switching it on starts mid-cycle
            if constexpr (withOsc2)
                lanes.angle2[v] = foldedAngle (lanes.phase2[v]);

            lanes.phase2[v] = advancePhase (lanes.phase2[v], lanes.increment2[v]);
        }

        for (size_t v = 0; v < numLanes; ++v)
        {
            auto mix = sineOfFoldedAngle (lanes.angle1[v]);

            if constexpr (withOsc2)
                mix = oscillatorMix (mix, sineOfFoldedAngle (lanes.angle2[v]), osc2Weight);

            const auto gainTimesAmp = lanes.velocityGain[v] * lanes.ampEnvelope.value[v];
            const auto belowOne = gainTimesAmp > 1.0f ? 1.0f : gainTimesAmp;
            lanes.level[v] = gainTimesAmp < 0.0f ? 0.0f : belowOne;
            lanes.out[v] = gainTimesAmp * 0.34f * mix;
        }
    }

    /** Cutoff and drive of every lane, and the marks of the sounding lanes whose stages must
        recompute their coefficients; returns those lanes as bits.
    */
    template <size_t group, bool withDrive, bool slope24>
    LYRANDEL_LANE_INLINE uint32_t prepareFilterLanes (VoiceLanes& lanes, size_t numLanes, const VoiceRenderSettings& context) noexcept
    {
        uint32_t lanesToRecompute = 0;

        for (size_t v = 0; v < numLanes; ++v)
        {
            const auto fc = limitedCutoff (lanes.keySemitones[v], lanes.filterEnvelope.value[v], context);
            lanes.cutoff[v] = fc;

            if constexpr (withDrive)
                lanes.out[v] = driven (lanes.out[v], context);

            const auto& first = lanes.stage1;
            const auto one = needsNewCoefficients (fc, context.resonance, first.lastCutoff[v], first.lastResonance[v], first.tolerance[v]);
            lanes.recompute1[v] = (one ? -1 : 0) & lanes.sounding[v];
            auto recompute = lanes.recompute1[v];

            if constexpr (slope24)
            {
                const auto& second = lanes.stage2;
                const auto two = needsNewCoefficients (fc, context.secondResonance, second.lastCutoff[v], second.lastResonance[v], second.tolerance[v]);
                lanes.recompute2[v] = (two ? -1 : 0) & lanes.sounding[v];
                recompute |= lanes.recompute2[v];
            }

            lanesToRecompute |= (uint32_t) recompute & laneBits[v];
        }

        return lanesToRecompute;
    }

    template <size_t group, int mode, bool slope24>
    LYRANDEL_LANE_INLINE void runFilterLanes (VoiceLanes& lanes, size_t numLanes) noexcept
    {
        auto& first = lanes.stage1;
        auto& second = lanes.stage2;

        for (size_t groupStart = 0; groupStart < numLanes; groupStart += group)
        for (size_t v = groupStart; v < groupStart + group; ++v)
        {
            auto x = filterStep<mode> (lanes.out[v], first.ic1eq[v], first.ic2eq[v], first.a1[v], first.a2[v], first.a3[v], first.k[v]);

            if constexpr (slope24)
                x = filterStep<mode> (x, second.ic1eq[v], second.ic2eq[v], second.a1[v], second.a2[v], second.a3[v], second.k[v]);

            lanes.out[v] = x;
        }
    }

    template <size_t group, bool slope24>
    LYRANDEL_LANE_INLINE void runFilterLanes (VoiceLanes& lanes, size_t numLanes, int mode) noexcept
    {
        switch (mode)
        {
            case 1:  runFilterLanes<group, 1, slope24> (lanes, numLanes); break;
            case 2:  runFilterLanes<group, 2, slope24> (lanes, numLanes); break;
            case 3:  runFilterLanes<group, 3, slope24> (lanes, numLanes); break;
            default: runFilterLanes<group, 0, slope24> (lanes, numLanes); break;
        }
    }

    //==============================================================================
    //==============================================================================
    // Each build below is the same code, inlined into a function compiled for its set.
    // The filter stages run in whole groups of one vector's floats, a count the compiler
    // knows: that vectorises them better; the other loops do better as plain loops.

    template <size_t group>
    LYRANDEL_LANE_INLINE bool stepEnvelopes (VoiceLanes& lanes) noexcept
    {
        const auto ampStageEnded = stepEnvelopeLanes<group> (lanes.ampEnvelope, lanes.lanesInUse);
        const auto filterStageEnded = stepEnvelopeLanes<group> (lanes.filterEnvelope, lanes.lanesInUse);
        return ampStageEnded || filterStageEnded;
    }

    template <size_t group>
    LYRANDEL_LANE_INLINE uint32_t renderOscillators (VoiceLanes& lanes, const VoiceRenderSettings& settings) noexcept
    {
        const auto n = (size_t) lanes.lanesInUse;
        const auto context = settings;      // a copy the lanes cannot alias: no run-time overlap checks

        if (context.osc2Weight > 0.0f)
            renderOscillatorLanes<group, true> (lanes, n, context.osc2Weight);
        else
            renderOscillatorLanes<group, false> (lanes, n, context.osc2Weight);

        if (! context.filterOn)
            return 0;

        if (context.drive > 0.0f)
            return context.slope24 ? prepareFilterLanes<group, true, true> (lanes, n, context)
                                   : prepareFilterLanes<group, true, false> (lanes, n, context);

        return context.slope24 ? prepareFilterLanes<group, false, true> (lanes, n, context)
                               : prepareFilterLanes<group, false, false> (lanes, n, context);
    }

    template <size_t group>
    LYRANDEL_LANE_INLINE float filterAndSum (VoiceLanes& lanes, const VoiceRenderSettings& context) noexcept
    {
        const auto n = (size_t) lanes.lanesInUse;

        if (context.filterOn)
        {
            if (context.slope24)
                runFilterLanes<group, true> (lanes, n, context.mode);
            else
                runFilterLanes<group, false> (lanes, n, context.mode);
        }

        // summed in slot order, as the lanes are
        auto sum = 0.0f;

        for (size_t v = 0; v < n; ++v)
            sum += lanes.out[v];

        return sum;
    }

    /** New coefficients for the stages of the lanes in the mask; a moving cutoff pays for a
        tan only once it has moved audibly, and the two stages share one when both need it. */
    void recomputeLanes (VoiceLanes& lanes, uint32_t mask, const VoiceRenderSettings& context) noexcept
    {
        const auto recompute = [&context] (VoiceLanes::FilterLanes& stage, size_t v, float g, float fc, float r)
        {
            const auto c = TptFilter::coefficientsFor (g, r);
            stage.a1[v] = c.a1;
            stage.a2[v] = c.a2;
            stage.a3[v] = c.a3;
            stage.k[v] = c.k;
            stage.lastCutoff[v] = fc;
            stage.lastResonance[v] = r;
            stage.lastSampleRate[v] = context.sampleRate;
            stage.tolerance[v] = TptFilter::cutoffTolerance (fc);
        };

        for (; mask != 0; mask &= mask - 1)
        {
            const auto v = (size_t) juce::findHighestSetBit (mask & (~mask + 1));     // the lowest lane left
            const auto fc = lanes.cutoff[v];
            const auto g = TptFilter::warpedGain (fc, context.sampleRate);

            if (lanes.recompute1[v] != 0)
                recompute (lanes.stage1, v, g, fc, context.resonance);

            if (context.slope24 && lanes.recompute2[v] != 0)
                recompute (lanes.stage2, v, g, fc, context.secondResonance);
        }
    }

    template <size_t group>
    LYRANDEL_LANE_INLINE float finishSample (VoiceLanes& lanes, const VoiceRenderSettings& context) noexcept
    {
        if (const auto mask = renderOscillators<group> (lanes, context); mask != 0)
            recomputeLanes (lanes, mask, context);

        return filterAndSum<group> (lanes, context);
    }

    template <size_t group>
    LYRANDEL_LANE_INLINE int renderRun (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        auto context = lanes.settings;

        for (int i = 0; i < numSamples; ++i)
        {
            context.cutoff = cutoffs[i];

            // stage ends are rare: the engine changes the stage, then finishes the sample
            if (stepEnvelopes<group> (lanes))
            {
                lanes.settings.cutoff = cutoffs[i];
                return i;
            }

            sums[i] = finishSample<group> (lanes, context);
        }

        return numSamples;
    }

    int renderRunBaseline (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        return renderRun<4> (lanes, cutoffs, sums, numSamples);
    }

    float finishSampleBaseline (VoiceLanes& lanes) noexcept
    {
        return finishSample<4> (lanes, lanes.settings);
    }

   #if LYRANDEL_AVX2_LANES
    __attribute__ ((target ("avx2"))) int renderRunAvx2 (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        return renderRun<8> (lanes, cutoffs, sums, numSamples);
    }

    __attribute__ ((target ("avx2"))) float finishSampleAvx2 (VoiceLanes& lanes) noexcept
    {
        return finishSample<8> (lanes, lanes.settings);
    }
   #endif
}

const VoiceLaneKernels& VoiceLaneKernels::baseline() noexcept
{
    static constexpr VoiceLaneKernels kernels { renderRunBaseline, finishSampleBaseline, 4 };
    return kernels;
}

const VoiceLaneKernels* VoiceLaneKernels::avx2() noexcept
{
   #if LYRANDEL_AVX2_LANES
    static constexpr VoiceLaneKernels kernels { renderRunAvx2, finishSampleAvx2, 8 };
    return __builtin_cpu_supports ("avx2") ? &kernels : nullptr;
   #else
    return nullptr;
   #endif
}

const VoiceLaneKernels& VoiceLaneKernels::best() noexcept
{
    if (const auto* wide = avx2())
        return *wide;

    return baseline();
}
