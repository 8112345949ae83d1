/*
 * Checks BackgroundImage against EditorBackground::paint. Its draw output must match a direct
 * paint pixel for pixel on pages 0 to 9. Its render counter must rise only when the width, height,
 * page or family name it is asked to show changes. Both helpers render into fresh software RGB
 * images so the two drawing paths start alike and can be compared.
 */
#include "editor/BackgroundImage.h"
#include "editor/EditorBackground.h"

#include <gtest/gtest.h>

namespace
{
    // Paints through the given callback into a new, cleared w by h software image and returns it,
    // so both drawing paths start from identical pixels.
    juce::Image paintWith (const std::function<void (juce::Graphics&)>& painter, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        painter (g);
        return image;
    }

    // Walks a's dimensions only, so b must be at least as large; here both come from paintWith at
    // the same size.
    int countDifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        int different = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                different += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return different;
    }
}

TEST (BackgroundImage, DrawsExactlyWhatThePainterDrawsOnEveryPage)
{
    for (int page = 0; page < 10; ++page)
    {
        BackgroundImage background;
        const auto cached = paintWith ([&] (juce::Graphics& g) { background.draw (g, 885, 579, page, "Chaos"); }, 885, 579);
        const auto direct = paintWith ([&] (juce::Graphics& g) { EditorBackground::paint (g, 885, 579, page, "Chaos"); }, 885, 579);

        EXPECT_EQ (countDifferentPixels (cached, direct), 0) << "page " << page;
    }
}

TEST (BackgroundImage, RedrawsOnlyWhenWhatItShowsChanges)
{
    BackgroundImage background;
    juce::Image target (juce::Image::RGB, 1300, 800, true, juce::SoftwareImageType());
    juce::Graphics g (target);

    // renders is the expected cumulative count after each draw; the zero-width step leaves it at
    // 4, so nothing is rendered for it.
    struct Step { int w, h, page; const char* family; int renders; };
    const Step steps[] = {
        { 1180, 772, 0, "",      1 },
        { 1180, 772, 0, "",      1 },   // the same: kept
        { 1180, 772, 6, "Waves", 2 },   // another page
        { 1180, 772, 6, "Waves", 2 },
        { 1180, 772, 6, "Chaos", 3 },   // the scope page names another family
        { 1200, 772, 6, "Chaos", 4 },   // resized
        { 0,    772, 6, "Chaos", 4 },   // nothing to draw
    };

    for (const auto& s : steps)
    {
        background.draw (g, s.w, s.h, s.page, s.family);
        EXPECT_EQ (background.getRenderCount(), s.renders) << s.w << " x " << s.h << " page " << s.page;
    }
}
