// lyrandel-render-pages: renders every page of the window into PNG files, at the smallest,
// the design and the largest window size, with a processor that has played a held key.

#include "PageRendering.h"

#include "editor/SystemCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    int usage()
    {
        std::cerr << "usage: lyrandel-render-pages --out DIR [--widest-choices]\n"
                     "  renders the ten pages at 885 x 579, 1180 x 772 and 1770 x 1158 into DIR as PNG files\n"
                     "  --widest-choices: every choice box shows its widest choice, the system selector the\n"
                     "                    widest system name (its family's on the family pages)\n";
        return 2;
    }

    void setChoice (LyrandelAudioProcessor& processor, const juce::String& parameterId, int index)
    {
        if (auto* parameter = processor.parameterTree.getParameter (parameterId))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    /** Every box's parameter set to the choice whose text is widest, and the family to the one
        with the widest system name, so that the selector shows it.
    */
    void selectWidestChoices (LyrandelAudioProcessor& processor)
    {
        const juce::Font font (juce::FontOptions (16.0f));
        const auto width = [&] (const juce::String& text) { return juce::GlyphArrangement::getStringWidth (font, text); };
        float widestSystem = 0.0f;
        int widestFamily = 0;

        for (auto& row : ParameterBindings::comboTable())
        {
            int widest = 0;

            for (int i = 1; i < row.items.size(); ++i)
                if (width (row.items[i]) > width (row.items[widest]))
                    widest = i;

            setChoice (processor, row.parameterId, widest);

            for (int family = 0; family < 5; ++family)
            {
                if (row.parameterId == SystemCatalogue::systemParameterId (family) && width (row.items[widest]) > widestSystem)
                {
                    widestSystem = width (row.items[widest]);
                    widestFamily = family;
                }
            }
        }

        setChoice (processor, "mathFamily", widestFamily);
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
    bool widestChoices = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument == "--out" && i + 1 < argc)
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (argument == "--widest-choices")
            widestChoices = true;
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

        const auto editor = PageRendering::openWindow (processor);
        auto& window = *editor;

        for (auto size : PageRendering::windowSizes)
        {
            for (int page = 0; page < LyrandelAudioProcessorEditor::numPages; ++page)
            {
                // A family page selects its own family after this; the other pages keep the widest names' family.
                if (widestChoices)
                    selectWidestChoices (processor);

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
