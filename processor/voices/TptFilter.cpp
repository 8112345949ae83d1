/*
 * TptFilter's out-of-line members: the tolerance and prewarped gain come from the shared lane
 * math, and updateCoefficients caches coefficients along with the cutoff, resonance and rate they
 * were made for.
 */
#include "TptFilter.h"

#include "LaneMath.h"

float TptFilter::cutoffTolerance (float cachedCutoff) noexcept
{
    return lyrandel::lanes::cutoffTolerance (cachedCutoff);
}

float TptFilter::warpedGain (float fc, double sampleRate) noexcept
{
    return lyrandel::lanes::warpedGain (fc, sampleRate);
}

void TptFilter::updateCoefficients (float fc, float r, double sampleRate) noexcept
{
    const auto c = lyrandel::lanes::coefficientsFor (lyrandel::lanes::warpedGain (fc, sampleRate), r);
    a1 = c.a1;
    a2 = c.a2;
    a3 = c.a3;
    k = c.k;
    lastCutoff = fc;
    lastResonance = r;
    lastSampleRate = sampleRate;
}

void TptFilter::reset() noexcept
{
    ic1eq = 0.0f;
    ic2eq = 0.0f;
    a1 = 1.0f;
    a2 = 0.0f;
    a3 = 0.0f;
    k = 2.0f;
    // A sample rate of 0 differs from any positive rate, so the next processLimited recomputes the
    // coefficients.
    lastCutoff = -1.0f;
    lastResonance = -1.0f;
    lastSampleRate = 0.0;
}
