/*
 * Chooses which build of the voice lane loops the engine runs. The baseline and packed builds run
 * groups of four and are made at compile time from the shared loops. The AVX2 and AVX-512 builds
 * run groups of eight and are offered only when the x86 lane targets are compiled in and the
 * processor reports every needed feature.
 */
#include "VoiceLaneKernels.h"

#include "VoiceLaneLoops.h"

// Eight is the widest group any build uses, so a multiple of eight is also a whole number of
// groups of four.
static_assert (VoiceLanes::maxLanes % 8 == 0, "the lanes hold whole groups of every build");

const VoiceLaneKernels& VoiceLaneKernels::baseline() noexcept
{
    static constexpr auto kernels = lyrandel::lanes::kernelsOf<4, lyrandel::lanes::LaneVectors<4>>();
    return kernels;
}

const VoiceLaneKernels& VoiceLaneKernels::packed() noexcept
{
    static constexpr auto kernels = lyrandel::lanes::kernelsOf<4, lyrandel::lanes::PackedLanes<4>>();
    return kernels;
}

const VoiceLaneKernels* VoiceLaneKernels::avx2() noexcept
{
   #if LYRANDEL_X86_LANE_TARGETS
    return __builtin_cpu_supports ("avx2") ? &avx2Build() : nullptr;
   #else
    return nullptr;
   #endif
}

const VoiceLaneKernels* VoiceLaneKernels::avx512() noexcept
{
   #if LYRANDEL_X86_LANE_TARGETS
    return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512dq")
               && __builtin_cpu_supports ("avx512bw") ? &avx512Build() : nullptr;
   #else
    return nullptr;
   #endif
}

const VoiceLaneKernels& VoiceLaneKernels::best() noexcept
{
    // Widest first, so AVX2 is chosen only when some AVX-512 feature is missing.
    if (const auto* wider = avx512())
        return *wider;

    if (const auto* wide = avx2())
        return *wide;

    return baseline();
}
