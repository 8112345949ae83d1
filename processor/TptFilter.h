#pragma once

#include <cstdint>

/** One stage of a trapezoidal (topology-preserving) state-variable filter,
    single precision, one sample at a time. Coefficients are cached and only
    recomputed when cutoff, resonance or sample rate move noticeably.
*/
struct TptFilter
{
    /** Filters one sample; mode 0 low, 1 band, 2 high pass, 3 notch (others low). */
    float process (float input, float cutoffHz, float resonance, double sampleRate, int mode) noexcept;

    /** Back to the initial state: integrators cleared, coefficients forgotten. */
    void reset() noexcept;

    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 0.0f;
    float lastCutoff = -1.0f;
    float lastResonance = -1.0f;
    double lastSampleRate = 0.0;
};
