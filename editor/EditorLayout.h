#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the window's children go: the 1180 x 772 design canvas, the two transforms that
    scale it into the window, and the design bounds of every child, page by page. Pure
    functions of the page and the window size, so they can be checked without a window.
*/
namespace EditorLayout
{
    /** The design canvas every bound below is written on. */
    constexpr int designWidth = 1180;
    constexpr int designHeight = 772;

    /** How far the page content sits below the tab row, in design units. */
    constexpr float contentOffset = 52.0f;

    /** The page whose engine column is the compact one. */
    constexpr int oscilloscopePage = 6;

    /** The uniform scale of the canvas and the offsets that centre it in a window. */
    struct Placement
    {
        float scale = 1.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    /** The placement of the canvas in a window of this size. */
    Placement placementFor (int width, int height) noexcept;

    /** Maps design units to window pixels for the page tabs and the header bar. */
    juce::AffineTransform tabTransform (int width, int height) noexcept;

    /** The same, placed the content offset lower, for every other child and the page panels. */
    juce::AffineTransform contentTransform (int width, int height) noexcept;

    using Bounds = juce::Rectangle<int>;

    /** The header row, the same on every page (under the content transform). */
    struct Header
    {
        Bounds productTitle, subtitle, headerLine, resetButton, panicButton, aboutButton, outputKnob;
    };

    Header header() noexcept;

    /** Page tab i, 0..9, under the tab transform. */
    Bounds pageTab (int index) noexcept;

    /** The engine column of CORE and OSCILLOSCOPE; the output route is placed only on pages other than 6. */
    struct EngineColumn
    {
        Bounds mathEngine, resetOnNote, familyCaption, familyBox, formulaCaption, systemSelector;
        bool placesOutputRoute = true;
        Bounds outputRouteCaption, outputRouteBox;
        Bounds rateCaption, rateBox, traversalCaption, traversalBox, steps;
    };

    EngineColumn engineColumn (int page) noexcept;

    /** The value curve view: wide and low on CORE, wider and lower on the other pages. */
    Bounds mathDisplay (int page) noexcept;

    /** The pitch, gate and velocity mapping controls of CORE. */
    struct CoreMapping
    {
        Bounds scaleCaption, scaleBox, wrapCaption, wrapBox, pitchCaption, pitchBox;
        Bounds range, offset, curve;
        Bounds gateCaption, gateBox, velocityCaption, velocityBox;
        Bounds threshold, gateLength, velocityDepth;
    };

    CoreMapping coreMapping() noexcept;

    /** The five family pages share one arrangement; each shows only its own formula box and knobs. */
    struct FamilyPage
    {
        Bounds equationDisplay, formulaCaption, formulaBox, description, controlGuide;
    };

    FamilyPage familyPage() noexcept;

    /** Knob i, 0..3, of a family page's knob row. */
    Bounds familyKnob (int index) noexcept;

    struct OscilloscopePage
    {
        Bounds display, scopeToggle, freezeToggle;
        Bounds noteFormatCaption, noteFormatBox, xyScale, phosphor;
        Bounds trailLengthCaption, trailLengthBox, trailStyleCaption, trailStyleBox, pointSize;
    };

    OscilloscopePage oscilloscope() noexcept;

    struct SynthFxPage
    {
        Bounds sineDisplay, oscBalance, velocity, osc2Toggle, intervalCaption, intervalBox, fine;
        Bounds delayToggle, syncToggle, pingPongToggle, delayDivisionBox;
        Bounds delayTime, delayFeedback, delayMix;
        Bounds reverbToggle, reverbSize, reverbDamping, reverbWidth, reverbMix;
    };

    SynthFxPage synthFx() noexcept;

    /** The envelope view; the amplitude knobs sit beside it, the filter envelope knobs below. */
    Bounds envelopeDisplay() noexcept;
    Bounds amplitudeEnvelopeKnob (int index) noexcept;
    Bounds filterEnvelopeKnob (int index) noexcept;

    struct FilterPage
    {
        Bounds filterToggle, modeBox, slopeBox, display;
    };

    FilterPage filter() noexcept;

    /** CUTOFF, RESONANCE, ENV AMOUNT, KEY TRACK, DRIVE for i = 0..4. */
    Bounds filterKnob (int index) noexcept;
}
