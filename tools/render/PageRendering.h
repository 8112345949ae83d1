#pragma once

#include "editor/LyrandelAudioProcessorEditor.h"
#include "processor/LyrandelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Rendering the window's pages into images with the software renderer, for the page
    render command, the pixel tests and the paint benchmark.
*/
namespace PageRendering
{
    /** The three window sizes the pages are rendered at: smallest, design, largest. */
    inline const std::array<juce::Rectangle<int>, 3> windowSizes { juce::Rectangle<int> (885, 579),
                                                                   juce::Rectangle<int> (1180, 772),
                                                                   juce::Rectangle<int> (1770, 1158) };

    constexpr int blockSize = 512;

    /** Runs blocks of the prepared processor under its callback lock; the first may hold a new key. */
    inline void runBlocks (LyrandelAudioProcessor& processor, int numBlocks, int noteToPress = -1)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < numBlocks; ++i)
        {
            juce::MidiBuffer midi;

            if (i == 0 && noteToPress >= 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, noteToPress, (juce::uint8) 100), 0);

            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }
    }

    /** Deletes a window as the plug-in wrapper does: the processor lets go of it first. */
    struct CloseWindow
    {
        void operator() (juce::AudioProcessorEditor* window) const
        {
            window->processor.editorBeingDeleted (window);
            delete window;
        }
    };

    /** The processor's window, opened and closed as a host opens and closes it. */
    using OpenWindow = std::unique_ptr<LyrandelAudioProcessorEditor, CloseWindow>;

    inline OpenWindow openWindow (LyrandelAudioProcessor& processor)
    {
        return OpenWindow (dynamic_cast<LyrandelAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    /** Prepares the processor, holds a key and runs some blocks, so the live views have data to show. */
    inline void playSomeBlocks (LyrandelAudioProcessor& processor, int numBlocks = 200, int note = 60)
    {
        processor.setPlayConfigDetails (0, 2, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        runBlocks (processor, numBlocks, note);
    }

    /** Paints the whole window, children included, into a new software image of its size. */
    inline juce::Image paintWindow (juce::Component& window)
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        return image;
    }

    /** Shows a page at a size, runs one timer tick and paints it. */
    inline juce::Image renderPage (LyrandelAudioProcessorEditor& editor, int page, juce::Rectangle<int> size)
    {
        editor.setSize (size.getWidth(), size.getHeight());
        editor.selectPage (page);
        static_cast<juce::Timer&> (editor).timerCallback();    // one tick brings header, selector and views up to date
        return paintWindow (editor);
    }
}
