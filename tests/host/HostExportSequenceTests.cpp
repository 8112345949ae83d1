#include "HostTestSupport.h"

using namespace lyrandel::host;

namespace
{
    // The calls Ardour 7.3's command-line exporter makes into the VST3, as recorded by the
    // diagnostic build: activation at 48 kHz with blocks of 1024, the saved state, stopped
    // blocks, the render (768 + 256 samples to reach position 0, then blocks of 1024), and
    // after it a deactivation and activation.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 1024;
    constexpr juce::int64 preRoll = 768;
    constexpr juce::int64 noteOnAt = 22784;      // project positions of the recorded region's note
    constexpr juce::int64 noteOffAt = 206080;
    constexpr juce::int64 renderLength = 295168;

    struct Stretch
    {
        float peakBeforeNote = 0.0f;
        float peakWhileHeld = 0.0f;
        int generatedNoteOns = 0;
    };

    float peakOf (const juce::AudioBuffer<float>& audio, int start, int end)
    {
        auto peak = 0.0f;

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            peak = std::max (peak, audio.getMagnitude (channel, start, end - start));

        return peak;
    }

    /** One export pass: stopped blocks, then the render with the region's note, then stopped again. */
    Stretch exportPass (PluginHost& host)
    {
        auto& playHead = host.getPlayHead();
        playHead.setTempo (120.0);
        playHead.setPlaying (false);
        EXPECT_TRUE (host.render (10 * blockSize).wasOk());

        host.clearRenderedOutput();
        const auto zero = host.getSamplePosition() + preRoll;   // where project position 0 is rendered
        playHead.setPlaying (true);
        host.noteOn (zero + noteOnAt, 60, 100);
        host.noteOff (zero + noteOffAt, 60);
        EXPECT_TRUE (host.runBlock ((int) preRoll).wasOk());
        EXPECT_TRUE (host.runBlock (blockSize - (int) preRoll).wasOk());
        EXPECT_TRUE (host.render (renderLength - blockSize).wasOk());

        const auto audio = host.getRenderedAudio();
        const auto offset = (int) (zero - host.getRenderedAudioStart());

        Stretch s;
        s.peakBeforeNote = peakOf (audio, 0, offset + (int) noteOnAt);
        s.peakWhileHeld = peakOf (audio, offset + (int) noteOnAt, offset + (int) noteOffAt);

        for (const auto& m : host.getMidiOutput())
            if (m.message.isNoteOn() && m.samplePosition >= zero + noteOnAt && m.samplePosition < zero + noteOffAt)
                ++s.generatedNoteOns;

        playHead.setPlaying (false);
        return s;
    }
}

TEST (HostExportSequence, ArdourOfflineExportCallsPlayTheRegionEveryTime)
{
    auto host = test::loadLyrandel();
    ASSERT_NE (host, nullptr);

    ASSERT_TRUE (host->setParameter ("midiOutputMode", "Both").wasOk());
    ASSERT_TRUE (host->setParameter ("reverbEnabled", "On").wasOk());
    const auto saved = host->saveState();

    ASSERT_TRUE (host->prepare (rate, blockSize).wasOk());
    host->restoreState (saved);
    host->setPlayHeadAttached (true);

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass);
        const auto s = exportPass (*host);
        EXPECT_LT (s.peakBeforeNote, 1.0e-6f);
        EXPECT_GT (s.peakWhileHeld, 1.0e-2f);
        EXPECT_GT (s.generatedNoteOns, 10);   // a step every 6000 samples while the key is held

        // the exporter's reactivation after the render (Ardour makes it from a process thread;
        // the test host's hosting layer needs its message thread for it)
        host->release();
        ASSERT_TRUE (host->prepare (rate, blockSize).wasOk());
    }
}
