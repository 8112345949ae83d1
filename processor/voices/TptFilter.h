#pragma once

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

    /** How far the cutoff may move from the cached one before the coefficients are recomputed. */
    static float cutoffTolerance (float cachedCutoff) noexcept;

    /** The prewarped integrator gain g = tan (pi fc / sample rate) of a limited cutoff. */
    static float warpedGain (float fc, double sampleRate) noexcept;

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
