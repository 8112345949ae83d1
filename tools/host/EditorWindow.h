#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace lyrandel::host
{

/** The host's own top-level window around a plug-in's editor, as a DAW puts one on the
    desktop: the window owns the editor, is as large as it, and resizes only to sizes the
    editor's view accepts (the view's checkSizeConstraint, through JUCE's wrapper).
*/
class EditorWindow final : public juce::DocumentWindow
{
public:
    /** Takes the editor, sizes the window to it and shows it. */
    EditorWindow (const juce::String& title, std::unique_ptr<juce::AudioProcessorEditor> editor);

    /** Deletes the editor before the window goes. */
    ~EditorWindow() override;

    /** The editor inside the window. */
    juce::AudioProcessorEditor& getEditor() const;

    /** The size the editor's view makes of a wished size (unchanged when it is not resizable: its own size). */
    juce::Rectangle<int> constrainEditorSize (juce::Rectangle<int> wished) const;

    /** Resizes the window so the editor gets the size its view makes of the wished one. */
    void resizeEditor (int width, int height);

    /** Called (asynchronously) when the window's close button is pressed; the owner deletes the window. */
    std::function<void()> onCloseRequest;

    void closeButtonPressed() override;

private:
    /** Holds the window's content to what the editor's view accepts, as a window edge drag would be. */
    struct EditorConstrainer final : public juce::ComponentBoundsConstrainer
    {
        explicit EditorConstrainer (EditorWindow& w) : window (w) {}

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

        EditorWindow& window;
    };

    juce::BorderSize<int> getEditorBorder() const;

    EditorConstrainer constrainer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWindow)
};

} // namespace lyrandel::host
