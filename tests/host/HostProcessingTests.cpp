/*
 * Drives the loaded plug-in through PluginHost's prepare, runBlock and render. It covers block
 * sizes from zero up to the prepared maximum, uneven patterns cut to an exact length, refused
 * sizes, rates and layouts, play head and bypass variations, and sample-accurate MIDI delivery.
 * Several independent instances are also run side by side. prepare has to succeed before any block
 * runs, and each failed call leaves the position untouched. Render stats and the accumulated
 * rendered audio are checked against the sample and block counts that were fed in.
 */
#include "HostTestSupport.h"

#include <cmath>

using namespace lyrandel::host;

namespace
{
    // Stops at the first NaN or infinity on any channel; a buffer with no channels or no samples
    // counts as finite.
    bool allFinite (const juce::AudioBuffer<float>& audio)
    {
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (channel, i)))
                    return false;

        return true;
    }

    // Each test gets a freshly loaded instance. A fatal failure in SetUp makes googletest skip the
    // test body, so the tests use host without checking it again.
    class HostProcessing : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            host = test::loadLyrandel();
            ASSERT_NE (host, nullptr);
        }

        std::unique_ptr<PluginHost> host;
    };
}

TEST_F (HostProcessing, RunsBlocksOfEverySizeUpToTheLargestAtCommonRates)
{
    // The zeros count as blocks but add no samples: 8 blocks and 1 + 17 + 512 + 4096 + 4096 + 1 =
    // 8723 samples. 4096 is exactly the prepared maximum.
    const int sizes[] { 0, 1, 17, 512, 4096, 0, 4096, 1 };
    const auto total = 1 + 17 + 512 + 4096 + 4096 + 1;

    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ASSERT_TRUE (host->prepare (rate, 4096).wasOk());
        // Clearing the output and taking a stats snapshot make the checks below cover only this
        // rate's blocks, as differences from whatever the first rate left.
        host->clearRenderedOutput();
        const auto before = host->getRenderStats();

        // A chord held across the blocks, so whatever sound there is gets exercised.
        for (const auto note : { 48, 60, 64, 67 })
            host->noteOn (host->getSamplePosition() + 5, note, 100);

        for (const auto size : sizes)
        {
            ASSERT_TRUE (host->runBlock (size).wasOk()) << size;
            EXPECT_EQ (host->getLastBlock().getNumSamples(), size);
            EXPECT_TRUE (allFinite (host->getLastBlock())) << size;
        }

        const auto& stats = host->getRenderStats();
        EXPECT_EQ (stats.numSamples - before.numSamples, total);
        EXPECT_EQ (stats.numBlocks - before.numBlocks, (juce::int64) std::size (sizes));
        // Unlike the two counts above, this one is not a difference, so it must stay zero across
        // both rates.
        EXPECT_EQ (stats.nonFiniteSamples, 0);

        const auto audio = host->getRenderedAudio();
        EXPECT_EQ (audio.getNumChannels(), 2);
        EXPECT_EQ (audio.getNumSamples(), total);
        EXPECT_TRUE (allFinite (audio));
        // The chord sits 5 samples into the first block that has samples, so all four note-ons
        // have been delivered by the end.
        EXPECT_EQ (host->getNumPendingMidiEvents(), 0);
    }
}

TEST_F (HostProcessing, RendersUnevenBlockPatternsToTheExactLength)
{
    ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());
    // The sizes add up to only 863, yet the host still covers exactly 10 000 samples and no more.
    ASSERT_TRUE (host->render (10'000, { 17, 0, 512, 1, 333 }).wasOk());

    EXPECT_EQ (host->getSamplePosition(), 10'000);
    EXPECT_EQ (host->getRenderedAudio().getNumSamples(), 10'000);
    EXPECT_EQ (host->getRenderStats().nonFiniteSamples, 0);

    // Without sizes it uses the largest block; the last one is cut to fit.
    ASSERT_TRUE (host->render (1'000).wasOk());
    EXPECT_EQ (host->getSamplePosition(), 11'000);
    // With 512 as the largest block, 1000 samples run as 512 and then 488.
    EXPECT_EQ (host->getLastBlock().getNumSamples(), 1'000 - 512);
}

TEST_F (HostProcessing, RefusesBlocksItWasNotPreparedFor)
{
    EXPECT_TRUE (host->runBlock (64).failed());                // not prepared

    ASSERT_TRUE (host->prepare (44100.0, 256).wasOk());
    EXPECT_TRUE (host->runBlock (257).failed());
    EXPECT_TRUE (host->runBlock (-1).failed());
    // A pattern of only zero sizes can advance nothing toward the 100 samples, so the call fails.
    EXPECT_TRUE (host->render (100, { 0, 0 }).failed());
    EXPECT_TRUE (host->prepare (0.0, 256).failed());
    EXPECT_TRUE (host->prepare (44100.0, 0).failed());
    // None of the failed calls above moved the position.
    EXPECT_EQ (host->getSamplePosition(), 0);

    host->release();
    // release undoes prepare, so blocks are refused again until the next prepare.
    EXPECT_FALSE (host->isPrepared());
    EXPECT_TRUE (host->runBlock (64).failed());

    // Prepared again, at another rate, it runs as before.
    ASSERT_TRUE (host->prepare (96000.0, 1024).wasOk());
    EXPECT_TRUE (host->runBlock (1024).wasOk());
    // Nothing ran before, so the position is exactly this one block of 1024.
    EXPECT_EQ (host->getSamplePosition(), 1024);
}

TEST_F (HostProcessing, MonoOutputRendersOneChannelAndOtherLayoutsAreRefused)
{
    ASSERT_TRUE (host->prepare (44100.0, 512).wasOk());
    ASSERT_TRUE (host->render (512).wasOk());

    ASSERT_TRUE (host->setOutputLayout (juce::AudioChannelSet::mono()).wasOk());
    // Changing the layout of a prepared instance leaves it prepared, now with a single output
    // channel.
    EXPECT_TRUE (host->isPrepared());
    EXPECT_EQ (host->getInstance().getTotalNumOutputChannels(), 1);

    host->noteOn (host->getSamplePosition(), 60, 90);
    ASSERT_TRUE (host->render (2048, { 100, 512 }).wasOk());
    EXPECT_EQ (host->getRenderedAudio().getNumChannels(), 1);
    EXPECT_EQ (host->getRenderedAudio().getNumSamples(), 2048);

    for (const auto& refused : { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::quadraphonic() })
    {
        EXPECT_TRUE (host->setOutputLayout (refused).failed()) << refused.getDescription();
        // A refused layout leaves the previous mono layout in place.
        EXPECT_EQ (host->getOutputLayout(), juce::AudioChannelSet::mono());
    }

    ASSERT_TRUE (host->setOutputLayout (juce::AudioChannelSet::stereo()).wasOk());
    ASSERT_TRUE (host->render (512).wasOk());
    EXPECT_EQ (host->getRenderedAudio().getNumChannels(), 2);
}

TEST_F (HostProcessing, RunsWithAndWithoutPlayHeadTempoAndTransport)
{
    // Covers no play head attached, a play head without tempo, stopped and playing transports, and
    // tempos from 5 to 400 bpm.
    struct Case { bool attached; std::optional<double> bpm; bool playing; };
    const Case cases[] {
        { false, std::nullopt, false },
        { true,  std::nullopt, true },
        { true,  120.0,        false },
        { true,  87.5,         true },
        { true,  400.0,        true },
        { true,  5.0,          true },
    };

    ASSERT_TRUE (host->prepare (48000.0, 480).wasOk());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("play head ") + (c.attached ? "on" : "off") + ", tempo "
                      + (c.bpm ? juce::String (*c.bpm) : juce::String ("none")) + (c.playing ? ", playing" : ", stopped"));
        host->setPlayHeadAttached (c.attached);
        host->getPlayHead().setTempo (c.bpm);
        host->getPlayHead().setPlaying (c.playing);

        const auto start = host->getSamplePosition();
        host->noteOn (start + 10, 62, 110);
        host->noteOff (start + 30'000, 62);
        // The note-off at 30 000 falls inside this 48 000-sample render, so each case both plays
        // and releases its note.
        ASSERT_TRUE (host->render (48'000, { 480, 37 }).wasOk());
        EXPECT_EQ (host->getRenderStats().nonFiniteSamples, 0);
    }
}

TEST_F (HostProcessing, BypassedBlocksRunAndStayFinite)
{
    ASSERT_TRUE (host->prepare (44100.0, 512).wasOk());
    ASSERT_TRUE (host->setBypassed (true).wasOk());
    host->noteOn (0, 60, 100);
    ASSERT_TRUE (host->render (4096, { 512, 17 }).wasOk());
    EXPECT_TRUE (host->isBypassed());

    ASSERT_TRUE (host->setBypassed (false).wasOk());
    ASSERT_TRUE (host->render (4096).wasOk());
    EXPECT_EQ (host->getRenderStats().nonFiniteSamples, 0);
    EXPECT_TRUE (allFinite (host->getRenderedAudio()));
}

TEST_F (HostProcessing, DeliversMidiInTheBlockThatHoldsItsPosition)
{
    ASSERT_TRUE (host->prepare (44100.0, 512).wasOk());

    host->noteOn (511, 60, 100);
    host->noteOn (0, 64, 100);
    host->noteOff (512, 60);
    host->noteOff (1'000'000, 64);
    // All four wait in the queue whatever order they were added in, including the one a million
    // samples ahead.
    EXPECT_EQ (host->getNumPendingMidiEvents(), 4);

    ASSERT_TRUE (host->runBlock (0).wasOk());       // an empty block covers no position
    EXPECT_EQ (host->getNumPendingMidiEvents(), 4);

    ASSERT_TRUE (host->runBlock (512).wasOk());     // positions 0..511
    // The note-ons at 511 and 0 go out; the note-off at 512 and the one at 1 000 000 stay queued.
    EXPECT_EQ (host->getNumPendingMidiEvents(), 2);

    ASSERT_TRUE (host->runBlock (1).wasOk());       // position 512
    // Only the note-off at 1 000 000 is left.
    EXPECT_EQ (host->getNumPendingMidiEvents(), 1);

    // A position already rendered goes out with the next block.
    host->noteOn (3, 67, 100);
    ASSERT_TRUE (host->runBlock (1).wasOk());
    // The late note at position 3 leaves with this block, so once more only the far note-off
    // waits.
    EXPECT_EQ (host->getNumPendingMidiEvents(), 1);
}

// The three instances differ in sample rate (the middle one runs at 48 kHz), in steps (10, 11 and
// 12) and, for the last one, in output layout. Shared state would therefore show up as mixed
// values or mixed channel counts.
TEST (HostInstances, SeveralRunSideBySideWithoutSharingState)
{
    std::vector<std::unique_ptr<PluginHost>> hosts;

    for (int i = 0; i < 3; ++i)
    {
        hosts.push_back (test::loadLyrandel());
        ASSERT_NE (hosts.back(), nullptr);
        ASSERT_TRUE (hosts.back()->prepare (i == 1 ? 48000.0 : 44100.0, 256).wasOk());
        ASSERT_TRUE (hosts.back()->setParameter ("steps", juce::String (10 + i)).wasOk());
    }

    ASSERT_TRUE (hosts[2]->setOutputLayout (juce::AudioChannelSet::mono()).wasOk());

    for (int round = 0; round < 20; ++round)
        for (size_t i = 0; i < hosts.size(); ++i)
            ASSERT_TRUE (hosts[i]->runBlock (round % 2 == 0 ? 256 : 31 + (int) i).wasOk());

    for (size_t i = 0; i < hosts.size(); ++i)
    {
        EXPECT_EQ (hosts[i]->getParameterText ("steps"), juce::String (10 + (int) i));
        // Each host counts only its own 20 blocks.
        EXPECT_EQ (hosts[i]->getRenderStats().numBlocks, 20);
        EXPECT_EQ (hosts[i]->getRenderStats().nonFiniteSamples, 0);
    }

    EXPECT_EQ (hosts[0]->getRenderedAudio().getNumChannels(), 2);
    EXPECT_EQ (hosts[2]->getRenderedAudio().getNumChannels(), 1);

    // Unloading one leaves the others working.
    hosts.erase (hosts.begin());
    for (auto& host : hosts)
        EXPECT_TRUE (host->runBlock (128).wasOk());
}
