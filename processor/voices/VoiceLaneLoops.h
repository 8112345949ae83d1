#pragma once

#include "LaneMath.h"
#include "VoiceLaneKernels.h"

/* The loops behind VoiceLaneKernels, written once for every build: each build's
   translation unit includes this in the namespace of its own instruction set (see
   LaneTargets.h) and takes renderRunOf and finishSampleOf for its group of lanes.
*/
namespace lyrandel::lanes
{
inline namespace LYRANDEL_LANE_TARGET
{
/** The envelopes of a group of lanes, stepped as value + delta and held at the target
    once reached, as VoiceEnvelope::getNextSample steps them (x - rate is x + (-rate)
    exactly). A held lane steps by 0 from its target, so stepping is one add; a stage
    moves its value one way only, so where a stage ended can be looked for after a
    stretch of samples rather than at each.
*/
template <typename Types>
struct GroupEnvelope
{
    using F = typename Types::Float;
    using I = typename Types::Int;

    LYRANDEL_LANE_INLINE GroupEnvelope (const VoiceLanes::EnvelopeLanes& lanes, size_t first) noexcept
        : delta (load<F> (lanes.delta.data() + first)),
          target (load<F> (lanes.target.data() + first)),
          rising (load<I> (lanes.rising.data() + first)),
          held (load<I> (lanes.held.data() + first))
    {
        // a held lane is at its target from its first sample on (sustain may have moved)
        value = select (held != splat<I> (0), target, load<F> (lanes.value.data() + first));
    }

    LYRANDEL_LANE_INLINE void step() noexcept      { value = value + delta; }

    /** The lanes whose stage has ended at or before the value x. */
    LYRANDEL_LANE_INLINE I endedAt (F x) const noexcept
    {
        const auto above = x >= target;
        const auto below = x <= target;
        return ((rising & above) | (~rising & below)) & ~held;
    }

    /** Stops at a stepped value x at which the lanes in `ends` reach their target. */
    LYRANDEL_LANE_INLINE void endAt (F x, I stageEnds) noexcept
    {
        value = select (stageEnds != splat<I> (0), target, x);
        ends = stageEnds;
    }

    LYRANDEL_LANE_INLINE void storeTo (VoiceLanes::EnvelopeLanes& lanes, size_t first) const noexcept
    {
        store (lanes.value.data() + first, value);
        store (lanes.stageEnds.data() + first, ends);
    }

    F value, delta, target;
    I rising, held, ends = splat<I> (0);
};

/** Where lane `first` of sample i lies in the per-sample arrays. */
LYRANDEL_LANE_INLINE size_t indexOf (int i, size_t first) noexcept
{
    return (size_t) i * VoiceLanes::maxLanes + first;
}

/** Steps both envelopes of one group of lanes through up to `limit` samples, keeping
    each sample's values, and stops after a sample at which a stage ended in any of
    them; returns that sample, or limit when none ended.
*/
template <typename Types>
LYRANDEL_LANE_INLINE int stepEnvelopeGroup (VoiceLanes& lanes, size_t first, int limit) noexcept
{
    using F = typename Types::Float;
    constexpr int stretch = 8;      // samples stepped between looks for a stage end

    GroupEnvelope<Types> amp (lanes.ampEnvelope, first), filter (lanes.filterEnvelope, first);

    for (int start = 0; start < limit; start += stretch)
    {
        const auto end = std::min (start + stretch, limit);

        for (int i = start; i < end; ++i)
        {
            amp.step();
            filter.step();
            store (lanes.ampValues.data() + indexOf (i, first), amp.value);
            store (lanes.filterValues.data() + indexOf (i, first), filter.value);
        }

        if (! anyLane (amp.endedAt (amp.value) | filter.endedAt (filter.value)))
            continue;

        // the first sample of the stretch at which a stage ended
        for (int i = start; i < end; ++i)
        {
            const auto ampValue = load<F> (lanes.ampValues.data() + indexOf (i, first));
            const auto filterValue = load<F> (lanes.filterValues.data() + indexOf (i, first));
            const auto ampEnds = amp.endedAt (ampValue);
            const auto filterEnds = filter.endedAt (filterValue);

            if (anyLane (ampEnds | filterEnds))
            {
                amp.endAt (ampValue, ampEnds);
                filter.endAt (filterValue, filterEnds);
                store (lanes.ampValues.data() + indexOf (i, first), amp.value);
                store (lanes.filterValues.data() + indexOf (i, first), filter.value);
                amp.storeTo (lanes.ampEnvelope, first);
                filter.storeTo (lanes.filterEnvelope, first);
                return i;
            }
        }
    }

    amp.storeTo (lanes.ampEnvelope, first);
    filter.storeTo (lanes.filterEnvelope, first);
    return limit;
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
            const auto at = indexOf (stop, v);
            lanes.ampEnvelope.value[v] = lanes.ampValues[at];
            lanes.filterEnvelope.value[v] = lanes.filterValues[at];
            lanes.ampEnvelope.stageEnds[v] = 0;
            lanes.filterEnvelope.stageEnds[v] = 0;
        }
    }

    return stop;
}

template <typename D>
LYRANDEL_LANE_INLINE PhasorGroup<D> loadPhasors (const VoiceLanes::PhasorLanes& lanes, size_t first) noexcept
{
    return { load<D> (lanes.re.data() + first), load<D> (lanes.im.data() + first) };
}

template <typename D>
LYRANDEL_LANE_INLINE void storePhasors (VoiceLanes::PhasorLanes& lanes, size_t first, const PhasorGroup<D>& phasors) noexcept
{
    store (lanes.re.data() + first, phasors.re);
    store (lanes.im.data() + first, phasors.im);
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
    auto phasor1 = loadPhasors<D> (lanes.osc1, first);
    auto phasor2 = loadPhasors<D> (lanes.osc2, first);
    const auto turn1 = loadPhasors<D> (lanes.turn1, first);
    const auto turn2 = loadPhasors<D> (lanes.turn2, first);
    const auto velocityGain = load<F> (lanes.velocityGain.data() + first);

    for (int i = 0; i < count; ++i)
    {
        const auto at = indexOf (i, first);

        auto mix = convert<F> (phasor1.im);
        phasor1 = phasor1.turnedBy (turn1);

        if constexpr (osc2)
        {
            mix = oscillatorMix (mix, convert<F> (phasor2.im), osc2Weight);
            phasor2 = phasor2.turnedBy (turn2);
        }

        const auto gainTimesAmp = velocityGain * load<F> (lanes.ampValues.data() + at);
        store (lanes.outValues.data() + at, gainTimesAmp * 0.34f * mix);
    }

    storePhasors (lanes.osc1, first, phasor1);

    // the second oscillator runs on while it is off, so switching it on starts mid-cycle;
    // it catches up when it is next heard (VoiceEngine)
    if constexpr (osc2)
        storePhasors (lanes.osc2, first, phasor2);
    else
        for (size_t v = first; v < first + sizeof (F) / sizeof (float); ++v)
            lanes.osc2Behind[v] += count;

    // seconds since the start and the release, for the display
    const auto run = (double) count;
    store (lanes.age.data() + first, load<D> (lanes.age.data() + first) + run * load<D> (lanes.ageStep.data() + first));
    store (lanes.releaseAge.data() + first,
           load<D> (lanes.releaseAge.data() + first) + run * load<D> (lanes.releaseAgeStep.data() + first));

    // the level as the last sample left it
    if (count > 0)
    {
        const auto gainTimesAmp = velocityGain * load<F> (lanes.ampValues.data() + (size_t) (count - 1) * VoiceLanes::maxLanes + first);
        const auto belowOne = select (gainTimesAmp > splat<F> (1.0f), splat<F> (1.0f), gainTimesAmp);
        store (lanes.level.data() + first, select (gainTimesAmp < splat<F> (0.0f), splat<F> (0.0f), belowOne));
    }
}

/** One filter stage of a group of lanes, held in locals (registers) through a run. */
template <typename Types>
struct GroupStage
{
    using F = typename Types::Float;
    using I = typename Types::Int;

    /** Loaded for a run of at least one sample through which the lanes in `sounding` sound. */
    LYRANDEL_LANE_INLINE GroupStage (const VoiceLanes::FilterLanes& lanes, size_t first, float resonance, I soundingLanes) noexcept
        : ic1eq (load<F> (lanes.ic1eq.data() + first)),
          ic2eq (load<F> (lanes.ic2eq.data() + first)),
          a1 (load<F> (lanes.a1.data() + first)),
          a2 (load<F> (lanes.a2.data() + first)),
          a3 (load<F> (lanes.a3.data() + first)),
          k (load<F> (lanes.k.data() + first)),
          lastCutoff (load<F> (lanes.lastCutoff.data() + first)),
          lastResonance (load<F> (lanes.lastResonance.data() + first)),
          tolerance (load<F> (lanes.tolerance.data() + first)),
          sounding (soundingLanes)
    {
        // Only the cutoff is compared at each sample. The resonance holds through a run,
        // so a lane whose resonance moved takes it at the first sample: its cached cutoff
        // is taken as infinitely far. A silent lane is given an infinite tolerance, so it
        // never asks; its own comes back when the run is stored.
        const auto resonanceMoved = absolute (resonance - lastResonance) > splat<F> (0.001f);
        const auto infinity = splat<F> (std::numeric_limits<float>::infinity());
        lastCutoff = select (resonanceMoved & sounding, -infinity, lastCutoff);
        tolerance = select (sounding, tolerance, infinity);
    }

    /** The lanes whose cached coefficients are too far from this cutoff. */
    LYRANDEL_LANE_INLINE I needsNewCoefficients (F fc) const noexcept
    {
        return absolute (fc - lastCutoff) > tolerance;
    }

    /** New coefficients for the lanes in the mask, from a prewarped gain g worked out for every lane. */
    LYRANDEL_LANE_INLINE void recompute (I mask, F g, F fc, float resonance) noexcept
    {
        const auto c = coefficientsFor (g, resonance);
        const auto in = mask != splat<I> (0);
        a1 = select (in, c.a1, a1);
        a2 = select (in, c.a2, a2);
        a3 = select (in, c.a3, a3);
        k = select (in, splat<F> (c.k), k);
        lastCutoff = select (in, fc, lastCutoff);
        lastResonance = select (in, splat<F> (resonance), lastResonance);
        tolerance = select (in, cutoffTolerance (fc), tolerance);
        recomputed = recomputed | mask;
    }

    template <int mode>
    LYRANDEL_LANE_INLINE F process (F x) noexcept
    {
        return filterStep<mode> (x, ic1eq, ic2eq, a1, a2, a3, k);
    }

    LYRANDEL_LANE_INLINE void storeTo (VoiceLanes::FilterLanes& lanes, size_t first, double sampleRate) const noexcept
    {
        store (lanes.ic1eq.data() + first, ic1eq);
        store (lanes.ic2eq.data() + first, ic2eq);
        store (lanes.a1.data() + first, a1);
        store (lanes.a2.data() + first, a2);
        store (lanes.a3.data() + first, a3);
        store (lanes.k.data() + first, k);
        store (lanes.lastCutoff.data() + first, lastCutoff);
        store (lanes.lastResonance.data() + first, lastResonance);
        store (lanes.tolerance.data() + first, select (sounding, tolerance, load<F> (lanes.tolerance.data() + first)));

        if (anyLane (recomputed))
            for (size_t v = 0; v < lanesOfGroup; ++v)
                if (recomputed[v] != 0)
                    lanes.lastSampleRate[first + v] = sampleRate;
    }

    static constexpr size_t lanesOfGroup = sizeof (F) / sizeof (float);

    F ic1eq, ic2eq, a1, a2, a3, k, lastCutoff, lastResonance, tolerance;
    I sounding;
    I recomputed = splat<I> (0);     // the lanes given new coefficients in this run
};

/** The cutoff (new coefficients where it has moved), drive and filter stages of one
    group of lanes through `count` samples of outValues, in place, with the stages'
    state in locals for the whole run.
*/
template <typename Types, bool drive, bool slope24, int mode>
LYRANDEL_LANE_INLINE void runFilterGroup (VoiceLanes& lanes, size_t first, const float* cutoffs, int count) noexcept
{
    using F = typename Types::Float;
    using I = typename Types::Int;

    if (count <= 0)
        return;

    auto context = lanes.settings;      // a copy the lanes cannot alias
    const LaneLimits<F> limits (context);
    const auto keySemitones = load<F> (lanes.keySemitones.data() + first);
    const auto sounding = load<I> (lanes.sounding.data() + first);
    GroupStage<Types> one (lanes.stage1, first, context.resonance, sounding),
                      two (lanes.stage2, first, context.secondResonance, sounding);

    for (int i = 0; i < count; ++i)
    {
        const auto at = indexOf (i, first);
        context.cutoff = cutoffs[i];
        const auto fc = limitedCutoff (keySemitones, load<F> (lanes.filterValues.data() + at), context, limits);
        auto x = load<F> (lanes.outValues.data() + at);

        if constexpr (drive)
            x = driven (x, context, limits);

        const auto recompute1 = one.needsNewCoefficients (fc);
        auto recompute2 = splat<I> (0);

        if constexpr (slope24)
            recompute2 = two.needsNewCoefficients (fc);

        // a moving cutoff pays for a tan only once it has moved audibly; the stages share it
        if (anyLane (recompute1 | recompute2))
        {
            const auto g = warpedGain (fc, context.sampleRate);
            one.recompute (recompute1, g, fc, context.resonance);

            if constexpr (slope24)
                two.recompute (recompute2, g, fc, context.secondResonance);
        }

        x = one.template process<mode> (x);

        if constexpr (slope24)
            x = two.template process<mode> (x);

        store (lanes.outValues.data() + at, x);
    }

    one.storeTo (lanes.stage1, first, context.sampleRate);

    if constexpr (slope24)
        two.storeTo (lanes.stage2, first, context.sampleRate);
}

/** Every group through `count` samples whose envelopes are stepped already, then each
    sample's lanes summed in lane order, as the voices are, into `sums`: lanes that
    hold no voice add +0, so where the voices sit among the lanes changes no bit. */
template <size_t group, typename Types, bool osc2, bool filter, bool drive, bool slope24, int mode>
LYRANDEL_LANE_INLINE void runGroups (VoiceLanes& lanes, const float* cutoffs, float* sums, int count) noexcept
{
    const auto numLanes = (size_t) lanes.lanesInUse;

    for (size_t first = 0; first < numLanes; first += group)
    {
        runOscillatorGroup<Types, osc2> (lanes, first, count);

        if constexpr (filter)
            runFilterGroup<Types, drive, slope24, mode> (lanes, first, cutoffs, count);
    }

    auto i = 0;

   #if LYRANDEL_TRANSPOSED_LANES
    // a group of samples at once: each group of lanes turned so that a vector holds one
    // lane's samples, then added lane after lane, the order of the sum below
    if constexpr (! IsParts<typename Types::Float>::value)
    {
        using F = typename Types::Float;

        for (; i + (int) group <= count; i += (int) group)
        {
            auto sum = splat<F> (0.0f);

            for (size_t first = 0; first < numLanes; first += group)
            {
                F rows[group];

                for (size_t s = 0; s < group; ++s)
                    rows[s] = load<F> (lanes.outValues.data() + ((size_t) i + s) * VoiceLanes::maxLanes + first);

                transpose (rows);

                for (const auto& lane : rows)
                    sum = sum + lane;
            }

            store (sums + i, sum);
        }
    }
   #endif

    for (; i < count; ++i)
    {
        const auto* out = lanes.outValues.data() + (size_t) i * VoiceLanes::maxLanes;
        auto sum = 0.0f;

        for (size_t v = 0; v < numLanes; ++v)
            sum += out[v];

        sums[i] = sum;
    }
}

//==============================================================================
// What stays the same through a run is chosen once, outside the loops.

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

/** This build's entry points: the loops for groups of `group` lanes of Types. */
template <size_t group, typename Types>
int renderRunOf (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept
{
    return renderRun<group, Types> (lanes, cutoffs, sums, numSamples);
}

template <size_t group, typename Types>
float finishSampleOf (VoiceLanes& lanes) noexcept
{
    return finishSample<group, Types> (lanes);
}

template <size_t group, typename Types>
constexpr VoiceLaneKernels kernelsOf() noexcept
{
    return { renderRunOf<group, Types>, finishSampleOf<group, Types>, (int) group };
}
} // namespace LYRANDEL_LANE_TARGET
} // namespace lyrandel::lanes
