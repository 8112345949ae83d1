/*
 * Computes the cached coefficients of one filter stage and returns the stage to its initial state.
 */
#include "TptFilter.h"

#include <juce_core/juce_core.h>

void TptFilter::updateCoefficients (float fc, float r, double sampleRate) noexcept
{
    const auto g = std::tan (juce::MathConstants<float>::pi * fc / (float) sampleRate);
    // r 0 gives k 2; r 1 gives 0.16.
    k = 2.0f - 1.84f * r;
    a1 = 1.0f / ((k + g) * g + 1.0f);
    a2 = a1 * g;
    a3 = a2 * g;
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
    lastCutoff = -1.0f;
    lastResonance = -1.0f;
    lastSampleRate = 0.0;
}
