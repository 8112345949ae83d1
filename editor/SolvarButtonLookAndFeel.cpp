/*
 * Draws the editor's buttons in a style picked by each button's component ID, which serves as a
 * role string. drawButtonBackground first lays a soft shadow. It then sends tab buttons to
 * drawTabBackground and every other ID to drawRaisedBackground, which also tints secondary and
 * panic actions and adds the status dot for effect toggles. drawButtonText takes its font height
 * from getTextHeight and its rectangle from getTextArea, so text and dot use one geometry. The
 * Body helper holds the inset rectangle that all painting uses, and getStatusDotCentre rebuilds it
 * from a width and height so the dot has the same place outside painting.
 */
#include "SolvarButtonLookAndFeel.h"

namespace
{
    // Role strings compared against a button's component ID. Any other ID, including an empty one,
    // gets the neutral raised style and plain white text.
    constexpr auto tabRole = "tab-button";
    constexpr auto secondaryRole = "secondary-action";
    constexpr auto panicRole = "panic-action";
    constexpr auto effectToggleRole = "effect-toggle";

    // A fixed palette per role. Each helper builds its colour on every call, so changing one here
    // changes every button of that role.
    juce::Colour tabAccent()          { return juce::Colour::fromRGB (156, 176, 210); }
    juce::Colour tabOnText()          { return juce::Colour::fromRGBA (184, 194, 218, 245); }
    juce::Colour secondaryBase()      { return juce::Colour::fromRGB (198, 206, 228); }
    juce::Colour secondaryText()      { return juce::Colour::fromRGB (230, 234, 244); }
    juce::Colour panicBase()          { return juce::Colour::fromRGB (212, 66, 72); }
    juce::Colour panicText()          { return juce::Colour::fromRGB (255, 218, 220); }
    juce::Colour statusDotOn()        { return juce::Colour::fromRGB (82, 224, 126); }
    juce::Colour statusDotOff()       { return juce::Colour::fromRGB (70, 92, 128); }

    /** The body rectangle of a button, inset 0.8 from its edges, and the rectangles inside it. */
    struct Body
    {
        // w1 and h1 are the size less 0.8 on each side, floored at zero, so a button narrower than
        // 1.6 pixels gives an empty body instead of a negative one. For a 100 by 30 button, w1 is
        // 98.4 and h1 is 28.4.
        Body (int width, int height)
            : w1 (juce::jmax ((float) width - 1.6f, 0.0f)), h1 (juce::jmax ((float) height - 1.6f, 0.0f))
        {
        }

        // Shrinks the body by d on every side and keeps the 0.8 origin offset. With the body
        // above, reduced (2.0f) is {2.8, 2.8, 94.4, 24.4}. The sizes are clamped, so a large d on
        // a small button gives a zero-size rectangle.
        juce::Rectangle<float> reduced (float d) const
        {
            return { 0.8f + d, 0.8f + d, juce::jmax (w1 - 2.0f * d, 0.0f), juce::jmax (h1 - 2.0f * d, 0.0f) };
        }

        juce::Rectangle<float> full() const      { return reduced (0.0f); }

        juce::ColourGradient gradient (juce::Colour top, juce::Colour bottom) const
        {
            // Runs diagonally from the body's top-left corner to its bottom-right corner, so the
            // top colour sits at the upper left.
            return { top, 0.8f, 0.8f, bottom, 0.8f + w1, 0.8f + h1, false };
        }

        float w1, h1;
    };

    void fill (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (r, corner);
    }

    void ring (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (r, corner, thickness);
    }

    // Selected tabs get two accent rings, an accent-tinted gradient and an underline. Highlight
    // brightens only unselected tabs, and pressing weakens the selected tint.
    void drawTabBackground (juce::Graphics& g, const Body& b, bool on, bool hi, bool down)
    {
        if (on)
        {
            // The halo rings are drawn before the body fill, so the fill lies over the parts of
            // them inside the body.
            ring (g, b.reduced (0.4f), 9.0f, 2.4f, tabAccent().withAlpha (down ? 0.2f : 0.3f));
            ring (g, b.reduced (2.2f), 7.5f, 1.4f, tabAccent().withAlpha ((juce::uint8) 31));
        }

        const auto top = on ? tabAccent().withAlpha (down ? 0.18f : 0.26f)
                            : juce::Colours::white.withAlpha (hi ? 0.08f : 0.04f);
        auto gradient = b.gradient (top, juce::Colour::fromRGBA (0, 0, 0, 158));
        gradient.addColour (0.42, juce::Colour::fromRGB (14, 18, 26).withAlpha (on ? 0.96f : 0.88f));
        gradient.addColour (0.78, juce::Colour::fromRGBA (10, 14, 20, 245));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (b.full(), 9.0f);

        ring (g, b.reduced (0.5f), 9.0f, 1.0f,
              on ? tabAccent().withAlpha ((juce::uint8) 148) : juce::Colours::white.withAlpha (hi ? 0.24f : 0.12f));

        // The underline is inset 10 pixels from each side of the body and ends 1 pixel above its
        // bottom. For a 100-wide button it starts at x 10.8 and is 78.4 long, and it has zero
        // width on bodies 20 or fewer pixels wide.
        if (on)
            fill (g, { 10.8f, 0.8f + b.h1 - 3.0f, juce::jmax (b.w1 - 20.0f, 0.0f), 2.0f }, 1.0f,
                  tabAccent().withAlpha ((juce::uint8) 235));
    }

    // Four layers, back to front. First a dark backing 3 pixels wider than the dot, then a glow
    // spreading 5 pixels when on and 2 when off, then the 8-pixel dot, then a thin white rim just
    // inside it.
    void drawStatusDot (juce::Graphics& g, juce::Point<float> centre, bool on)
    {
        const auto colour = on ? statusDotOn() : statusDotOff();
        const juce::Rectangle<float> dot (centre.x - 4.0f, centre.y - 4.0f, 8.0f, 8.0f);

        g.setColour (juce::Colours::black.withAlpha (0.48f));
        g.fillEllipse (dot.expanded (3.0f));

        g.setColour (colour.withAlpha (on ? 0.42f : 0.16f));
        g.fillEllipse (dot.expanded (on ? 5.0f : 2.0f));

        g.setColour (colour.withAlpha (on ? 0.96f : 0.5f));
        g.fillEllipse (dot);

        g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.16f));
        g.drawEllipse (dot.reduced (0.7f), 1.0f);
    }

    // Used for every role except tabs. Panic and secondary share one path that differs only in
    // base colour and strengths, and other IDs get a white-tinted body with no halo. width and
    // height serve only to place the status dot.
    void drawRaisedBackground (juce::Graphics& g, const Body& b, const juce::String& role,
                               bool on, bool hi, bool down, int width, int height)
    {
        const auto panic = role == panicRole;
        const auto action = panic || role == secondaryRole;
        const auto base = panic ? panicBase() : secondaryBase();

        if (action)
        {
            // Halo strength: pressed buttons glow less, and panic glows more than secondary. The
            // inner ring reuses it at 55% and the inner fill at 28%.
            const auto glow = panic ? (down ? 0.24f : 0.3f) : (down ? 0.16f : 0.2f);
            ring (g, b.reduced (1.0f), 9.0f, panic ? 3.0f : 2.2f, base.withAlpha (glow));
            ring (g, b.reduced (2.6f), 8.0f, panic ? 2.0f : 1.5f, base.withAlpha (glow * 0.55f));
            fill (g, b.reduced (panic ? 4.0f : 4.8f), 6.6f, base.withAlpha (glow * 0.28f));
        }

        const auto top = action ? base.withAlpha (panic ? (down ? 0.24f : 0.34f) : (down ? 0.16f : 0.22f))
                                : juce::Colours::white.withAlpha (down ? 0.055f : 0.085f);
        auto gradient = b.gradient (top, juce::Colour::fromRGBA (0, 0, 0, 148));
        gradient.addColour (0.42, juce::Colour::fromRGBA (13, 16, 24, 235));

        // Action roles get an extra tint stop at 18% along the diagonal, which carries the base
        // colour a little past the top-left corner.
        if (action)
            gradient.addColour (0.18, base.withAlpha (panic ? 0.18f : 0.1f));

        g.setGradientFill (gradient);
        g.fillRoundedRectangle (b.full(), 9.0f);

        const auto outline = action ? base.withAlpha (panic ? (hi ? 0.78f : 0.54f) : (hi ? 0.48f : 0.34f))
                                    : juce::Colours::white.withAlpha (hi ? 0.3f : 0.18f);
        ring (g, b.reduced (0.5f), 9.0f, 1.1f, outline);
        ring (g, b.reduced (2.0f), 7.0f, 1.0f, juce::Colour::fromRGBA (0, 0, 0, 87));

        // The status dot is drawn last, over the body and rings, and it is the only part of this
        // function that shows the toggle state.
        if (role == effectToggleRole)
            drawStatusDot (g, SolvarButtonLookAndFeel::getStatusDotCentre (width, height), on);
    }

    // Only tabs change text colour with the toggle state. The other roles change only with
    // highlight.
    juce::Colour textColour (const juce::String& role, bool on, bool hi)
    {
        if (role == tabRole)
            return on ? tabOnText() : juce::Colours::white.withAlpha (hi ? 0.78f : 0.52f);

        if (role == panicRole)
            return panicText().withAlpha (hi ? 1.0f : 0.94f);

        if (role == secondaryRole)
            return secondaryText().withAlpha (hi ? 0.92f : 0.82f);

        return juce::Colours::white.withAlpha (hi ? 0.92f : 0.76f);
    }
}

void SolvarButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto role = button.getComponentID();
    const auto on = button.getToggleState();
    const Body b (button.getWidth(), button.getHeight());

    // The shadow is the body rectangle moved 2 pixels down in translucent black. It is painted
    // first, so the body covers all of it except the strip below.
    fill (g, { 0.8f, 2.8f, b.w1, b.h1 }, 9.0f, juce::Colour::fromRGBA (0, 0, 0, 87));

    if (role == tabRole)
        drawTabBackground (g, b, on, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else
        drawRaisedBackground (g, b, role, on, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
                              button.getWidth(), button.getHeight());
}

void SolvarButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    const auto role = button.getComponentID();
    const auto on = button.getToggleState();

    // Font size and text area come from the public static helpers, so other code measuring a
    // button gets the same numbers. The label is drawn on one centred line.
    g.setFont (juce::Font (juce::FontOptions (getTextHeight (role, button.getWidth(), on))));
    g.setColour (textColour (role, on, shouldDrawButtonAsHighlighted));
    g.drawFittedText (button.getButtonText(), getTextArea (role, button.getWidth(), button.getHeight()),
                      juce::Justification::centred, 1, 0.0f);
}

// Tabs keep 6 pixels clear on each side. Other roles keep 4 pixels on buttons up to 60 wide and 18
// above that, and every width is floored at zero.
juce::Rectangle<int> SolvarButtonLookAndFeel::getTextArea (const juce::String& role, int width, int height)
{
    const auto h = juce::jmax (height, 0);

    if (role == tabRole)
        return { 6, 0, juce::jmax (width - 12, 0), h };

    // Example: an effect toggle 100 wide starts with {18, 0, 64, h}. The step below trims 18 from
    // the right, so text runs from x 18 to 64, clear of the dot centred at 83.2.
    juce::Rectangle<int> area = width <= 60 ? juce::Rectangle<int> (4, 0, juce::jmax (width - 8, 0), h)
                                            : juce::Rectangle<int> (18, 0, juce::jmax (width - 36, 0), h);

    // Keep the text clear of the status dot.
    if (role == effectToggleRole)
        area.setWidth (area.getWidth() - juce::jmin (area.getWidth(), 18));

    return area;
}

float SolvarButtonLookAndFeel::getTextHeight (const juce::String& role, int width, bool isOn)
{
    if (role == tabRole)
        return isOn ? 12.4f : 11.8f;

    // Buttons 36 or fewer pixels wide get the larger 16-point font.
    return width > 36 ? 13.0f : 16.0f;
}

// The dot centre sits 16 pixels in from the body's right edge and halfway down, so a 100 by 30
// button gets (83.2, 15.0). Building a Body here keeps it in step with the painted one.
juce::Point<float> SolvarButtonLookAndFeel::getStatusDotCentre (int width, int height)
{
    const Body b (width, height);
    return { 0.8f + b.w1 - 16.0f, 0.8f + b.h1 / 2.0f };
}
