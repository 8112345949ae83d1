/*
 * Renders each of the ten pages at the design size and at the largest and smallest window sizes,
 * then samples pixels of each image. It checks the background gradient in two corners, checks
 * which tab carries the underline bar, and checks the first panel's outline colour at scales of
 * one or more. Expected colours are worked out here from known paint colours and geometry instead
 * of being read back from the window. The fixture plays processor blocks before the window opens.
 */
#include "EditorTestSupport.h"

#include "tools/render/PageRendering.h"

using namespace EditorTestSupport;

namespace
{
    ::testing::AssertionResult coloursClose (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // Each of red, green and blue may differ by at most tolerance. Alpha is not compared.
        const auto off = [&] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) > tolerance; };

        if (off (actual.getRed(), expected.getRed()) || off (actual.getGreen(), expected.getGreen())
            || off (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not near "
                                                 << expected.toDisplayString (false);

        return ::testing::AssertionSuccess();
    }

    /** The window gradient at a pixel centre, from the colours the background is painted with. */
    juce::Colour backgroundAt (int x, int y, int w, int h)
    {
        // A linear gradient along the diagonal from the top-left corner to (w, h), with a third
        // stop at its middle.
        juce::ColourGradient gradient (juce::Colour (0xff080d18), 0.0f, 0.0f, juce::Colour (0xff140a1a), (float) w, (float) h, false);
        gradient.addColour (0.5, juce::Colour (0xff080a11));
        const auto px = (float) x + 0.5f, py = (float) y + 0.5f;
        // Projects the pixel centre onto the diagonal: the dot product over the squared length
        // gives 0 at the top-left and 1 at the bottom-right. For 1180 x 772 at pixel (1177, 2)
        // this is (1177.5 * 1180 + 2.5 * 772) / (1180² + 772²) = 1391380 / 1988384, about 0.70.
        return gradient.getColourAtPosition ((px * (float) w + py * (float) h) / (float) (w * w + h * h));
    }

    /** The first panel of each page: its left edge, top, height and accent. */
    struct FirstPanel { float x, y, height; juce::uint32 accent; };

    // Indexed by page number, so it needs one row for each of the ten pages. Values are in
    // design-size units and are scaled by s in the test.
    const FirstPanel firstPanels[] {
        { 32, 112, 282, 0xff52baff }, { 32, 112, 592, 0xff4ccaff }, { 32, 112, 592, 0xff709cff },
        { 32, 112, 592, 0xffb870ff }, { 32, 112, 592, 0xffe060e2 }, { 32, 112, 592, 0xffff62ae },
        { 32, 112, 288, 0xff52baff }, { 32, 112, 300, 0xff4acaff }, { 32, 112, 310, 0xff68b2ff },
        { 32, 112, 380, 0xff50c6ff },
    };

    struct RenderTest : EditorFixture
    {
        void SetUp() override
        {
            // Blocks are played before the base SetUp opens the window, so the window opens on a
            // processor that has already run.
            PageRendering::playSomeBlocks (processor, 40);
            EditorFixture::SetUp();
        }
    };

    TEST_F (RenderTest, EveryPageShowsTheBackgroundItsTabAndItsPanelOutline)
    {
        // The design size and the constrainer's maximum and minimum. Both of the others are the
        // design size times 1.5 and 0.75, so one factor s scales both axes.
        for (auto size : { juce::Rectangle<int> (1180, 772), juce::Rectangle<int> (1770, 1158), juce::Rectangle<int> (885, 579) })
        {
            const auto w = size.getWidth(), h = size.getHeight();
            const auto s = (float) w / 1180.0f;     // these sizes have the canvas's aspect: no offsets

            for (int page = 0; page < 10; ++page)
            {
                SCOPED_TRACE ("page " + juce::String (page) + " at " + juce::String (w) + " x " + juce::String (h));
                const auto image = PageRendering::renderPage (*editor, page, size);
                ASSERT_EQ (image.getWidth(), w);

                // The window gradient, beside the header bar and away from the corner resizer.
                EXPECT_TRUE (coloursClose (image.getPixelAt (w - 3, 2), backgroundAt (w - 3, 2, w, h), 3));
                EXPECT_TRUE (coloursClose (image.getPixelAt (2, h - 3), backgroundAt (2, h - 3, w, h), 3));

                // The current tab's underline bar, and none under the others.
                for (int tab = 0; tab < 10; ++tab)
                {
                    // Tab i is sampled at x = 90 + 111 i and y = 42.2 design units. At the maximum
                    // size (s = 1.5), tab 3 is sampled at ((int) 634.5, (int) 63.3) = (634, 63).
                    const auto pixel = image.getPixelAt ((int) ((90.0f + 111.0f * (float) tab) * s), (int) (42.2f * s));

                    if (tab == page)
                        EXPECT_TRUE (coloursClose (pixel, juce::Colour (156, 176, 210), 16)) << "tab " << tab;
                    else
                        EXPECT_LT (pixel.getBlue(), 110) << "tab " << tab;
                }

                // The first panel's outline: its accent at alpha 0x29 over the panel body.
                if (s >= 1.0f)
                {
                    // Only reached at scales 1 and 1.5; the smallest size skips the outline check.
                    const auto& panel = firstPanels[page];
                    // The vertical middle of the panel, 52 design units below the table's y plus
                    // half its height.
                    const auto y = (int) ((panel.y + 52.0f + panel.height / 2.0f) * s);
                    const auto body = image.getPixelAt ((int) ((panel.x + 4.0f) * s), y);
                    // The body pixel four units inside the left edge is blended toward the accent
                    // by 41/255, about 16%. The expectation therefore follows whatever colour the
                    // body has.
                    const auto expected = body.interpolatedWith (juce::Colour (panel.accent), (float) 0x29 / 255.0f);
                    EXPECT_TRUE (coloursClose (image.getPixelAt ((int) ((panel.x + 0.5f) * s), y), expected, 5));
                }
            }
        }
    }
}
