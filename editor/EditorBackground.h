#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

/** Everything the window paints behind its children: the background, the header bar
    behind the title and tabs, and each page's titled panels and fixed texts. The panels
    are laid out on the same design canvas and transforms as the children.
*/
namespace EditorBackground
{
    /** A titled, rounded panel on the design canvas, with its accent colour (0xAARRGGBB). */
    struct Panel
    {
        const char* title;
        juce::Rectangle<float> area;
        uint32_t accent;
    };

    /** How a family page dresses its panels: the first panel's title word and the accent. */
    struct FamilyStyle
    {
        const char* titleWord;
        uint32_t accent;
        const char* summary;    // a one-line summary of the family; not drawn
    };

    /** The panels of CORE, OSCILLOSCOPE, SYNTH / FX, ENV and FILTER (empty for the family pages and outside 0..9). */
    const std::vector<Panel>& panelsFor (int page);

    /** The style of family f, 0..4. */
    const FamilyStyle& familyStyle (int family) noexcept;

    /** Paints the whole background of a window of this size showing this page; the family
        name is the one the OSCILLOSCOPE page's engine panel refers to.
    */
    void paint (juce::Graphics& g, int width, int height, int page, const juce::String& familyName);

    /** A rounded panel with its shadow, body gradient, accent outline and title. */
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, juce::Colour accent);

    /** The four panels of a family page, derived from its title word and accent. */
    void drawFamilyPanels (juce::Graphics& g, const juce::String& titleWord, juce::Colour accent);
}
