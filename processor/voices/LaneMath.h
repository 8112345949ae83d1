#pragma once

#include "Voice.h"

#include <cmath>
#include <cstdint>
#include <cstring>

/* The arithmetic of the voices, shared by the engine, its filter and its lane loops,
   written once for a single voice and for a group of lanes (see LaneVectors.h). The lane
   loops are built for more than one instruction set: like LaneVectors.h, this is defined
   in the namespace of the set its translation unit builds for (see LaneTargets.h).
*/
#include "LaneVectors.h"

namespace lyrandel::lanes
{
inline namespace LYRANDEL_LANE_TARGET
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** A group of phasors (see Phasor), as the lanes of their parts. */
template <typename D>
struct PhasorGroup
{
    D re, im;

    /** Turned by `turn`: the complex product. */
    LYRANDEL_LANE_INLINE PhasorGroup turnedBy (const PhasorGroup& turn) const noexcept
    {
        return { re * turn.re - im * turn.im, re * turn.im + im * turn.re };
    }

    /** Turned by `turn` `count` times over, by squaring: a handful of products, however many. */
    LYRANDEL_LANE_INLINE PhasorGroup turnedBy (PhasorGroup turn, int64_t count) const noexcept
    {
        auto result = *this;

        for (; count > 0; count >>= 1)
        {
            if ((count & 1) != 0)
                result = result.turnedBy (turn);

            turn = turn.turnedBy (turn);
        }

        return result;
    }
};

/** 2^x to about 2e-7 relative error, inline and branch-free: the filter cutoff and
    the drive need one each per voice and sample. The biased exponent is held within
    lowest .. highest (1 .. 253 keeps it a normal float).
*/
template <typename F>
LYRANDEL_LANE_INLINE F fastExp2 (F x, F lowest, F highest) noexcept
{
    // shifted positive, truncation is the floor
    auto shifted = x + 127.0f;
    shifted = select (shifted < lowest, lowest, shifted);
    shifted = select (shifted > highest, highest, shifted);
    const auto biasedExponent = convert<IntOf<F>> (shifted);
    const auto f = shifted - convert<F> (biasedExponent);

    // minimax polynomial for 2^f on 0 .. 1
    const auto p = polynomial (f, 1.8775767e-3f, 8.9893397e-3f, 5.5826318e-2f, 2.4015361e-1f, 6.9315308e-1f, 9.9999994e-1f);
    return p * bitCast<F> (biasedExponent << 23);
}

/** tanh through one exponential; its absolute error is a few float steps. */
template <typename F>
LYRANDEL_LANE_INLINE F saturate (F x, F lowest, F highest) noexcept
{
    const auto e = fastExp2 (2.8853900817779268f * absolute (x), lowest, highest);   // e^(2|x|)
    return copySign (1.0f - 2.0f / (e + 1.0f), x);
}

LYRANDEL_LANE_INLINE float saturate (float x) noexcept
{
    return saturate (x, 1.0f, 253.0f);
}

//==============================================================================
// The filter's coefficients (see TptFilter), for one stage or a group of lanes.

/** How far the cutoff may move from the cached one before the coefficients are recomputed. */
template <typename F>
LYRANDEL_LANE_INLINE F cutoffTolerance (F cachedCutoff) noexcept
{
    const auto relative = 0.001f * absolute (cachedCutoff);
    return select (relative < splat<F> (0.25f), splat<F> (0.25f), relative);
}

/** tan (x) for x in 0 .. 0.475 pi, to a few float steps: vectorised where libm's is not.
    Above pi/4 it is 1 / tan (pi/2 - x), with pi/2 in two parts so that pi/2 - x keeps
    the precision x has; below, an odd polynomial. */
template <typename F>
LYRANDEL_LANE_INLINE F tangent (F x) noexcept
{
    const auto reflected = x > splat<F> (0.785398185f);
    const auto y = select (reflected, (splat<F> (1.57079637f) - x) + splat<F> (-4.37113883e-8f), x);
    const auto z = y * y;
    const auto p = polynomial (z, 9.38540185543e-3f, 3.11992232697e-3f, 2.44301354525e-2f, 5.34112807005e-2f,
                               1.33387994085e-1f, 3.33331568548e-1f);
    const auto t = (p * z) * y + y;
    return select (reflected, 1.0f / t, t);
}

/** The prewarped integrator gain g = tan (pi fc / sample rate) of a limited cutoff. */
template <typename F>
LYRANDEL_LANE_INLINE F warpedGain (F fc, double sampleRate) noexcept
{
    return tangent (3.14159274f * fc / (float) sampleRate);
}

/** The coefficients for a prewarped gain and a resonance within 0 .. 1. */
template <typename F>
struct FilterCoefficients
{
    F a1, a2, a3;
    float k;
};

template <typename F>
LYRANDEL_LANE_INLINE FilterCoefficients<F> coefficientsFor (F g, float r) noexcept
{
    const auto k = 2.0f - 1.84f * r;
    const auto a1 = 1.0f / ((k + g) * g + 1.0f);
    const auto a2 = a1 * g;
    return { a1, a2, a2 * g, k };
}

//==============================================================================
/** The limits the voices' arithmetic holds values within, as lanes of F. */
template <typename F>
struct LaneLimits
{
    explicit LaneLimits (const VoiceRenderSettings& context) noexcept
        : exponentLowest (splat<F> (context.exponentLowest)),
          exponentHighest (splat<F> (context.exponentHighest)),
          maxCutoff (splat<F> (context.maxCutoff))
    {
    }

    F exponentLowest, exponentHighest, maxCutoff;
    F minCutoff = splat<F> (8.0f);
};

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

template <typename F>
LYRANDEL_LANE_INLINE F oscillatorMix (F s1, F s2, float osc2Weight) noexcept
{
    return (1.0f - osc2Weight) * s1 + osc2Weight * s2;
}

template <typename F>
LYRANDEL_LANE_INLINE F limitedCutoff (F keySemitones, F filterEnv, const VoiceRenderSettings& context, const LaneLimits<F>& limits) noexcept
{
    const auto semitones = keySemitones + filterEnv * context.envAmount;
    const auto cutoff = context.cutoff * fastExp2 (semitones / 12.0f, limits.exponentLowest, limits.exponentHighest);
    const auto belowMax = select (limits.maxCutoff < cutoff, limits.maxCutoff, cutoff);
    return select (cutoff < limits.minCutoff, limits.minCutoff, belowMax);
}

template <typename F>
LYRANDEL_LANE_INLINE F driven (F x, const VoiceRenderSettings& context, const LaneLimits<F>& limits) noexcept
{
    const auto shaped = saturate (context.driveSteepness * x, limits.exponentLowest, limits.exponentHighest);
    return x + (shaped * context.driveNormaliser - x) * context.drive;
}

/** One sample of one filter stage; the mode is a template argument so the lane loops stay branch-free. */
template <int mode, typename F>
LYRANDEL_LANE_INLINE F filterStep (F x, F& ic1eq, F& ic2eq, F a1, F a2, F a3, F k) noexcept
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
} // namespace LYRANDEL_LANE_TARGET
} // namespace lyrandel::lanes
