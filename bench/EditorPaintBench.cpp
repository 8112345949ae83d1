// One timer tick of the window plus a full software repaint of a page, per page and window
// size; "frame_%" is the share of the 33 ms timer period one such frame takes.

#include "tools/render/PageRendering.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double framePeriodSeconds = 0.033;

    /** A processor that has played a held key, and its window, shared by every benchmark. */
    struct Session
    {
        LyrandelAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        Session()
        {
            PageRendering::playSomeBlocks (processor);
            editor.reset (processor.createEditorIfNeeded());
        }

        LyrandelAudioProcessorEditor& window()    { return dynamic_cast<LyrandelAudioProcessorEditor&> (*editor); }
    };

    std::unique_ptr<Session> session;

    void tickAndRepaint (benchmark::State& state)
    {
        auto& window = session->window();
        const auto page = (int) state.range (0);
        const auto width = (int) state.range (1), height = (int) state.range (2);

        window.setSize (width, height);
        window.selectPage (page);

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        auto& timer = static_cast<juce::Timer&> (window);

        for (auto _ : state)
        {
            timer.timerCallback();
            juce::Graphics g (image);
            window.paintEntireComponent (g, true);
        }

        state.SetLabel (LyrandelAudioProcessorEditor::pageTabTexts[(size_t) page]);
        state.counters["frame_%"] = benchmark::Counter ((double) state.iterations() * framePeriodSeconds / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void pagesAndSizes (benchmark::internal::Benchmark* b)
    {
        for (auto [w, h] : { std::pair { 1180, 772 }, std::pair { 1770, 1158 } })
            for (int page = 0; page < LyrandelAudioProcessorEditor::numPages; ++page)
                b->Args ({ page, w, h });
    }
}

BENCHMARK (tickAndRepaint)->Apply (pagesAndSizes)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    session = std::make_unique<Session>();
    benchmark::RunSpecifiedBenchmarks();
    session.reset();
    benchmark::Shutdown();
    return 0;
}
