#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's painted background kept as an image, redrawn only when the window size,
    the page, the family it names or the display scale changes. The OSCILLOSCOPE page
    repaints the whole window at the timer rate; the gradients and panel titles behind
    the controls need not be drawn again each time.
*/
class BackgroundImage
{
public:
    /** Draws the background for this size and page, from the kept image when it still fits. */
    void draw (juce::Graphics& g, int width, int height, int page, const juce::String& familyName);

    /** How often the image has been redrawn. */
    int getRenderCount() const noexcept     { return renderCount; }

private:
    juce::Image image;
    int imageWidth = -1, imageHeight = -1, imagePage = -1;
    float imageScale = 0.0f;
    juce::String imageFamilyName;
    int renderCount = 0;
};
