/*
 * Tests the about overlay: its card and close-button layout for several window sizes, its fixed
 * texts, and its life in a real editor. There it starts hidden and covers the whole window, is
 * shown by showAboutOverlay, renders a card brighter than the dimmed window, and hides again when
 * its close button is clicked.
 */
#include "editor/AboutOverlay.h"
#include "editor/LookAndFeels.h"
#include "editor/LyrandelAudioProcessorEditor.h"
#include "editor/ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace
{
    // Returns the first direct child that is an AboutOverlay, or null; deeper descendants are not
    // searched.
    AboutOverlay* findOverlay (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* overlay = dynamic_cast<AboutOverlay*> (child))
                return overlay;

        return nullptr;
    }
}

TEST (AboutOverlay, CardAndCloseButtonBounds)
{
    struct Case { int w, h; juce::Rectangle<float> card; juce::Rectangle<int> close; };
    // The card is 620 by 360, centred: for 1180x772, (1180 - 620) / 2 = 280 and (772 - 360) / 2 =
    // 206. An odd width leaves half a pixel, and a window smaller than the card gives negative
    // offsets. The close button stays 108 by 28 on whole pixels.
    const Case cases[] {
        { 1180, 772, { 280.0f, 206.0f, 620.0f, 360.0f }, { 536, 508, 108, 28 } },
        { 1181, 772, { 280.5f, 206.0f, 620.0f, 360.0f }, { 536, 508, 108, 28 } },    // half a pixel left of centre
        { 885, 579, { 132.5f, 109.5f, 620.0f, 360.0f }, { 388, 411, 108, 28 } },     // the smallest window
        { 600, 300, { -10.0f, -30.0f, 620.0f, 360.0f }, { 246, 272, 108, 28 } },     // smaller than the card
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (AboutOverlay::cardBounds (c.w, c.h), c.card) << c.w << "x" << c.h;
        EXPECT_EQ (AboutOverlay::closeButtonBounds (c.w, c.h), c.close) << c.w << "x" << c.h;
    }
}

TEST (AboutOverlay, Texts)
{
    EXPECT_EQ (AboutOverlay::versionLine(), juce::String (juce::CharPointer_UTF8 ("VERSION 1.1.0  \xe2\x80\xa2  HALVREN AUDIO")));
    EXPECT_TRUE (AboutOverlay::description().startsWith ("A deterministic mathematical instrument with 94 systems across Waves,"));
    EXPECT_TRUE (AboutOverlay::description().endsWith ("No hidden layers and no random preset generator."));
}

TEST (AboutOverlay, ShownByTheEditorAndHiddenByClose)
{
    LyrandelAudioProcessor processor;
    LyrandelAudioProcessorEditor editor (processor);
    editor.setSize (1180, 772);

    auto* overlay = findOverlay (editor);
    ASSERT_NE (overlay, nullptr);
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_TRUE (overlay->isAlwaysOnTop());
    // The overlay spans the editor's whole local area, so when shown it lies over every other
    // control.
    EXPECT_EQ (overlay->getBounds(), editor.getLocalBounds());

    auto& close = overlay->getCloseButton();
    EXPECT_EQ (close.getButtonText(), "CLOSE");
    EXPECT_EQ (close.getComponentID(), "secondary-action");
    EXPECT_EQ (&close.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&buttonLookAndFeel()));
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (536, 508, 108, 28));

    editor.showAboutOverlay();
    EXPECT_TRUE (overlay->isVisible());
    const auto image = render (*overlay, 1180, 772, "about-overlay");

    // the card stands out of the dimmed window behind it; the corners are dimmed only
    const auto inCard = image.getPixelAt (300, 520);
    const auto outside = image.getPixelAt (100, 100);
    EXPECT_GT (inCard.getBrightness(), outside.getBrightness());

    // Calls the handler directly rather than simulating a mouse click, so only its hiding of the
    // overlay is tested.
    close.onClick();
    EXPECT_FALSE (overlay->isVisible());
}
