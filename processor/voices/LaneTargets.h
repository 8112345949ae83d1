#pragma once

/* How the lane code is built for more than one instruction set without two builds ever
   sharing a function.

   A translation unit builds the lane code for one set only. The baseline units simply
   include the lane headers. A unit for a wider set (VoiceLaneKernelsAvx2.cpp, ...) first
   includes everything else it needs, then names its set in LYRANDEL_LANE_TARGET and opens
   LYRANDEL_BEGIN_LANE_TARGET: every function defined from there to LYRANDEL_END_LANE_TARGET,
   the lane headers included there among them, is compiled for that set. Whatever the
   lane headers define sits in a namespace named after the set (lyrandel::lanes::avx2, ...),
   so a copy the compiler leaves out of line (at -O0, say) is that set's own; the library
   functions they call were compiled before the region, for the baseline, which every
   build may call. Inlining only makes it fast.
*/

#if (defined (__GNUC__) || defined (__clang__)) && (defined (__x86_64__) || defined (__i386__))
 #define LYRANDEL_X86_LANE_TARGETS 1
#else
 #define LYRANDEL_X86_LANE_TARGETS 0
#endif

#if LYRANDEL_X86_LANE_TARGETS
 // the library code the lane headers use, compiled here for the baseline
 #include <immintrin.h>

 #include <algorithm>
 #include <array>
 #include <cmath>
 #include <cstddef>
 #include <cstdint>
 #include <cstring>
 #include <limits>
 #include <type_traits>
 #include <utility>

 #define LYRANDEL_LANE_PRAGMA(text) _Pragma (#text)

 #if defined (__clang__)
  #define LYRANDEL_BEGIN_LANE_TARGET(features) \
      LYRANDEL_LANE_PRAGMA (clang attribute push (__attribute__ ((target (features))), apply_to = function))
  #define LYRANDEL_END_LANE_TARGET LYRANDEL_LANE_PRAGMA (clang attribute pop)
 #else
  #define LYRANDEL_BEGIN_LANE_TARGET(features) \
      LYRANDEL_LANE_PRAGMA (GCC push_options) LYRANDEL_LANE_PRAGMA (GCC target (features))
  #define LYRANDEL_END_LANE_TARGET LYRANDEL_LANE_PRAGMA (GCC pop_options)
 #endif
#endif
