#include "WindowCapture.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cstdio>
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

namespace lyrandel::host
{

#if JUCE_LINUX || JUCE_BSD

namespace
{
    Display* captureDisplay = nullptr;
    bool captureFailed = false;
    XErrorHandler previousErrorHandler = nullptr;

    /** Notes an error of the capture's own requests (a window partly off screen, say) instead of exiting. */
    int noteCaptureError (Display* display, XErrorEvent* event)
    {
        if (display == captureDisplay)
        {
            captureFailed = true;
            return 0;
        }

        return previousErrorHandler != nullptr ? previousErrorHandler (display, event) : 0;
    }
}

juce::Image captureWindowPixels (juce::Component& topLevelWindow)
{
    auto* handle = topLevelWindow.getWindowHandle();

    if (handle == nullptr)
        return {};

    // A connection of our own: what other clients drew has reached the server once it answers us.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    const auto window = (::Window) (juce::pointer_sized_uint) handle;
    juce::Image result;
    XWindowAttributes attributes {};

    captureDisplay = display;
    captureFailed = false;
    previousErrorHandler = XSetErrorHandler (noteCaptureError);

    // An unmapped window has no pixels to read, and asking for them is an X error.
    if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable
        && attributes.width > 0 && attributes.height > 0)
    {
        auto* image = XGetImage (display, window, 0, 0, (unsigned int) attributes.width,
                                 (unsigned int) attributes.height, AllPlanes, ZPixmap);
        XSync (display, False);

        // Only the usual true-colour layout, as a virtual or desktop display has it.
        if (image != nullptr && ! captureFailed && image->bits_per_pixel == 32 && image->red_mask == 0xff0000
            && image->green_mask == 0xff00 && image->blue_mask == 0xff)
        {
            result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p & image->red_mask) >> 16),
                                                               (juce::uint8) ((p & image->green_mask) >> 8),
                                                               (juce::uint8) (p & image->blue_mask)));
                }
        }

        if (image != nullptr)
            XDestroyImage (image);
    }

    XSync (display, False);
    XSetErrorHandler (previousErrorHandler);
    captureDisplay = nullptr;
    XCloseDisplay (display);
    return result;
}

namespace
{
    int reportWindowSystemError (Display* display, XErrorEvent* event)
    {
        // Without a window manager, JUCE asks for its properties on every window: say so a few times only.
        static int numReported = 0;

        if (++numReported <= 3)
        {
            char text[256] = {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error (not fatal): %s, request %d%s\n", text, (int) event->request_code,
                          numReported == 3 ? "; further ones not shown" : "");
        }

        return 0;
    }
}

void keepWindowSystemErrorsNonFatal()
{
    static const auto installed = [] { XSetErrorHandler (reportWindowSystemError); return true; }();
    juce::ignoreUnused (installed);
}

#else

juce::Image captureWindowPixels (juce::Component&)
{
    return {};
}

void keepWindowSystemErrorsNonFatal() {}

#endif

} // namespace lyrandel::host
