#pragma once

#include "LaneVectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** One stage of a trapezoidal (topology-preserving) state-variable filter,
    single precision, one sample at a time. Coefficients are cached and only
    recomputed when cutoff, resonance or sample rate move noticeably.
*/
struct TptFilter
{
    /** Filters one sample; mode 0 low, 1 band, 2 high pass, 3 notch (others low). */
    inline float process (float input, float cutoffHz, float resonance, double sampleRate, int mode) noexcept;

    /** Back to the initial state: integrators cleared, coefficients forgotten. */
    void reset() noexcept;

    /** The cutoff the filter actually uses: 8 Hz .. 0.475 x sample rate. */
    static float limitCutoff (float cutoffHz, double sampleRate) noexcept
    {
        return cutoffHz < 8.0f ? 8.0f : std::min (cutoffHz, (float) (0.475 * sampleRate));
    }

    /** process() for a cutoff already limited and a resonance already within 0 .. 1. */
    inline float processLimited (float input, float fc, float r, double sampleRate, int mode) noexcept;

    // The functions below serve one filter (F = float) and a group of voice lanes alike
    // (F a vector of LaneVectors.h), with the same arithmetic in every lane.

    /** How far the cutoff may move from the cached one before the coefficients are recomputed. */
    template <typename F>
    static F cutoffTolerance (F cachedCutoff) noexcept
    {
        using namespace lyrandel::lanes;
        const auto relative = 0.001f * absolute (cachedCutoff);
        return select (relative < splat<F> (0.25f), splat<F> (0.25f), relative);
    }

    /** The prewarped integrator gain g = tan (pi fc / sample rate) of a limited cutoff. */
    template <typename F>
    static F warpedGain (F fc, double sampleRate) noexcept
    {
        return tangent (3.14159274f * fc / (float) sampleRate);
    }

    /** tan (x) for x in 0 .. 0.475 pi, to a few float steps: vectorised where libm's is not.
        Above pi/4 it is 1 / tan (pi/2 - x), with pi/2 in two parts so that pi/2 - x keeps
        the precision x has; below, an odd polynomial. */
    template <typename F>
    static F tangent (F x) noexcept
    {
        using namespace lyrandel::lanes;
        const auto reflected = x > splat<F> (0.785398185f);
        const auto y = select (reflected, (splat<F> (1.57079637f) - x) + splat<F> (-4.37113883e-8f), x);
        const auto z = y * y;
        const auto p = polynomial (z, 9.38540185543e-3f, 3.11992232697e-3f, 2.44301354525e-2f, 5.34112807005e-2f,
                                   1.33387994085e-1f, 3.33331568548e-1f);
        const auto t = (p * z) * y + y;
        return select (reflected, 1.0f / t, t);
    }

    /** The coefficients for a prewarped gain and a resonance within 0 .. 1. */
    template <typename F>
    struct Coefficients
    {
        F a1, a2, a3;
        float k;
    };

    template <typename F>
    static Coefficients<F> coefficientsFor (F g, float r) noexcept
    {
        const auto k = 2.0f - 1.84f * r;
        const auto a1 = 1.0f / ((k + g) * g + 1.0f);
        const auto a2 = a1 * g;
        return { a1, a2, a2 * g, k };
    }

    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 2.0f;
    float lastCutoff = -1.0f;
    float lastResonance = -1.0f;
    double lastSampleRate = 0.0;

private:
    void updateCoefficients (float cutoffHz, float resonance, double sampleRate) noexcept;
};

// Inline: it runs twice per voice and sample, and mostly reuses its coefficients.
inline float TptFilter::process (float input, float cutoffHz, float resonance, double sampleRate, int mode) noexcept
{
    return processLimited (input, limitCutoff (cutoffHz, sampleRate), std::clamp (resonance, 0.0f, 1.0f), sampleRate, mode);
}

inline float TptFilter::processLimited (float input, float fc, float r, double sampleRate, int mode) noexcept
{
    // A moving cutoff only pays for a new tan once it has moved audibly.
    if (sampleRate < lastSampleRate || sampleRate > lastSampleRate
        || std::abs (fc - lastCutoff) > cutoffTolerance (lastCutoff)
        || std::abs (r - lastResonance) > 0.001f)
    {
        updateCoefficients (fc, r, sampleRate);
    }

    const auto d = input - ic2eq;
    const auto band = a1 * ic1eq + a2 * d;
    const auto low = a2 * ic1eq + ic2eq + a3 * d;
    ic1eq = 2.0f * band - ic1eq;
    ic2eq = 2.0f * low - ic2eq;
    const auto high = input - k * band - low;

    switch (mode)
    {
        case 1:  return band;
        case 2:  return high;
        case 3:  return low + high;
        default: return low;
    }
}
