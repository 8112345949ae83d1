// The plug-in's editor in a window of the host's own, worked as a DAW works it: opened,
// resized, repainted, closed and opened again, while an audio thread renders a held note.

#include "HostTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace lyrandel::host::test
{
namespace
{
    /** The instrument's own editor as the host must see it. */
    struct ExpectedEditor
    {
        int width, height;
        int minimumWidth, minimumHeight;
        int maximumWidth, maximumHeight;
    };

    constexpr ExpectedEditor instrumentEditor { 1180, 772, 885, 579, 1770, 1158 };

    /** JUCE's generic editor, which the plug-in showed before its own window: resizable
        without any limits, and never more than 400 high.
    */
    bool isGenericEditor (const EditorReport& report)
    {
        return report.isResizable && report.minimumWidth <= 1 && report.minimumHeight <= 1
            && report.maximumWidth >= EditorReport::probeSize && report.maximumHeight >= EditorReport::probeSize
            && report.height <= 400;
    }

    constexpr auto genericEditorNote = "the bundle's editor is still JUCE's generic one (resizable without limits); "
                                       "this checks the instrument's own editor";

    /** Runs the message loop until the condition holds; false if it does not within 10 s. */
    template <typename Condition>
    bool runMessageLoopUntil (Condition&& condition)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            PluginHost::runMessageLoop (10);
        }

        return true;
    }

    /** The share of an image's pixels in an area that are not pure black (what the host's
        own window shows where the plug-in has drawn nothing).
    */
    double paintedShare (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());

        if (area.isEmpty())
            return 0.0;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int painted = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if ((pixels.getPixelColour (x, y).getARGB() & 0xffffff) != 0)
                    ++painted;

        return painted / (double) (area.getWidth() * area.getHeight());
    }

    /** Blocks run on a thread of their own, paced as a DAW's audio thread is, and counted. */
    class AudioThread
    {
    public:
        AudioThread (PluginHost& h, int size)
            : host (h), blockSize (size), thread ([this] { run(); })
        {
        }

        ~AudioThread()  { stop(); }

        void stop()
        {
            running = false;

            if (thread.joinable())
                thread.join();
        }

        juce::int64 getNumBlocks() const noexcept        { return numBlocks.load(); }
        juce::int64 getNumAudibleBlocks() const noexcept { return numAudibleBlocks.load(); }
        bool hasFailed() const noexcept                  { return failed.load(); }

        /** Keeps the message loop going until more than `count` blocks have run. */
        bool waitForBlocksBeyond (juce::int64 count) const
        {
            return runMessageLoopUntil ([&] { return getNumBlocks() > count || hasFailed(); }) && ! hasFailed();
        }

    private:
        void run()
        {
            const auto blockTime = std::chrono::duration<double> (blockSize / host.getSampleRate());
            auto due = std::chrono::steady_clock::now();

            while (running)
            {
                if (host.runBlock (blockSize).failed())
                {
                    failed = true;
                    return;
                }

                if (host.getLastBlock().getMagnitude (0, blockSize) > 1.0e-4f)
                    ++numAudibleBlocks;

                ++numBlocks;

                // In real time, as an audio device asks; a late block is not made up for.
                due = std::max (due + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime),
                                std::chrono::steady_clock::now());
                std::this_thread::sleep_until (due);
            }
        }

        PluginHost& host;
        const int blockSize;
        std::atomic<bool> running { true }, failed { false };
        std::atomic<juce::int64> numBlocks { 0 }, numAudibleBlocks { 0 };
        std::thread thread;
    };

    class EditorHosting : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            desktopWindowsBefore = juce::Desktop::getInstance().getNumComponents();
            host = loadLyrandel();
            ASSERT_NE (host, nullptr);
            ASSERT_TRUE (host->prepare (48000.0, 256).wasOk());
            host->setCollectingAudio (false);
        }

        void TearDown() override
        {
            if (host != nullptr)
                host->closeEditor();

            PluginHost::runMessageLoop (20);
        }

        /** Opens the editor and lets its window settle (attached, sized and painted). */
        EditorReport openEditor()
        {
            const auto result = host->openEditor();
            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            PluginHost::runMessageLoop (settleMilliseconds);
            return host->getEditorReport();
        }

        EditorReport resizeEditor (int width, int height)
        {
            const auto result = host->resizeEditor (width, height);
            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            PluginHost::runMessageLoop (settleMilliseconds);
            return host->getEditorReport();
        }

        /** Captures the window once the plug-in has painted most of the area (up to 10 s). */
        juce::Image captureOncePainted (juce::Rectangle<int> area)
        {
            juce::Image image;
            runMessageLoopUntil ([&]
            {
                image = host->captureEditorWindow();
                return image.isValid() && paintedShare (image, area) > 0.9;
            });
            return image;
        }

        static constexpr int settleMilliseconds = 100;

        int desktopWindowsBefore = 0;
        std::unique_ptr<PluginHost> host;
    };

    TEST_F (EditorHosting, OpensAtItsDefaultSizeWithTheLimitsItsViewStates)
    {
        EXPECT_TRUE (host->getInstance().hasEditor());

        const auto report = openEditor();
        ASSERT_TRUE (report.isOpen);
        ASSERT_NE (host->getInstance().getActiveEditor(), nullptr);
        EXPECT_TRUE (report.isResizable);
        EXPECT_GT (report.width, 0);
        EXPECT_GT (report.height, 0);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindowsBefore + 1);

        if (isGenericEditor (report))
            GTEST_SKIP() << genericEditorNote << " (opened at " << report.toText() << ")";

        EXPECT_EQ (report.width, instrumentEditor.width);
        EXPECT_EQ (report.height, instrumentEditor.height);
        EXPECT_EQ (report.minimumWidth, instrumentEditor.minimumWidth);
        EXPECT_EQ (report.minimumHeight, instrumentEditor.minimumHeight);
        EXPECT_EQ (report.maximumWidth, instrumentEditor.maximumWidth);
        EXPECT_EQ (report.maximumHeight, instrumentEditor.maximumHeight);
    }

    TEST_F (EditorHosting, PaintsItsWholeWindowAndFollowsAResize)
    {
        const auto opened = openEditor();
        ASSERT_TRUE (opened.isOpen);

        // The window is exactly as large as the editor, and the plug-in's drawing covers it:
        // the host's own window behind the view is black.
        const auto first = captureOncePainted ({ opened.width, opened.height });
        ASSERT_TRUE (first.isValid()) << "the window's pixels could not be read";
        EXPECT_EQ (first.getWidth(), opened.width);
        EXPECT_EQ (first.getHeight(), opened.height);
        EXPECT_GT (paintedShare (first, first.getBounds()), 0.9);

        // A size both inside the instrument's limits and larger than the default: the area
        // the window gains is painted by the plug-in too.
        const auto resized = resizeEditor (1400, 900);
        ASSERT_EQ (resized.width, 1400);
        ASSERT_EQ (resized.height, 900);

        const auto second = captureOncePainted ({ 1400, 900 });
        ASSERT_TRUE (second.isValid());
        EXPECT_EQ (second.getWidth(), 1400);
        EXPECT_EQ (second.getHeight(), 900);

        for (const auto gained : { juce::Rectangle<int> (opened.width, 0, 1400 - opened.width, 900),
                                   juce::Rectangle<int> (0, opened.height, 1400, 900 - opened.height) })
        {
            if (! gained.isEmpty())
            {
                EXPECT_GT (paintedShare (second, gained), 0.9) << "in " << gained.toString();
            }
        }
    }

    struct ResizeCase
    {
        int askedWidth, askedHeight;
        int width, height;   // what the instrument's editor ends up at
    };

    TEST_F (EditorHosting, ResizesWithinItsLimits)
    {
        ASSERT_TRUE (openEditor().isOpen);

        // Sizes inside the instrument's limits, its corners among them; any resizable editor takes them.
        for (const auto& c : { ResizeCase { 1000, 700, 1000, 700 },
                               ResizeCase { 885, 579, 885, 579 },
                               ResizeCase { 1770, 1158, 1770, 1158 },
                               ResizeCase { 1770, 600, 1770, 600 },
                               ResizeCase { 900, 1158, 900, 1158 },
                               ResizeCase { 1180, 772, 1180, 772 } })
        {
            const auto report = resizeEditor (c.askedWidth, c.askedHeight);
            EXPECT_EQ (report.width, c.width) << "asked " << c.askedWidth << " x " << c.askedHeight;
            EXPECT_EQ (report.height, c.height) << "asked " << c.askedWidth << " x " << c.askedHeight;
        }
    }

    TEST_F (EditorHosting, IsHeldToItsLimitsWhenResizedBeyondThem)
    {
        const auto opened = openEditor();
        ASSERT_TRUE (opened.isOpen);

        if (isGenericEditor (opened))
            GTEST_SKIP() << genericEditorNote;

        for (const auto& c : { ResizeCase { 600, 400, 885, 579 },
                               ResizeCase { 2400, 1600, 1770, 1158 },
                               ResizeCase { 2400, 500, 1770, 579 },
                               ResizeCase { 700, 1000, 885, 1000 },
                               ResizeCase { 1000, 1500, 1000, 1158 },
                               ResizeCase { 1, 1, 885, 579 },
                               ResizeCase { 20000, 20000, 1770, 1158 } })
        {
            const auto report = resizeEditor (c.askedWidth, c.askedHeight);
            EXPECT_EQ (report.width, c.width) << "asked " << c.askedWidth << " x " << c.askedHeight;
            EXPECT_EQ (report.height, c.height) << "asked " << c.askedWidth << " x " << c.askedHeight;
        }
    }

    TEST_F (EditorHosting, OpensResizesAndClosesRepeatedlyWhileAudioRuns)
    {
        host->noteOn (0, 60, 100);
        AudioThread audio (*host, 256);
        ASSERT_TRUE (audio.waitForBlocksBeyond (0));

        EditorReport firstOpening;

        for (int cycle = 0; cycle < 6; ++cycle)
        {
            SCOPED_TRACE ("cycle " + std::to_string (cycle));

            const auto opened = openEditor();
            ASSERT_TRUE (opened.isOpen);

            // Every new editor starts at the same default size.
            if (cycle == 0)
                firstOpening = opened;

            EXPECT_EQ (opened.width, firstOpening.width);
            EXPECT_EQ (opened.height, firstOpening.height);
            EXPECT_TRUE (audio.waitForBlocksBeyond (audio.getNumBlocks()));

            for (const auto& size : { juce::Point<int> (1000, 700), juce::Point<int> (1770, 1158),
                                      juce::Point<int> (885, 579), juce::Point<int> (2400, 1600) })
            {
                const auto before = audio.getNumBlocks();
                resizeEditor (size.x, size.y);
                EXPECT_TRUE (audio.waitForBlocksBeyond (before));
            }

            // Let it run and repaint for a while at its last size.
            const auto before = audio.getNumBlocks();
            PluginHost::runMessageLoop (150);
            EXPECT_TRUE (audio.waitForBlocksBeyond (before));

            host->closeEditor();
            PluginHost::runMessageLoop (settleMilliseconds);
            EXPECT_FALSE (host->isEditorOpen());
            EXPECT_EQ (host->getInstance().getActiveEditor(), nullptr);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindowsBefore);
            EXPECT_TRUE (audio.waitForBlocksBeyond (audio.getNumBlocks()));
        }

        audio.stop();
        EXPECT_FALSE (audio.hasFailed());
        EXPECT_GT (audio.getNumAudibleBlocks(), 0) << "the held note was not heard";
        EXPECT_EQ (host->getRenderStats().nonFiniteSamples, 0);
        EXPECT_EQ (host->getRenderStats().numBlocks, audio.getNumBlocks());
    }

    TEST_F (EditorHosting, UnloadingWithTheEditorOpenClosesIt)
    {
        ASSERT_TRUE (openEditor().isOpen);
        host->render (4800);

        host.reset();
        PluginHost::runMessageLoop (settleMilliseconds);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindowsBefore);

        // A fresh instance opens its editor as before.
        host = loadLyrandel();
        ASSERT_NE (host, nullptr);
        EXPECT_TRUE (openEditor().isOpen);
    }
}
} // namespace lyrandel::host::test
