#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints the popup menus of the editor's combo boxes. */
class SolvarComboLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SolvarComboLookAndFeel() = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
};
