/*
 * Links the editor's system selector, description labels and buttons to the processor's parameters
 * through SystemCatalogue. Its fields remember the family and system last shown, so updates that
 * are repeated often touch a widget only when something has changed. While the selector is being
 * filled from the parameter, updatingSystemSelector is set, so the change handler does not write
 * that selection back to the parameter.
 */
#include "EditorActions.h"

#include "SystemCatalogue.h"
#include "processor/LyrandelAudioProcessor.h"

EditorActions::EditorActions (LyrandelAudioProcessor& processor)
    : audioProcessor (processor)
{
}

void EditorActions::updateSystemSelector (juce::ComboBox& systemSelector)
{
    // A pick from the popup reaches the change handler only after a message round trip;
    // selecting from the parameter in between would undo it. So the selection follows the
    // parameter only when the parameter or the family moved, and never under an open popup.
    if (systemSelector.isPopupActive())
        return;

    // The flag is restored when the scope ends, on every path out of this method.
    const juce::ScopedValueSetter<bool> updating (updatingSystemSelector, true);

    const auto family = SystemCatalogue::currentFamily (audioProcessor);
    const auto& names = SystemCatalogue::systemNames (family);
    const auto rawSystem = SystemCatalogue::rawValueOr (audioProcessor, SystemCatalogue::systemParameterId (family), 0.0f);
    // A change in the parameter's raw value alone is enough to trigger reselection.
    auto reselect = ! juce::exactlyEqual (rawSystem, selectorSystemValue);

    // Rebuilding the item list drops the selection, so it always forces a reselect.
    if (family != systemSelectorFamily || systemSelector.getNumItems() != names.size())
    {
        systemSelector.clear (juce::dontSendNotification);
        // Item IDs start at 1 because ComboBox keeps 0 for no selection, so item index i has ID i
        // + 1.
        systemSelector.addItemList (names, 1);
        systemSelectorFamily = family;
        reselect = true;
    }

    if (reselect)
    {
        const auto system = SystemCatalogue::currentSystem (audioProcessor, family);
        systemSelector.setSelectedId (systemSelector.getItemId (system), juce::dontSendNotification);
        selectorSystemValue = rawSystem;
    }
}

void EditorActions::systemSelectorChanged (const juce::ComboBox& systemSelector)
{
    if (updatingSystemSelector)
        return;

    const auto family = SystemCatalogue::currentFamily (audioProcessor);
    // The selected index is 0-based and is -1 when nothing is selected; setChoiceParameterIndex
    // turns -1 into 0.
    setChoiceParameterIndex (SystemCatalogue::systemParameterId (family), systemSelector.getSelectedItemIndex());
}

void EditorActions::updateDescriptionTexts (juce::Label& descriptionLabel, juce::Label& controlGuideLabel)
{
    const auto family = SystemCatalogue::currentFamily (audioProcessor);
    const auto system = SystemCatalogue::currentSystem (audioProcessor, family);

    // The labels are rewritten only when the family or the system has changed.
    if (family == describedFamily && system == describedSystem)
        return;

    descriptionLabel.setText (SystemCatalogue::systemDescriptions (family)[system], juce::dontSendNotification);
    controlGuideLabel.setText (SystemCatalogue::controlGuide (family), juce::dontSendNotification);
    describedFamily = family;
    describedSystem = system;
}

void EditorActions::setChoiceParameterIndex (const juce::String& parameterId, int index)
{
    auto* parameter = audioProcessor.parameterTree.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // With 10 steps, last is 9, so an index of 12 becomes 9. A step count of 0 or 1 gives 0.
    const auto last = juce::jmax (parameter->getNumSteps() - 1, 0);
    const auto clamped = index < 0 ? 0 : juce::jmin (index, last);
    const auto target = parameter->convertTo0to1 ((float) clamped);

    // An unchanged choice makes no gesture, so the host records no automation point.
    if (std::abs (parameter->getValue() - target) > 0.0001f)
    {
        // The begin and end calls around the set let the host record the change as one user
        // gesture.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (target);
        parameter->endChangeGesture();
    }
}

void EditorActions::resetToDefaults()
{
    audioProcessor.resetParametersToDefaults();
}

void EditorActions::panic()
{
    audioProcessor.requestReset();
}

juce::String EditorActions::headerText() const
{
    // Built once and shared by all later calls.
    static const juce::String separator (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  "));

    const auto family = SystemCatalogue::currentFamily (audioProcessor);
    const auto system = SystemCatalogue::currentSystem (audioProcessor, family);
    return SystemCatalogue::familyNames()[family] + separator + SystemCatalogue::systemNames (family)[system];
}

bool EditorActions::isSwitchOn (const juce::String& parameterId) const
{
    // A raw value of 0.5 or more counts as on, so 1.0 is on and 0.0 is off.
    return SystemCatalogue::rawValueOr (audioProcessor, parameterId, 0.0f) >= 0.5f;
}

bool EditorActions::gateUsesThreshold() const
{
    // Rounded so that a stored choice such as 2.0 compares as the integer 2.
    const auto gateMode = juce::roundToInt (SystemCatalogue::rawValueOr (audioProcessor, "gateMode", 0.0f));
    return gateMode == 2 || gateMode == 7;    // Threshold and Magnitude
}
