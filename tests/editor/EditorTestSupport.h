/*
 * Supports the editor tests with four pieces: an access struct that reaches the editor's members,
 * a message pump, a fixture that opens a processor's window, and a listener that counts parameter
 * gestures. Tests derive from EditorFixture, which owns the processor and opens the window in
 * SetUp. Its TearDown destroys the window and then delivers whatever messages were left queued.
 * Tests find controls by member name through LyrandelEditorTestAccess::children, so a new editor
 * member can only be looked up once it is added to that map.
 */
#pragma once

#include "editor/LyrandelAudioProcessorEditor.h"
#include "processor/LyrandelAudioProcessor.h"
#include "tools/render/PageRendering.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace juce::detail
{
    // JUCE's own one-message dispatch, which its modal loops use; the tests pump with it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** The window's members by name, for the tests. */
struct LyrandelEditorTestAccess
{
    using Editor = LyrandelAudioProcessorEditor;

    // Runs the editor's timer callback once, directly. This lets tests drive periodic updates
    // without waiting for a real timer.
    static void tick (Editor& e)                                  { e.timerCallback(); }
    static juce::ComboBox& systemSelector (Editor& e)             { return e.systemSelector; }
    static juce::Label& headerLabel (Editor& e)                   { return e.headerLabel; }
    static juce::Label& descriptionLabel (Editor& e)              { return e.descriptionLabel; }
    static juce::Label& controlGuideLabel (Editor& e)             { return e.controlGuideLabel; }
    static std::array<juce::TextButton, 10>& pageTabs (Editor& e) { return e.pageTabs; }
    static juce::TextButton& resetButton (Editor& e)              { return e.resetButton; }
    static juce::TextButton& panicButton (Editor& e)              { return e.panicButton; }
    static juce::TextButton& aboutButton (Editor& e)              { return e.aboutButton; }
    // A non-owning pointer, null when the editor holds no overlay.
    static AboutOverlay* aboutOverlay (Editor& e)                 { return e.aboutOverlay.get(); }
    static const ParameterBindings& bindings (Editor& e)          { return e.bindings; }

    /** Every child of the window but the about overlay, by member name (tabs as "tab0".."tab9"). */
    static std::map<juce::String, juce::Component*> children (Editor& e)
    {
        // Keys are the editor's member names, so a failed lookup names the field. The map is
        // rebuilt on each call, and its pointers are valid only while the editor exists.
        std::map<juce::String, juce::Component*> c {
            { "productTitleLabel", &e.productTitleLabel }, { "subtitleLabel", &e.subtitleLabel },
            { "headerLabel", &e.headerLabel }, { "resetButton", &e.resetButton }, { "panicButton", &e.panicButton },
            { "aboutButton", &e.aboutButton }, { "outputKnob", &e.outputKnob },
            { "mathDisplay", &e.mathDisplay }, { "equationDisplay", &e.equationDisplay }, { "sineDisplay", &e.sineDisplay },
            { "oscilloscopeDisplay", &e.oscilloscopeDisplay }, { "envelopeDisplay", &e.envelopeDisplay },
            { "filterDisplay", &e.filterDisplay },
            { "familyBox", &e.familyBox }, { "systemSelector", &e.systemSelector }, { "outputRouteBox", &e.outputRouteBox },
            { "scaleBox", &e.scaleBox }, { "rateBox", &e.rateBox }, { "traversalBox", &e.traversalBox },
            { "wrapModeBox", &e.wrapModeBox }, { "pitchModeBox", &e.pitchModeBox }, { "gateModeBox", &e.gateModeBox },
            { "velocityModeBox", &e.velocityModeBox },
            { "activeFamilyCaption", &e.activeFamilyCaption }, { "activeFormulaCaption", &e.activeFormulaCaption },
            { "outputRouteCaption", &e.outputRouteCaption }, { "descriptionLabel", &e.descriptionLabel },
            { "controlGuideLabel", &e.controlGuideLabel }, { "scaleCaption", &e.scaleCaption },
            { "rateCaption", &e.rateCaption }, { "traversalCaption", &e.traversalCaption },
            { "valueWrapCaption", &e.valueWrapCaption }, { "pitchSourceCaption", &e.pitchSourceCaption },
            { "gateSourceCaption", &e.gateSourceCaption }, { "velocitySourceCaption", &e.velocitySourceCaption },
            { "mathEngineToggle", &e.mathEngineToggle }, { "resetOnNoteToggle", &e.resetOnNoteToggle },
            { "stepsKnob", &e.stepsKnob }, { "rangeKnob", &e.rangeKnob }, { "offsetKnob", &e.offsetKnob },
            { "curveKnob", &e.curveKnob }, { "thresholdKnob", &e.thresholdKnob }, { "gateLengthKnob", &e.gateLengthKnob },
            { "velocityDepthKnob", &e.velocityDepthKnob },
            { "waveFrequencyKnob", &e.waveFrequencyKnob }, { "waveWarpKnob", &e.waveWarpKnob },
            { "waveDampingKnob", &e.waveDampingKnob }, { "waveModulationKnob", &e.waveModulationKnob },
            { "geometryAspectKnob", &e.geometryAspectKnob }, { "geometryRotationKnob", &e.geometryRotationKnob },
            { "geometryOrderKnob", &e.geometryOrderKnob }, { "geometryScanKnob", &e.geometryScanKnob },
            { "sequenceModulusKnob", &e.sequenceModulusKnob }, { "sequenceSeedKnob", &e.sequenceSeedKnob },
            { "sequenceStrideKnob", &e.sequenceStrideKnob }, { "sequenceVariantKnob", &e.sequenceVariantKnob },
            { "chaosSeedXKnob", &e.chaosSeedXKnob }, { "chaosSeedYKnob", &e.chaosSeedYKnob },
            { "chaosEnergyKnob", &e.chaosEnergyKnob }, { "chaosIterationsKnob", &e.chaosIterationsKnob },
            { "bitShiftAKnob", &e.bitShiftAKnob }, { "bitShiftBKnob", &e.bitShiftBKnob }, { "bitMaskKnob", &e.bitMaskKnob },
            { "bitStrideKnob", &e.bitStrideKnob },
            { "osc2Toggle", &e.osc2Toggle }, { "osc2IntervalBox", &e.osc2IntervalBox },
            { "musicalIntervalCaption", &e.musicalIntervalCaption }, { "oscBalanceKnob", &e.oscBalanceKnob },
            { "fineKnob", &e.fineKnob }, { "velocityKnob", &e.velocityKnob },
            { "scopeToggle", &e.scopeToggle }, { "freezeToggle", &e.freezeToggle }, { "scopeChannelBox", &e.scopeChannelBox },
            { "scopeTimebaseBox", &e.scopeTimebaseBox }, { "scopeTriggerModeBox", &e.scopeTriggerModeBox },
            { "hudNoteFormatCaption", &e.hudNoteFormatCaption }, { "trailLengthCaption", &e.trailLengthCaption },
            { "trailStyleCaption", &e.trailStyleCaption }, { "xyScaleKnob", &e.xyScaleKnob },
            { "phosphorKnob", &e.phosphorKnob }, { "pointSizeKnob", &e.pointSizeKnob },
            { "attackKnob", &e.attackKnob }, { "decayKnob", &e.decayKnob }, { "sustainKnob", &e.sustainKnob },
            { "releaseKnob", &e.releaseKnob }, { "filterAttackKnob", &e.filterAttackKnob },
            { "filterDecayKnob", &e.filterDecayKnob }, { "filterSustainKnob", &e.filterSustainKnob },
            { "filterReleaseKnob", &e.filterReleaseKnob },
            { "filterToggle", &e.filterToggle }, { "filterModeBox", &e.filterModeBox }, { "filterSlopeBox", &e.filterSlopeBox },
            { "cutoffKnob", &e.cutoffKnob }, { "resonanceKnob", &e.resonanceKnob }, { "envAmountKnob", &e.envAmountKnob },
            { "keyTrackKnob", &e.keyTrackKnob }, { "driveKnob", &e.driveKnob },
            { "delayToggle", &e.delayToggle }, { "syncToggle", &e.syncToggle }, { "pingPongToggle", &e.pingPongToggle },
            { "delayDivisionBox", &e.delayDivisionBox }, { "delayTimeKnob", &e.delayTimeKnob },
            { "delayFeedbackKnob", &e.delayFeedbackKnob }, { "delayMixKnob", &e.delayMixKnob },
            { "reverbToggle", &e.reverbToggle }, { "reverbSizeKnob", &e.reverbSizeKnob },
            { "reverbDampingKnob", &e.reverbDampingKnob }, { "reverbWidthKnob", &e.reverbWidthKnob },
            { "reverbMixKnob", &e.reverbMixKnob },
        };

        // The formula boxes and captions are arrays of five, keyed formulaBox0..formulaBox4 and
        // formulaCaption0..formulaCaption4.
        for (int f = 0; f < 5; ++f)
        {
            c["formulaBox" + juce::String (f)] = &e.formulaBoxes[(size_t) f];
            c["formulaCaption" + juce::String (f)] = &e.formulaCaptions[(size_t) f];
        }

        for (int i = 0; i < 10; ++i)
            c["tab" + juce::String (i)] = &e.pageTabs[(size_t) i];

        return c;
    }
};

namespace EditorTestSupport
{
    /** Delivers every message waiting on the message thread (async updates, clicks, callbacks). */
    inline void pumpMessages()
    {
        // With true, the dispatch returns false once nothing is pending, which ends the loop. The
        // 10000 cap stops a message that keeps posting new ones from hanging the test.
        for (int i = 0; i < 10000 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    /** A processor and its window, created as a host creates them. */
    struct EditorFixture : public ::testing::Test
    {
        // Declared before editor, so member destruction in reverse order removes the window first,
        // and TearDown resets it earlier still.
        LyrandelAudioProcessor processor;
        PageRendering::OpenWindow editor;

        void SetUp() override
        {
            // A fatal failure here makes gtest skip the test body, so no test runs against a null
            // window.
            editor = PageRendering::openWindow (processor);
            ASSERT_NE (editor, nullptr);
        }

        void TearDown() override
        {
            // The window is destroyed before the pump, so messages it posted while closing are
            // delivered while the processor still exists.
            editor.reset();
            pumpMessages();
        }

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            // An unknown id trips the jassert in debug builds.
            auto* p = processor.parameterTree.getParameter (id);
            jassert (p != nullptr);
            return *p;
        }

        /** Sets a parameter in its own unit, as a host would. */
        void setPlain (const juce::String& id, float value)
        {
            auto& p = parameter (id);
            // Converts from the parameter's own unit to its normalised 0..1 value, then notifies
            // the host and listeners as a host edit would.
            p.setValueNotifyingHost (p.convertTo0to1 (value));
        }

        float raw (const juce::String& id)
        {
            // Reads the plain value straight from the tree's atomic.
            return processor.parameterTree.getRawParameterValue (id)->load();
        }

        void tick()                         { LyrandelEditorTestAccess::tick (*editor); }
        juce::Component& child (const juce::String& name)
        {
            // The whole name map is rebuilt on each call, and a name that is not in it trips the
            // jassert.
            auto all = LyrandelEditorTestAccess::children (*editor);
            jassert (all.count (name) == 1);
            return *all[name];
        }
    };

    /** Counts change gestures and value changes per parameter index. */
    struct GestureCounter : private juce::AudioProcessorParameter::Listener
    {
        // Registers on every processor parameter and removes itself in the destructor, so an
        // instance must not outlive the processor.
        explicit GestureCounter (juce::AudioProcessor& p) : processor (p)
        {
            for (auto* parameter : processor.getParameters())
                parameter->addListener (this);
        }

        ~GestureCounter() override
        {
            for (auto* parameter : processor.getParameters())
                parameter->removeListener (this);
        }

        // An index with no gestures reads as zero and is not inserted into the map.
        int begins (int index) const        { return get (beginCounts, index); }
        int ends (int index) const          { return get (endCounts, index); }
        int totalBegins() const             { int n = 0; for (auto& [i, c] : beginCounts) n += c; return n; }
        int totalEnds() const               { int n = 0; for (auto& [i, c] : endCounts) n += c; return n; }

        // Finds the parameter by id through a linear scan. The result is -1 when no parameter has
        // that id, which is distinct from 0 for a parameter without gestures.
        int beginsOf (const juce::String& id) const
        {
            for (auto* parameter : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
                    return begins (parameter->getParameterIndex());

            return -1;
        }

    private:
        // Only gestures are counted; value changes are ignored.
        void parameterValueChanged (int, float) override {}

        void parameterGestureChanged (int index, bool starting) override
        {
            // operator[] inserts zero for a new index before the increment, so a first gesture
            // counts as one.
            ++(starting ? beginCounts : endCounts)[index];
        }

        static int get (const std::map<int, int>& m, int index)
        {
            auto it = m.find (index);
            return it == m.end() ? 0 : it->second;
        }

        juce::AudioProcessor& processor;
        std::map<int, int> beginCounts, endCounts;
    };
}
