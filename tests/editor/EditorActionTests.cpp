/*
 * Drives the editor through its tabs, buttons and system selector, and checks which parameters
 * change and how many host gestures each write opens and closes. Parameter moves made with
 * setPlain reach most controls only at the next tick(), while clicks and selections reach the
 * processor once the message loop is pumped. Further tests cover enabling that depends on osc2,
 * gate mode and scope state, the reset and panic buttons, and the about overlay.
 */
#include "EditorTestSupport.h"

#include "editor/SystemCatalogue.h"

using namespace EditorTestSupport;

namespace
{
    using Access = LyrandelEditorTestAccess;

    struct ActionTest : EditorFixture
    {
        juce::String headerText()       { return Access::headerLabel (*editor).getText(); }

        // Builds the expected header text as the header label shows it: the family name and the
        // system name joined by a separator written as a UTF-8 byte sequence.
        static juce::String header (const char* family, const char* system)
        {
            return juce::String (family) + juce::String (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  ")) + system;
        }

        // Clicks and then pumps the message loop, so handlers posted by the click run before the
        // test checks results.
        void click (juce::Button& button)
        {
            button.triggerClick();
            pumpMessages();
        }
    };

    TEST_F (ActionTest, FamilyTabsWriteTheFamilyInOneGestureOnlyWhenItChanges)
    {
        GestureCounter gestures (processor);
        auto& tabs = Access::pageTabs (*editor);

        // Tab 4 selects family 3 and tab 1 below selects family 0: family tab p writes mathFamily
        // p − 1 in one begin/end pair.
        click (tabs[4]);
        EXPECT_EQ (editor->getCurrentPage(), 4);
        EXPECT_EQ (juce::roundToInt (raw ("mathFamily")), 3);
        EXPECT_EQ (gestures.beginsOf ("mathFamily"), 1);

        click (tabs[4]);                                    // already that family: nothing written
        EXPECT_EQ (gestures.beginsOf ("mathFamily"), 1);

        for (int page : { 0, 6, 7, 8, 9 })                 // pages without a family never write it
        {
            click (tabs[(size_t) page]);
            EXPECT_EQ (editor->getCurrentPage(), page);
        }

        EXPECT_EQ (gestures.beginsOf ("mathFamily"), 1);
        EXPECT_EQ (juce::roundToInt (raw ("mathFamily")), 3);

        click (tabs[1]);
        EXPECT_EQ (juce::roundToInt (raw ("mathFamily")), 0);
        EXPECT_EQ (gestures.beginsOf ("mathFamily"), 2);
        // Two begins and two ends over the whole test, so both gestures were closed and no other
        // parameter was written.
        EXPECT_EQ (gestures.totalBegins(), 2);
        EXPECT_EQ (gestures.totalEnds(), 2);
    }

    TEST_F (ActionTest, SystemSelectorFollowsFamilyAndSystemAndWritesTheFamilysSystem)
    {
        auto& selector = Access::systemSelector (*editor);
        // At defaults the selector lists 14 systems with "Sine" chosen; after switching to family
        // 3 it lists 20.
        EXPECT_EQ (selector.getNumItems(), 14);
        EXPECT_EQ (selector.getText(), "Sine");

        // Automation on the CORE page: the selector follows within one tick and writes nothing.
        GestureCounter gestures (processor);
        setPlain ("mathFamily", 3.0f);
        setPlain ("chaosFormula", 19.0f);
        // tick() lets the editor read the new parameter values; pumpMessages() delivers anything
        // it posted in response.
        tick();
        pumpMessages();

        EXPECT_EQ (selector.getNumItems(), 20);
        EXPECT_EQ (selector.getItemText (0), SystemCatalogue::systemNames (3)[0]);
        // Index 19 matches chaosFormula 19: the item index equals the formula value.
        EXPECT_EQ (selector.getSelectedItemIndex(), 19);
        EXPECT_EQ (gestures.totalBegins(), 0);
        EXPECT_EQ (headerText(), header ("Chaos", "Sine Map"));

        // A pick writes the system parameter of the family set at that moment, in one gesture.
        selector.setSelectedItemIndex (5, juce::sendNotificationSync);
        // The family is 3 at this moment, so index 5 goes to chaosFormula, and waveFormula stays
        // at 0.
        EXPECT_EQ (juce::roundToInt (raw ("chaosFormula")), 5);
        EXPECT_EQ (gestures.beginsOf ("chaosFormula"), 1);
        EXPECT_EQ (juce::roundToInt (raw ("waveFormula")), 0);

        // Picking the system already set writes nothing.
        tick();
        selector.setSelectedItemIndex (5, juce::sendNotificationSync);
        EXPECT_EQ (gestures.beginsOf ("chaosFormula"), 1);
        EXPECT_EQ (gestures.totalBegins(), 1);

        // Host-written fractional and out-of-range values select the nearest valid entries.
        setPlain ("mathFamily", 1.0f);
        setPlain ("geometryFormula", 12.0f);
        tick();
        // The selector and the header both follow family 1 and its formula after a single tick.
        EXPECT_EQ (selector.getText(), "Rose Curve");
        EXPECT_EQ (headerText(), header ("Geometry", "Rose Curve"));
    }

    TEST_F (ActionTest, APickSurvivesATickBetweenThePickAndItsHandler)
    {
        auto& selector = Access::systemSelector (*editor);
        GestureCounter gestures (processor);

        // As the popup does it: the item is selected now and the handler runs after a message round trip.
        selector.setSelectedItemIndex (7, juce::sendNotificationAsync);
        // This tick runs before the async handler is delivered; the pick must not be overwritten
        // by the old parameter value in between.
        tick();
        pumpMessages();

        // Once the handler runs, waveFormula, the default family's system parameter, holds 7 in
        // one gesture.
        EXPECT_EQ (juce::roundToInt (raw ("waveFormula")), 7);
        EXPECT_EQ (gestures.beginsOf ("waveFormula"), 1);

        tick();
        EXPECT_EQ (selector.getSelectedItemIndex(), 7);
        EXPECT_EQ (headerText(), header ("Waves", "Weierstrass"));

        // The parameter still leads afterwards: automation moves the selection at the next tick.
        setPlain ("waveFormula", 2.0f);
        tick();
        EXPECT_EQ (selector.getSelectedItemIndex(), 2);
    }

    TEST_F (ActionTest, AnOpenPopupIsLeftAloneUntilItCloses)
    {
        // A press marks the popup open at once and builds its menu window a message later;
        // that message is never delivered here (the window goes first), so no menu appears.
        auto& selector = Access::systemSelector (*editor);
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> centre (10.0f, 10.0f);
        // Builds a left-button press at (10, 10) on the selector itself, with default pressure,
        // orientation and tilt and a single click, and sends it straight to mouseDown.
        selector.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &selector, &selector, now, centre, now, 1, false });
        ASSERT_TRUE (selector.isPopupActive());

        setPlain ("waveFormula", 4.0f);
        tick();
        // While the popup counts as active, the tick leaves the selection at 0 even though
        // waveFormula is now 4.
        EXPECT_EQ (selector.getSelectedItemIndex(), 0);

        selector.hidePopup();
        tick();
        // After hidePopup, the next tick applies the pending value 4.
        EXPECT_EQ (selector.getSelectedItemIndex(), 4);

        editor.reset();
    }

    TEST_F (ActionTest, FamilyPageTextsFollowTheParametersAtTheNextTick)
    {
        auto& description = Access::descriptionLabel (*editor);
        auto& guide = Access::controlGuideLabel (*editor);
        EXPECT_EQ (description.getText(), SystemCatalogue::systemDescriptions (0)[0]);
        EXPECT_EQ (guide.getText(), SystemCatalogue::controlGuide (0));

        setPlain ("mathFamily", 2.0f);
        setPlain ("sequenceFormula", 8.0f);
        // Setting the parameters alone does not change the texts; only the tick below refreshes
        // the description, guide and header.
        EXPECT_EQ (description.getText(), SystemCatalogue::systemDescriptions (0)[0]);

        tick();
        // Descriptions are indexed by family and then formula: family 2, formula 8.
        EXPECT_EQ (description.getText(), SystemCatalogue::systemDescriptions (2)[8]);
        EXPECT_EQ (guide.getText(), SystemCatalogue::controlGuide (2));
        EXPECT_EQ (headerText(), header ("Sequences", "Collatz"));
    }

    TEST_F (ActionTest, EnablingFollowsOsc2TheGateSourceAndTheScope)
    {
        const char* osc2Dependants[] { "osc2IntervalBox", "musicalIntervalCaption", "fineKnob", "oscBalanceKnob" };

        // "osc2Enabled" is off by default: the dependants are disabled from the first frame.
        for (auto* name : osc2Dependants)
            EXPECT_FALSE (child (name).isEnabled()) << name;

        EXPECT_TRUE (child ("velocityKnob").isEnabled());

        setPlain ("osc2Enabled", 1.0f);                     // through the toggle's attachment, without a tick
        for (auto* name : osc2Dependants)
            EXPECT_TRUE (child (name).isEnabled()) << name;

        // Pairs of gate mode and whether the threshold knob should be enabled; among the modes
        // tried, only 2 and 7 enable it.
        const std::pair<int, bool> gateModes[] { { 0, false }, { 1, false }, { 2, true }, { 3, false }, { 7, true }, { 6, false } };

        for (auto [mode, enabled] : gateModes)
        {
            setPlain ("gateMode", (float) mode);
            tick();
            EXPECT_EQ (child ("thresholdKnob").isEnabled(), enabled) << "gate mode " << mode;
        }

        const char* scopeControls[] { "scopeChannelBox", "scopeTimebaseBox", "scopeTriggerModeBox", "xyScaleKnob",
                                      "phosphorKnob", "pointSizeKnob", "hudNoteFormatCaption", "trailLengthCaption",
                                      "trailStyleCaption" };

        // The scope controls follow scopeEnabled at the next tick in both directions, while the
        // scope and freeze toggles stay enabled either way.
        for (bool on : { false, true })
        {
            setPlain ("scopeEnabled", on ? 1.0f : 0.0f);
            tick();

            for (auto* name : scopeControls)
                EXPECT_EQ (child (name).isEnabled(), on) << name;

            EXPECT_TRUE (child ("scopeToggle").isEnabled());
            EXPECT_TRUE (child ("freezeToggle").isEnabled());
        }
    }

    TEST_F (ActionTest, ResetReturnsEveryParameterInItsOwnGestureAndRequestsAReset)
    {
        // Moves each parameter to the far side of its default, so the reset has a change to write
        // for every one. The value is 0.9 if the default is below 0.5 and 0.1 otherwise; a default
        // of 0.25 becomes 0.9.
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.9f : 0.1f);

        tick();
        // Moving parameters must not request a reset by itself; only the button should.
        ASSERT_FALSE (processor.isResetPending());

        GestureCounter gestures (processor);
        click (Access::resetButton (*editor));

        EXPECT_TRUE (processor.isResetPending());

        for (auto* p : processor.getParameters())
        {
            EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (64);
            // One begin and one end per parameter: each reset write is its own gesture.
            EXPECT_EQ (gestures.begins (p->getParameterIndex()), 1) << p->getName (64);
            EXPECT_EQ (gestures.ends (p->getParameterIndex()), 1) << p->getName (64);
        }

        tick();
        // After the tick, the header and the selector show the default family and system.
        EXPECT_EQ (headerText(), header ("Waves", "Sine"));
        EXPECT_EQ (Access::systemSelector (*editor).getText(), "Sine");
    }

    TEST_F (ActionTest, PanicOnlyRequestsAReset)
    {
        // Moves the cutoff off its default, so a panic that also reset parameters would show in
        // the comparison below.
        setPlain ("filterCutoff", 300.0f);
        std::vector<float> before;

        for (auto* p : processor.getParameters())
            before.push_back (p->getValue());

        GestureCounter gestures (processor);
        click (Access::panicButton (*editor));

        EXPECT_TRUE (processor.isResetPending());
        // No gestures means panic wrote no parameter, and the loop confirms every value is
        // unchanged.
        EXPECT_EQ (gestures.totalBegins(), 0);

        for (int i = 0; i < processor.getParameters().size(); ++i)
            EXPECT_FLOAT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i]);
    }

    TEST_F (ActionTest, AboutShowsTheOverlayInFrontAndShowingOrHidingTwiceIsHarmless)
    {
        auto* overlay = Access::aboutOverlay (*editor);
        ASSERT_NE (overlay, nullptr);

        click (Access::aboutButton (*editor));
        EXPECT_TRUE (overlay->isVisible());
        // The overlay is the last child, so it is drawn above every other child.
        EXPECT_EQ (editor->getChildren().getLast(), overlay);

        editor->showAboutOverlay();
        EXPECT_TRUE (overlay->isVisible());

        // The repeated show above and the repeated hide here change nothing.
        editor->hideAboutOverlay();
        editor->hideAboutOverlay();
        EXPECT_FALSE (overlay->isVisible());
    }
}
