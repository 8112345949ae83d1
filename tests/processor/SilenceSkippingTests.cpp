#include "processor/effects/PingPongDelay.h"
#include "processor/effects/RoomReverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// The reverb and the delay skip blocks that would come out as they went in. Skipping must
// give exactly what computing gives: a block of -0.0f is silent to the ear but not to the
// skip test, so feeding one forces the full arithmetic, which turns it into +0 again.

namespace
{
    /** A sounding passage of some blocks, then silence, in blocks of odd sizes. */
    struct Passage
    {
        int soundingSamples;
        int totalSamples;
        float silence = 0.0f;       // +0 lets a stage skip, -0 makes it compute

        float at (int i) const
        {
            if (i >= soundingSamples)
                return silence;

            return 0.4f * std::sin (0.013f * (float) i) * std::sin (0.0007f * (float) i + 0.3f);
        }
    };

    constexpr int blockSizes[] { 511, 64, 1, 1024, 200, 37 };

    /** Runs `process` over the passage in blocks, one stereo buffer per block; returns both channels end to end. */
    std::vector<float> run (const Passage& passage, const std::function<void (juce::AudioBuffer<float>&, int)>& process)
    {
        std::vector<float> out;
        int block = 0;

        for (int start = 0; start < passage.totalSamples; ++block)
        {
            const auto length = std::min (blockSizes[block % 6], passage.totalSamples - start);
            juce::AudioBuffer<float> buffer (2, length);

            for (int i = 0; i < length; ++i)
            {
                buffer.setSample (0, i, passage.at (start + i));
                buffer.setSample (1, i, 0.8f * passage.at (start + i));
            }

            process (buffer, start);

            for (int i = 0; i < length; ++i)
            {
                out.push_back (buffer.getSample (0, i));
                out.push_back (buffer.getSample (1, i));
            }

            start += length;
        }

        return out;
    }

    /** Bit for bit, or (valuesOnly) with +0 and -0 taken as equal. */
    ::testing::AssertionResult sameBits (const std::vector<float>& a, const std::vector<float>& b, bool valuesOnly = false)
    {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "lengths " << a.size() << " and " << b.size();

        for (size_t i = 0; i < a.size(); ++i)
            if (valuesOnly ? ! juce::exactlyEqual (a[i], b[i]) : std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "sample " << i / 2 << " channel " << i % 2 << ": " << a[i] << " vs " << b[i];

        return ::testing::AssertionSuccess();
    }

    juce::Reverb::Parameters reverbParameters (float size, float mix)
    {
        juce::Reverb::Parameters parameters;
        parameters.roomSize = size;
        parameters.damping = 0.46f;
        parameters.wetLevel = std::sin (mix * juce::MathConstants<float>::halfPi);
        parameters.dryLevel = std::cos (mix * juce::MathConstants<float>::halfPi);
        parameters.width = 0.7f;
        return parameters;
    }
}

//==============================================================================
TEST (RoomReverb, SoundsAsJucesReverbToTheBitThroughMovingParametersStereoAndMono)
{
    // blocks that straddle every buffer's wrap and the glide chunks; parameters that glide mid-block
    const Passage passage { 30000, 60000 };

    for (const auto stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        RoomReverb ours;
        juce::Reverb reference;

        const auto process = [stereo] (auto& reverb)
        {
            return [&reverb, stereo] (juce::AudioBuffer<float>& buffer, int start)
            {
                const auto t = (float) start / 60000.0f;
                reverb.setParameters (reverbParameters (0.3f + 0.6f * t, 0.2f + 0.7f * t));

                if (stereo)
                    reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
                else
                    reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
            };
        };

        EXPECT_TRUE (sameBits (run (passage, process (ours)), run (passage, process (reference))));
    }
}

TEST (RoomReverb, AnEmptyReverbSkipsSilenceAndItsGlidesMoveOnAsIfComputed)
{
    // Parameters change during silence, then sound comes: the glides must be where they
    // would be had every silent sample been computed.
    const auto play = [] (float silence, bool& skippedAny)
    {
        RoomReverb reverb;
        reverb.setParameters (reverbParameters (0.5f, 0.3f));
        const Passage passage { 0, 3000, silence };

        const auto before = run (passage, [&] (juce::AudioBuffer<float>& buffer, int start)
        {
            if (start >= 500)
                reverb.setParameters (reverbParameters (0.9f, 0.8f));

            skippedAny = reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples()) || skippedAny;
        });

        const auto after = run ({ 4000, 4000 }, [&] (juce::AudioBuffer<float>& buffer, int)
        {
            reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        });

        return after;
    };

    bool skipped = false, computed = false;
    const auto skipping = play (0.0f, skipped);
    const auto computing = play (-0.0f, computed);

    EXPECT_TRUE (skipped);
    EXPECT_FALSE (computed);
    EXPECT_TRUE (sameBits (skipping, computing));
}

TEST (RoomReverb, LetsAFaintTailGoOnlyBelowTheThresholdAndOtherwiseStaysExact)
{
    // After a passage and a long silence, JUCE's reverb keeps a faint cycle going forever.
    // At a middling size that cycle is below the threshold: the reverb falls asleep and
    // differs from JUCE's by less than the threshold. At full size and mix the cycle is
    // louder: it never sleeps and stays exact.
    struct Case { float size, mix; bool sleeps; };

    for (const auto& c : { Case { 0.68f, 0.22f, true }, Case { 1.0f, 1.0f, false } })
    {
        SCOPED_TRACE (c.size);
        RoomReverb ours;
        juce::Reverb reference;
        ours.setParameters (reverbParameters (c.size, c.mix));
        reference.setParameters (reverbParameters (c.size, c.mix));
        const Passage passage { 20000, 48000 * 40 };

        const auto a = run (passage, [&] (juce::AudioBuffer<float>& buffer, int)
        {
            ours.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        });

        const auto b = run (passage, [&] (juce::AudioBuffer<float>& buffer, int)
        {
            reference.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        });

        EXPECT_EQ (ours.isAsleep(), c.sleeps);

        if (! c.sleeps)
        {
            EXPECT_TRUE (sameBits (a, b));
            continue;
        }

        auto largest = 0.0f;

        for (size_t i = 0; i < a.size(); ++i)
            largest = std::max (largest, std::abs (a[i] - b[i]));

        // the cycle let go, at most the threshold through the wet gains (3 at most together)
        EXPECT_GT (largest, 0.0f);
        EXPECT_LE (largest, 3.0f * RoomReverb::sleepThreshold);
    }
}

//==============================================================================
TEST (PingPongDelay, SkipsOnlyAnAllZeroLineAndSkippingGivesWhatComputingGives)
{
    // A passage rings through the feedback until the repeats are flushed to zero, the
    // time changes during the silence, then a second passage: identical bit for bit.
    SettingsSnapshot s;
    s.delayEnabled = true;
    s.delaySync = false;
    s.delayTime = 0.05f;
    s.delayFeedback = 0.3f;
    s.delayPingPong = true;
    s.delayMix = 1.0f;      // a dry gain that is just below zero

    const auto play = [&] (float silence, int& skipped)
    {
        const juce::ScopedNoDenormals noDenormals;     // as in the audio callback: the repeats end in exact zeros
        PingPongDelay delay;
        delay.prepare (48000.0, 1024, s.delayTime);
        auto settings = s;
        const Passage passage { 5000, 48000 * 10, silence };

        auto out = run (passage, [&] (juce::AudioBuffer<float>& buffer, int start)
        {
            settings.delayTime = start > 48000 * 9 ? 0.5f : 0.05f;

            if (delay.process (buffer, settings, 120.0) && ++skipped == 1)
            {
                const auto& line = delay.getLine();
                auto leftInLine = 0;

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < line.getNumSamples(); ++i)
                        leftInLine += juce::exactlyEqual (line.getSample (c, i), 0.0f) ? 0 : 1;

                EXPECT_EQ (leftInLine, 0) << "skipped with samples left in the line";
            }
        });

        const auto more = run ({ 3000, 6000 }, [&] (juce::AudioBuffer<float>& buffer, int)
        {
            delay.process (buffer, settings, 120.0);
        });

        out.insert (out.end(), more.begin(), more.end());
        return out;
    };

    int skipped = 0, computed = 0;
    const auto skipping = play (0.0f, skipped);
    const auto computing = play (-0.0f, computed);

    // A -0 input also flips the sign of some zeros the dry path gives where the line
    // still holds -0s (flushed tiny repeats), before any skip: compare values there.
    EXPECT_GT (skipped, 0);
    EXPECT_EQ (computed, 0);
    EXPECT_TRUE (sameBits (skipping, computing, true));
}
