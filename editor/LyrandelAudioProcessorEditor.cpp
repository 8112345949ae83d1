/*
 * Builds the plugin window: a header with title, action buttons and output knob, ten page tabs,
 * and many knobs, toggles and combo boxes tied to parameters by ParameterBindings. The four
 * InBindingOrder functions list controls in the same order as knobTable, toggleTable and
 * comboTable, so the control at index i takes row i's parameter, caption and page set. Choosing a
 * page updates visibility from those page sets and reruns resized, which places children in fixed
 * layout coordinates and then scales them with transforms. A 33 ms timer polls parameters through
 * actions to refresh displays, texts and enabled states.
 */
#include "LyrandelAudioProcessorEditor.h"

#include "EditorBackground.h"
#include "EditorLayout.h"
#include "LookAndFeels.h"
#include "SystemCatalogue.h"
#include "processor/LyrandelAudioProcessor.h"

// In page order: tab i shows entry i and selects page i, and currentPage indexes the same order.
const std::array<const char*, LyrandelAudioProcessorEditor::numPages> LyrandelAudioProcessorEditor::pageTabTexts {
    "CORE", "WAVES", "GEOMETRY", "SEQUENCES", "CHAOS", "BITWISE", "OSCILLOSCOPE", "SYNTH / FX", "ENV", "FILTER"
};

namespace
{
    // About 30 ticks a second drive every animated display and all polled state.
    constexpr int tickIntervalMs = 33;

    void styleLabel (juce::Label& label, juce::Justification justification, float fontHeight, juce::Colour colour)
    {
        label.setJustificationType (justification);
        label.setFont (juce::FontOptions (fontHeight));
        label.setColour (juce::Label::textColourId, colour);
    }
}

//==============================================================================
LyrandelAudioProcessorEditor::LyrandelAudioProcessorEditor (LyrandelAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      bindings (processorToEdit.parameterTree)
{
    setOpaque (true);
    setResizable (true, true);
    // The largest size is exactly twice the smallest in each direction.
    setResizeLimits (885, 579, 1770, 1158);
    setSize (EditorLayout::designWidth, EditorLayout::designHeight);

    productTitleLabel.setText ("LYRANDEL", juce::dontSendNotification);
    styleLabel (productTitleLabel, juce::Justification::centredLeft, 24.0f, juce::Colours::white.withAlpha ((juce::uint8) 240));
    subtitleLabel.setText ("FUNCTION-DRIVEN PURE SINE INSTRUMENT", juce::dontSendNotification);
    styleLabel (subtitleLabel, juce::Justification::centredLeft, 11.5f, juce::Colour::fromRGBA (184, 194, 218, 148));
    styleLabel (headerLabel, juce::Justification::centredLeft, 11.0f, juce::Colour::fromRGBA (174, 188, 214, 184));

    subtitleLabel.setVisible (false);

    for (auto* child : std::initializer_list<juce::Component*> { &productTitleLabel, &subtitleLabel, &headerLabel,
                                                                 &mathDisplay, &equationDisplay, &sineDisplay,
                                                                 &oscilloscopeDisplay, &envelopeDisplay, &filterDisplay,
                                                                 &outputKnob })
        addAndMakeVisible (child);

    subtitleLabel.setVisible (false);    // the subtitle is kept but never shown

    resetButton.setComponentID ("secondary-action");
    panicButton.setComponentID ("panic-action");
    aboutButton.setComponentID ("secondary-action");

    // All three buttons share one look-and-feel that outlives the editor; the destructor detaches
    // it again.
    for (auto* button : { &resetButton, &panicButton, &aboutButton })
    {
        button->setLookAndFeel (&buttonLookAndFeel());
        addAndMakeVisible (button);
    }

    resetButton.onClick = [this] { actions.resetToDefaults(); };
    panicButton.onClick = [this] { actions.panic(); };
    aboutButton.onClick = [this] { showAboutOverlay(); };

    for (int i = 0; i < numPages; ++i)
    {
        auto& tab = pageTabs[(size_t) i];
        tab.setButtonText (pageTabTexts[(size_t) i]);
        tab.setComponentID ("tab-button");
        // Tab toggle states are set only by selectPage and the constructor, so clicking the
        // current tab cannot switch it off.
        tab.setClickingTogglesState (false);
        tab.setLookAndFeel (&buttonLookAndFeel());
        tab.onClick = [this, i] { selectPage (i); };
        addAndMakeVisible (tab);
    }

    // Captions in the order they stack: ACTIVE FORMULA after ACTIVE FAMILY, OUTPUT ROUTE with its box below.
    const auto& combos = ParameterBindings::comboTable();
    const auto captions = captionsInBindingOrder();
    ParameterBindings::makeCaption (*this, *captions[0], combos[0].caption);
    ParameterBindings::makeCaption (*this, activeFormulaCaption, "ACTIVE FORMULA");

    // Entries 0 and 1 get their captions elsewhere; the null entries belong to boxes that have no
    // caption.
    for (size_t i = 2; i < captions.size(); ++i)
        if (captions[i] != nullptr)
            ParameterBindings::makeCaption (*this, *captions[i], combos[i].caption);

    styleLabel (descriptionLabel, juce::Justification::topLeft, 13.2f, juce::Colours::white.withAlpha ((juce::uint8) 189));
    descriptionLabel.setMinimumHorizontalScale (1.0f);
    descriptionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (descriptionLabel);

    styleLabel (controlGuideLabel, juce::Justification::topLeft, 11.6f, juce::Colours::white.withAlpha ((juce::uint8) 178));
    controlGuideLabel.setMinimumHorizontalScale (0.94f);
    controlGuideLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (controlGuideLabel);

    const auto boxes = comboBoxesInBindingOrder();
    bindings.attachCombo (*this, *boxes[0], combos[0].items, combos[0].parameterId);

    // The OUTPUT ROUTE caption is made only now, after the family box is attached, and just before
    // its own box.
    ParameterBindings::makeCaption (*this, *captions[1], combos[1].caption);
    bindings.attachCombo (*this, *boxes[1], combos[1].items, combos[1].parameterId);
    outputRouteBox.setTooltip ("MIDI is sent on channel 1. MIDI Only silences the built-in synth; Both keeps it audible.");

    // The system selector is outside the combo table, so it is styled, given a look-and-feel and
    // wired to actions by hand rather than bound to a parameter.
    ParameterBindings::styleComboBox (systemSelector);
    systemSelector.setLookAndFeel (&comboLookAndFeel());
    systemSelector.onChange = [this] { actions.systemSelectorChanged (systemSelector); };
    addAndMakeVisible (systemSelector);

    for (size_t i = 2; i < boxes.size(); ++i)
        bindings.attachCombo (*this, *boxes[i], combos[i].items, combos[i].parameterId);

    const auto toggles = togglesInBindingOrder();

    // Row i of toggleTable supplies both the text and the parameter of toggle i.
    for (size_t i = 0; i < toggles.size(); ++i)
        bindings.attachButton (*this, *toggles[i], ParameterBindings::toggleTable()[i].text,
                               ParameterBindings::toggleTable()[i].parameterId);

    // Applies the OSC 2 rules at once on a click, instead of waiting for the next timer tick.
    osc2Toggle.onClick = [this] { updateOsc2Dependants (osc2Toggle.getToggleState()); };

    const auto knobs = knobsInBindingOrder();

    // The output knob was already added with the header children.
    for (auto* knob : knobs)
        if (knob != &outputKnob)
            addAndMakeVisible (knob);

    for (size_t i = 0; i < knobs.size(); ++i)
        bindings.attachSlider (*knobs[i], ParameterBindings::knobTable()[i].parameterId);

    // Only the OSC 2 dependants start in their proper state; the timer applies the other rules from its first tick.
    musicalIntervalCaption.setEnabled (actions.isSwitchOn ("osc2Enabled"));
    osc2IntervalBox.setEnabled (actions.isSwitchOn ("osc2Enabled"));
    fineKnob.setEnabled (actions.isSwitchOn ("osc2Enabled"));
    oscBalanceKnob.setEnabled (actions.isSwitchOn ("osc2Enabled"));

    // Added after every other child, so it lies above them in the z-order; it starts hidden.
    aboutOverlay = std::make_unique<AboutOverlay> (*this);
    addAndMakeVisible (*aboutOverlay);
    aboutOverlay->setVisible (false);

    // The window always opens on the CORE page, and the tabs' toggle states are set to match.
    currentPage = core;

    for (int i = 0; i < numPages; ++i)
        pageTabs[(size_t) i].setToggleState (i == currentPage, juce::dontSendNotification);

    // Visibility goes first so resized and the first paint see the right page; the selector and
    // the texts are filled before the timer's first tick.
    updatePageVisibility();
    resized();
    repaint();

    updateSystemSelector();
    updateDescriptionTexts();
    startTimer (tickIntervalMs);
}

LyrandelAudioProcessorEditor::~LyrandelAudioProcessorEditor()
{
    // The timer stops first so no tick touches children while they are torn down.
    stopTimer();
    aboutOverlay.reset();

    // The look-and-feels outlive every window; no component may still point at them when they go.
    for (auto& tab : pageTabs)
        tab.setLookAndFeel (nullptr);

    for (auto* button : { &resetButton, &panicButton, &aboutButton })
        button->setLookAndFeel (nullptr);

    for (auto* toggle : togglesInBindingOrder())
        toggle->setLookAndFeel (nullptr);

    systemSelector.setLookAndFeel (nullptr);

    for (auto* box : comboBoxesInBindingOrder())
        box->setLookAndFeel (nullptr);
}

//==============================================================================
void LyrandelAudioProcessorEditor::paint (juce::Graphics& g)
{
    juce::String familyName;

    // The background writes the current family name only on the oscilloscope page; every other
    // page passes an empty name.
    if (currentPage == oscilloscope)
        familyName = SystemCatalogue::familyNames()[SystemCatalogue::currentFamily (audioProcessor)];

    background.draw (g, getWidth(), getHeight(), currentPage, familyName);
}

void LyrandelAudioProcessorEditor::resized()
{
    namespace L = EditorLayout;

    const auto header = L::header();
    productTitleLabel.setBounds (header.productTitle);
    subtitleLabel.setBounds (header.subtitle);
    headerLabel.setBounds (header.headerLine);
    resetButton.setBounds (header.resetButton);
    panicButton.setBounds (header.panicButton);
    aboutButton.setBounds (header.aboutButton);
    outputKnob.setBounds (header.outputKnob);

    for (int i = 0; i < numPages; ++i)
        pageTabs[(size_t) i].setBounds (L::pageTab (i));

    const auto column = L::engineColumn (currentPage);
    mathEngineToggle.setBounds (column.mathEngine);
    resetOnNoteToggle.setBounds (column.resetOnNote);
    activeFamilyCaption.setBounds (column.familyCaption);
    familyBox.setBounds (column.familyBox);
    activeFormulaCaption.setBounds (column.formulaCaption);
    systemSelector.setBounds (column.systemSelector);

    // On pages whose column leaves out the output route, its caption and box keep the bounds they
    // last had.
    if (column.placesOutputRoute)
    {
        outputRouteCaption.setBounds (column.outputRouteCaption);
        outputRouteBox.setBounds (column.outputRouteBox);
    }

    rateCaption.setBounds (column.rateCaption);
    rateBox.setBounds (column.rateBox);
    traversalCaption.setBounds (column.traversalCaption);
    traversalBox.setBounds (column.traversalBox);
    stepsKnob.setBounds (column.steps);

    mathDisplay.setBounds (L::mathDisplay (currentPage));

    const auto mapping = L::coreMapping();
    scaleCaption.setBounds (mapping.scaleCaption);
    scaleBox.setBounds (mapping.scaleBox);
    valueWrapCaption.setBounds (mapping.wrapCaption);
    wrapModeBox.setBounds (mapping.wrapBox);
    pitchSourceCaption.setBounds (mapping.pitchCaption);
    pitchModeBox.setBounds (mapping.pitchBox);
    rangeKnob.setBounds (mapping.range);
    offsetKnob.setBounds (mapping.offset);
    curveKnob.setBounds (mapping.curve);
    gateSourceCaption.setBounds (mapping.gateCaption);
    gateModeBox.setBounds (mapping.gateBox);
    velocitySourceCaption.setBounds (mapping.velocityCaption);
    velocityModeBox.setBounds (mapping.velocityBox);
    thresholdKnob.setBounds (mapping.threshold);
    gateLengthKnob.setBounds (mapping.gateLength);
    velocityDepthKnob.setBounds (mapping.velocityDepth);

    const auto familyPage = L::familyPage();
    equationDisplay.setBounds (familyPage.equationDisplay);
    descriptionLabel.setBounds (familyPage.description);
    controlGuideLabel.setBounds (familyPage.controlGuide);

    // All five families share one set of bounds for formula caption, box and knob row;
    // updatePageVisibility shows only the set whose page is open.
    for (int family = 0; family < 5; ++family)
    {
        formulaCaptions[(size_t) family].setBounds (familyPage.formulaCaption);
        formulaBoxes[(size_t) family].setBounds (familyPage.formulaBox);
        layoutKnobRow (familyKnobs (family));
    }

    const auto scope = L::oscilloscope();
    oscilloscopeDisplay.setBounds (scope.display);
    scopeToggle.setBounds (scope.scopeToggle);
    freezeToggle.setBounds (scope.freezeToggle);
    hudNoteFormatCaption.setBounds (scope.noteFormatCaption);
    scopeChannelBox.setBounds (scope.noteFormatBox);
    xyScaleKnob.setBounds (scope.xyScale);
    phosphorKnob.setBounds (scope.phosphor);
    trailLengthCaption.setBounds (scope.trailLengthCaption);
    scopeTimebaseBox.setBounds (scope.trailLengthBox);
    trailStyleCaption.setBounds (scope.trailStyleCaption);
    scopeTriggerModeBox.setBounds (scope.trailStyleBox);
    pointSizeKnob.setBounds (scope.pointSize);

    const auto synth = L::synthFx();
    sineDisplay.setBounds (synth.sineDisplay);
    oscBalanceKnob.setBounds (synth.oscBalance);
    velocityKnob.setBounds (synth.velocity);
    osc2Toggle.setBounds (synth.osc2Toggle);
    musicalIntervalCaption.setBounds (synth.intervalCaption);
    osc2IntervalBox.setBounds (synth.intervalBox);
    fineKnob.setBounds (synth.fine);
    delayToggle.setBounds (synth.delayToggle);
    syncToggle.setBounds (synth.syncToggle);
    pingPongToggle.setBounds (synth.pingPongToggle);
    delayDivisionBox.setBounds (synth.delayDivisionBox);
    delayTimeKnob.setBounds (synth.delayTime);
    delayFeedbackKnob.setBounds (synth.delayFeedback);
    delayMixKnob.setBounds (synth.delayMix);
    reverbToggle.setBounds (synth.reverbToggle);
    reverbSizeKnob.setBounds (synth.reverbSize);
    reverbDampingKnob.setBounds (synth.reverbDamping);
    reverbWidthKnob.setBounds (synth.reverbWidth);
    reverbMixKnob.setBounds (synth.reverbMix);

    envelopeDisplay.setBounds (L::envelopeDisplay());
    const std::array<Knob*, 4> amplitudeKnobs { &attackKnob, &decayKnob, &sustainKnob, &releaseKnob };
    const std::array<Knob*, 4> filterEnvelopeKnobs { &filterAttackKnob, &filterDecayKnob, &filterSustainKnob, &filterReleaseKnob };

    for (int i = 0; i < 4; ++i)
    {
        amplitudeKnobs[(size_t) i]->setBounds (L::amplitudeEnvelopeKnob (i));
        filterEnvelopeKnobs[(size_t) i]->setBounds (L::filterEnvelopeKnob (i));
    }

    const auto filterPage = L::filter();
    filterToggle.setBounds (filterPage.filterToggle);
    filterModeBox.setBounds (filterPage.modeBox);
    filterSlopeBox.setBounds (filterPage.slopeBox);
    filterDisplay.setBounds (filterPage.display);
    const std::array<Knob*, 5> filterKnobs { &cutoffKnob, &resonanceKnob, &envAmountKnob, &keyTrackKnob, &driveKnob };

    for (int i = 0; i < 5; ++i)
        filterKnobs[(size_t) i]->setBounds (L::filterKnob (i));

    // Children are placed in layout coordinates first and then scaled as a group by one transform
    // for the window's current size.
    const auto content = L::contentTransform (getWidth(), getHeight());

    for (auto* child : contentChildren())
        child->setTransform (content);

    // The tabs get a transform of their own and are left out of contentChildren.
    const auto tabs = L::tabTransform (getWidth(), getHeight());

    for (auto& tab : pageTabs)
        tab.setTransform (tabs);

    // The overlay is untransformed and covers the whole window at its current size.
    if (aboutOverlay != nullptr)
        aboutOverlay->setBounds (getLocalBounds());
}

void LyrandelAudioProcessorEditor::layoutKnobRow (const std::array<Knob*, 4>& knobs)
{
    for (int i = 0; i < 4; ++i)
        knobs[(size_t) i]->setBounds (EditorLayout::familyKnob (i));
}

//==============================================================================
void LyrandelAudioProcessorEditor::selectPage (int page)
{
    currentPage = page;

    // Only the family pages write the family parameter, as page minus waves, so WAVES itself sets
    // index 0.
    if (page >= waves && page <= bitwise)
        actions.setChoiceParameterIndex ("mathFamily", page - waves);

    for (int i = 0; i < numPages; ++i)
        pageTabs[(size_t) i].setToggleState (i == page, juce::dontSendNotification);

    updatePageVisibility();
    // Bounds are recomputed because the engine column and the math display depend on the page.
    resized();    // the engine column and the value view move with the page
    repaint();
}

void LyrandelAudioProcessorEditor::updatePageVisibility()
{
    const auto p = currentPage;
    // Each table row carries a bit set of pages; a page out of range matches none, hiding every
    // bound control.
    const auto onThisPage = [p] (ParameterBindings::PageSet pages) { return p >= 0 && p < numPages && (pages & ParameterBindings::onPage (p)) != 0; };

    // The math display shows on CORE and every page up to and including BITWISE.
    mathDisplay.setVisible (p <= bitwise);
    systemSelector.setVisible (p == core || p == oscilloscope);
    activeFormulaCaption.setVisible (p == core || p == oscilloscope);

    const auto knobs = knobsInBindingOrder();

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setVisible (onThisPage (ParameterBindings::knobTable()[i].pages));

    const auto toggles = togglesInBindingOrder();

    for (size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->setVisible (onThisPage (ParameterBindings::toggleTable()[i].pages));

    const auto boxes = comboBoxesInBindingOrder();
    const auto captions = captionsInBindingOrder();

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto visible = onThisPage (ParameterBindings::comboTable()[i].pages);
        boxes[i]->setVisible (visible);

        // A caption follows its box; rows with no caption are skipped.
        if (captions[i] != nullptr)
            captions[i]->setVisible (visible);
    }

    // WAVES through BITWISE share the equation, description and control guide.
    const auto familyPage = p >= waves && p <= bitwise;
    equationDisplay.setVisible (familyPage);
    descriptionLabel.setVisible (familyPage);
    controlGuideLabel.setVisible (familyPage);

    oscilloscopeDisplay.setVisible (p == oscilloscope);
    sineDisplay.setVisible (p == synthFx);
    envelopeDisplay.setVisible (p == envelope);
    filterDisplay.setVisible (p == filter);
}

void LyrandelAudioProcessorEditor::showAboutOverlay()
{
    if (aboutOverlay == nullptr)
        return;

    aboutOverlay->setVisible (true);
    aboutOverlay->toFront (true);
}

void LyrandelAudioProcessorEditor::hideAboutOverlay()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->setVisible (false);
}

//==============================================================================
void LyrandelAudioProcessorEditor::timerCallback()
{
    // The sine display animates on every tick, whichever page is showing.
    sineDisplay.advancePhase();

    if (currentPage == oscilloscope)
        oscilloscopeDisplay.updateTrail();

    updateSystemSelector();
    updateDescriptionTexts();

    mathDisplay.repaint();
    equationDisplay.repaint();
    sineDisplay.repaint();

    // The whole window repaints on the oscilloscope page because the background draws the current
    // family name there.
    if (currentPage == oscilloscope)
    {
        oscilloscopeDisplay.repaint();
        repaint();
    }

    envelopeDisplay.repaint();
    filterDisplay.repaint();

    // These enable rules are reapplied each tick from the parameters, so changes from the host or
    // presets show within one interval.
    updateOsc2Dependants (actions.isSwitchOn ("osc2Enabled"));
    thresholdKnob.setEnabled (actions.gateUsesThreshold());

    // When the scope is off, its settings and their captions are disabled while its own toggle and
    // freeze stay usable.
    const auto scopeOn = actions.isSwitchOn ("scopeEnabled");

    for (auto* control : std::initializer_list<juce::Component*> { &scopeChannelBox, &scopeTimebaseBox, &scopeTriggerModeBox,
                                                                   &xyScaleKnob, &phosphorKnob, &hudNoteFormatCaption,
                                                                   &trailLengthCaption, &trailStyleCaption, &pointSizeKnob })
        control->setEnabled (scopeOn);

    headerLabel.setText (actions.headerText(), juce::dontSendNotification);
}

void LyrandelAudioProcessorEditor::updateSystemSelector()
{
    actions.updateSystemSelector (systemSelector);
}

void LyrandelAudioProcessorEditor::updateDescriptionTexts()
{
    actions.updateDescriptionTexts (descriptionLabel, controlGuideLabel);
    equationDisplay.repaint();
}

void LyrandelAudioProcessorEditor::updateOsc2Dependants (bool osc2On)
{
    osc2IntervalBox.setEnabled (osc2On);
    musicalIntervalCaption.setEnabled (osc2On);
    fineKnob.setEnabled (osc2On);
    oscBalanceKnob.setEnabled (osc2On);
    sineDisplay.repaint();
}

//==============================================================================
std::array<Knob*, ParameterBindings::numKnobs> LyrandelAudioProcessorEditor::knobsInBindingOrder() noexcept
{
    // The order and count must match knobTable row by row: the eight CORE knobs come first, then
    // four knobs per family, then the rest.
    return { &outputKnob, &stepsKnob, &rangeKnob, &offsetKnob, &curveKnob, &thresholdKnob, &gateLengthKnob,
             &velocityDepthKnob,
             &waveFrequencyKnob, &waveWarpKnob, &waveDampingKnob, &waveModulationKnob,
             &geometryAspectKnob, &geometryRotationKnob, &geometryOrderKnob, &geometryScanKnob,
             &sequenceModulusKnob, &sequenceSeedKnob, &sequenceStrideKnob, &sequenceVariantKnob,
             &chaosSeedXKnob, &chaosSeedYKnob, &chaosEnergyKnob, &chaosIterationsKnob,
             &bitShiftAKnob, &bitShiftBKnob, &bitMaskKnob, &bitStrideKnob,
             &oscBalanceKnob, &fineKnob, &velocityKnob,
             &attackKnob, &decayKnob, &sustainKnob, &releaseKnob,
             &filterAttackKnob, &filterDecayKnob, &filterSustainKnob, &filterReleaseKnob,
             &cutoffKnob, &resonanceKnob, &envAmountKnob, &keyTrackKnob, &driveKnob,
             &delayTimeKnob, &delayFeedbackKnob, &delayMixKnob,
             &reverbSizeKnob, &reverbDampingKnob, &reverbWidthKnob, &reverbMixKnob,
             &xyScaleKnob, &phosphorKnob, &pointSizeKnob };
}

std::array<juce::TextButton*, ParameterBindings::numToggles> LyrandelAudioProcessorEditor::togglesInBindingOrder() noexcept
{
    // The order must match toggleTable row by row.
    return { &mathEngineToggle, &resetOnNoteToggle, &osc2Toggle, &filterToggle, &delayToggle, &syncToggle,
             &pingPongToggle, &reverbToggle, &scopeToggle, &freezeToggle };
}

std::array<juce::ComboBox*, ParameterBindings::numCombos> LyrandelAudioProcessorEditor::comboBoxesInBindingOrder() noexcept
{
    // The order must match comboTable row by row; entries 9 to 13 are the five family formula
    // boxes.
    return { &familyBox, &outputRouteBox, &scaleBox, &rateBox, &traversalBox, &wrapModeBox, &pitchModeBox,
             &gateModeBox, &velocityModeBox,
             &formulaBoxes[0], &formulaBoxes[1], &formulaBoxes[2], &formulaBoxes[3], &formulaBoxes[4],
             &osc2IntervalBox, &filterModeBox, &filterSlopeBox, &delayDivisionBox,
             &scopeChannelBox, &scopeTimebaseBox, &scopeTriggerModeBox };
}

// Parallel to comboBoxesInBindingOrder; the filter mode, filter slope and delay division boxes
// have no caption and hold nullptr.
std::array<juce::Label*, ParameterBindings::numCombos> LyrandelAudioProcessorEditor::captionsInBindingOrder() noexcept
{
    return { &activeFamilyCaption, &outputRouteCaption, &scaleCaption, &rateCaption, &traversalCaption,
             &valueWrapCaption, &pitchSourceCaption, &gateSourceCaption, &velocitySourceCaption,
             &formulaCaptions[0], &formulaCaptions[1], &formulaCaptions[2], &formulaCaptions[3], &formulaCaptions[4],
             &musicalIntervalCaption, nullptr, nullptr, nullptr,
             &hudNoteFormatCaption, &trailLengthCaption, &trailStyleCaption };
}

std::array<Knob*, 4> LyrandelAudioProcessorEditor::familyKnobs (int family) noexcept
{
    const auto knobs = knobsInBindingOrder();
    // The family is clamped to 0..4; family 2 gives first = 8 + 8 = 16, the sequence modulus knob.
    const auto first = (size_t) (8 + 4 * juce::jlimit (0, 4, family));    // the family knobs follow the eight of CORE
    return { knobs[first], knobs[first + 1], knobs[first + 2], knobs[first + 3] };
}

// Every child that the content transform scales: all bound controls, captions and displays, but
// neither the page tabs nor the about overlay.
std::vector<juce::Component*> LyrandelAudioProcessorEditor::contentChildren()
{
    std::vector<juce::Component*> children { &productTitleLabel, &subtitleLabel, &headerLabel,
                                             &resetButton, &panicButton, &aboutButton,
                                             &mathDisplay, &equationDisplay, &sineDisplay, &oscilloscopeDisplay,
                                             &envelopeDisplay, &filterDisplay,
                                             &systemSelector, &activeFormulaCaption, &descriptionLabel, &controlGuideLabel };

    for (auto* knob : knobsInBindingOrder())
        children.push_back (knob);

    for (auto* toggle : togglesInBindingOrder())
        children.push_back (toggle);

    for (auto* box : comboBoxesInBindingOrder())
        children.push_back (box);

    for (auto* caption : captionsInBindingOrder())
        if (caption != nullptr)
            children.push_back (caption);

    return children;
}
