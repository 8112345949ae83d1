// The lane loops in groups of eight, compiled for AVX2 (see LaneTargets.h).
#include "VoiceLaneKernels.h"

#include "LaneTargets.h"

#if LYRANDEL_X86_LANE_TARGETS
 #ifdef LYRANDEL_LANE_HEADERS_INCLUDED
  #error "the lane headers must first be included inside this unit's target region"
 #endif

 #define LYRANDEL_LANE_TARGET avx2
 #define LYRANDEL_LANE_TARGET_HAS_AVX 1

LYRANDEL_BEGIN_LANE_TARGET ("avx2")
 #include "VoiceLaneLoops.h"
LYRANDEL_END_LANE_TARGET

const VoiceLaneKernels& VoiceLaneKernels::avx2Build() noexcept
{
    static constexpr auto kernels = lyrandel::lanes::avx2::kernelsOf<8, lyrandel::lanes::avx2::LaneVectors<8>>();
    return kernels;
}
#endif
