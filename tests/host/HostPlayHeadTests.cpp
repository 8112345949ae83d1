/*
 * Checks HostPlayHead on its own and inside PluginHost. From a sample rate, a tempo and a sample
 * position it reports seconds, tempo, quarter-note position and the last 4/4 bar start. Without a
 * tempo it reports only time. advance moves the position only while playing. During rendering the
 * play head counts only played samples, while the host's own position counts every rendered one.
 */
#include "HostTestSupport.h"

using namespace lyrandel::host;

TEST (HostPlayHead, ReportsTempoBeatsAndBarsFromTheSamplePosition)
{
    struct Case { double rate; double bpm; juce::int64 position; double ppq; double barStart; };
    // Worked rows: at 44100 Hz, 441000 samples are 10 s, which at 90 bpm is 15 quarter notes, so
    // the last 4/4 bar starts at quarter 12. At 48000 Hz and 120 bpm, 48000 samples are 1 s, or 2
    // quarters, still inside the first bar.
    const Case cases[] {
        { 48000.0, 120.0, 0,      0.0,   0.0 },
        { 48000.0, 120.0, 48000,  2.0,   0.0 },
        { 44100.0, 90.0,  441000, 15.0,  12.0 },
        { 96000.0, 137.0, 123456, 123456.0 / 96000.0 * 137.0 / 60.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        HostPlayHead playHead;
        playHead.setSampleRate (c.rate);
        playHead.setTempo (c.bpm);
        playHead.setPositionInSamples (c.position);

        const auto info = playHead.getPosition();
        ASSERT_TRUE (info.hasValue());
        EXPECT_EQ (*info->getTimeInSamples(), c.position);
        EXPECT_DOUBLE_EQ (*info->getTimeInSeconds(), (double) c.position / c.rate);
        EXPECT_DOUBLE_EQ (*info->getBpm(), c.bpm);
        // Quarter positions come from floating-point division, so they are compared within a
        // tolerance rather than exactly.
        EXPECT_NEAR (*info->getPpqPosition(), c.ppq, 1.0e-9);
        EXPECT_NEAR (*info->getPpqPositionOfLastBarStart(), c.barStart, 1.0e-9);
        EXPECT_EQ (info->getTimeSignature()->numerator, 4);
        EXPECT_FALSE (info->getIsPlaying());
    }
}

TEST (HostPlayHead, WithoutTempoReportsTimeButNoBeats)
{
    HostPlayHead playHead;
    playHead.setTempo (std::nullopt);
    playHead.setPositionInSamples (1000);

    const auto info = playHead.getPosition();
    ASSERT_TRUE (info.hasValue());
    EXPECT_EQ (*info->getTimeInSamples(), 1000);
    EXPECT_FALSE (info->getBpm().hasValue());
    EXPECT_FALSE (info->getPpqPosition().hasValue());
}

TEST (HostPlayHead, MovesOnOnlyWhilePlaying)
{
    HostPlayHead playHead;
    playHead.advance (100);
    EXPECT_EQ (playHead.getPositionInSamples(), 0);

    playHead.setPlaying (true);
    playHead.advance (100);
    // A zero advance leaves the position as it is, so the total is 100 + 28 = 128.
    playHead.advance (0);
    playHead.advance (28);
    EXPECT_EQ (playHead.getPositionInSamples(), 128);
    EXPECT_TRUE (playHead.getPosition()->getIsPlaying());

    playHead.setPlaying (false);
    playHead.advance (1000);
    EXPECT_EQ (playHead.getPositionInSamples(), 128);
}

TEST (HostPlayHead, FollowsTheBlocksTheHostRuns)
{
    auto host = test::loadLyrandel();
    ASSERT_NE (host, nullptr);
    ASSERT_TRUE (host->prepare (48000.0, 512).wasOk());

    host->getPlayHead().setPlaying (true);
    ASSERT_TRUE (host->render (1000, { 17, 512 }).wasOk());
    EXPECT_EQ (host->getPlayHead().getPositionInSamples(), 1000);

    host->getPlayHead().setPlaying (false);
    ASSERT_TRUE (host->render (500).wasOk());
    EXPECT_EQ (host->getPlayHead().getPositionInSamples(), 1000);
    // 1000 played samples plus 500 stopped ones: the host's position counts both, the play head
    // only the first.
    EXPECT_EQ (host->getSamplePosition(), 1500);
}
