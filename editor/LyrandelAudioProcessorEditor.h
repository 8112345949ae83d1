/*
 * Declares the plug-in window as a component that is also a timer. Its members form three groups:
 * the header controls, the six views (each handed the processor reference), and ten pages of
 * knobs, combo boxes, toggles and captions, with ParameterBindings holding the parameter
 * attachments. knobsInBindingOrder, togglesInBindingOrder, comboBoxesInBindingOrder and
 * captionsInBindingOrder return pointers to these controls as fixed arrays. selectPage and
 * updatePageVisibility use currentPage to decide which children are shown. The about overlay is
 * owned through a unique_ptr and shown or hidden on request.
 */
#pragma once

#include "AboutOverlay.h"
#include "BackgroundImage.h"
#include "EditorActions.h"
#include "EnvelopeDisplay.h"
#include "EquationDisplay.h"
#include "FilterDisplay.h"
#include "Knob.h"
#include "MathDisplay.h"
#include "OscilloscopeDisplay.h"
#include "ParameterBindings.h"
#include "SineDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A forward declaration is enough here, because the editor stores only a reference to the
// processor.
class LyrandelAudioProcessor;

/** The plug-in window: ten pages of controls bound to the parameters, the live views, the
    header with RESET, PANIC and ABOUT, and the about overlay. Built by the processor's
    createEditor on the message thread; the processor outlives it.
*/
class LyrandelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
{
public:
    /** The pages, in tab order. */
    enum Page : int32_t
    {
        // The values run 0..9 and double as indices into pageTabs and pageTabTexts.
        core = 0,
        waves,
        geometry,
        sequences,
        chaos,
        bitwise,
        oscilloscope,
        synthFx,
        envelope,
        filter
    };

    // This must equal the number of Page values (core = 0 through filter = 9). pageTabs and
    // pageTabTexts are both sized from it.
    static constexpr int numPages = 10;

    /** The tab text of each page. */
    static const std::array<const char*, numPages> pageTabTexts;

    // Explicit, so a processor reference never converts silently into an editor.
    explicit LyrandelAudioProcessorEditor (LyrandelAudioProcessor& processorToEdit);
    ~LyrandelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows a page (0..9): tabs, visible children, layout; a family tab also selects its family. */
    void selectPage (int page);

    /** Shows the children of the current page and hides the others. */
    void updatePageVisibility();

    /** Shows the about overlay in front of everything. */
    void showAboutOverlay();

    /** Hides the about overlay. */
    void hideAboutOverlay();

    /** The page shown. */
    int getCurrentPage() const noexcept     { return currentPage; }

private:
    // Called on the message thread by juce::Timer, as all JUCE timer callbacks are.
    void timerCallback() override;

    void updateSystemSelector();
    void updateDescriptionTexts();
    // Takes the OSC 2 state as an argument, so callers pass the value they already read.
    void updateOsc2Dependants (bool osc2On);
    // Takes exactly four knobs, the same size as each group that familyKnobs returns.
    void layoutKnobRow (const std::array<Knob*, 4>& knobs);

    // The controls in the order of the binding tables, and every child that follows the content transform.
    std::array<Knob*, ParameterBindings::numKnobs> knobsInBindingOrder() noexcept;
    // The array sizes come from ParameterBindings, so these lists must change together with its
    // tables.
    std::array<juce::TextButton*, ParameterBindings::numToggles> togglesInBindingOrder() noexcept;
    std::array<juce::ComboBox*, ParameterBindings::numCombos> comboBoxesInBindingOrder() noexcept;
    // Sized by numCombos, like the combo list, which pairs one caption with each bound combo box.
    std::array<juce::Label*, ParameterBindings::numCombos> captionsInBindingOrder() noexcept;
    // Returns a fixed group of four knobs, matching the four-knob blocks declared below for the
    // wave, geometry, sequence, chaos and bit controls.
    std::array<Knob*, 4> familyKnobs (int family) noexcept;
    // Built as a vector rather than a fixed array, so its length is not tied to a compile-time
    // count.
    std::vector<juce::Component*> contentChildren();

    //==============================================================================
    LyrandelAudioProcessor& audioProcessor;
    // Kept as an int32_t rather than a Page, so it can be compared and assigned directly from int
    // page indices. It starts on the core page.
    int32_t currentPage = core;

    // The title, subtitle and header labels sit at the top of the window.
    juce::Label productTitleLabel, subtitleLabel, headerLabel;
    // Each button's text is set in its initializer, so it is present before the constructor body
    // runs.
    juce::TextButton resetButton { "RESET" }, panicButton { "PANIC" }, aboutButton { "ABOUT" };
    // One tab button per page, indexed by Page.
    std::array<juce::TextButton, numPages> pageTabs;
    // Shown in the header rather than on a page.
    Knob outputKnob = ParameterBindings::makeKnob ("output");

    // Members are initialised in declaration order. The processor reference must stay above these
    // six views, or they would be built from an uninitialised reference.
    MathDisplay mathDisplay { audioProcessor };
    EquationDisplay equationDisplay { audioProcessor };
    SineDisplay sineDisplay { audioProcessor };
    OscilloscopeDisplay oscilloscopeDisplay { audioProcessor };
    EnvelopeDisplay envelopeDisplay { audioProcessor };
    FilterDisplay filterDisplay { audioProcessor };

    // Ten combo boxes, all on the core page, each paired with a caption below.
    juce::ComboBox familyBox, systemSelector, outputRouteBox, scaleBox, rateBox, traversalBox,
                   wrapModeBox, pitchModeBox, gateModeBox, velocityModeBox;

    juce::Label activeFamilyCaption, activeFormulaCaption, outputRouteCaption, descriptionLabel, controlGuideLabel,
                scaleCaption, rateCaption, traversalCaption, valueWrapCaption, pitchSourceCaption, gateSourceCaption,
                velocitySourceCaption;

    // Toggle buttons whose text is fixed at construction.
    juce::TextButton mathEngineToggle { "MATH ENGINE" }, resetOnNoteToggle { "RESET ON NOTE" };

    Knob stepsKnob = ParameterBindings::makeKnob ("steps");
    Knob rangeKnob = ParameterBindings::makeKnob ("mathRange");
    Knob offsetKnob = ParameterBindings::makeKnob ("valueOffset");
    Knob curveKnob = ParameterBindings::makeKnob ("valueCurve");
    Knob thresholdKnob = ParameterBindings::makeKnob ("gateThreshold");
    Knob gateLengthKnob = ParameterBindings::makeKnob ("gate");
    Knob velocityDepthKnob = ParameterBindings::makeKnob ("velocityDepth");

    // Indexed by family number, the same index that familyKnobs takes.
    std::array<juce::ComboBox, 5> formulaBoxes;      // one per family, in family order
    // These captions pair with formulaBoxes at the same index.
    std::array<juce::Label, 5> formulaCaptions;

    Knob waveFrequencyKnob = ParameterBindings::makeKnob ("waveFrequency");
    Knob waveWarpKnob = ParameterBindings::makeKnob ("waveWarp");
    Knob waveDampingKnob = ParameterBindings::makeKnob ("waveDamping");
    Knob waveModulationKnob = ParameterBindings::makeKnob ("waveModulation");
    Knob geometryAspectKnob = ParameterBindings::makeKnob ("geometryAspect");
    Knob geometryRotationKnob = ParameterBindings::makeKnob ("geometryRotation");
    Knob geometryOrderKnob = ParameterBindings::makeKnob ("geometryOrder");
    Knob geometryScanKnob = ParameterBindings::makeKnob ("geometryScan");
    Knob sequenceModulusKnob = ParameterBindings::makeKnob ("sequenceModulus");
    Knob sequenceSeedKnob = ParameterBindings::makeKnob ("sequenceSeed");
    Knob sequenceStrideKnob = ParameterBindings::makeKnob ("sequenceStride");
    Knob sequenceVariantKnob = ParameterBindings::makeKnob ("sequenceVariant");
    Knob chaosSeedXKnob = ParameterBindings::makeKnob ("chaosSeedX");
    Knob chaosSeedYKnob = ParameterBindings::makeKnob ("chaosSeedY");
    Knob chaosEnergyKnob = ParameterBindings::makeKnob ("chaosEnergy");
    Knob chaosIterationsKnob = ParameterBindings::makeKnob ("chaosIterations");
    Knob bitShiftAKnob = ParameterBindings::makeKnob ("bitShiftA");
    Knob bitShiftBKnob = ParameterBindings::makeKnob ("bitShiftB");
    Knob bitMaskKnob = ParameterBindings::makeKnob ("bitMask");
    Knob bitStrideKnob = ParameterBindings::makeKnob ("bitStride");

    // The toggle whose state updateOsc2Dependants receives.
    juce::TextButton osc2Toggle { "OSC 2" };
    juce::ComboBox osc2IntervalBox;
    juce::Label musicalIntervalCaption;
    Knob oscBalanceKnob = ParameterBindings::makeKnob ("oscBalance");
    Knob fineKnob = ParameterBindings::makeKnob ("osc2Detune");
    Knob velocityKnob = ParameterBindings::makeKnob ("velocityResponse");

    // The oscilloscope page's toggles and boxes.
    juce::TextButton scopeToggle { "SCOPE ON" }, freezeToggle { "FREEZE" };
    juce::ComboBox scopeChannelBox, scopeTimebaseBox, scopeTriggerModeBox;
    juce::Label hudNoteFormatCaption, trailLengthCaption, trailStyleCaption;
    Knob xyScaleKnob = ParameterBindings::makeKnob ("scopeGain");
    Knob phosphorKnob = ParameterBindings::makeKnob ("scopePersistence");
    Knob pointSizeKnob = ParameterBindings::makeKnob ("scopeTriggerLevel");

    // Amplitude envelope knobs. The filter envelope set follows them.
    Knob attackKnob = ParameterBindings::makeKnob ("attack");
    Knob decayKnob = ParameterBindings::makeKnob ("decay");
    Knob sustainKnob = ParameterBindings::makeKnob ("sustain");
    Knob releaseKnob = ParameterBindings::makeKnob ("release");
    Knob filterAttackKnob = ParameterBindings::makeKnob ("filterAttack");
    Knob filterDecayKnob = ParameterBindings::makeKnob ("filterDecay");
    Knob filterSustainKnob = ParameterBindings::makeKnob ("filterSustain");
    Knob filterReleaseKnob = ParameterBindings::makeKnob ("filterRelease");

    // The filter toggle and the filter's mode and slope boxes.
    juce::TextButton filterToggle { "FILTER" };
    juce::ComboBox filterModeBox, filterSlopeBox;
    Knob cutoffKnob = ParameterBindings::makeKnob ("filterCutoff");
    Knob resonanceKnob = ParameterBindings::makeKnob ("filterResonance");
    Knob envAmountKnob = ParameterBindings::makeKnob ("filterEnvAmount");
    Knob keyTrackKnob = ParameterBindings::makeKnob ("filterKeyTrack");
    Knob driveKnob = ParameterBindings::makeKnob ("filterDrive");

    // The delay toggles and division box, followed by the reverb controls.
    juce::TextButton delayToggle { "DELAY" }, syncToggle { "SYNC" }, pingPongToggle { "PING PONG" };
    juce::ComboBox delayDivisionBox;
    Knob delayTimeKnob = ParameterBindings::makeKnob ("delayTime");
    Knob delayFeedbackKnob = ParameterBindings::makeKnob ("delayFeedback");
    Knob delayMixKnob = ParameterBindings::makeKnob ("delayMix");
    juce::TextButton reverbToggle { "REVERB" };
    Knob reverbSizeKnob = ParameterBindings::makeKnob ("reverbSize");
    Knob reverbDampingKnob = ParameterBindings::makeKnob ("reverbDamping");
    Knob reverbWidthKnob = ParameterBindings::makeKnob ("reverbWidth");
    Knob reverbMixKnob = ParameterBindings::makeKnob ("reverbMix");

    // The attachments go before the controls they bind.
    ParameterBindings bindings;     // constructed on the processor's parameter tree
    // Owned through a unique_ptr, so the overlay is destroyed with the editor.
    std::unique_ptr<AboutOverlay> aboutOverlay;
    // Takes the processor reference, which is already initialised because it is declared earlier.
    EditorActions actions { audioProcessor };
    BackgroundImage background;

    // Gives that struct access to the private controls and helpers.
    friend struct LyrandelEditorTestAccess;

    // Deletes copying and counts live instances in debug builds.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LyrandelAudioProcessorEditor)
};
