/*
 * Checks where the editor places each child on each of its ten pages and at several window sizes.
 * The expected positions come from a table written in design units of a 1180 by 772 canvas.
 * placements() lists every child with its design bounds, a bitmask of the pages that show it, and
 * optional bounds for the oscilloscope page (6) and the core page (0). expectedTransform() derives
 * the scale and centring independently of EditorLayout. Further tests measure every choice of
 * every visible combo box with JUCE text fitting, and call EditorLayout's functions directly.
 */
#include "EditorTestSupport.h"

#include "editor/EditorLayout.h"
#include "editor/SystemCatalogue.h"

using namespace EditorTestSupport;

namespace
{
    using Access = LyrandelEditorTestAccess;
    using R = juce::Rectangle<int>;

    // Bit p stands for page p, so a row's mask is tested with row.pages & page (p).
    constexpr unsigned page (int p)     { return 1u << p; }
    // all sets bits 0 to 9, one per page; families sets bits 1 to 5, the pages page (f + 1) of the
    // five families; never leaves a row hidden on every page.
    constexpr unsigned all = 0x3ff, families = 0x3e, core = page (0), scope = page (6), engine = core | scope,
                       synth = page (7), env = page (8), filter = page (9), never = 0;

    /** A child's design bounds and the pages that show it; some move on OSCILLOSCOPE or CORE. */
    struct Placement
    {
        // The component name under which Access::children keys the child.
        juce::String name;
        // Bounds in design units, as getBounds reports them before the canvas transform is
        // applied.
        R bounds;
        // Mask of page bits on which the child must be visible.
        unsigned pages;
        R onScopePage {};     // empty: the same as bounds
        R onCorePage {};      // empty: the same as bounds

        // The scope override applies only to page 6 and the core override only to page 0; every
        // other page uses bounds. For mathDisplay this gives 548, 128, 586, 252 on page 0 and 324,
        // 128, 808, 212 elsewhere.
        R expected (int p) const
        {
            if (p == 6 && ! onScopePage.isEmpty())  return onScopePage;
            if (p == 0 && ! onCorePage.isEmpty())   return onCorePage;
            return bounds;
        }
    };

    std::vector<Placement> placements()
    {
        // One row per child; the first test requires the row count to equal the number of
        // children, so a new child needs a row here. subtitleLabel has empty bounds and the mask
        // never, so it must be hidden on every page.
        std::vector<Placement> rows {
            { "productTitleLabel", { 34, 18, 288, 42 }, all }, { "subtitleLabel", {}, never },
            { "headerLabel", { 326, 18, 390, 42 }, all }, { "resetButton", { 814, 25, 78, 28 }, all },
            { "panicButton", { 898, 25, 78, 28 }, all }, { "aboutButton", { 982, 25, 78, 28 }, all },
            { "outputKnob", { 1082, 5, 82, 72 }, all },

            { "mathEngineToggle", { 54, 148, 176, 29 }, engine, { 54, 148, 186, 29 } },
            { "resetOnNoteToggle", { 54, 187, 176, 29 }, engine, { 54, 187, 186, 29 } },
            { "activeFamilyCaption", { 54, 228, 176, 16 }, engine, { 54, 228, 186, 16 } },
            { "familyBox", { 54, 246, 176, 30 }, engine, { 54, 246, 186, 30 } },
            { "activeFormulaCaption", { 54, 286, 176, 16 }, engine, { 54, 286, 186, 16 } },
            { "systemSelector", { 54, 304, 176, 32 }, engine, { 54, 304, 186, 32 } },
            { "outputRouteCaption", { 54, 340, 176, 14 }, core },
            { "outputRouteBox", { 54, 356, 176, 30 }, core },
            { "rateCaption", { 286, 158, 100, 16 }, engine, { 54, 452, 186, 16 } },
            { "rateBox", { 286, 176, 100, 32 }, engine, { 54, 470, 186, 32 } },
            { "traversalCaption", { 398, 158, 102, 16 }, engine, { 54, 514, 186, 16 } },
            { "traversalBox", { 398, 176, 102, 32 }, engine, { 54, 532, 186, 32 } },
            { "stepsKnob", { 337, 232, 112, 124 }, engine, { 91, 584, 112, 100 } },

            { "mathDisplay", { 324, 128, 808, 212 }, core | families, {}, { 548, 128, 586, 252 } },
            { "equationDisplay", { 324, 400, 808, 58 }, families },
            { "descriptionLabel", { 50, 220, 224, 470 }, families },
            { "controlGuideLabel", { 790, 520, 328, 174 }, families },

            { "scaleCaption", { 54, 452, 160, 16 }, core }, { "scaleBox", { 54, 470, 160, 32 }, core },
            { "valueWrapCaption", { 226, 452, 160, 16 }, core }, { "wrapModeBox", { 226, 470, 160, 32 }, core },
            { "pitchSourceCaption", { 398, 452, 160, 16 }, core }, { "pitchModeBox", { 398, 470, 160, 32 }, core },
            { "rangeKnob", { 78, 532, 112, 120 }, core }, { "offsetKnob", { 250, 532, 112, 120 }, core },
            { "curveKnob", { 422, 532, 112, 120 }, core },
            { "gateSourceCaption", { 620, 452, 240, 16 }, core }, { "gateModeBox", { 620, 470, 240, 32 }, core },
            { "velocitySourceCaption", { 884, 452, 240, 16 }, core }, { "velocityModeBox", { 884, 470, 240, 32 }, core },
            { "thresholdKnob", { 622, 532, 112, 120 }, core }, { "gateLengthKnob", { 812, 532, 112, 120 }, core },
            { "velocityDepthKnob", { 1002, 532, 112, 120 }, core },

            { "oscilloscopeDisplay", { 292, 136, 472, 554 }, scope },
            { "scopeToggle", { 818, 154, 142, 29 }, scope }, { "freezeToggle", { 976, 154, 142, 29 }, scope },
            { "hudNoteFormatCaption", { 818, 204, 300, 16 }, scope }, { "scopeChannelBox", { 818, 222, 300, 32 }, scope },
            { "xyScaleKnob", { 842, 266, 112, 92 }, scope }, { "phosphorKnob", { 982, 266, 112, 92 }, scope },
            { "trailLengthCaption", { 818, 438, 300, 16 }, scope }, { "scopeTimebaseBox", { 818, 456, 300, 32 }, scope },
            { "trailStyleCaption", { 818, 500, 300, 16 }, scope }, { "scopeTriggerModeBox", { 818, 518, 300, 32 }, scope },
            { "pointSizeKnob", { 914, 574, 112, 110 }, scope },

            { "sineDisplay", { 250, 136, 618, 252 }, synth },
            { "oscBalanceKnob", { 44, 246, 84, 118 }, synth }, { "velocityKnob", { 126, 246, 84, 118 }, synth },
            { "osc2Toggle", { 920, 158, 204, 29 }, synth }, { "musicalIntervalCaption", { 920, 201, 204, 16 }, synth },
            { "osc2IntervalBox", { 920, 219, 204, 32 }, synth }, { "fineKnob", { 962, 270, 120, 118 }, synth },
            { "delayToggle", { 55, 468, 110, 29 }, synth }, { "syncToggle", { 175, 468, 82, 29 }, synth },
            { "pingPongToggle", { 267, 468, 125, 29 }, synth }, { "delayDivisionBox", { 402, 468, 154, 29 }, synth },
            { "delayTimeKnob", { 106, 538, 100, 112 }, synth }, { "delayFeedbackKnob", { 256, 538, 100, 112 }, synth },
            { "delayMixKnob", { 406, 538, 100, 112 }, synth }, { "reverbToggle", { 620, 468, 126, 29 }, synth },
            { "reverbSizeKnob", { 634, 538, 100, 112 }, synth }, { "reverbDampingKnob", { 759, 538, 100, 112 }, synth },
            { "reverbWidthKnob", { 884, 538, 100, 112 }, synth }, { "reverbMixKnob", { 1009, 538, 100, 112 }, synth },

            { "envelopeDisplay", { 54, 142, 610, 254 }, env },

            { "filterToggle", { 58, 166, 168, 29 }, filter }, { "filterModeBox", { 58, 224, 168, 34 }, filter },
            { "filterSlopeBox", { 58, 288, 168, 34 }, filter }, { "filterDisplay", { 280, 136, 856, 332 }, filter },
        };

        // Four knob names per family, in the order of families 0 to 4.
        const char* familyKnobs[5][4] {
            { "waveFrequencyKnob", "waveWarpKnob", "waveDampingKnob", "waveModulationKnob" },
            { "geometryAspectKnob", "geometryRotationKnob", "geometryOrderKnob", "geometryScanKnob" },
            { "sequenceModulusKnob", "sequenceSeedKnob", "sequenceStrideKnob", "sequenceVariantKnob" },
            { "chaosSeedXKnob", "chaosSeedYKnob", "chaosEnergyKnob", "chaosIterationsKnob" },
            { "bitShiftAKnob", "bitShiftBKnob", "bitMaskKnob", "bitStrideKnob" },
        };

        for (int f = 0; f < 5; ++f)
        {
            // Each family f has a caption and a box named with its index, shown only on page f +
            // 1.
            rows.push_back ({ "formulaCaption" + juce::String (f), { 56, 154, 212, 16 }, page (f + 1) });
            rows.push_back ({ "formulaBox" + juce::String (f), { 56, 174, 212, 34 }, page (f + 1) });

            // The knobs sit 108 units apart from x 326, so the fourth starts at 650 and ends at
            // 754.
            for (int i = 0; i < 4; ++i)
                rows.push_back ({ familyKnobs[f][i], { 326 + 108 * i, 516, 104, 124 }, page (f + 1) });
        }

        const char* amplitude[] { "attackKnob", "decayKnob", "sustainKnob", "releaseKnob" };
        const char* filterEnvelope[] { "filterAttackKnob", "filterDecayKnob", "filterSustainKnob", "filterReleaseKnob" };
        const char* filterKnobs[] { "cutoffKnob", "resonanceKnob", "envAmountKnob", "keyTrackKnob", "driveKnob" };

        // The amplitude envelope knobs step 112 from x 682, and the filter envelope knobs step 230
        // from x 190; both sets show only on page 8.
        for (int i = 0; i < 4; ++i)
        {
            rows.push_back ({ amplitude[i], { 682 + 112 * i, 190, 96, 118 }, env });
            rows.push_back ({ filterEnvelope[i], { 190 + 230 * i, 518, 100, 124 }, env });
        }

        // Five filter knobs step 190 from x 160, so the last is at 920; they show only on page 9.
        for (int i = 0; i < 5; ++i)
            rows.push_back ({ filterKnobs[i], { 160 + 190 * i, 552, 100, 132 }, filter });

        // Ten tabs step 111 from x 37, so the last is at 1036; they show on every page.
        for (int i = 0; i < 10; ++i)
            rows.push_back ({ "tab" + juce::String (i), { 37 + 111 * i, 15, 106, 30 }, all });

        return rows;
    }

    /** The canvas transforms, written out from the placement rules rather than taken from the layout code. */
    juce::AffineTransform expectedTransform (int w, int h, bool content)
    {
        // The scale is the smaller ratio, so the whole canvas fits the window; at 1000 by 700 that
        // is min (0.847, 0.907) ≈ 0.847.
        const auto s = juce::jmin ((float) w / 1180.0f, (float) h / 772.0f);
        // The leftover space is split evenly on both sides; at 1000 by 700, ox = 0 and oy = (700 −
        // 654.2) / 2 ≈ 22.9.
        const auto ox = ((float) w - 1180.0f * s) / 2.0f;
        const auto oy = ((float) h - 772.0f * s) / 2.0f;
        // Content rows sit 52 design units lower, scaled with the canvas; tabs get no such offset.
        return { s, 0.0f, ox, 0.0f, s, oy + (content ? 52.0f * s : 0.0f) };
    }

    struct PageTest : EditorFixture {};

    // Selects each page in turn and checks every row's visibility and its untransformed bounds.
    TEST_F (PageTest, EveryChildHasItsBoundsAndVisibilityOnEveryPage)
    {
        const auto rows = placements();
        const auto children = Access::children (*editor);
        // Fails when a child is added or removed without a matching row.
        ASSERT_EQ (rows.size(), children.size()) << "every child of the window has a row";

        for (int p = 0; p < 10; ++p)
        {
            editor->selectPage (p);

            for (auto& row : rows)
            {
                SCOPED_TRACE (row.name + " on page " + juce::String (p));
                ASSERT_EQ (children.count (row.name), (size_t) 1);
                auto* c = children.at (row.name);

                // A child is visible exactly when the row's mask has this page's bit.
                EXPECT_EQ (c->isVisible(), (row.pages & page (p)) != 0);
                EXPECT_EQ (c->getBounds(), row.expected (p));
            }
        }
    }

    // Resizes to wide, tall, half, double and uneven sizes. On pages 0 and 6 it compares each
    // child's bounds in the parent, which include the child's transform, with the expected bounds
    // run through expectedTransform.
    TEST_F (PageTest, ChildrenFollowTheScaledCanvasAtEverySize)
    {
        const auto rows = placements();
        const auto children = Access::children (*editor);
        const std::pair<int, int> sizes[] { { 1180, 772 }, { 1770, 772 }, { 1770, 579 }, { 885, 1158 },
                                            { 885, 579 }, { 1770, 1158 }, { 1000, 700 } };

        for (auto [w, h] : sizes)
        {
            editor->setSize (w, h);

            for (int p : { 0, 6 })
            {
                editor->selectPage (p);

                for (auto& row : rows)
                {
                    SCOPED_TRACE (row.name + " at " + juce::String (w) + " x " + juce::String (h));
                    auto* c = children.at (row.name);
                    // Rows whose name starts with "tab" use the transform without the content
                    // offset.
                    const auto t = expectedTransform (w, h, ! row.name.startsWith ("tab"));
                    // getSmallestIntegerContainer rounds outward, so a fractional left edge such
                    // as 442.5 becomes 442.
                    EXPECT_EQ (c->getBoundsInParent(), row.expected (p).toFloat().transformedBy (t).getSmallestIntegerContainer());

                    // Inside the resize limits every child lies within the window.
                    if (! row.bounds.isEmpty())
                    {
                        EXPECT_TRUE (editor->getLocalBounds().contains (c->getBoundsInParent()));
                    }
                }
            }

            auto* overlay = Access::aboutOverlay (*editor);
            ASSERT_NE (overlay, nullptr);
            // The overlay spans the whole window with an identity transform, so it is not scaled
            // with the canvas.
            EXPECT_EQ (overlay->getBoundsInParent(), editor->getLocalBounds());
            EXPECT_TRUE (overlay->getTransform().isIdentity());
        }
    }

    //==============================================================================
    /** Whether a choice box's current text, as its label draws it, reads in full: measured with
        the font and text area the look-and-feel draws it in, through JUCE's own fitting, no glyph
        may be squeezed or left out. Text that fits at the base class's font must keep that font.
    */
    ::testing::AssertionResult choiceReadsInFull (juce::ComboBox& box)
    {
        // If the box has several Label children, the last one found is measured.
        juce::Label* label = nullptr;

        for (auto* c : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (c))
                label = l;

        if (label == nullptr)
            return ::testing::AssertionFailure() << "the box has no text label";

        // A dynamic_cast to a reference throws std::bad_cast if the label's look-and-feel does not
        // derive from LookAndFeel_V2.
        auto& lf = dynamic_cast<juce::LookAndFeel_V2&> (label->getLookAndFeel());
        const auto font = lf.getLabelFont (*label);
        // The text area is the label's bounds less its border size, in floating point.
        const auto area = lf.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds()).toFloat();
        const auto text = label->getText();

        juce::GlyphArrangement natural, drawn;
        // natural is the text on one unconstrained line. drawn is what JUCE's fitting produces in
        // the area, using the label's minimum horizontal scale. It allows as many lines as whole
        // font heights fit, and at least one.
        natural.addLineOfText (font, text, 0.0f, 0.0f);
        drawn.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                             label->getJustificationType(), juce::jmax (1, (int) (area.getHeight() / font.getHeight())),
                             label->getMinimumHorizontalScale());

        const auto failure = [&]
        {
            return ::testing::AssertionFailure() << "\"" << text << "\" at font height " << font.getHeight()
                                                 << ", width " << natural.getBoundingBox (0, -1, true).getWidth()
                                                 << " in a text area " << area.getWidth() << " wide: ";
        };

        // A different glyph count means the fitting dropped or replaced characters.
        if (drawn.getNumGlyphs() != natural.getNumGlyphs())
            return failure() << "drawn shortened";

        for (int i = 0; i < drawn.getNumGlyphs(); ++i)
        {
            const auto& d = drawn.getGlyph (i);
            const auto& n = natural.getGlyph (i);

            // Each glyph must have the same character and the same width within 0.001; a narrower
            // glyph means horizontal squeezing.
            if (d.getCharacter() != n.getCharacter() || std::abs ((d.getRight() - d.getLeft()) - (n.getRight() - n.getLeft())) > 0.001f)
                return failure() << "drawn squeezed";
        }

        const auto bounds = drawn.getBoundingBox (0, -1, true);

        // Allows 0.01 units of rounding at either edge.
        if (bounds.getX() < area.getX() - 0.01f || bounds.getRight() > area.getRight() + 0.01f)
            return failure() << "drawn outside its area";

        juce::LookAndFeel_V4 base;
        const auto baseFont = base.getComboBoxFont (box);

        // Text that fits the area at the base LookAndFeel_V4 combo box font must be drawn in that
        // font, so any other font is reported as a needless shrink.
        if (juce::GlyphArrangement::getStringWidth (baseFont, text) <= area.getWidth() && font != baseFont)
            return failure() << "shrunk although it fits at height " << baseFont.getHeight();

        return ::testing::AssertionSuccess();
    }

    TEST_F (PageTest, EveryChoiceOfEveryBoxReadsInFullAtEverySize)
    {
        const auto children = Access::children (*editor);
        auto& selector = Access::systemSelector (*editor);

        // Selects each item without notification, so no handler writes a parameter while the text
        // is measured.
        const auto checkEveryItem = [&] (const juce::String& name, juce::ComboBox& box)
        {
            for (int i = 0; i < box.getNumItems(); ++i)
            {
                box.setSelectedItemIndex (i, juce::dontSendNotification);
                EXPECT_TRUE (choiceReadsInFull (box)) << name;
            }
        };

        for (auto [w, h] : { std::pair { 885, 579 }, std::pair { 1180, 772 }, std::pair { 1770, 1158 } })
        {
            editor->setSize (w, h);

            for (int p = 0; p < 10; ++p)
            {
                SCOPED_TRACE ("page " + juce::String (p) + " at " + juce::String (w) + " x " + juce::String (h));
                editor->selectPage (p);

                // Checks every visible combo box except the selector, whose items depend on the
                // family and are checked separately below.
                for (auto& [name, child] : children)
                    if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box != &selector && box->isVisible())
                        checkEveryItem (name, *box);

                // The selector holds the current family's system names.
                if (selector.isVisible())
                {
                    for (int family = 0; family < 5; ++family)
                    {
                        // A family's list reaches the selector only after a tick; checking the
                        // first item confirms the list was swapped before it is measured.
                        setPlain ("mathFamily", (float) family);
                        tick();
                        ASSERT_EQ (selector.getItemText (0), SystemCatalogue::systemNames (family)[0]);
                        checkEveryItem ("systemSelector", selector);
                    }
                }
            }
        }
    }

    // On page 6 the steps knob moves into the lower column position, and the value view is hidden
    // while keeping its base bounds. Back on page 0, the steps knob returns and the view takes its
    // wider core bounds.
    TEST_F (PageTest, SwitchingToTheScopePageAndBackMovesTheEngineColumnAndTheValueView)
    {
        auto& display = child ("mathDisplay");
        auto& steps = child ("stepsKnob");

        editor->selectPage (6);
        EXPECT_EQ (display.getBounds(), R (324, 128, 808, 212));
        EXPECT_FALSE (display.isVisible());
        EXPECT_EQ (steps.getBounds(), R (91, 584, 112, 100));

        editor->selectPage (0);
        EXPECT_EQ (display.getBounds(), R (548, 128, 586, 252));
        EXPECT_TRUE (display.isVisible());
        EXPECT_EQ (steps.getBounds(), R (337, 232, 112, 124));
    }

    //==============================================================================
    TEST (EditorLayout, CentresTheScaledCanvasInAnyWindow)
    {
        struct Row { int w, h; float s, ox, oy; };
        // Worked rows: 1770 by 772 keeps scale 1 from the height and centres with ox = (1770 −
        // 1180) / 2 = 295. 885 by 1158 takes scale 0.75 from the width, with oy = (1158 − 579) / 2
        // = 289.5.
        const Row rows[] { { 1180, 772, 1.0f, 0.0f, 0.0f }, { 1770, 772, 1.0f, 295.0f, 0.0f },
                           { 1770, 579, 0.75f, 442.5f, 0.0f }, { 885, 1158, 0.75f, 0.0f, 289.5f },
                           { 885, 579, 0.75f, 0.0f, 0.0f }, { 1770, 1158, 1.5f, 0.0f, 0.0f } };

        for (auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.w) + " x " + juce::String (row.h));
            const auto placement = EditorLayout::placementFor (row.w, row.h);
            EXPECT_FLOAT_EQ (placement.scale, row.s);
            EXPECT_FLOAT_EQ (placement.offsetX, row.ox);
            EXPECT_FLOAT_EQ (placement.offsetY, row.oy);

            // The first tab's top-left corner goes through the tab transform, which has no content
            // offset.
            float x = 37.0f, y = 15.0f;
            EditorLayout::tabTransform (row.w, row.h).transformPoint (x, y);
            EXPECT_FLOAT_EQ (x, row.s * 37.0f + row.ox);
            EXPECT_FLOAT_EQ (y, row.s * 15.0f + row.oy);

            // The content sits the content offset lower, scaled with the canvas.
            x = 34.0f, y = 18.0f;
            EditorLayout::contentTransform (row.w, row.h).transformPoint (x, y);
            EXPECT_FLOAT_EQ (x, row.s * 34.0f + row.ox);
            EXPECT_FLOAT_EQ (y, row.s * (18.0f + 52.0f) + row.oy);
        }

        // At the design size the design units are pixels: the title label sits at (34, 70).
        auto title = juce::Rectangle<float> (34.0f, 18.0f, 288.0f, 42.0f).transformedBy (EditorLayout::contentTransform (1180, 772));
        // Here the scale is 1 and the offsets are 0, so only the 52-unit content offset moves the
        // title, from y 18 to 70.
        EXPECT_EQ (title, juce::Rectangle<float> (34.0f, 70.0f, 288.0f, 42.0f));
    }

    TEST (EditorLayout, EngineColumnHasTwoArrangements)
    {
        // Page 0 places the output route in the engine column, and page 6 does not.
        const auto coreColumn = EditorLayout::engineColumn (0);
        const auto scopeColumn = EditorLayout::engineColumn (6);
        EXPECT_TRUE (coreColumn.placesOutputRoute);
        EXPECT_FALSE (scopeColumn.placesOutputRoute);

        // The other pages tried here share the core column's steps position.
        for (int p : { 1, 5, 7, 9 })
            EXPECT_EQ (EditorLayout::engineColumn (p).steps, coreColumn.steps);

        EXPECT_EQ (EditorLayout::mathDisplay (0), R (548, 128, 586, 252));
        // Page 0 gets the wider value view, while a family page such as 3 gets the base bounds.
        EXPECT_EQ (EditorLayout::mathDisplay (3), R (324, 128, 808, 212));
    }
}
