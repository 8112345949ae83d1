#pragma once

#include "Voice.h"

#include <cmath>
#include <cstdint>
#include <cstring>

/* The arithmetic of the voices, shared by the engine and its lane loops. The lane loops
   are built for more than one instruction set (see VoiceLaneKernels); these functions
   are forced inline so that each build of a loop compiles them for its own set, and no
   copy built for one set can be linked into the other.
*/
#if defined (__GNUC__) || defined (__clang__)
 #define LYRANDEL_LANE_INLINE __attribute__ ((always_inline)) inline
#elif defined (_MSC_VER)
 #define LYRANDEL_LANE_INLINE __forceinline
#else
 #define LYRANDEL_LANE_INLINE inline
#endif

namespace lyrandel::lanes
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double halfPi = juce::MathConstants<double>::halfPi;

/** The angle in -pi/2 .. pi/2 whose sine (sineOfFoldedAngle) is sin (phase), for a
    phase in 0 .. 2pi; the two together are within about two float steps (1.3e-7).

    Two oscillators in each of 24 voices at every sample make the sine the largest
    cost of the engine. The fold stays in double, where the phase is exact; on the
    folded angle a float polynomial, four voices to a vector, stays within two steps
    of the float the result is used as.

    The helpers below choose between values rather than compute in one branch
    only: with IEEE exceptions honoured the compiler vectorises only that form.
*/
LYRANDEL_LANE_INLINE float foldedAngle (double phase) noexcept
{
    // sin (phase) = -sin (phase - pi), then fold into -pi/2 .. pi/2: sin (pi - x) = sin (x)
    auto x = phase - pi;
    x = std::copysign (halfPi - std::abs (std::abs (x) - halfPi), x);
    return (float) x;
}

/** sin of the phase whose foldedAngle this is, in float. */
LYRANDEL_LANE_INLINE float sineOfFoldedAngle (float xf) noexcept
{
    // Taylor series to x^13, far below float resolution on the folded range; the
    // leading term is added last so that its rounding is the only large one
    const auto x2 = xf * xf;
    auto q = 1.0f / 6227020800.0f;
    q = q * x2 - 1.0f / 39916800.0f;
    q = q * x2 + 1.0f / 362880.0f;
    q = q * x2 - 1.0f / 5040.0f;
    q = q * x2 + 1.0f / 120.0f;
    q = q * x2 - 1.0f / 6.0f;
    return -xf - (xf * x2) * q;   // -sin (x), which is sin (phase)
}

LYRANDEL_LANE_INLINE double advancePhase (double phase, double increment) noexcept
{
    phase += increment;
    return phase + (phase >= twoPi ? -twoPi : 0.0);
}

/** 2^x to about 2e-7 relative error, inline and branch-free: the filter cutoff and
    the drive need one each per voice and sample. The biased exponent is held within
    lowest .. highest (1 .. 253 keeps it a normal float).
*/
LYRANDEL_LANE_INLINE float fastExp2 (float x, float lowest = 1.0f, float highest = 253.0f) noexcept
{
    // shifted positive, truncation is the floor
    auto shifted = x + 127.0f;
    shifted = shifted < lowest ? lowest : shifted;
    shifted = shifted > highest ? highest : shifted;
    const auto biasedExponent = (int32_t) shifted;
    const auto f = shifted - (float) biasedExponent;

    // minimax polynomial for 2^f on 0 .. 1
    auto p = 1.8775767e-3f;
    p = p * f + 8.9893397e-3f;
    p = p * f + 5.5826318e-2f;
    p = p * f + 2.4015361e-1f;
    p = p * f + 6.9315308e-1f;
    p = p * f + 9.9999994e-1f;

    const auto exponentBits = (int32_t) (biasedExponent << 23);
    float scale;
    std::memcpy (&scale, &exponentBits, sizeof (scale));
    return p * scale;
}

/** tanh through one exponential; its absolute error is a few float steps. */
LYRANDEL_LANE_INLINE float saturate (float x, float lowest = 1.0f, float highest = 253.0f) noexcept
{
    const auto e = fastExp2 (2.8853900817779268f * std::abs (x), lowest, highest);   // e^(2|x|)
    return std::copysign (1.0f - 2.0f / (e + 1.0f), x);
}

//==============================================================================
// The arithmetic of one voice at one sample.

LYRANDEL_LANE_INLINE float velocityGainOf (float velocity, const VoiceRenderSettings& context) noexcept
{
    return (velocity - 1.0f) * context.velocityResponse + 1.0f;
}

LYRANDEL_LANE_INLINE float keySemitonesOf (int note, const VoiceRenderSettings& context) noexcept
{
    return (float) (note - 60) * context.keyTrack;
}

LYRANDEL_LANE_INLINE float oscillatorMix (float s1, float s2, float osc2Weight) noexcept
{
    return (1.0f - osc2Weight) * s1 + osc2Weight * s2;
}

LYRANDEL_LANE_INLINE float limitedCutoff (float keySemitones, float filterEnv, const VoiceRenderSettings& context) noexcept
{
    const auto semitones = keySemitones + filterEnv * context.envAmount;
    const auto cutoff = context.cutoff * fastExp2 (semitones / 12.0f, context.exponentLowest, context.exponentHighest);
    const auto belowMax = context.maxCutoff < cutoff ? context.maxCutoff : cutoff;
    return cutoff < 8.0f ? 8.0f : belowMax;
}

LYRANDEL_LANE_INLINE float driven (float x, const VoiceRenderSettings& context) noexcept
{
    const auto shaped = saturate (context.driveSteepness * x, context.exponentLowest, context.exponentHighest);
    return x + (shaped * context.driveNormaliser - x) * context.drive;
}

LYRANDEL_LANE_INLINE bool needsNewCoefficients (float fc, float r, float lastCutoff, float lastResonance, float tolerance) noexcept
{
    return (std::abs (fc - lastCutoff) > tolerance) | (std::abs (r - lastResonance) > 0.001f);
}

/** One sample of one filter stage; the mode is a template argument so the lane loops stay branch-free. */
template <int mode>
LYRANDEL_LANE_INLINE float filterStep (float x, float& ic1eq, float& ic2eq, float a1, float a2, float a3, float k) noexcept
{
    const auto d = x - ic2eq;
    const auto band = a1 * ic1eq + a2 * d;
    const auto low = a2 * ic1eq + ic2eq + a3 * d;
    ic1eq = 2.0f * band - ic1eq;
    ic2eq = 2.0f * low - ic2eq;

    if constexpr (mode == 1)
        return band;

    const auto high = x - k * band - low;

    if constexpr (mode == 2)
        return high;
    else if constexpr (mode == 3)
        return low + high;
    else
        return low;
}
} // namespace lyrandel::lanes
