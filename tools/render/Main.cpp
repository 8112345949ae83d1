// lyrandel-render-pages: renders every page of the window into PNG files, at the smallest,
// the design and the largest window size, with a processor that has played a held key.

#include "PageRendering.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    int usage()
    {
        std::cerr << "usage: lyrandel-render-pages --out DIR\n"
                     "  renders the ten pages at 885 x 579, 1180 x 772 and 1770 x 1158 into DIR as PNG files\n";
        return 2;
    }

    juce::String fileNameFor (int page, juce::Rectangle<int> size)
    {
        const auto name = juce::String (LyrandelAudioProcessorEditor::pageTabTexts[(size_t) page])
                              .toLowerCase().removeCharacters (" /").replaceCharacter (' ', '-');
        return juce::String (page) + "-" + name + "-" + juce::String (size.getWidth()) + "x"
               + juce::String (size.getHeight()) + ".png";
    }
}

int main (int argc, char** argv)
{
    juce::File outFolder;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument == "--out" && i + 1 < argc)
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else
            return usage();
    }

    if (outFolder == juce::File())
        return usage();

    if (! outFolder.createDirectory())
    {
        std::cerr << "lyrandel-render-pages: cannot create " << outFolder.getFullPathName() << "\n";
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    int written = 0;

    {
        LyrandelAudioProcessor processor;
        PageRendering::playSomeBlocks (processor);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& window = dynamic_cast<LyrandelAudioProcessorEditor&> (*editor);

        for (auto size : PageRendering::windowSizes)
        {
            for (int page = 0; page < LyrandelAudioProcessorEditor::numPages; ++page)
            {
                // A family tab selects its family: let the engine follow before the views are drawn.
                window.selectPage (page);
                PageRendering::runBlocks (processor, 60);

                const auto image = PageRendering::renderPage (window, page, size);
                const auto file = outFolder.getChildFile (fileNameFor (page, size));
                file.deleteFile();

                juce::FileOutputStream stream (file);
                juce::PNGImageFormat png;

                if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
                {
                    std::cerr << "lyrandel-render-pages: cannot write " << file.getFullPathName() << "\n";
                    return 1;
                }

                std::cout << file.getFullPathName() << "\n";
                ++written;
            }
        }
    }

    return written == 3 * LyrandelAudioProcessorEditor::numPages ? 0 : 1;
}
