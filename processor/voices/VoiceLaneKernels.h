#pragma once

#include "Voice.h"

#include <cstdint>

/** The loops that run the voice lanes through runs of samples.

    The envelopes of every lane step first, to find where the run must stop; then each
    group of lanes runs through the whole run with its state in registers (see
    LaneVectors.h). They are built for the baseline instruction set and, where the
    compiler can, for AVX2 and AVX-512 as well, each in a translation unit and a namespace
    of its own (see LaneTargets.h); the engine takes the widest the processor has. Every
    build gives the same bits: the same IEEE operations in the same order, only more
    lanes to an instruction (and no fused multiply-adds, which would round differently).
*/
struct VoiceLaneKernels
{
    /** Runs samples of every lane, the block's settings from the lanes and each sample's
        cutoff from `cutoffs`: the envelopes, then the oscillators, new filter coefficients
        where a cutoff has moved, the filters, and the lanes summed in lane order into
        `sums`. Stops at a sample in which an envelope stage ended, with only that sample's
        envelopes stepped, and returns its index; returns the samples run (numSamples, or
        VoiceLanes::maxRun if fewer) when none ended.
    */
    int (*renderRun) (VoiceLanes& lanes, const float* cutoffs, float* sums, int numSamples) noexcept;

    /** The rest of the sample renderRun stopped at, at the cutoff in the lanes' settings;
        returns its sum. */
    float (*finishSample) (VoiceLanes& lanes) noexcept;

    /** Lanes are run in whole groups of this many. */
    int laneGroup;

    /** The build every x86-64 processor runs. */
    static const VoiceLaneKernels& baseline() noexcept;

    /** The build of plain arrays that compilers without vector types make of the same
        code (see LaneVectors.h), for comparison. */
    static const VoiceLaneKernels& packed() noexcept;

    /** The AVX2 build, or null where there is none or the processor lacks AVX2. */
    static const VoiceLaneKernels* avx2() noexcept;

    /** The AVX-512 build (on 256-bit registers), or null where there is none or the
        processor lacks AVX-512 F, VL, DQ and BW. */
    static const VoiceLaneKernels* avx512() noexcept;

    /** The widest build this processor runs. */
    static const VoiceLaneKernels& best() noexcept;

private:
    // each in a translation unit of its own, compiled for its instruction set
    static const VoiceLaneKernels& avx2Build() noexcept;
    static const VoiceLaneKernels& avx512Build() noexcept;
};
