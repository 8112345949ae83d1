/*
 * Checks the window as it opens: its size limits and attachment counts, the texts and roles of
 * tabs and header buttons, and the header after one tick. The central test walks a table of all 85
 * parameters and flips each one to the far end of its range. It records which direct child of the
 * window changed and requires exactly one, distinct, control per parameter. It then checks that
 * control's title, default text and role, and for combo boxes, that the items follow the
 * parameter's choices. Further tests cover knob step settings and range, a host change reaching a
 * knob, and a combo selection writing its parameter.
 */
#include "EditorTestSupport.h"

#include "editor/Knob.h"

#include <set>

using namespace EditorTestSupport;

namespace
{
    using Access = LyrandelEditorTestAccess;

    // Empty, so these tests get their own suite name over the shared fixture.
    struct WindowTest : EditorFixture {};

    TEST_F (WindowTest, OpensAtTheDesignSizeResizableWithinLimitsAndOpaque)
    {
        EXPECT_EQ (editor->getWidth(), 1180);
        EXPECT_EQ (editor->getHeight(), 772);
        EXPECT_TRUE (editor->isOpaque());
        EXPECT_TRUE (editor->isResizable());

        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        // The limits are 0.75 and 1.5 times the design size, the same sizes the render tests draw
        // at.
        EXPECT_EQ (constrainer->getMinimumWidth(), 885);
        EXPECT_EQ (constrainer->getMinimumHeight(), 579);
        EXPECT_EQ (constrainer->getMaximumWidth(), 1770);
        EXPECT_EQ (constrainer->getMaximumHeight(), 1158);
        // A ratio of zero means the constrainer enforces no fixed aspect.
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 0.0);

        EXPECT_EQ (editor->getCurrentPage(), 0);
        // 54 slider, 10 button and 21 combo attachments add up to 85, the parameter count checked
        // below.
        EXPECT_EQ (Access::bindings (*editor).getNumSliderAttachments(), 54);
        EXPECT_EQ (Access::bindings (*editor).getNumButtonAttachments(), 10);
        EXPECT_EQ (Access::bindings (*editor).getNumComboAttachments(), 21);

        ASSERT_NE (Access::aboutOverlay (*editor), nullptr);
        EXPECT_FALSE (Access::aboutOverlay (*editor)->isVisible());
        EXPECT_FALSE (child ("subtitleLabel").isVisible());
    }

    TEST_F (WindowTest, TabsAndHeaderButtonsCarryTheirTextsRolesAndThePage)
    {
        // Listed in tab index order, so texts[i] is tab i's caption.
        const char* texts[] { "CORE", "WAVES", "GEOMETRY", "SEQUENCES", "CHAOS", "BITWISE",
                              "OSCILLOSCOPE", "SYNTH / FX", "ENV", "FILTER" };

        for (int page = 0; page < 10; ++page)
        {
            editor->selectPage (page);

            for (int i = 0; i < 10; ++i)
            {
                auto& tab = Access::pageTabs (*editor)[(size_t) i];
                EXPECT_EQ (tab.getButtonText(), texts[i]);
                EXPECT_EQ (tab.getComponentID(), "tab-button");
                // Tabs do not toggle themselves on click. After selectPage, exactly the chosen tab
                // must show as toggled on.
                EXPECT_FALSE (tab.getClickingTogglesState());
                EXPECT_EQ (tab.getToggleState(), i == page) << "tab " << i << " on page " << page;
                EXPECT_TRUE (tab.isVisible());
            }
        }

        struct { juce::TextButton& button; const char* text; const char* role; } header[] {
            { Access::resetButton (*editor), "RESET", "secondary-action" },
            { Access::panicButton (*editor), "PANIC", "panic-action" },
            { Access::aboutButton (*editor), "ABOUT", "secondary-action" },
        };

        for (auto& h : header)
        {
            EXPECT_EQ (h.button.getButtonText(), h.text);
            EXPECT_EQ (h.button.getComponentID(), h.role);
        }
    }

    TEST_F (WindowTest, HeaderShowsTitleAndTheFamilyAndSystemAfterATick)
    {
        auto& title = dynamic_cast<juce::Label&> (child ("productTitleLabel"));
        EXPECT_EQ (title.getText(), "LYRANDEL");

        tick();
        // The separator is given as UTF-8 bytes, so the expected string is built through
        // CharPointer_UTF8.
        EXPECT_EQ (Access::headerLabel (*editor).getText(), juce::String (juce::CharPointer_UTF8 ("Waves  \xe2\x80\xa2  Sine")));
    }

    //==============================================================================
    // Every parameter is bound to exactly one control: moving the parameter moves that control and no other.

    enum class Kind { knob, toggle, combo };

    // One row per parameter. For combos, defaultText is empty because the combo's text at the
    // default is held in text.
    struct Binding
    {
        const char* id;
        Kind kind;
        const char* text;          // knob title, toggle text, or the combo's text at the default
        const char* defaultText;   // knob value text at the default; "on"/"off" for toggles
    };

    // Row order does not affect the test, but there must be exactly one row per parameter id, 85
    // in all.
    const Binding bindingTable[] {
        { "mathEnabled", Kind::toggle, "MATH ENGINE", "on" },
        { "resetOnNote", Kind::toggle, "RESET ON NOTE", "on" },
        { "mathFamily", Kind::combo, "Waves", "" },
        { "rate", Kind::combo, "1/16", "" },
        { "steps", Kind::knob, "STEPS", "16" },
        { "mathRange", Kind::knob, "RANGE", "8" },
        { "scale", Kind::combo, "Major", "" },
        { "traversal", Kind::combo, "FORWARD", "" },
        { "wrapMode", Kind::combo, "FOLD", "" },
        { "pitchMode", Kind::combo, "VALUE", "" },
        { "valueOffset", Kind::knob, "OFFSET", "0%" },
        { "valueCurve", Kind::knob, "CURVE", "50%" },
        { "gateMode", Kind::combo, "FIXED", "" },
        { "gateThreshold", Kind::knob, "THRESHOLD", "0%" },
        { "gate", Kind::knob, "GATE LENGTH", "72%" },
        { "velocityMode", Kind::combo, "FIXED", "" },
        { "velocityDepth", Kind::knob, "VELOCITY DEPTH", "65%" },
        { "waveFormula", Kind::combo, "Sine", "" },
        { "waveFrequency", Kind::knob, "FREQUENCY", "1" },
        { "waveWarp", Kind::knob, "WARP", "0%" },
        { "waveDamping", Kind::knob, "DAMPING", "20%" },
        { "waveModulation", Kind::knob, "MODULATION", "30%" },
        { "geometryFormula", Kind::combo, "Circle", "" },
        { "geometryAspect", Kind::knob, "ASPECT", "50%" },
        { "geometryRotation", Kind::knob, "ROTATION", "0%" },
        { "geometryOrder", Kind::knob, "ORDER / SIDES", "5" },
        { "geometryScan", Kind::knob, "SCAN", "20%" },
        { "sequenceFormula", Kind::combo, "Fibonacci", "" },
        { "sequenceModulus", Kind::knob, "MODULUS", "12" },
        { "sequenceSeed", Kind::knob, "SEED", "7" },
        { "sequenceStride", Kind::knob, "STRIDE", "5" },
        { "sequenceVariant", Kind::knob, "VARIANT", "35%" },
        { "chaosFormula", Kind::combo, "Logistic", "" },
        { "chaosSeedX", Kind::knob, "SEED X", "31%" },
        { "chaosSeedY", Kind::knob, "SEED Y", "27%" },
        { "chaosEnergy", Kind::knob, "ENERGY", "72%" },
        { "chaosIterations", Kind::knob, "ITERATIONS", "12" },
        { "bitwiseFormula", Kind::combo, "Saw Modulo", "" },
        { "bitShiftA", Kind::knob, "SHIFT A", "5" },
        { "bitShiftB", Kind::knob, "SHIFT B", "8" },
        { "bitMask", Kind::knob, "MASK", "63" },
        { "bitStride", Kind::knob, "STRIDE", "5" },
        { "osc2Enabled", Kind::toggle, "OSC 2", "off" },
        { "oscBalance", Kind::knob, "OSC BALANCE", "30%" },
        { "osc2Interval", Kind::combo, "UNISON", "" },
        { "osc2Detune", Kind::knob, "FINE", "0.0 ct" },
        { "velocityResponse", Kind::knob, "VELOCITY", "72%" },
        { "attack", Kind::knob, "ATTACK", "10 ms" },
        { "decay", Kind::knob, "DECAY", "350 ms" },
        { "sustain", Kind::knob, "SUSTAIN", "68%" },
        { "release", Kind::knob, "RELEASE", "450 ms" },
        { "filterEnabled", Kind::toggle, "FILTER", "on" },
        { "filterMode", Kind::combo, "LOW PASS", "" },
        { "filterSlope", Kind::combo, "24 dB", "" },
        { "filterCutoff", Kind::knob, "CUTOFF", "7.60 kHz" },
        { "filterResonance", Kind::knob, "RESONANCE", "12%" },
        { "filterEnvAmount", Kind::knob, "ENV AMOUNT", "+16.0 st" },
        { "filterKeyTrack", Kind::knob, "KEY TRACK", "32%" },
        { "filterDrive", Kind::knob, "DRIVE", "0.0 dB" },
        { "filterAttack", Kind::knob, "ATTACK", "5 ms" },
        { "filterDecay", Kind::knob, "DECAY", "400 ms" },
        { "filterSustain", Kind::knob, "SUSTAIN", "25%" },
        { "filterRelease", Kind::knob, "RELEASE", "450 ms" },
        { "delayEnabled", Kind::toggle, "DELAY", "off" },
        { "delaySync", Kind::toggle, "SYNC", "on" },
        { "delayDivision", Kind::combo, "1/8", "" },
        { "delayTime", Kind::knob, "TIME", "375 ms" },
        { "delayFeedback", Kind::knob, "FEEDBACK", "30%" },
        { "delayPingPong", Kind::toggle, "PING PONG", "on" },
        { "delayMix", Kind::knob, "MIX", "24%" },
        { "reverbEnabled", Kind::toggle, "REVERB", "off" },
        { "reverbSize", Kind::knob, "SIZE", "68%" },
        { "reverbDamping", Kind::knob, "DAMPING", "46%" },
        { "reverbWidth", Kind::knob, "WIDTH", "100%" },
        { "reverbMix", Kind::knob, "MIX", "22%" },
        { "output", Kind::knob, "OUTPUT", "-6.0 dB" },
        { "scopeEnabled", Kind::toggle, "MATH SCOPE", "on" },
        { "scopeFreeze", Kind::toggle, "FREEZE", "off" },
        { "scopeChannel", Kind::combo, "MIDI NUMBER", "" },
        { "scopeTimebase", Kind::combo, "16 POINTS", "" },
        { "scopeTriggerMode", Kind::combo, "COMET", "" },
        { "scopeTriggerLevel", Kind::knob, "POINT SIZE", "35%" },
        { "scopeGain", Kind::knob, "XY SCALE", "1.00x" },
        { "scopePersistence", Kind::knob, "PHOSPHOR", "72%" },
        { "midiOutputMode", Kind::combo, "INTERNAL", "" },
    };

    /** What each bound control shows, so a change can be found. */
    std::map<juce::Component*, double> controlStates (juce::Component& window)
    {
        // Only direct children of the window are read. A toggle records 1 or 0, a combo its
        // selected id and a knob its slider value; other types are left out.
        std::map<juce::Component*, double> states;

        for (auto* c : window.getChildren())
        {
            if (auto* knob = dynamic_cast<Knob*> (c))
                states[knob] = knob->getSlider().getValue();
            else if (auto* button = dynamic_cast<juce::TextButton*> (c))
                states[button] = button->getToggleState() ? 1.0 : 0.0;
            else if (auto* box = dynamic_cast<juce::ComboBox*> (c))
                states[box] = box->getSelectedId();
        }

        return states;
    }

    TEST_F (WindowTest, EveryParameterMovesExactlyOneControlThatShowsItsDefault)
    {
        // Both counts must equal 85, so the loop covers every parameter and no more.
        ASSERT_EQ (std::size (bindingTable), (size_t) 85);
        ASSERT_EQ (processor.getParameters().size(), 85);

        std::set<juce::Component*> seen;

        for (auto& row : bindingTable)
        {
            SCOPED_TRACE (row.id);
            auto& p = parameter (row.id);
            const auto before = controlStates (*editor);
            // Taken before the flip, so the default text is checked as the window first showed it
            // as well as after the restore.
            std::map<juce::Component*, juce::String> textsAtOpen;     // as the window showed them when it opened

            for (auto* c : editor->getChildren())
                if (auto* knob = dynamic_cast<Knob*> (c))
                    textsAtOpen[knob] = knob->getValueText();

            // Moves the normalised value to the end farther from the default. A default of 0.3
            // goes to 1, and a default of 0.5 or 0.8 goes to 0, so even a two-state or stepped
            // control changes.
            p.setValueNotifyingHost (p.getDefaultValue() < 0.5f ? 1.0f : 0.0f);
            const auto after = controlStates (*editor);

            std::vector<juce::Component*> moved;

            // Exact comparison works because a control that was not moved keeps exactly the value
            // it had.
            for (auto& [control, state] : before)
                if (! juce::exactlyEqual (after.at (control), state))
                    moved.push_back (control);

            // Restored before any assertion can end the test and before the next row reads its
            // before-state. Each row therefore starts with every parameter at its default.
            p.setValueNotifyingHost (p.getDefaultValue());

            ASSERT_EQ (moved.size(), (size_t) 1);
            auto* control = moved.front();
            // insert returns false when an earlier row already claimed this control.
            EXPECT_TRUE (seen.insert (control).second) << "a control bound twice";

            switch (row.kind)
            {
                case Kind::knob:
                {
                    auto* knob = dynamic_cast<Knob*> (control);
                    ASSERT_NE (knob, nullptr);
                    EXPECT_EQ (knob->getTitle(), row.text);
                    EXPECT_EQ (textsAtOpen[knob], row.defaultText);
                    // After the flip and restore, the knob must show the same text as at open.
                    EXPECT_EQ (knob->getValueText(), row.defaultText);
                    // Knobs carry no component ID, while toggles carry "effect-toggle".
                    EXPECT_EQ (knob->getComponentID(), "");
                    break;
                }
                case Kind::toggle:
                {
                    auto* toggle = dynamic_cast<juce::TextButton*> (control);
                    ASSERT_NE (toggle, nullptr);
                    EXPECT_EQ (toggle->getButtonText(), row.text);
                    EXPECT_EQ (toggle->getComponentID(), "effect-toggle");
                    EXPECT_TRUE (toggle->getClickingTogglesState());
                    EXPECT_EQ (juce::String (toggle->getToggleState() ? "on" : "off"), juce::String (row.defaultText));
                    break;
                }
                case Kind::combo:
                {
                    auto* box = dynamic_cast<juce::ComboBox*> (control);
                    ASSERT_NE (box, nullptr);
                    EXPECT_EQ (box->getText(), row.text);
                    EXPECT_EQ (box->getComponentID(), "");

                    // The items are the parameter's choices in its order, whatever their case.
                    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p);
                    ASSERT_NE (choice, nullptr);
                    // The box must hold exactly as many items as the parameter has choices.
                    ASSERT_EQ (box->getNumItems(), choice->choices.size());

                    for (int i = 0; i < box->getNumItems(); ++i)
                    {
                        // Item ids start at 1, because JUCE reserves id 0 for no selection, so
                        // item i has id i + 1.
                        EXPECT_EQ (box->getItemId (i), i + 1);
                        EXPECT_TRUE (box->getItemText (i).equalsIgnoreCase (choice->choices[i]))
                            << box->getItemText (i) << " / " << choice->choices[i];
                    }
                    break;
                }
            }
        }

        // Together with the per-row insert check, this confirms that 85 distinct controls were
        // found.
        EXPECT_EQ (seen.size(), (size_t) 85);
    }

    TEST_F (WindowTest, KnobsTakeTheirParametersRangeDefaultAndSteps)
    {
        // steps is the knob's step count, and 0 for knobs that are not stepped.
        struct Row { const char* name; bool stepped; int steps; };
        const Row rows[] { { "stepsKnob", true, 61 }, { "bitMaskKnob", false, 0 }, { "rangeKnob", true, 24 },
                           { "outputKnob", false, 0 }, { "geometryOrderKnob", true, 11 } };

        for (auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto& knob = dynamic_cast<Knob&> (child (row.name));
            EXPECT_EQ (knob.isStepped(), row.stepped);
            EXPECT_EQ (knob.getStepCount(), row.steps);
            // Stepped knobs use a drag sensitivity of 180. Others keep the sensitivity of a
            // freshly made Slider, so the expectation follows JUCE's default.
            EXPECT_EQ (knob.getSlider().getMouseDragSensitivity(), row.stepped ? 180 : juce::Slider().getMouseDragSensitivity());
        }

        auto& output = dynamic_cast<Knob&> (child ("outputKnob"));
        EXPECT_TRUE (output.getSlider().isDoubleClickReturnEnabled());
        // Double-click returns to -6 dB, the output default shown in the binding table.
        EXPECT_NEAR (output.getSlider().getDoubleClickReturnValue(), -6.0, 1.0e-6);
        EXPECT_DOUBLE_EQ (output.getSlider().getMinimum(), -36.0);
        EXPECT_DOUBLE_EQ (output.getSlider().getMaximum(), 6.0);

        // A host change moves the knob and its text.
        setPlain ("output", 3.0f);
        // The tolerance allows for the round trip through the normalised float value.
        EXPECT_NEAR (output.getSlider().getValue(), 3.0, 1.0e-4);
        EXPECT_EQ (output.getValueText(), "+3.0 dB");
    }

    TEST_F (WindowTest, ChoosingAnItemWritesTheChoiceOfTheSameIndex)
    {
        auto& route = dynamic_cast<juce::ComboBox&> (child ("outputRouteBox"));
        // Index 2 is the third item, whose id is 3; the parameter stores the index itself, so its
        // raw value must read 2.
        route.setSelectedItemIndex (2, juce::sendNotificationSync);
        // The raw value is a float, so it is rounded before comparing with the index.
        EXPECT_EQ (juce::roundToInt (raw ("midiOutputMode")), 2);

        EXPECT_EQ (route.getTooltip(), "MIDI is sent on channel 1. MIDI Only silences the built-in synth; Both keeps it audible.");

        auto& scope = dynamic_cast<juce::TextButton&> (child ("scopeToggle"));
        setPlain ("scopeEnabled", 0.0f);
        EXPECT_FALSE (scope.getToggleState());
        // The button's name differs from the text it shows, so both are checked.
        EXPECT_EQ (scope.getName(), "SCOPE ON");
        EXPECT_EQ (scope.getButtonText(), "MATH SCOPE");
    }
}
