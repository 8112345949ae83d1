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

    /** The envelopes of a group of lanes, stepped as value + delta and held at the target
        once reached, as VoiceEnvelope::getNextSample steps them (x - rate is x + (-rate)
        exactly). */
    template <typename Types>
    struct GroupEnvelope
    {
        using F = typename Types::Float;
        using I = typename Types::Int;

        LYRANDEL_LANE_INLINE GroupEnvelope (const VoiceLanes::EnvelopeLanes& lanes, size_t first) noexcept
            : value (load<F> (lanes.value.data() + first)),
              delta (load<F> (lanes.delta.data() + first)),
              target (load<F> (lanes.target.data() + first)),
              rising (load<I> (lanes.rising.data() + first)),
              held (load<I> (lanes.held.data() + first)),
              ends (splat<I> (0))
        {
        }

        /** One sample; returns true if a stage ended in any lane. */
        LYRANDEL_LANE_INLINE bool step() noexcept
        {
            const auto x = value + delta;
            const auto above = x >= target;
            const auto below = x <= target;
            const auto reached = (rising & above) | (~rising & below);
            value = select ((reached | held) != splat<I> (0), target, x);
            ends = reached & ~held;
            return anyLane (ends);
        }

        LYRANDEL_LANE_INLINE void storeTo (VoiceLanes::EnvelopeLanes& lanes, size_t first) const noexcept
        {
            store (lanes.value.data() + first, value);
            store (lanes.stageEnds.data() + first, ends);
        }

        F value, delta, target;
        I rising, held, ends;
    };

    /** Steps both envelopes of one group of lanes through up to `limit` samples, keeping
        each sample's values, and stops after a sample at which a stage ended in any of
        them; returns that sample, or limit when none ended.
    */
    template <typename Types>
    LYRANDEL_LANE_INLINE int stepEnvelopeGroup (VoiceLanes& lanes, size_t first, int limit) noexcept
    {
        GroupEnvelope<Types> amp (lanes.ampEnvelope, first), filter (lanes.filterEnvelope, first);
        auto i = 0;

        for (; i < limit; ++i)
        {
            const auto ampEnded = amp.step();
            const auto filterEnded = filter.step();
            const auto at = (size_t) i * VoiceLanes::maxLanes + first;
            store (lanes.ampValues.data() + at, amp.value);
            store (lanes.filterValues.data() + at, filter.value);

            if (ampEnded || filterEnded)
                break;
        }

        amp.storeTo (lanes.ampEnvelope, first);
        filter.storeTo (lanes.filterEnvelope, first);
        return i;
    }

    /** Steps the envelopes of every lane until a stage ends in any of them, at most
        numSamples; returns the sample it ended at (its envelopes stepped), or numSamples.
    */
    template <size_t group, typename Types>
    LYRANDEL_LANE_INLINE int stepEnvelopes (VoiceLanes& lanes, int numSamples) noexcept
    {
        std::array<int, VoiceLanes::maxLanes / group> lastStepped {};
        const auto numGroups = (size_t) lanes.lanesInUse / group;
        auto stop = numSamples;

        for (size_t g = 0; g < numGroups; ++g)
        {
            // through the sample an earlier group stopped at, which this one must reach too
            const auto limit = std::min (stop + 1, numSamples);
            const auto ended = stepEnvelopeGroup<Types> (lanes, g * group, limit);
            lastStepped[g] = std::min (ended, limit - 1);
            stop = std::min (stop, ended);
        }

        // a group that went past the stop goes back to its values there, where nothing ended
        for (size_t g = 0; g < numGroups; ++g)
        {
            if (lastStepped[g] <= stop)
                continue;

            for (size_t v = g * group; v < (g + 1) * group; ++v)
            {
                const auto at = (size_t) stop * VoiceLanes::maxLanes + v;
                lanes.ampEnvelope.value[v] = lanes.ampValues[at];
                lanes.filterEnvelope.value[v] = lanes.filterValues[at];
                lanes.ampEnvelope.stageEnds[v] = 0;
                lanes.filterEnvelope.stageEnds[v] = 0;
            }
        }

        return stop;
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

    /** The oscillators of one group of lanes through `count` samples whose envelope
        values are stepped already: ages, both oscillators, velocity gain and amplitude
        envelope, into outValues. The group's state stays in locals, and so in registers
        where they hold it, for the whole run.
    */
    template <typename Types, bool osc2>
    LYRANDEL_LANE_INLINE void runOscillatorGroup (VoiceLanes& lanes, size_t first, int count) noexcept
    {
        using F = typename Types::Float;
        using D = typename Types::Double;

        const auto osc2Weight = lanes.settings.osc2Weight;
        auto phase1 = load<D> (lanes.phase1.data() + first);
        auto phase2 = load<D> (lanes.phase2.data() + first);
        auto age = load<D> (lanes.age.data() + first);
        auto releaseAge = load<D> (lanes.releaseAge.data() + first);
        const auto increment1 = load<D> (lanes.increment1.data() + first);
        const auto increment2 = load<D> (lanes.increment2.data() + first);
        const auto ageStep = load<D> (lanes.ageStep.data() + first);
        const auto releaseAgeStep = load<D> (lanes.releaseAgeStep.data() + first);
        const auto velocityGain = load<F> (lanes.velocityGain.data() + first);

        for (int i = 0; i < count; ++i)
        {
            const auto at = (size_t) i * VoiceLanes::maxLanes + first;

            age = age + ageStep;
            releaseAge = releaseAge + releaseAgeStep;

            auto mix = sineOfFoldedAngle (foldedAngle<F> (phase1));
            phase1 = advancePhase (phase1, increment1);

            // the second oscillator runs on while it is off, so switching it on starts mid-cycle
            if constexpr (osc2)
                mix = oscillatorMix (mix, sineOfFoldedAngle (foldedAngle<F> (phase2)), osc2Weight);

            phase2 = advancePhase (phase2, increment2);

            const auto gainTimesAmp = velocityGain * load<F> (lanes.ampValues.data() + at);
            store (lanes.outValues.data() + at, gainTimesAmp * 0.34f * mix);
        }

        store (lanes.phase1.data() + first, phase1);
        store (lanes.phase2.data() + first, phase2);
        store (lanes.age.data() + first, age);
        store (lanes.releaseAge.data() + first, releaseAge);

        // the level as the last sample left it
        if (count > 0)
        {
            const auto gainTimesAmp = velocityGain * load<F> (lanes.ampValues.data() + (size_t) (count - 1) * VoiceLanes::maxLanes + first);
            const auto belowOne = select (gainTimesAmp > splat<F> (1.0f), splat<F> (1.0f), gainTimesAmp);
            store (lanes.level.data() + first, select (gainTimesAmp < splat<F> (0.0f), splat<F> (0.0f), belowOne));
        }
    }

    /** The cutoff (new coefficients where it has moved), drive and filter stages of every
        lane through `count` samples of outValues, in place. Sample by sample over all the
        groups: the groups' filters overlap, and one call works out the coefficients of
        every lane whose cutoff has moved.
    */
    template <size_t group, typename Types, bool drive, bool slope24, int mode>
    LYRANDEL_LANE_INLINE void runFilters (VoiceLanes& lanes, const float* cutoffs, int count) noexcept
    {
        using F = typename Types::Float;
        using I = typename Types::Int;

        auto context = lanes.settings;      // a copy the lanes cannot alias
        const LaneLimits<F> limits (context);
        const auto numLanes = (size_t) lanes.lanesInUse;
        auto& one = lanes.stage1;
        auto& two = lanes.stage2;

        const auto needsNewCoefficients = [] (const VoiceLanes::FilterLanes& stage, size_t first, F fc, float resonance)
        {
            return lyrandel::lanes::needsNewCoefficients (fc, resonance, load<F> (stage.lastCutoff.data() + first),
                                                          load<F> (stage.lastResonance.data() + first),
                                                          load<F> (stage.tolerance.data() + first));
        };

        const auto process = [] (VoiceLanes::FilterLanes& stage, size_t first, F x)
        {
            auto ic1eq = load<F> (stage.ic1eq.data() + first);
            auto ic2eq = load<F> (stage.ic2eq.data() + first);
            x = filterStep<mode> (x, ic1eq, ic2eq, load<F> (stage.a1.data() + first), load<F> (stage.a2.data() + first),
                                  load<F> (stage.a3.data() + first), load<F> (stage.k.data() + first));
            store (stage.ic1eq.data() + first, ic1eq);
            store (stage.ic2eq.data() + first, ic2eq);
            return x;
        };

        for (int i = 0; i < count; ++i)
        {
            context.cutoff = cutoffs[i];
            uint32_t mask = 0;

            for (size_t first = 0; first < numLanes; first += group)
            {
                const auto at = (size_t) i * VoiceLanes::maxLanes + first;
                const auto keySemitones = load<F> (lanes.keySemitones.data() + first);
                const auto fc = limitedCutoff (keySemitones, load<F> (lanes.filterValues.data() + at), context, limits);

                if constexpr (drive)
                    store (lanes.outValues.data() + at, driven (load<F> (lanes.outValues.data() + at), context, limits));

                const auto sounding = load<I> (lanes.sounding.data() + first);
                const auto recompute1 = needsNewCoefficients (one, first, fc, context.resonance) & sounding;
                auto recompute2 = splat<I> (0);

                if constexpr (slope24)
                    recompute2 = needsNewCoefficients (two, first, fc, context.secondResonance) & sounding;

                if (anyLane (recompute1 | recompute2))
                {
                    store (lanes.cutoff.data() + first, fc);
                    store (lanes.recompute1.data() + first, recompute1);
                    store (lanes.recompute2.data() + first, recompute2);

                    for (size_t v = 0; v < group; ++v)
                        if ((recompute1[v] | recompute2[v]) != 0)
                            mask |= 1u << (first + v);
                }
            }

            if (mask != 0)
                recomputeLanes (lanes, mask, context);

            for (size_t first = 0; first < numLanes; first += group)
            {
                const auto at = (size_t) i * VoiceLanes::maxLanes + first;
                auto out = process (one, first, load<F> (lanes.outValues.data() + at));

                if constexpr (slope24)
                    out = process (two, first, out);

                store (lanes.outValues.data() + at, out);
            }
        }
    }

    /** Every group through `count` samples whose envelopes are stepped already, then each
        sample's lanes summed in lane order, as the voices are, into `sums`. */
    template <size_t group, typename Types, bool osc2, bool filter, bool drive, bool slope24, int mode>
    LYRANDEL_LANE_INLINE void runGroups (VoiceLanes& lanes, const float* cutoffs, float* sums, int count) noexcept
    {
        const auto numLanes = (size_t) lanes.lanesInUse;

        for (size_t first = 0; first < numLanes; first += group)
            runOscillatorGroup<Types, osc2> (lanes, first, count);

        if constexpr (filter)
            runFilters<group, Types, drive, slope24, mode> (lanes, cutoffs, count);

        for (int i = 0; i < count; ++i)
        {
            const auto* out = lanes.outValues.data() + (size_t) i * VoiceLanes::maxLanes;
            auto sum = 0.0f;

            for (size_t v = 0; v < numLanes; ++v)
                sum += out[v];

            sums[i] = sum;
        }
    }

    //==============================================================================
    //==============================================================================
    // Each build below is the same code, inlined into a function compiled for its set;
    // what stays the same through a run is chosen once, outside the loops.

    template <size_t group, typename Types, bool osc2, bool drive, bool slope24>
    LYRANDEL_LANE_INLINE void runFilteredVoices (VoiceLanes& lanes, const float* cutoffs, float* sums, int count) noexcept
    {
        switch (lanes.settings.mode)
        {
            case 1:  runGroups<group, Types, osc2, true, drive, slope24, 1> (lanes, cutoffs, sums, count); break;
            case 2:  runGroups<group, Types, osc2, true, drive, slope24, 2> (lanes, cutoffs, sums, count); break;
            case 3:  runGroups<group, Types, osc2, true, drive, slope24, 3> (lanes, cutoffs, sums, count); break;
            default: runGroups<group, Types, osc2, true, drive, slope24, 0> (lanes, cutoffs, sums, count); break;
        }
    }

    template <size_t group, typename Types, bool osc2>
    LYRANDEL_LANE_INLINE void runVoices (VoiceLanes& lanes, const float* cutoffs, float* sums, int count) noexcept
    {
        const auto& context = lanes.settings;

        if (! context.filterOn)
            runGroups<group, Types, osc2, false, false, false, 0> (lanes, cutoffs, sums, count);
        else if (context.drive > 0.0f)
            context.slope24 ? runFilteredVoices<group, Types, osc2, true, true> (lanes, cutoffs, sums, count)
                            : runFilteredVoices<group, Types, osc2, true, false> (lanes, cutoffs, sums, count);
        else
            context.slope24 ? runFilteredVoices<group, Types, osc2, false, true> (lanes, cutoffs, sums, count)
                            : runFilteredVoices<group, Types, osc2, false, false> (lanes, cutoffs, sums, count);
    }

    /** The voices through `count` samples whose envelopes are stepped already. */
    template <size_t group, typename Types>
    LYRANDEL_LANE_INLINE void runVoices (VoiceLanes& lanes, const float* cutoffs, float* sums, int count) noexcept
    {
        if (lanes.settings.osc2Weight > 0.0f)
            runVoices<group, Types, true> (lanes, cutoffs, sums, count);
        else
            runVoices<group, Types, false> (lanes, cutoffs, sums, count);
    }

    template <size_t group, typename Types>
    LYRANDEL_LANE_INLINE int renderRun (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        numSamples = std::min (numSamples, VoiceLanes::maxRun);

        if (numSamples <= 0)
            return 0;

        const auto stop = stepEnvelopes<group, Types> (lanes, numSamples);
        runVoices<group, Types> (lanes, cutoffs, sums, stop);

        // stage ends are rare: the engine changes the stage, then finishes the sample
        if (stop < numSamples)
            lanes.settings.cutoff = cutoffs[stop];

        return stop;
    }

    template <size_t group, typename Types>
    LYRANDEL_LANE_INLINE float finishSample (VoiceLanes& lanes) noexcept
    {
        // one sample at the envelopes' values as they stand
        for (size_t v = 0; v < (size_t) lanes.lanesInUse; ++v)
        {
            lanes.ampValues[v] = lanes.ampEnvelope.value[v];
            lanes.filterValues[v] = lanes.filterEnvelope.value[v];
        }

        auto sum = 0.0f;
        runVoices<group, Types> (lanes, &lanes.settings.cutoff, &sum, 1);
        return sum;
    }

    int renderRunBaseline (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        return renderRun<4, LaneVectors<4>> (lanes, cutoffs, sums, numSamples);
    }

    float finishSampleBaseline (VoiceLanes& lanes) noexcept
    {
        return finishSample<4, LaneVectors<4>> (lanes);
    }

    int renderRunPacked (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        return renderRun<4, PackedLanes<4>> (lanes, cutoffs, sums, numSamples);
    }

    float finishSamplePacked (VoiceLanes& lanes) noexcept
    {
        return finishSample<4, PackedLanes<4>> (lanes);
    }

   #if LYRANDEL_AVX2_LANES
    __attribute__ ((target ("avx2"))) int renderRunAvx2 (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
    {
        return renderRun<8, LaneVectors<8>> (lanes, cutoffs, sums, numSamples);
    }

    __attribute__ ((target ("avx2"))) float finishSampleAvx2 (VoiceLanes& lanes) noexcept
    {
        return finishSample<8, LaneVectors<8>> (lanes);
    }
   #endif
}

const VoiceLaneKernels& VoiceLaneKernels::baseline() noexcept
{
    static constexpr VoiceLaneKernels kernels { renderRunBaseline, finishSampleBaseline, 4 };
    return kernels;
}

const VoiceLaneKernels& VoiceLaneKernels::packed() noexcept
{
    static constexpr VoiceLaneKernels kernels { renderRunPacked, finishSamplePacked, 4 };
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
