#include "EffectsChain.h"

#include "SilentSamples.h"

#include <cstring>

void EffectsChain::prepare (double sampleRate, int maxBlockSize, const SettingsSnapshot& settings)
{
    delay.prepare (sampleRate, maxBlockSize, settings.delayTime);

    previousDelayEnabled = settings.delayEnabled;
    previousReverbEnabled = settings.reverbEnabled;

    outputGainSmoother.reset (sampleRate, 0.025);
    outputGainSmoother.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (settings.output));

    reverb.reset();
    updateReverbParameters (settings);

    outputPeak.store (0.0f, std::memory_order_relaxed);
}

void EffectsChain::reset() noexcept
{
    delay.clear();
    reverb.reset();
}

void EffectsChain::followSettings (const SettingsSnapshot& settings) noexcept
{
    if (! settings.delayEnabled && previousDelayEnabled)
        delay.clear();

    previousDelayEnabled = settings.delayEnabled;

    if (! settings.reverbEnabled && previousReverbEnabled)
        reverb.reset();

    previousReverbEnabled = settings.reverbEnabled;
}

void EffectsChain::process (juce::AudioBuffer<float>& buffer, const SettingsSnapshot& settings, double tempo) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // a stage that found silence says so, and what follows need not look again
    auto knownSilent = false;

    if (settings.delayEnabled)
        knownSilent = delay.process (buffer, settings, tempo);

    updateReverbParameters (settings);

    if (settings.reverbEnabled && numChannels > 0)
    {
        knownSilent = numChannels > 1 ? reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples)
                                      : reverb.processMono (buffer.getWritePointer (0), numSamples);

        // The reverb doubles its dry level inside; halving its output keeps the dry
        // signal at unity, so switching the reverb does not move the level.
        if (! knownSilent)
            for (int channel = 0; channel < std::min (numChannels, 2); ++channel)
                juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), 0.5f, numSamples);
    }

    //==============================================================================
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (settings.output));

    auto peak = 0.0f;
    auto* const* channels = buffer.getArrayOfWritePointers();
    auto silent = true;

    for (int channel = 0; channel < numChannels && silent && ! knownSilent; ++channel)
        silent = isSilent (channels[channel], numSamples);

    if (silent)
    {
        // +0 times any gain is +0: only the gain's glide moves on, one step at a time
        for (int i = 0; i < numSamples && outputGainSmoother.isSmoothing(); ++i)
            outputGainSmoother.getNextValue();
    }
    else if (! outputGainSmoother.isSmoothing())
    {
        // a steady gain: the same products and the same peak, a channel at a time
        const auto gain = outputGainSmoother.getTargetValue();

        // without the effects both sides carry the voices' same samples: the products and
        // the peak of one serve the other
        const auto bytes = (size_t) numSamples * sizeof (float);
        const auto sameSides = numChannels == 2 && channels[0] != channels[1]
                               && std::memcmp (channels[0], channels[1], bytes) == 0;

        for (int channel = 0; channel < (sameSides ? 1 : numChannels); ++channel)
        {
            auto* samples = channels[channel];

            if (! juce::exactlyEqual (gain, 1.0f))     // x times 1 is x
                juce::FloatVectorOperations::multiply (samples, gain, numSamples);

            // the largest magnitude is the larger of the largest and minus the smallest
            const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
            peak = std::max ({ peak, -range.getStart(), range.getEnd() });
        }

        if (sameSides)
            std::memcpy (channels[1], channels[0], bytes);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto gain = outputGainSmoother.getNextValue();

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto& sample = channels[channel][i];
                sample *= gain;

                if (std::abs (sample) > peak)
                    peak = std::abs (sample);
            }
        }
    }

    const auto midiOnly = settings.midiOutputMode == 1;
    outputPeak.store (midiOnly ? 0.0f : std::max (0.88f * outputPeak.load (std::memory_order_relaxed), peak),
                      std::memory_order_relaxed);

    if (midiOnly)
        buffer.clear();
}

void EffectsChain::updateReverbParameters (const SettingsSnapshot& settings) noexcept
{
    const auto mix = settings.reverbEnabled ? juce::jlimit (0.0f, 1.0f, settings.reverbMix) : 0.0f;

    juce::Reverb::Parameters parameters;
    parameters.roomSize = settings.reverbSize;
    parameters.damping = settings.reverbDamping;
    parameters.wetLevel = std::sin (mix * juce::MathConstants<float>::halfPi);
    parameters.dryLevel = std::cos (mix * juce::MathConstants<float>::halfPi);
    parameters.width = settings.reverbWidth;
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters);
}
