#pragma once

#include "Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** Binds the window's knobs, toggles and choice boxes to the parameters, and owns the
    attachments that do it. The three tables say which control shows which parameter, with
    its texts, colours, value format, item list and the pages it appears on.
*/
class ParameterBindings
{
public:
    /** A set of pages, one bit per page index. */
    using PageSet = uint16_t;

    static constexpr PageSet onPage (int page) noexcept     { return (PageSet) (1u << page); }
    static constexpr PageSet allPages = 0x3ff;
    static constexpr PageSet familyPages = 0x3e;            // WAVES .. BITWISE

    /** One knob: its title, parameter, value format, accent colour (0xAARRGGBB) and pages. */
    struct KnobRow
    {
        const char* title;
        const char* parameterId;
        ValueFormat format;
        uint32_t colour;
        PageSet pages;
    };

    /** One toggle: its shown text, parameter and pages. */
    struct ToggleRow
    {
        const char* text;
        const char* parameterId;
        PageSet pages;
    };

    /** One choice box: its caption (empty when it has none), parameter, item texts and pages. */
    struct ComboRow
    {
        juce::String caption;
        juce::String parameterId;
        juce::StringArray items;
        PageSet pages;
    };

    static constexpr int numKnobs = 54;
    static constexpr int numToggles = 10;
    static constexpr int numCombos = 21;

    /** The knobs in binding order, OUTPUT first. */
    static const std::array<KnobRow, numKnobs>& knobTable() noexcept;

    /** The toggles in binding order. */
    static const std::array<ToggleRow, numToggles>& toggleTable() noexcept;

    /** The choice boxes in binding order, ACTIVE FAMILY first. */
    static const std::vector<ComboRow>& comboTable();

    /** The row of a parameter in a table (asserts when there is none and returns the first). */
    static const KnobRow& knobRow (const char* parameterId) noexcept;
    static const ComboRow& comboRow (const char* parameterId);

    /** A knob made from its row: title, accent colour and value format. */
    static Knob makeKnob (const char* parameterId);

    explicit ParameterBindings (juce::AudioProcessorValueTreeState& parameterTree);
    ~ParameterBindings();

    /** Gives the knob its parameter's range, default and steps, and binds it. A missing
        parameter leaves the knob unbound and adds no attachment.
    */
    void attachSlider (Knob& knob, const juce::String& parameterId);

    /** Styles the button as an on/off toggle, shows it on the window and binds it. */
    void attachButton (juce::Component& window, juce::TextButton& toggle, const juce::String& text,
                       const juce::String& parameterId);

    /** Fills, styles, shows and binds a choice box; item i is choice i of the parameter. */
    void attachCombo (juce::Component& window, juce::ComboBox& box, const juce::StringArray& items,
                      const juce::String& parameterId);

    /** Styles a label as the small caption above a control and shows it. */
    static void makeCaption (juce::Component& window, juce::Label& caption, const juce::String& text);

    /** The colours and centred text every choice box of the window shares. */
    static void styleComboBox (juce::ComboBox& box);

    int getNumSliderAttachments() const noexcept     { return (int) sliderAttachments.size(); }
    int getNumButtonAttachments() const noexcept     { return (int) buttonAttachments.size(); }
    int getNumComboAttachments() const noexcept      { return (int) comboAttachments.size(); }

private:
    juce::AudioProcessorValueTreeState& parameterTree;

    // Declared so that the choice boxes' attachments go first, the knobs' last.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterBindings)
};
