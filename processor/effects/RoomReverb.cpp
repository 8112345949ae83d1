#include "RoomReverb.h"

#include "SilentSamples.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr std::array<int, RoomReverb::numCombs> combTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    constexpr std::array<int, RoomReverb::numAllPasses> allPassTunings { 556, 441, 341, 225 };
    constexpr int stereoSpread = 23;
    constexpr int glideChunk = 64;

    // Rounds away what lies far below the signal, as JUCE's reverb does to keep its
    // recursions out of denormals; part of the sound, so it stays.
    inline float undenormalised (float x) noexcept
    {
        x += 0.1f;
        x -= 0.1f;
        return x;
    }
}

/** The five glides' values for each sample of a chunk of a block. */
struct RoomReverb::Glides
{
    std::array<float, glideChunk> damping, feedback, dry, wet1, wet2;
};

RoomReverb::RoomReverb()
{
    int total = 0;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (auto tuning : combTunings)
            total += tuning + channel * stereoSpread;

        for (auto tuning : allPassTunings)
            total += tuning + channel * stereoSpread;
    }

    storage.assign ((size_t) total, 0.0f);
    auto* next = storage.data();

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto spread = (int) channel * stereoSpread;

        for (size_t i = 0; i < (size_t) numCombs; ++i)
        {
            combs[channel][i] = { next, combTunings[i] + spread, 0 };
            next += combs[channel][i].size;
        }

        for (size_t i = 0; i < (size_t) numAllPasses; ++i)
        {
            allPasses[channel][i] = { next, allPassTunings[i] + spread, 0 };
            next += allPasses[channel][i].size;
        }
    }

    setParameters (juce::Reverb::Parameters());

    for (auto* glide : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        glide->reset (44100.0, 0.01);
}

void RoomReverb::setParameters (const juce::Reverb::Parameters& newParameters) noexcept
{
    const auto wet = newParameters.wetLevel * 3.0f;
    dryGain.setTargetValue (newParameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    const auto frozen = newParameters.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParameters;

    if (frozen)
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void RoomReverb::reset() noexcept
{
    std::fill (storage.begin(), storage.end(), 0.0f);

    for (auto& channel : combLast)
        channel.fill (0.0f);

    asleep = true;
    quietSamples = 0;
}

bool RoomReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    return process<true> (left, right, numSamples);
}

bool RoomReverb::processMono (float* samples, int numSamples) noexcept
{
    return process<false> (samples, samples, numSamples);
}

void RoomReverb::stepGlides (int numSamples) noexcept
{
    // one step at a time: a skip would round differently from the steps it replaces
    for (auto* glide : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        for (int i = 0; i < numSamples && glide->isSmoothing(); ++i)
            glide->getNextValue();
}

template <bool stereo>
bool RoomReverb::process (float* left, float* right, int numSamples) noexcept
{
    const auto inputSilent = isSilent (left, numSamples) && (! stereo || isSilent (right, numSamples));

    // an empty reverb turns +0 into +0: nothing to compute, only the glides move on
    if (asleep && inputSilent)
    {
        stepGlides (numSamples);
        return true;
    }

    asleep = false;
    Glides glides;

    for (int start = 0; start < numSamples; start += glideChunk)
    {
        const auto length = std::min (glideChunk, numSamples - start);

        const auto gliding = damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing()
                          || wetGain1.isSmoothing() || wetGain2.isSmoothing();

        if (gliding)
        {
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                glides.damping[i] = damping.getNextValue();
                glides.feedback[i] = feedback.getNextValue();
                glides.dry[i] = dryGain.getNextValue();
                glides.wet1[i] = wetGain1.getNextValue();
                glides.wet2[i] = wetGain2.getNextValue();
            }
        }
        else
        {
            glides.damping.fill (damping.getTargetValue());
            glides.feedback.fill (feedback.getTargetValue());
            glides.dry.fill (dryGain.getTargetValue());
            glides.wet1.fill (wetGain1.getTargetValue());
            glides.wet2.fill (wetGain2.getTargetValue());
        }

        // runs that no buffer wraps within
        for (int offset = 0; offset < length;)
        {
            auto run = length - offset;

            for (size_t channel = 0; channel < (stereo ? 2u : 1u); ++channel)
            {
                for (const auto& line : combs[channel])
                    run = std::min (run, line.size - line.index);

                for (const auto& line : allPasses[channel])
                    run = std::min (run, line.size - line.index);
            }

            if (inputSilent)
                processRun<stereo, true> (left + start, right + start, run, glides, offset);
            else
                processRun<stereo, false> (left + start, right + start, run, glides, offset);

            for (size_t channel = 0; channel < (stereo ? 2u : 1u); ++channel)
            {
                for (auto& line : combs[channel])
                    line.index = line.index + run == line.size ? 0 : line.index + run;

                for (auto& line : allPasses[channel])
                    line.index = line.index + run == line.size ? 0 : line.index + run;
            }

            offset += run;
        }
    }

    // JUCE's rounding keeps a faint cycle going in a silent reverb: let it go once the
    // reverb's own output has stayed below the threshold for a few passes
    if (! inputSilent || tailPeak > sleepThreshold)
    {
        quietSamples = 0;
    }
    else
    {
        quietSamples += numSamples;

        if (quietSamples >= sleepAfterSamples)
            reset();
    }

    tailPeak = 0.0f;
    return false;
}

template <bool stereo, bool trackTail>
void RoomReverb::processRun (float* left, float* right, int numSamples, const Glides& glides, int offset) noexcept
{
    std::array<std::array<float*, numCombs>, 2> comb;
    std::array<std::array<float*, numAllPasses>, 2> allPass;

    for (size_t channel = 0; channel < 2; ++channel)
    {
        for (size_t j = 0; j < (size_t) numCombs; ++j)
            comb[channel][j] = combs[channel][j].data + combs[channel][j].index;

        for (size_t j = 0; j < (size_t) numAllPasses; ++j)
            allPass[channel][j] = allPasses[channel][j].data + allPasses[channel][j].index;
    }

    auto lastL = combLast[0];
    auto lastR = combLast[1];
    auto peak = tailPeak;

    for (int k = 0; k < numSamples; ++k)
    {
        const auto i = offset + k;
        const auto input = stereo ? (left[i] + right[i]) * gain : left[i] * gain;
        const auto damp = glides.damping[(size_t) i];
        const auto undamp = 1.0f - damp;
        const auto feedbackLevel = glides.feedback[(size_t) i];

        auto outL = 0.0f, outR = 0.0f;

        for (size_t j = 0; j < (size_t) numCombs; ++j)
        {
            const auto output = comb[0][j][k];
            lastL[j] = undenormalised (output * undamp + lastL[j] * damp);
            comb[0][j][k] = undenormalised (input + lastL[j] * feedbackLevel);
            outL += output;

            if constexpr (stereo)
            {
                const auto outputR = comb[1][j][k];
                lastR[j] = undenormalised (outputR * undamp + lastR[j] * damp);
                comb[1][j][k] = undenormalised (input + lastR[j] * feedbackLevel);
                outR += outputR;
            }
        }

        for (size_t j = 0; j < (size_t) numAllPasses; ++j)
        {
            const auto bufferedL = allPass[0][j][k];
            allPass[0][j][k] = undenormalised (outL + bufferedL * 0.5f);
            outL = bufferedL - outL;

            if constexpr (stereo)
            {
                const auto bufferedR = allPass[1][j][k];
                allPass[1][j][k] = undenormalised (outR + bufferedR * 0.5f);
                outR = bufferedR - outR;
            }
        }

        if constexpr (trackTail)
            peak = std::max (peak, std::max (std::abs (outL), std::abs (outR)));

        const auto dry = glides.dry[(size_t) i];
        const auto wet1 = glides.wet1[(size_t) i];

        if constexpr (stereo)
        {
            const auto wet2 = glides.wet2[(size_t) i];
            left[i] = outL * wet1 + outR * wet2 + left[i] * dry;
            right[i] = outR * wet1 + outL * wet2 + right[i] * dry;
        }
        else
        {
            left[i] = outL * wet1 + left[i] * dry;
        }
    }

    combLast[0] = lastL;

    if constexpr (stereo)
        combLast[1] = lastR;

    tailPeak = peak;
}
