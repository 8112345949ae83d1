/*
 * Tests PingPongDelay and RoomReverb directly, and both effects through the engine.
 * delayImpulseResponse runs the delay over a silent block so that its time glide settles, then
 * feeds a unit impulse on every channel; tapsOf lists the samples after index 0 that sound, so
 * cases can check where each echo lands and how loud it is. Further tests cover the equal-power
 * mix, decay by feedback and ping-pong alternation, bit-identical output for any block sizes, the
 * cleared tails when an effect is switched off and on, the reverb against juce::Reverb, and its
 * AVX2 build against the baseline.
 */
#include "support/EngineRendering.h"
#include "processor/effects/RoomReverb.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    using A = LyrandelProcessorTestAccess;

    // Defaults: synced at division 2, no feedback, fully wet; each test overrides only the fields
    // it needs.
    struct DelaySetup
    {
        bool sync = true;
        int division = 2;
        float time = 0.375f;
        float feedback = 0.0f;
        bool pingPong = false;
        float mix = 1.0f;
    };

    /** The delay alone, without a processor: the time glide settles on silence, then one impulse on every channel. */
    std::vector<std::vector<float>> delayImpulseResponse (const DelaySetup& setup, double tempo, int length,
                                                          int channels = 2, double rate = 44100.0)
    {
        PingPongDelay delay;
        // Prepared with the default snapshot's delay time, so a different setup.time glides from
        // there during the silent block below.
        delay.prepare (rate, 512, SettingsSnapshot {}.delayTime);

        SettingsSnapshot s;
        s.delayEnabled = true;
        s.delaySync = setup.sync;
        s.delayDivision = setup.division;
        s.delayTime = setup.time;
        s.delayFeedback = setup.feedback;
        s.delayPingPong = setup.pingPong;
        s.delayMix = setup.mix;

        // 4096 silent samples keep any echo of the glide out of the measured block and leave the
        // line empty for the impulse.
        juce::AudioBuffer<float> silence (channels, 4096);
        silence.clear();
        delay.process (silence, s, tempo);

        juce::AudioBuffer<float> buffer (channels, length);
        buffer.clear();

        // The impulse sits at sample 0 on every channel, so index 0 of the output holds the dry
        // part.
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, 0, 1.0f);

        delay.process (buffer, s, tempo);

        std::vector<std::vector<float>> out;

        // Copies each channel out so the results do not depend on the buffer's lifetime.
        for (int c = 0; c < channels; ++c)
            out.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + length);

        return out;
    }

    /** Positions and values of the samples above a small threshold, from index 1 on (index 0 is the dry impulse). */
    std::vector<std::pair<int, float>> tapsOf (const std::vector<float>& signal)
    {
        std::vector<std::pair<int, float>> taps;

        // The 1e-5 threshold ignores tiny rounding left in otherwise silent samples.
        for (size_t i = 1; i < signal.size(); ++i)
            if (std::abs (signal[i]) > 1.0e-5f)
                taps.emplace_back ((int) i, signal[i]);

        return taps;
    }

    /** Renders a note into the effects, stops it, and returns what rings afterwards. */
    std::vector<float> tailAfterNote (TestEngine& engine, const std::function<void()>& betweenNoteAndTail)
    {
        // The note feeds the effects for 9600 samples; killAllVoices then leaves only what the
        // effects still hold.
        A::voices (*engine).startVoice (64, 1.0f, true);
        engine.render (9600);
        A::voices (*engine).killAllVoices();
        // Runs between the note and the tail, so a test can switch an effect there.
        betweenNoteAndTail();
        return engine.render (24000);
    }
}

//==============================================================================
TEST (Delay, SyncedAndFreeTimes)
{
    // When the requested time is longer than the line, the echo lands on this longest tap.
    const auto lineLimit = 512 + 176400 + 4 - 3;    // line length at 44.1 kHz minus 3

    struct Case { bool sync; int division; double tempo; float time; int tap; float value; const char* what; };
    // Worked times at 44.1 kHz: 1/8 at 120 BPM is 0.25 s, 11025 samples; 1/4 T at 90 BPM is 0.667
    // s × 2/3, 19600; 33075 is 0.75 s, a quarter of the 3 s beat at 20 BPM; 6615 is 0.15 s, one
    // beat at 400 BPM; a half note at 20 BPM is 6 s, longer than the 4 s line; 0.375 s is 16537.5
    // samples.
    const Case cases[] = {
        { true,  2, 120.0,  0.0f,   11025,     1.0f, "1/8 at 120 BPM" },
        { true,  6, 90.0,   0.0f,   19600,     1.0f, "1/4 T at 90 BPM" },
        { true,  3, 10.0,   0.0f,   33075,     1.0f, "tempo below 20 plays at 20" },
        { true,  1, 1000.0, 0.0f,   6615,      1.0f, "tempo above 400 plays at 400" },
        { true,  0, 20.0,   0.0f,   lineLimit, 1.0f, "1/2 at 20 BPM is longer than the line" },
        { false, 2, 120.0,  0.0f,   1,         1.0f, "a time below one sample plays at one" },
        { false, 2, 120.0,  0.375f, 16537,     0.5f, "0.375 s falls between two samples" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DelaySetup setup;
        setup.sync = c.sync;
        setup.division = c.division;
        setup.time = c.time;

        // The length of lineLimit + 100 makes even the longest tap fit in the buffer.
        const auto taps = tapsOf (delayImpulseResponse (setup, c.tempo, lineLimit + 100)[0]);
        ASSERT_FALSE (taps.empty());
        EXPECT_EQ (taps[0].first, c.tap);
        EXPECT_NEAR (taps[0].second, c.value, 1.0e-6f);

        // A fractional time splits the echo over two neighbouring samples whose weights add up to
        // 1, as 0.5 and 0.5 for 16537.5.
        if (c.value < 1.0f)
        {
            ASSERT_EQ (taps.size(), 2u);
            EXPECT_EQ (taps[1].first, c.tap + 1);
            EXPECT_NEAR (taps[1].second, 1.0f - c.value, 1.0e-6f);
        }
        else
        {
            EXPECT_EQ (taps.size(), 1u);
        }
    }
}

TEST (Delay, EqualPowerMix)
{
    struct Case { float mix; float dry; float wet; };
    // Equal power: dry is cos(mix·π/2) and wet sin(mix·π/2), so both are 0.7071068 at 0.5.
    const Case cases[] = { { 0.0f, 1.0f, 0.0f }, { 0.5f, 0.7071068f, 0.7071068f }, { 1.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        DelaySetup setup;
        setup.mix = c.mix;
        const auto out = delayImpulseResponse (setup, 120.0, 12000);

        for (const auto& channel : out)
        {
            EXPECT_NEAR (channel[0], c.dry, 1.0e-6f);
            // 11025 is the 1/8 tap at 120 BPM and 44.1 kHz, where the wet level shows.
            EXPECT_NEAR (channel[11025], c.wet, 1.0e-6f);
        }
    }
}

TEST (Delay, RepeatsFallByTheFeedbackAndPingPongAlternates)
{
    const auto fb = 0.88f;

    struct Case { bool pingPong; int channels; std::array<float, 3> left; std::array<float, 3> right; const char* what; };
    // Ping pong starts on the left and alternates sides (left 1, right fb, left fb²); on a mono
    // buffer there is no other side, so every repeat sounds there.
    const Case cases[] = {
        { false, 2, { 1.0f, fb, fb * fb }, { 1.0f, fb, fb * fb }, "plain: both sides repeat" },
        { true,  2, { 1.0f, 0.0f, fb * fb }, { 0.0f, fb, 0.0f }, "ping pong: repeats alternate, left first" },
        { true,  1, { 1.0f, fb, fb * fb }, { 1.0f, fb, fb * fb }, "ping pong on a mono buffer: every repeat" },
        { false, 1, { 1.0f, fb, fb * fb }, { 1.0f, fb, fb * fb }, "mono" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DelaySetup setup;
        setup.feedback = fb;
        setup.pingPong = c.pingPong;
        const auto out = delayImpulseResponse (setup, 120.0, 4 * 11025, c.channels);

        for (int repeat = 1; repeat <= 3; ++repeat)
        {
            // Repeat k lands at k × 11025 samples with the level fb^(k-1).
            const auto at = (size_t) (repeat * 11025);
            EXPECT_NEAR (out[0][at], c.left[(size_t) repeat - 1], 1.0e-6f) << "repeat " << repeat;

            if (c.channels > 1)
            {
                EXPECT_NEAR (out[1][at], c.right[(size_t) repeat - 1], 1.0e-6f) << "repeat " << repeat;
            }
        }

        // nothing between the repeats
        const auto sounding = [] (const std::array<float, 3>& taps)
        {
            // Counts the repeats expected to sound; the buffer ends one sample before the fourth
            // repeat, so matching tap counts shows nothing else sounds.
            return (size_t) std::count_if (taps.begin(), taps.end(), [] (float v) { return v > 0.0f; });
        };

        EXPECT_EQ (tapsOf (out[0]).size(), sounding (c.left));

        if (c.channels > 1)
        {
            EXPECT_EQ (tapsOf (out[1]).size(), sounding (c.right));
        }
    }
}

TEST (Delay, BlocksOfAnySizeGiveTheSameBits)
{
    // Long blocks take the line four samples at a time where they can; blocks of one
    // sample never do. Every mode, mono and stereo, short and long times, a length that
    // glides from the one prepared, and a line that wraps many times must give the same
    // bits either way.
    struct Case { bool pingPong; int channels; bool sync; float time; const char* what; };
    const Case cases[] = {
        { false, 2, true,  0.375f, "plain, synced" },
        { true,  2, true,  0.375f, "ping pong" },
        { true,  1, true,  0.375f, "ping pong on a mono buffer" },
        { false, 1, false, 0.05f,  "mono, shortest free time" },
        { true,  2, false, 1.5f,   "ping pong, longest free time" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        const auto play = [&c] (const std::function<int()>& nextBlockSize)
        {
            PingPongDelay delay;
            // Prepared at 0.2 s so that every case's time glides from a different length.
            delay.prepare (48000.0, 4096, 0.2f);
            SettingsSnapshot s;
            s.delayEnabled = true;
            s.delaySync = c.sync;
            // Division 3 at 97 BPM gives a synced time that falls between samples.
            s.delayDivision = 3;
            s.delayTime = c.time;
            s.delayFeedback = 0.8f;
            s.delayPingPong = c.pingPong;
            s.delayMix = 0.4f;

            // Seeded anew in each run so every run gets the same input.
            juce::Random random (7);
            std::vector<std::vector<float>> out ((size_t) c.channels);
            const auto total = 6 * 48000;

            for (int done = 0; done < total;)
            {
                // The last block is cut short so the total is exactly 6 s.
                const auto size = std::min (nextBlockSize(), total - done);
                juce::AudioBuffer<float> block (c.channels, size);

                for (int i = 0; i < size; ++i)
                {
                    // bursts of noise, and silence while the repeats ring
                    const auto sample = (done + i) % 96000 < 9000 ? random.nextFloat() - 0.5f : 0.0f;

                    for (int channel = 0; channel < c.channels; ++channel)
                        block.setSample (channel, i, sample * (channel == 0 ? 1.0f : 0.5f));
                }

                delay.process (block, s, 97.0);

                for (int channel = 0; channel < c.channels; ++channel)
                    out[(size_t) channel].insert (out[(size_t) channel].end(), block.getReadPointer (channel),
                                                  block.getReadPointer (channel) + size);
                done += size;
            }

            return out;
        };

        // One-sample blocks give the reference, since they never take the four-samples-at-a-time
        // path.
        const auto reference = play ([] { return 1; });
        EXPECT_EQ (play ([] { return 512; }), reference);

        std::mt19937 random (99);
        std::uniform_int_distribution<int> sizes (1, 3000);
        EXPECT_EQ (play ([&] { return sizes (random); }), reference) << "random sizes";
    }
}

TEST (Delay, SwitchingOffClearsTheRepeats)
{
    for (const auto switchOffAndOn : { false, true })
    {
        SCOPED_TRACE (switchOffAndOn ? "switched off and on" : "left on");
        TestEngine engine;
        engine.set ("delayEnabled", 1.0f);
        engine.set ("delayMix", 0.5f);
        engine.set ("delayFeedback", 0.6f);

        const auto tail = tailAfterNote (engine, [&]
        {
            if (switchOffAndOn)
            {
                engine.set ("delayEnabled", 0.0f);
                // Rendering a block while disabled is what clears the line; the tail after
                // switching back on must then be exactly silent.
                engine.render (64);
                engine.set ("delayEnabled", 1.0f);
            }
        });

        if (switchOffAndOn)
            EXPECT_EQ (peakOf (tail), 0.0f);
        else
            EXPECT_GT (peakOf (tail), 0.01f);
    }
}

//==============================================================================
TEST (Reverb, IsJuceReverbAtItsOwnTuningWithUnityDry)
{
    // At 96 kHz, against a juce::Reverb that keeps its constructor's 44.1 kHz tuning.
    const double rate = 96000.0;
    // 0.2 s at 96 kHz.
    const auto length = 19200;

    for (const auto mix : { 0.0f, 0.3f, 1.0f })
    {
        SCOPED_TRACE (mix);
        const auto play = [&] (bool reverbOn)
        {
            TestEngine engine (rate);
            engine.set ("reverbEnabled", reverbOn ? 1.0f : 0.0f);
            engine.set ("reverbSize", 0.8f);
            engine.set ("reverbDamping", 0.3f);
            engine.set ("reverbWidth", 0.7f);
            engine.set ("reverbMix", mix);
            engine.prepare();
            A::voices (*engine).startVoice (57, 1.0f, true);
            A::voices (*engine).startVoice (64, 0.8f, true);
            return engine.renderChannels (length);
        };

        // The engine's output without reverb is the input for the juce::Reverb reference, which
        // processes it in place.
        auto dry = play (false);
        const auto wet = play (true);

        juce::Reverb reference;
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.8f;
        parameters.damping = 0.3f;
        // The same equal-power levels from the mix as the engine uses for the reference.
        parameters.wetLevel = std::sin (mix * juce::MathConstants<float>::halfPi);
        parameters.dryLevel = std::cos (mix * juce::MathConstants<float>::halfPi);
        parameters.width = 0.7f;
        parameters.freezeMode = 0.0f;
        reference.setParameters (parameters);
        reference.processStereo (dry[0].data(), dry[1].data(), length);

        // Every 7th sample of the engine's reverb output must equal half of juce::Reverb's output
        // for the same input.
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < (size_t) length; i += 7)
                ASSERT_NEAR (wet[(size_t) c][i], 0.5f * dry[(size_t) c][i], 1.0e-6f) << "channel " << c << ", sample " << i;
    }
}

TEST (Reverb, Avx2BuildGivesTheSameBitsAsTheBaseline)
{
    // Bursts of noise and silence in blocks of every size, stereo and mono, with the
    // parameters gliding in between: the AVX2 build (where the processor has it), with
    // its combs eight at a time, against the baseline's four, to the bit.
    for (const auto stereo : { true, false })
    {
        SCOPED_TRACE (stereo);
        const auto play = [stereo] (bool onAvx2)
        {
            RoomReverb reverb;
            // Switches between the AVX2 build and the baseline for the same input.
            reverb.useAvx2 (onAvx2);
            juce::Random random (7);
            std::vector<float> out;

            for (int block = 0; block < 120; ++block)
            {
                // New random parameters every 17 blocks, so the parameter glide runs in the middle
                // of the signal.
                if (block % 17 == 0)
                {
                    juce::Reverb::Parameters parameters;
                    parameters.roomSize = 0.2f + 0.6f * random.nextFloat();
                    parameters.damping = random.nextFloat();
                    parameters.width = random.nextFloat();
                    parameters.wetLevel = 0.5f;
                    parameters.dryLevel = 0.5f;
                    reverb.setParameters (parameters);
                }

                // Every ninth block is 1 to 7 samples long, the others 1 to 599, so short and
                // uneven lengths both occur.
                const auto length = block % 9 == 0 ? 1 + block % 7 : random.nextInt ({ 1, 600 });
                // Every fifth block is silent, so the tail rings without input.
                const auto loud = block % 5 != 4;
                std::vector<float> left ((size_t) length), right ((size_t) length);

                for (size_t i = 0; i < left.size(); ++i)
                {
                    left[i] = loud ? random.nextFloat() * 2.0f - 1.0f : 0.0f;
                    right[i] = loud ? random.nextFloat() * 2.0f - 1.0f : 0.0f;
                }

                if (stereo)
                    reverb.processStereo (left.data(), right.data(), length);
                else
                    reverb.processMono (left.data(), length);

                out.insert (out.end(), left.begin(), left.end());

                if (stereo)
                    out.insert (out.end(), right.begin(), right.end());
            }

            return out;
        };

        const auto baseline = play (false);
        const auto avx2 = play (true);
        ASSERT_EQ (baseline.size(), avx2.size());
        // memcmp compares the raw bits, so even a sign difference on a zero counts.
        EXPECT_EQ (0, std::memcmp (baseline.data(), avx2.data(), baseline.size() * sizeof (float)));
        // Guards against both builds agreeing only because they were silent.
        EXPECT_GT (*std::max_element (baseline.begin(), baseline.end()), 0.01f);
    }
}

TEST (Reverb, AtMixZeroKeepsTheDryLevel)
{
    const auto play = [] (bool reverbOn)
    {
        TestEngine engine;
        engine.set ("reverbEnabled", reverbOn ? 1.0f : 0.0f);
        engine.set ("reverbMix", 0.0f);
        A::voices (*engine).startVoice (60, 1.0f, true);
        // Renders 4800 samples with the reverb on and off at mix 0, to compare sample by sample.
        return engine.render (4800);
    };

    const auto off = play (false);
    const auto on = play (true);

    // past the reverb's own 10 ms parameter glide
    for (size_t i = 600; i < off.size(); ++i)
        ASSERT_NEAR (on[i], off[i], 1.0e-6f) << "sample " << i;
}

TEST (Reverb, SwitchingOffCutsTheTail)
{
    for (const auto switchOffAndOn : { false, true })
    {
        SCOPED_TRACE (switchOffAndOn ? "switched off and on" : "left on");
        TestEngine engine;
        engine.set ("reverbEnabled", 1.0f);
        engine.set ("reverbMix", 0.6f);

        const auto tail = tailAfterNote (engine, [&]
        {
            if (switchOffAndOn)
            {
                engine.set ("reverbEnabled", 0.0f);
                // Output is exactly silent while the reverb is off, even straight after the note.
                EXPECT_EQ (peakOf (engine.render (64)), 0.0f);
                engine.set ("reverbEnabled", 1.0f);
            }
        });

        if (switchOffAndOn)
            EXPECT_EQ (peakOf (tail), 0.0f);
        else
            EXPECT_GT (peakOf (tail), 0.001f);
    }
}
