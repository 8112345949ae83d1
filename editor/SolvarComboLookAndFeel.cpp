/*
 * Gives combo boxes a text label that refits its font whenever its text changes, and paints their
 * popup menus. createComboBoxTextBox returns a ComboBoxText, whose textWasChanged calls
 * positionComboBoxText on its parent box's look and feel. That method lets the base class place
 * and size the label, then lowers the font through fontThatFits if the text is too wide for the
 * label's text area. Menu backgrounds and items are drawn as dark translucent gradients with a
 * 13-point plain font.
 */
#include "SolvarComboLookAndFeel.h"

namespace
{
    /** A box's text label. The box places and sizes its text only when it is resized; the text
        changes with every choice, so the label asks for its place and font again then.
    */
    class ComboBoxText final : public juce::Label
    {
        // The refit runs only when the parent is a ComboBox; a label with any other parent or none
        // does nothing here.
        void textWasChanged() override
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (getParentComponent()))
                box->getLookAndFeel().positionComboBoxText (*box, *this);
        }
    };

    /** The font itself where the text fits the width at it, else the same font just low enough. */
    juce::Font fontThatFits (const juce::Font& font, const juce::String& text, float width)
    {
        // Width is measured on the trimmed text, so leading or trailing spaces do not force a
        // smaller font.
        const auto trimmed = text.trim();
        const auto natural = juce::GlyphArrangement::getStringWidth (font, trimmed);

        if (natural <= width)
            return font;

        // Advances grow with the height, so the ratio lands on the fit or a hair above it.
        auto fitted = font.withHeight (font.getHeight() * width / natural);

        // Steps down by 0.05 until the text fits, and stops at a height of 1 even if the text is
        // still too wide. Example: height 15, natural width 120 and target 100 give a first guess
        // of 12.5, then a few small steps if that guess is a hair too wide.
        while (fitted.getHeight() > 1.0f && juce::GlyphArrangement::getStringWidth (fitted, trimmed) > width)
            fitted = fitted.withHeight (fitted.getHeight() - 0.05f);

        return fitted;
    }
}

juce::Label* SolvarComboLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    return new ComboBoxText();
}

void SolvarComboLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The base call goes first because it sets the label's bounds and font; measuring before it
    // would fit against the old values.
    LookAndFeel_V4::positionComboBoxText (box, label);

    // The label's bounds less its border: the space the label actually draws text in.
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    label.setFont (fontThatFits (label.getFont(), label.getText(), (float) area.getWidth()));
}

void SolvarComboLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    juce::ColourGradient gradient (juce::Colour::fromRGBA (13, 17, 24, 250), 0.0f, 0.0f,
                                   juce::Colour::fromRGBA (10, 13, 19, 250), 0.0f, (float) height, false);
    gradient.addColour (0.45, juce::Colour::fromRGBA (12, 15, 22, 250));
    g.setGradientFill (gradient);
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour::fromRGBA (255, 255, 255, 26));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

void SolvarComboLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted,
                                                bool, bool, const juce::String& text, const juce::String&,
                                                const juce::Drawable*, const juce::Colour* textColour)
{
    // A separator is one line across the middle of the item, inset 10 pixels at each side, with no
    // text.
    if (isSeparator)
    {
        const auto y = (float) area.getY() + (float) area.getHeight() / 2.0f;
        const auto x = (float) area.getX() + 10.0f;
        g.setColour (juce::Colour::fromRGBA (255, 255, 255, 26));
        g.drawLine (x, y, x + (float) juce::jmax (area.getWidth() - 20, 0), y, 1.0f);
        return;
    }

    // The highlight is a rounded fill inset 4 pixels at the sides and 1 pixel at the top and
    // bottom.
    if (isHighlighted)
    {
        const juce::Rectangle<float> r ((float) area.getX() + 4.0f, (float) area.getY() + 1.0f,
                                        (float) juce::jmax (area.getWidth() - 8, 0),
                                        (float) juce::jmax (area.getHeight() - 2, 0));
        juce::ColourGradient gradient (juce::Colours::white.withAlpha (0.1f), r.getX(), r.getY(),
                                       juce::Colour::fromRGBA (0, 0, 0, 20), r.getRight(), r.getBottom(), false);
        gradient.addColour (0.45, juce::Colour::fromRGB (164, 82, 104).withAlpha (0.14f));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (r, 7.0f);
    }

    g.setFont (getPopupMenuFont());

    // An item's own colour is used when one is given; otherwise a pale blue-grey.
    const auto colour = textColour != nullptr ? *textColour : juce::Colour::fromRGBA (178, 188, 214, 255);

    // Disabled items fade the most, highlighted ones brighten, and the rest are slightly dimmed.
    if (! isActive)
        g.setColour (colour.withAlpha (0.35f));
    else if (isHighlighted)
        g.setColour (colour.brighter (0.18f));
    else
        g.setColour (colour.withAlpha (0.82f));

    // Text keeps 12 pixels clear on each side, on one left-aligned line.
    g.drawFittedText (text, { area.getX() + 12, area.getY(), juce::jmax (area.getWidth() - 24, 0), juce::jmax (area.getHeight(), 0) },
                      juce::Justification::centredLeft, 1, 0.0f);
}

juce::Font SolvarComboLookAndFeel::getPopupMenuFont()
{
    return juce::Font (juce::FontOptions (juce::String(), 13.0f, juce::Font::plain));
}
