#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints the popup menus of the editor's combo boxes, and lets a box's text shrink where it
    would not fit the box at the base class's font.
*/
class SolvarComboLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SolvarComboLookAndFeel() = default;

    /** A text label that fits its text again whenever the text changes. */
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;

    /** The base class's place and font; where the text is wider than the label's text area
        at that font, the font's height is lowered until it is not.
    */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
};
