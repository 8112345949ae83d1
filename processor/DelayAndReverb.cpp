/*
 * Holds the delay and reverb stages. processDelay runs a two-line stereo delay with a smoothed,
 * optionally tempo-synced delay time, an equal-power dry/wet mix and three feedback patterns.
 * updateReverbParameters maps the settings onto juce::Reverb with the same equal-power mix.
 * clearDelayLine empties the line and restarts writing at its start.
 */
#include "LyrandelAudioProcessor.h"

#include <cmath>

void LyrandelAudioProcessor::processDelay (juce::AudioBuffer<float>& buffer, double tempo) noexcept
{
    const auto length = delayLine.getNumSamples();
    // An out-of-range division index uses the nearest end of the beat table.
    const auto division = delayDivisionBeatTable[(size_t) juce::jlimit (0, (int) delayDivisionBeatTable.size() - 1,
                                                                        settings.delayDivision)];

    // When synced, a beat lasts 60 / tempo seconds and is multiplied by the division in beats. At
    // 120 BPM a division of 0.5 gives 0.25 s, which is 12000 samples at 48 kHz.
    const auto seconds = settings.delaySync ? 60.0 / juce::jlimit (20.0, 400.0, tempo) * division
                                            : (double) settings.delayTime;

    auto target = (float) (seconds * sampleRate);
    // The target stays between 1 and length - 3 samples, so the read point and its interpolation
    // neighbour stay inside the line.
    target = target < 1.0f ? 1.0f : std::min (target, (float) (length - 3));
    delaySamplesSmoother.setTargetValue (target);

    const auto numChannels = buffer.getNumChannels();

    if (numChannels == 0 || length < 4 || delayLine.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : left;
    auto* lineL = delayLine.getWritePointer (0);
    auto* lineR = delayLine.getWritePointer (1);

    const auto mix = settings.delayMix;
    // Equal-power mix: at 0.5 both gains are about 0.707, so the overall level holds steady as the
    // mix moves.
    const auto dry = std::cos (mix * juce::MathConstants<float>::halfPi);
    const auto wet = std::sin (mix * juce::MathConstants<float>::halfPi);
    const auto feedback = settings.delayFeedback;

    // The voices put the same signal on both channels, so crossing the feedback alone
    // would change nothing: with a stereo buffer the left line takes the whole input
    // and the right line only what crosses over, so the repeats alternate sides.
    const auto pingPong = settings.delayPingPong;
    const auto alternate = pingPong && numChannels > 1;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto inL = left[i];
        const auto inR = right[i];

        const auto d = delaySamplesSmoother.getNextValue();
        // The read point trails the write position by d samples and is wrapped back into the line
        // when it falls before its start.
        auto p = (float) delayWritePosition - d;

        while (p < 0.0f)
            p += (float) length;

        const auto whole = (int) p;
        // Float rounding can make whole equal length after the wrap; that case reads index 0
        // instead.
        const auto i0 = whole >= length ? 0 : whole;
        const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
        const auto f = p - (float) whole;

        const auto dl = lineL[i0] + (lineL[i1] - lineL[i0]) * f;
        const auto dr = lineR[i0] + (lineR[i1] - lineR[i0]) * f;

        if (alternate)
        {
            lineL[delayWritePosition] = dr * feedback + 0.5f * (inL + inR);
            lineR[delayWritePosition] = dl * feedback;
        }
        else if (pingPong)
        {
            // Ping-pong on a mono buffer still crosses the feedback between the lines. Because
            // right is the same pointer as left, the one channel ends up holding the right line's
            // output.
            lineL[delayWritePosition] = dr * feedback + inL;
            lineR[delayWritePosition] = dl * feedback + inR;
        }
        else
        {
            lineL[delayWritePosition] = dl * feedback + inL;
            lineR[delayWritePosition] = dr * feedback + inR;
        }

        left[i] = dl * wet + inL * dry;
        right[i] = dr * wet + inR * dry;

        if (++delayWritePosition >= length)
            delayWritePosition = 0;
    }
}

void LyrandelAudioProcessor::clearDelayLine() noexcept
{
    delayLine.clear();
    delayWritePosition = 0;
}

void LyrandelAudioProcessor::updateReverbParameters() noexcept
{
    // When disabled the mix is 0, giving wet sin(0) = 0 and dry cos(0) = 1, so only the reverb's
    // dry path carries signal.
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
