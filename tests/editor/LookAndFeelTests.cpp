/*
 * Checks the shared button and combo look-and-feels in two ways: it asks their static layout
 * helpers for numbers, and it paints into software images and samples single pixels. RoleButton
 * carries a role string as a TextButton's component ID and attaches buttonLookAndFeel(). It then
 * paints either only the background, always passing red as the button colour, or the whole
 * component onto a black canvas. It detaches the look-and-feel again on destruction. Most pixel
 * checks use per-channel tolerances or orderings between channels rather than exact colours. The
 * last test compares the shared instances' colours with a freshly built LookAndFeel_V4.
 */
#include "editor/LookAndFeels.h"

#include <gtest/gtest.h>

namespace
{
    // The canvas is opaque black, so translucent strokes and glows show up as raised channel
    // values that the tests compare against thresholds; passing true first clears the image before
    // fillAll.
    juce::Image blackImage (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics (image).fillAll (juce::Colours::black);
        return image;
    }

    // Alpha is ignored here; only red, green and blue must each lie within tolerance, and each
    // failure message prints the actual colour including its alpha.
    void expectNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true).toStdString();
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true).toStdString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true).toStdString();
    }

    /** A button of one role, painted by the shared button look-and-feel. */
    struct RoleButton
    {
        // The role travels only as the component ID. The toggle state is set without notification,
        // so no listeners or commands fire while the test builds the button.
        RoleButton (const juce::String& role, int width, int height, bool on)
        {
            button.setComponentID (role);
            button.setSize (width, height);
            button.setToggleState (on, juce::dontSendNotification);
            button.setLookAndFeel (&buttonLookAndFeel());
        }

        // Resets the button to the default look-and-feel so the shared instance is not left
        // attached to a component that is about to be destroyed.
        ~RoleButton()
        {
            button.setLookAndFeel (nullptr);
        }

        // highlighted and down map to drawButtonBackground's hover and pressed flags; only the
        // background is drawn, with no text.
        juce::Image background (bool highlighted = false, bool down = false)
        {
            auto image = blackImage (button.getWidth(), button.getHeight());
            juce::Graphics g (image);
            buttonLookAndFeel().drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
            return image;
        }

        // Goes through the component's normal paint path, so text and enabled state take effect;
        // the disabled-versus-enabled comparison depends on that.
        juce::Image whole()
        {
            auto image = blackImage (button.getWidth(), button.getHeight());
            juce::Graphics g (image);
            button.paintEntireComponent (g, false);
            return image;
        }

        // The label is fixed for every role, so the text drawn by whole() is the same in each case
        // and only the role changes the result.
        juce::TextButton button { "MATH ENGINE" };
    };

    //==============================================================================
    struct TextCase
    {
        const char* role;
        int width;
        bool on;
        // The expected text area for a 30-pixel-high button of this width.
        juce::Rectangle<int> area;
        // The expected font height; on matters only for this value, not for the area.
        float fontHeight;
    };

    // Lets gtest name a failing case by role, width and toggle state instead of dumping raw bytes.
    void PrintTo (const TextCase& c, std::ostream* os)    { *os << c.role << ", " << c.width << (c.on ? ", on" : ", off"); }

    class ButtonText : public ::testing::TestWithParam<TextCase> {};

    TEST_P (ButtonText, AreaAndFontFollowRoleAndWidth)
    {
        const auto& c = GetParam();
        // The height is fixed at 30 for every case, so only role and width vary the area.
        EXPECT_EQ (SolvarButtonLookAndFeel::getTextArea (c.role, c.width, 30), c.area);
        EXPECT_FLOAT_EQ (SolvarButtonLookAndFeel::getTextHeight (c.role, c.width, c.on), c.fontHeight);
    }

    // Worked cases: a tab at width 100 is inset 6 on each side (6 + 88 + 6) and at width 8 gets
    // width 0 rather than a negative one. A secondary action keeps an inset of 4 up to width 60,
    // and its font drops from 16 to 13 between widths 36 and 37. At 61 it moves to x 18 with width
    // 25 (61 - 18 - 18). An effect toggle at 100 keeps 36 on the right (100 - 18 - 46).
    INSTANTIATE_TEST_SUITE_P (Roles, ButtonText, ::testing::Values (
        TextCase { "tab-button", 100, true, { 6, 0, 88, 30 }, 12.4f },
        TextCase { "tab-button", 100, false, { 6, 0, 88, 30 }, 11.8f },
        TextCase { "tab-button", 8, false, { 6, 0, 0, 30 }, 11.8f },
        TextCase { "secondary-action", 36, false, { 4, 0, 28, 30 }, 16.0f },
        TextCase { "secondary-action", 37, false, { 4, 0, 29, 30 }, 13.0f },
        TextCase { "secondary-action", 60, false, { 4, 0, 52, 30 }, 13.0f },
        TextCase { "secondary-action", 61, false, { 18, 0, 25, 30 }, 13.0f },
        TextCase { "panic-action", 90, true, { 18, 0, 54, 30 }, 13.0f },
        TextCase { "effect-toggle", 100, true, { 18, 0, 46, 30 }, 13.0f },
        TextCase { "effect-toggle", 20, false, { 4, 0, 0, 30 }, 16.0f }));

    TEST (ButtonLookAndFeel, StatusDotSitsSixteenInFromTheRightEdge)
    {
        // For a 100 x 30 button the expected centre is 16.8 in from the right edge (100 - 83.2)
        // and at half the height.
        const auto centre = SolvarButtonLookAndFeel::getStatusDotCentre (100, 30);
        EXPECT_FLOAT_EQ (centre.x, 83.2f);
        EXPECT_FLOAT_EQ (centre.y, 15.0f);
    }

    //==============================================================================
    TEST (ButtonLookAndFeel, ToggledTabShowsTheUnderlineBarInTheAccent)
    {
        // Bar (10.8, H - 3.8, W - 21.6, 2): row 27 of a 30-high tab lies fully inside it.
        for (bool highlighted : { false, true })
        {
            RoleButton on ("tab-button", 120, 30, true);
            // Column 60 is the middle of the 120-wide tab; a tolerance of 20 per channel accepts
            // the accent in both hover states.
            expectNear (on.background (highlighted).getPixelAt (60, 27), juce::Colour::fromRGB (156, 176, 210), 20);

            RoleButton off ("tab-button", 120, 30, false);
            // The untoggled tab must stay dark at the same pixel and must not turn bluish: blue
            // stays under 40 and at most 11 above red.
            const auto plain = off.background (highlighted).getPixelAt (60, 27);
            EXPECT_LT (plain.getBlue(), 40);
            EXPECT_LT (plain.getBlue() - plain.getRed(), 12);
        }
    }

    TEST (ButtonLookAndFeel, EffectToggleDotIsGreenWhenOnAndBlueGreyWhenOff)
    {
        RoleButton on ("effect-toggle", 100, 30, true);
        // (83, 15) is the status dot centre from getStatusDotCentre (100, 30), rounded down.
        const auto dotOn = on.background().getPixelAt (83, 15);
        expectNear (dotOn, juce::Colour::fromRGB (82, 224, 126), 16);

        RoleButton off ("effect-toggle", 100, 30, false);
        const auto dotOff = off.background().getPixelAt (83, 15);
        // The off dot must order blue above green above red, with blue at least 21 over red yet
        // under 110, so a dim blue-grey passes and a bright blue fails.
        EXPECT_GT (dotOff.getBlue(), dotOff.getGreen());
        EXPECT_GT (dotOff.getGreen(), dotOff.getRed());
        EXPECT_GT (dotOff.getBlue() - dotOff.getRed(), 20);
        EXPECT_LT (dotOff.getBlue(), 110);

        // Other roles have no dot there.
        RoleButton secondary ("secondary-action", 100, 30, true);
        // A secondary action toggled on still leaves that pixel with green under 40, so no green
        // dot is drawn there.
        EXPECT_LT (secondary.background().getPixelAt (83, 15).getGreen(), 40);
    }

    TEST (ButtonLookAndFeel, PanicOutlineGlowsRedAndSecondaryBlueGrey)
    {
        // Left edge at mid height: the outline and the glow ring overlap there.
        RoleButton panic ("panic-action", 100, 30, false);
        const auto red = panic.background().getPixelAt (1, 15);
        // Red must exceed green by more than 50 at the left edge.
        EXPECT_GT (red.getRed(), red.getGreen() + 50);

        RoleButton secondary ("secondary-action", 100, 30, false);
        const auto grey = secondary.background().getPixelAt (1, 15);
        // The secondary outline must lean toward blue (blue at least red) yet be visibly lit (red
        // above 40).
        EXPECT_GE (grey.getBlue(), grey.getRed());
        EXPECT_GT (grey.getRed(), 40);

        // Pressing weakens the glow; hovering brightens the outline.
        EXPECT_LT (panic.background (false, true).getPixelAt (1, 15).getRed(), red.getRed());
        // Each call paints a fresh canvas, so these compare hovered and pressed renders against
        // the plain one taken above.
        EXPECT_GT (panic.background (true, false).getPixelAt (1, 15).getRed(), red.getRed());
    }

    TEST (ButtonLookAndFeel, DisabledButtonLooksLikeAnEnabledOne)
    {
        // All four roles are checked, each toggled on.
        for (auto role : { "tab-button", "secondary-action", "panic-action", "effect-toggle" })
        {
            RoleButton button (role, 100, 30, true);
            const auto enabled = button.whole();
            // The same button is disabled after its enabled render, so only the enabled flag
            // differs between the two images.
            button.button.setEnabled (false);
            const auto disabled = button.whole();

            bool same = true;

            // Both loops stop at the first differing pixel through same in their conditions; 30 x
            // 100 is the button's full size.
            for (int y = 0; y < 30 && same; ++y)
                for (int x = 0; x < 100 && same; ++x)
                    same = enabled.getPixelAt (x, y) == disabled.getPixelAt (x, y);

            EXPECT_TRUE (same) << role;
        }
    }

    //==============================================================================
    TEST (ComboLookAndFeel, PopupBackgroundIsTheDarkGradientWithAFaintBorder)
    {
        // Unlike blackImage, this canvas stays transparent, so the popup's own alpha can be
        // measured.
        juce::Image image (juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType());
        {
            // The Graphics lives in its own scope, so it is gone before any pixel is read.
            juce::Graphics g (image);
            comboLookAndFeel().drawPopupMenuBackground (g, 200, 100);
        }

        const auto top = image.getPixelAt (100, 2);
        const auto middle = image.getPixelAt (100, 45);
        // The middle must be nearly opaque; row 2 must be a shade brighter than row 45, which the
        // expected colours encode as the vertical gradient.
        EXPECT_NEAR (middle.getAlpha(), 250, 1);
        expectNear (middle, juce::Colour::fromRGB (12, 15, 22), 2);
        expectNear (top, juce::Colour::fromRGB (13, 17, 24), 2);
        // Column 0 at mid height must carry over 10 more red than the middle; that is the faint
        // border.
        EXPECT_GT (image.getPixelAt (0, 50).getRed(), middle.getRed() + 10);
    }

    TEST (ComboLookAndFeel, OnlyTheHighlightedItemIsFilled)
    {
        const juce::Rectangle<int> area (0, 0, 200, 24);
        // Each item is drawn active, ticked and with a submenu and shortcut text but an empty
        // label, so only the highlight and separator flags change between calls.
        const auto paintItem = [&] (bool separator, bool highlighted)
        {
            juce::Image image (juce::Image::ARGB, 200, 24, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            comboLookAndFeel().drawPopupMenuItem (g, area, separator, true, highlighted, true, true,
                                                "", "Ctrl+X", nullptr, nullptr);
            return image;
        };

        // Right of the text area, inside the highlight's rounded rectangle.
        EXPECT_GT (paintItem (false, true).getPixelAt (190, 12).getAlpha(), 0);
        // Even with tick, submenu and shortcut set, an unhighlighted item leaves that pixel fully
        // transparent.
        EXPECT_EQ (paintItem (false, false).getPixelAt (190, 12).getAlpha(), 0);

        // A separator is one faint line across the middle and nothing else.
        const auto separator = paintItem (true, false);
        // Rows 11 and 12 are summed, so the check holds whichever of the two middle rows of a
        // 24-high item the line lands on.
        EXPECT_GT (separator.getPixelAt (100, 11).getAlpha() + separator.getPixelAt (100, 12).getAlpha(), 20);
        // Row 4 stays clear, so the separator is not a filled band; column 5 stays clear, so the
        // line stops short of the left edge.
        EXPECT_EQ (separator.getPixelAt (100, 4).getAlpha(), 0);
        EXPECT_EQ (separator.getPixelAt (5, 12).getAlpha(), 0);
    }

    TEST (ComboLookAndFeel, PopupFontIsPlainThirteen)
    {
        const auto font = comboLookAndFeel().getPopupMenuFont();
        EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
        EXPECT_FALSE (font.isBold());
        EXPECT_FALSE (font.isItalic());
    }

    //==============================================================================
    TEST (LookAndFeels, ProgramWideInstancesMatchFreshlyBuiltOnes)
    {
        // The shared instances must not have been built while the framework was half set up.
        const juce::LookAndFeel_V4 fresh;

        // The ids come from several component classes, so each is cast to int to share one
        // initializer list.
        for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::ComboBox::backgroundColourId,
                         (int) juce::PopupMenu::backgroundColourId, (int) juce::TableHeaderComponent::backgroundColourId,
                         (int) juce::HyperlinkButton::textColourId, (int) juce::Label::textColourId })
        {
            // For every id both shared instances must report exactly the colour a fresh default
            // instance reports.
            EXPECT_EQ (buttonLookAndFeel().findColour (id), fresh.findColour (id)) << id;
            EXPECT_EQ (comboLookAndFeel().findColour (id), fresh.findColour (id)) << id;
        }
    }
}
