#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessorEditor;

/** The product card over the whole window: it dims everything behind it, names the
    instrument, its version and maker, describes it, and hides again on CLOSE.
*/
class AboutOverlay : public juce::Component
{
public:
    /** Size of the card in window pixels. */
    static constexpr float cardWidth = 620.0f;
    static constexpr float cardHeight = 360.0f;

    /** The editor that owns the overlay and hides it on CLOSE. */
    explicit AboutOverlay (LyrandelAudioProcessorEditor& editorToClose);

    /** Detaches the shared look-and-feel from the CLOSE button. */
    ~AboutOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Where the card sits in an overlay of w x h pixels. */
    static juce::Rectangle<float> cardBounds (int width, int height) noexcept;

    /** Where the CLOSE button sits in an overlay of w x h pixels. */
    static juce::Rectangle<int> closeButtonBounds (int width, int height) noexcept;

    /** The line under the title: version and maker. */
    static juce::String versionLine();

    /** The card's paragraph about the instrument. */
    static juce::String description();

    /** The button that hides the card. */
    juce::TextButton& getCloseButton() noexcept      { return closeButton; }

private:
    LyrandelAudioProcessorEditor& editor;
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
