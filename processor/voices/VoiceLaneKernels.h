#pragma once

#include "Voice.h"

#include <cstdint>

/** The loops that run one sample of every voice lane at once.

    They are built for the baseline instruction set and, where the compiler can, for
    AVX2 as well; the engine takes the widest the processor has. Both builds give the
    same bits: the same IEEE operations in the same order, only more lanes to an
    instruction (and no fused multiply-adds, which would round differently).
*/
struct VoiceLaneKernels
{
    /** Steps both envelopes of every lane; true if a stage ended in any lane. */
    bool (*stepEnvelopes) (VoiceLanes& lanes) noexcept;

    /** Ages, oscillators and levels of every lane, then, with the filter on, cutoff and
        drive; returns the lanes (as bits) with a filter stage that must work out new
        coefficients. */
    uint32_t (*renderOscillators) (VoiceLanes& lanes, const VoiceRenderSettings& context) noexcept;

    /** The filter stages, when on, and the sum of every lane in lane order. */
    float (*filterAndSum) (VoiceLanes& lanes, const VoiceRenderSettings& context) noexcept;

    /** Lanes are run in whole groups of this many. */
    int laneGroup;

    /** "baseline" or "avx2". */
    const char* name;

    /** The build every x86-64 processor runs. */
    static const VoiceLaneKernels& baseline() noexcept;

    /** The AVX2 build, or null where there is none or the processor lacks AVX2. */
    static const VoiceLaneKernels* avx2() noexcept;

    /** The widest build this processor runs. */
    static const VoiceLaneKernels& best() noexcept;
};
