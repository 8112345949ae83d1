/*
 * Fills the whole window with a dark veil and draws a centred card giving the instrument's name,
 * its version and maker line, and a description, with a CLOSE button that asks the owning editor
 * to hide the overlay. Card and button positions come from static functions of width and height,
 * so resized and paint always agree. The look-and-feel given to the button in the constructor is
 * taken off again in the destructor.
 */
#include "AboutOverlay.h"

#include "LookAndFeels.h"
#include "LyrandelAudioProcessorEditor.h"

AboutOverlay::AboutOverlay (LyrandelAudioProcessorEditor& editorToClose)
    : editor (editorToClose)
{
    closeButton.setButtonText ("CLOSE");
    closeButton.setComponentID ("secondary-action");
    closeButton.setLookAndFeel (&buttonLookAndFeel());
    // Only asks the editor to hide the overlay; the editor decides what happens to it.
    closeButton.onClick = [this] { editor.hideAboutOverlay(); };
    addAndMakeVisible (closeButton);
    // Keeps the overlay above sibling components added to the editor later.
    setAlwaysOnTop (true);
}

AboutOverlay::~AboutOverlay()
{
    closeButton.setLookAndFeel (nullptr);
}

//==============================================================================
juce::Rectangle<float> AboutOverlay::cardBounds (int width, int height) noexcept
{
    // Centred: a 900 x 600 window puts the card at x 140, y 120.
    return { ((float) width - cardWidth) * 0.5f, ((float) height - cardHeight) * 0.5f, cardWidth, cardHeight };
}

juce::Rectangle<int> AboutOverlay::closeButtonBounds (int width, int height) noexcept
{
    // whole pixels, so an odd width leaves the button half a pixel left of the card's middle
    return { (width - (int) cardWidth) / 2 + 256, (height - (int) cardHeight) / 2 + 302, 108, 28 };
}

juce::String AboutOverlay::versionLine()
{
    // The separator is given as UTF-8 bytes so that non-ASCII text survives the conversion into
    // juce::String.
    return "VERSION " + juce::String (JucePlugin_VersionString) + juce::String (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  ")) + "HALVREN AUDIO";
}

juce::String AboutOverlay::description()
{
    return "A deterministic mathematical instrument with 94 systems across Waves, Geometry, Sequences, Chaos and "
           "Bitwise families. Independent pitch, gate and velocity mapping drives two pure sine oscillators through "
           "a clean TPT filter, tempo-synchronised delay and reverb. No hidden layers and no random preset generator.";
}

//==============================================================================
void AboutOverlay::resized()
{
    closeButton.setBounds (closeButtonBounds (getWidth(), getHeight()));
}

void AboutOverlay::paint (juce::Graphics& g)
{
    // 80% black over the whole overlay dims the editor behind it.
    g.fillAll (juce::Colours::black.withAlpha (0.8f));

    const auto card = cardBounds (getWidth(), getHeight());
    const auto cx = card.getX(), cy = card.getY();

    // A diagonal gradient from the card's top-left corner to its bottom-right, with a third stop
    // at 40% of the way along.
    juce::ColourGradient body (juce::Colour (0xff121722), cx, cy, juce::Colour (0xff0a0d14), cx + cardWidth, cy + cardHeight, false);
    body.addColour (0.4, juce::Colour (0xff19101f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (card, 22.0f);

    g.setColour (juce::Colour (0x479cb0d2));
    g.drawRoundedRectangle (card, 22.0f, 1.5f);

    g.setFont (juce::FontOptions (25.0f));
    g.setColour (juce::Colours::white.withAlpha (0.95f));
    // Each text box is inset 44 pixels on both sides: 44 + 532 + 44 = 620, the card width.
    g.drawText ("LYRANDEL", juce::Rectangle<float> (cx + 44.0f, cy + 38.0f, 532.0f, 38.0f), juce::Justification::centred, true);

    g.setFont (juce::FontOptions (13.0f));
    g.setColour (juce::Colour (0xc7b8c2da));
    g.drawText (versionLine(), juce::Rectangle<float> (cx + 44.0f, cy + 76.0f, 532.0f, 28.0f), juce::Justification::centred, true);

    g.setFont (juce::FontOptions (14.0f));
    g.setColour (juce::Colours::white.withAlpha (0.68f));
    // Rounded to whole pixels because drawFittedText takes an integer rectangle; the text wraps
    // into at most 5 lines.
    g.drawFittedText (description(), { juce::roundToInt (cx + 44.0f), juce::roundToInt (cy + 122.0f), 532, 120 },
                      juce::Justification::centred, 5, 0.0f);
}
