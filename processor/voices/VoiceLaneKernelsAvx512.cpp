// The lane loops in groups of eight with AVX-512's instructions on 256-bit registers:
// twice the registers of AVX2, so a group's filter state stays in them, and masks for
// the choices. No 512-bit register is used, which some processors slow their clock for
// (GCC is told so here; Clang through the build's -mprefer-vector-width for this file).
#include "VoiceLaneKernels.h"

#include "LaneTargets.h"

#if LYRANDEL_X86_LANE_TARGETS
 #ifdef LYRANDEL_LANE_HEADERS_INCLUDED
  #error "the lane headers must first be included inside this unit's target region"
 #endif

 #define LYRANDEL_LANE_TARGET avx512
 #define LYRANDEL_LANE_TARGET_HAS_AVX 1

 #if defined (__clang__)
LYRANDEL_BEGIN_LANE_TARGET ("avx2,avx512f,avx512vl,avx512dq,avx512bw")
 #else
LYRANDEL_BEGIN_LANE_TARGET ("avx2,avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=256")
 #endif
 #include "VoiceLaneLoops.h"
LYRANDEL_END_LANE_TARGET

const VoiceLaneKernels& VoiceLaneKernels::avx512Build() noexcept
{
    static constexpr auto kernels = lyrandel::lanes::avx512::kernelsOf<8, lyrandel::lanes::avx512::LaneVectors<8>>();
    return kernels;
}
#endif
