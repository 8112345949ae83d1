#include "PingPongDelay.h"

#include "SilentSamples.h"

#include "../voices/LaneVectors.h"

#include <cmath>
#include <cstring>

namespace
{
    constexpr int quad = 4;
    using Float = lyrandel::lanes::LaneVectors<quad>::Float;
    using Int = lyrandel::lanes::LaneVectors<quad>::Int;
}

void PingPongDelay::prepare (double newSampleRate, int maxBlockSize, float delayTimeSeconds)
{
    sampleRate = newSampleRate;

    const auto lineLength = std::max (maxBlockSize + (int) std::ceil (4.0 * sampleRate) + 4, 2);
    line.setSize (2, lineLength, false, false, true);
    clear();

    lengthSmoother.reset (sampleRate, 0.035);
    lengthSmoother.setCurrentAndTargetValue ((float) (delayTimeSeconds * sampleRate));
}

void PingPongDelay::clear() noexcept
{
    line.clear();
    writePosition = 0;
    silentWrites = line.getNumSamples();
}

bool PingPongDelay::process (juce::AudioBuffer<float>& buffer, const SettingsSnapshot& settings, double tempo) noexcept
{
    const auto length = line.getNumSamples();
    const auto division = divisionBeatTable[(size_t) juce::jlimit (0, (int) divisionBeatTable.size() - 1,
                                                               settings.delayDivision)];

    const auto seconds = settings.delaySync ? 60.0 / juce::jlimit (20.0, 400.0, tempo) * division
                                            : (double) settings.delayTime;

    auto target = (float) (seconds * sampleRate);
    target = target < 1.0f ? 1.0f : std::min (target, (float) (length - 3));
    lengthSmoother.setTargetValue (target);

    const auto numChannels = buffer.getNumChannels();

    if (numChannels == 0 || length < 4 || line.getNumChannels() < 2)
        return false;

    auto* left = buffer.getWritePointer (0);
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : left;
    auto* lineL = line.getWritePointer (0);
    auto* lineR = line.getWritePointer (1);
    const auto numSamples = buffer.getNumSamples();

    // Lines holding nothing but +0 and a +0 input give +0 everywhere: reading, writing
    // and mixing would change no bit, so only the positions and the length's glide move.
    if (silentWrites >= length && isSilent (left, numSamples) && isSilent (right, numSamples))
    {
        for (int i = 0; i < numSamples && lengthSmoother.isSmoothing(); ++i)
            lengthSmoother.getNextValue();

        writePosition = (int32_t) ((writePosition + (int64_t) numSamples) % length);
        return true;
    }

    const auto mix = settings.delayMix;
    const auto dry = std::cos (mix * juce::MathConstants<float>::halfPi);
    const auto wet = std::sin (mix * juce::MathConstants<float>::halfPi);
    const auto feedback = settings.delayFeedback;

    // The voices put the same signal on both channels, so crossing the feedback alone
    // would change nothing: with a stereo buffer the left line takes the whole input
    // and the right line only what crosses over, so the repeats alternate sides.
    const auto pingPong = settings.delayPingPong;
    const auto alternate = pingPong && numChannels > 1;

    auto silentRun = silentWrites;

    // While the length holds, four samples at a time where their reads are four neighbours
    // of the line ahead of the writes: each lane goes through the sample's own operations.
    const auto steady = ! lengthSmoother.isSmoothing() && lengthSmoother.getTargetValue() >= 8.0f;
    const auto d = lengthSmoother.getTargetValue();

    const auto writesOf = [&] (auto dl, auto dr, auto inL, auto inR)
    {
        if (alternate)
            return std::pair { dr * feedback + 0.5f * (inL + inR), dl * feedback };

        if (pingPong)
            return std::pair { dr * feedback + inL, dl * feedback + inR };

        return std::pair { dl * feedback + inL, dr * feedback + inR };
    };

    for (int i = 0; i < numSamples;)
    {
        if (steady && i + quad <= numSamples && writePosition + quad <= length)
        {
            using namespace lyrandel::lanes;
            const auto positions = splat<Int> (writePosition) + Int { 0, 1, 2, 3 };
            auto p = convert<Float> (positions) - d;

            // reads behind the start of the line come from its end, as a sample's own do
            if (p[quad - 1] < 0.0f)
                p = p + (float) length;

            const auto whole = convert<Int> (p);
            const auto first = whole[0];

            if (p[0] >= 0.0f && first + quad < length
                && ! anyLane (whole != splat<Int> (first) + Int { 0, 1, 2, 3 }))
            {
                const auto f = p - convert<Float> (whole);
                const auto l0 = load<Float> (lineL + first), l1 = load<Float> (lineL + first + 1);
                const auto r0 = load<Float> (lineR + first), r1 = load<Float> (lineR + first + 1);
                const auto dl = l0 + (l1 - l0) * f;
                const auto dr = r0 + (r1 - r0) * f;
                const auto inL = load<Float> (left + i), inR = load<Float> (right + i);
                const auto [writeL, writeR] = writesOf (dl, dr, inL, inR);

                store (lineL + writePosition, writeL);
                store (lineR + writePosition, writeR);

                // the writes that stored +0 in both lines since the last that did not
                const auto written = bitCast<Int> (writeL) | bitCast<Int> (writeR);
                const auto wroteSilence = written == splat<Int> (0);

                if (! anyLane (wroteSilence))
                    silentRun = 0;
                else
                    for (int v = 0; v < quad; ++v)
                        silentRun = written[v] == 0 ? std::min (silentRun + 1, length) : 0;

                store (left + i, dl * wet + inL * dry);
                store (right + i, dr * wet + inR * dry);

                writePosition = writePosition + quad >= length ? 0 : writePosition + quad;
                i += quad;
                continue;
            }
        }

        const auto inL = left[i];
        const auto inR = right[i];

        const auto delay = lengthSmoother.getNextValue();
        auto p = (float) writePosition - delay;

        while (p < 0.0f)
            p += (float) length;

        const auto whole = (int) p;
        const auto i0 = whole >= length ? 0 : whole;
        const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
        const auto f = p - (float) whole;

        const auto dl = lineL[i0] + (lineL[i1] - lineL[i0]) * f;
        const auto dr = lineR[i0] + (lineR[i1] - lineR[i0]) * f;
        const auto [writeL, writeR] = writesOf (dl, dr, inL, inR);

        lineL[writePosition] = writeL;
        lineR[writePosition] = writeR;

        uint32_t bitsL, bitsR;
        std::memcpy (&bitsL, &writeL, sizeof (bitsL));
        std::memcpy (&bitsR, &writeR, sizeof (bitsR));
        silentRun = (bitsL | bitsR) == 0 ? std::min (silentRun + 1, length) : 0;

        left[i] = dl * wet + inL * dry;
        right[i] = dr * wet + inR * dry;

        if (++writePosition >= length)
            writePosition = 0;

        ++i;
    }

    silentWrites = silentRun;
    return false;
}
