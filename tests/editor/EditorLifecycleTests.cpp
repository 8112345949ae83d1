#include "EditorTestSupport.h"

#include "tools/render/PageRendering.h"

#include <optional>
#include <thread>

#if defined (__GLIBC__)
 #include <malloc.h>
#endif

using namespace EditorTestSupport;

namespace
{
    /** Collects JUCE's assertion reports. They reach the logger only in builds with
        JUCE_LOG_ASSERTIONS=1, where a failed jassert fails the test; a Debug build prints them
        to stderr instead, where the test run's own check fails the test.
    */
    struct AssertionCatcher : juce::Logger
    {
        std::atomic<int> failures { 0 };

        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure"))
            {
                ++failures;
                std::fprintf (stderr, "%s\n", message.toRawUTF8());
            }
        }
    };

    /** While alive, any JUCE assertion on any thread counts as a failure. */
    struct ScopedAssertionCheck
    {
        ScopedAssertionCheck()   { juce::Logger::setCurrentLogger (&catcher); }

        ~ScopedAssertionCheck()
        {
            juce::Logger::setCurrentLogger (nullptr);
            EXPECT_EQ (catcher.failures.load(), 0) << "JUCE assertions failed";
        }

        AssertionCatcher catcher;
    };

    /** Bytes in use on the heap, where the C library can tell. */
    std::optional<size_t> heapBytesInUse()
    {
       #if defined (__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
        return (size_t) mallinfo2().uordblks;
       #else
        return std::nullopt;
       #endif
    }

    void openAndCloseWindow (LyrandelAudioProcessor& processor, int pagesToVisit)
    {
        const auto editor = PageRendering::openWindow (processor);
        ASSERT_NE (editor, nullptr);
        auto& window = *editor;

        for (int page = 0; page < pagesToVisit; ++page)
        {
            window.selectPage (page);
            static_cast<juce::Timer&> (window).timerCallback();
        }

        window.showAboutOverlay();    // closing with the overlay shown deletes it first
        pumpMessages();
    }

    TEST (EditorLifecycle, OpeningAndClosingManyTimesLeaksNothingAndAssertsNothing)
    {
        ScopedAssertionCheck assertions;
        LyrandelAudioProcessor processor;

        for (int i = 0; i < 5; ++i)           // fills JUCE's font and glyph caches
            openAndCloseWindow (processor, 10);

        const auto before = heapBytesInUse();

        for (int i = 0; i < 40; ++i)
            openAndCloseWindow (processor, i % 11);

        EXPECT_EQ (processor.getActiveEditor(), nullptr);

        if (const auto after = heapBytesInUse(); before && after)
        {
            EXPECT_LT ((double) *after, (double) *before + 256.0 * 1024.0) << "the heap grew by " << (double) (*after - *before) << " bytes";
        }
    }

    TEST (EditorLifecycle, WindowsComeAndGoWhileTheAudioThreadRuns)
    {
        ScopedAssertionCheck assertions;
        LyrandelAudioProcessor processor;
        PageRendering::playSomeBlocks (processor, 4);

        std::atomic<bool> running { true };
        std::atomic<int> blocks { 0 };

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            int note = 48;

            while (running.load())
            {
                juce::MidiBuffer midi;

                if (blocks.load() % 50 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note = 48 + (note + 7) % 24, (juce::uint8) 90), 0);

                {
                    const juce::ScopedLock lock (processor.getCallbackLock());
                    processor.processBlock (buffer, midi);
                }

                ++blocks;
            }
        });

        for (int i = 0; i < 30; ++i)
        {
            auto editor = PageRendering::openWindow (processor);
            auto& window = *editor;

            for (int page = 0; page < 10; ++page)
            {
                window.selectPage (page);
                static_cast<juce::Timer&> (window).timerCallback();
                PageRendering::paintWindow (window);    // the views copy the snapshots while the audio runs
            }

            if (i % 3 == 0)
                LyrandelEditorTestAccess::resetButton (window).triggerClick();    // a reset request meets the audio thread

            editor.reset();
            pumpMessages();
        }

        running = false;
        audio.join();
        EXPECT_GT (blocks.load(), 0);
    }
}
