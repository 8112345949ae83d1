/*
 * Keeps the painted background as an image at the display's pixel scale and redraws it only when
 * the size, page, family name or scale differs from the one it was drawn for.
 */
#include "BackgroundImage.h"

#include "EditorBackground.h"

void BackgroundImage::draw (juce::Graphics& g, int width, int height, int page, const juce::String& familyName)
{
    // An empty size draws nothing and leaves the kept image as it is.
    if (width <= 0 || height <= 0)
        return;

    // Kept at the display's pixel scale so a scaled window stays sharp.
    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (image.isNull() || width != imageWidth || height != imageHeight || page != imagePage
        || ! juce::exactlyEqual (scale, imageScale) || familyName != imageFamilyName)
    {
        // Drawn at 2.0, an 800 x 500 window makes a 1600 x 1000 image. The scale transform lets
        // EditorBackground paint in window pixels.
        image = juce::Image (juce::Image::RGB, juce::roundToInt ((float) width * scale),
                             juce::roundToInt ((float) height * scale), false, juce::SoftwareImageType());
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        EditorBackground::paint (imageGraphics, width, height, page, familyName);

        imageWidth = width;
        imageHeight = height;
        imagePage = page;
        imageScale = scale;
        imageFamilyName = familyName;
        ++renderCount;
    }

    // Drawing at 1/scale shrinks the image back to the window's size in window pixels.
    if (juce::exactlyEqual (scale, 1.0f))
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}
