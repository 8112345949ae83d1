#include "EditorWindow.h"

namespace lyrandel::host
{

EditorWindow::EditorWindow (const juce::String& title, std::unique_ptr<juce::AudioProcessorEditor> editor)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton, false)
{
    jassert (editor != nullptr);

    const auto resizable = editor->isResizable();

    setUsingNativeTitleBar (true);
    setContentOwned (editor.release(), true);
    setResizable (resizable, false);
    setConstrainer (&constrainer);
    setTopLeftPosition (40, 40);
    addToDesktop (getDesktopWindowStyleFlags());
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    // The editor goes first, while its window is still on the desktop: the plug-in's view
    // is told it is removed before the window it was attached to disappears.
    clearContentComponent();
}

juce::AudioProcessorEditor& EditorWindow::getEditor() const
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent());
    jassert (editor != nullptr);
    return *editor;
}

juce::Rectangle<int> EditorWindow::constrainEditorSize (juce::Rectangle<int> wished) const
{
    auto& editor = getEditor();

    if (! editor.isResizable())
        return editor.getLocalBounds();

    // JUCE's VST3 wrapper answers this with the view's checkSizeConstraint.
    auto bounds = wished.withZeroOrigin();

    if (auto* editorConstrainer = editor.getConstrainer())
        editorConstrainer->checkBounds (bounds, editor.getLocalBounds(), {}, false, false, true, true);

    return { bounds.getWidth(), bounds.getHeight() };
}

void EditorWindow::resizeEditor (int width, int height)
{
    const auto size = constrainEditorSize ({ width, height });
    setContentComponentSize (size.getWidth(), size.getHeight());
}

void EditorWindow::closeButtonPressed()
{
    // The window must not delete itself from inside its own callback.
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<EditorWindow> (this)]
    {
        // A copy: the call deletes the window, and with it the window's own function.
        if (auto callback = window != nullptr ? window->onCloseRequest : nullptr)
            callback();
    });
}

juce::BorderSize<int> EditorWindow::getEditorBorder() const
{
    auto border = getContentComponentBorder();

    if (const auto* peer = getPeer())
    {
        const auto frame = peer->getFrameSize();
        border = { border.getTop() + frame.getTop(), border.getLeft() + frame.getLeft(),
                   border.getBottom() + frame.getBottom(), border.getRight() + frame.getRight() };
    }

    return border;
}

void EditorWindow::EditorConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                                   const juce::Rectangle<int>&, bool isStretchingTop,
                                                   bool isStretchingLeft, bool, bool)
{
    if (window.getContentComponent() == nullptr)
        return;

    const auto border = window.getEditorBorder();
    const auto content = window.constrainEditorSize (border.subtractedFrom (bounds));
    const auto width = content.getWidth() + border.getLeftAndRight();
    const auto height = content.getHeight() + border.getTopAndBottom();

    // The edge being dragged moves; the opposite one stays where it is.
    const auto x = isStretchingLeft ? bounds.getRight() - width : bounds.getX();
    const auto y = isStretchingTop ? bounds.getBottom() - height : bounds.getY();
    bounds = { x, y, width, height };
}

} // namespace lyrandel::host
