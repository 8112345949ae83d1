/*
 * Tests EquationDisplay, a text overlay for the selected math family. The static variablesLine
 * lists a family's four knob values. The formula and values texts follow the family and its
 * formula selector straight from the parameters. Parameterised suites feed tables of knob settings
 * and selections through one test body each. Two plain tests check that the view passes mouse
 * clicks through to its parent and that it paints the formula in the upper part and the values in
 * the lower part, on a transparent ground.
 */
#include "editor/EquationDisplay.h"
#include "editor/SystemCatalogue.h"
#include "MathViewTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
    // One row: the family index, the parameter ids and values to set first, and the expected line.
    struct VariablesCase
    {
        int family;
        std::vector<std::pair<const char*, float>> knobs;
        const char* text;
    };

    class EquationVariables : public ::testing::TestWithParam<VariablesCase> {};

    TEST_P (EquationVariables, LineOfTheFamilysKnobs)
    {
        const auto& c = GetParam();
        LyrandelAudioProcessor processor;

        // Knobs are set in table order before the line is read.
        for (const auto& [id, value] : c.knobs)
            setParameterValue (processor, id, value);

        EXPECT_EQ (EquationDisplay::variablesLine (processor, c.family), juce::String (c.text));
    }

    // Families 0 to 4 each list four name=value pairs separated by three spaces. Family 5 and
    // family −1 are outside that set and give an empty line.
    INSTANTIATE_TEST_SUITE_P (Defaults, EquationVariables, ::testing::Values (
        VariablesCase { 0, {}, "f=1   w=0   d=0.2   m=0.3" },
        VariablesCase { 1, {}, "aspect=0.5   rotation=0   order=5   scan=0.2" },
        VariablesCase { 2, {}, "M=12   seed=7   stride=5   variant=0.35" },
        VariablesCase { 3, {}, "x0=0.31   y0=0.27   energy=0.72   iterations=12" },
        VariablesCase { 4, {}, "shiftA=5   shiftB=8   mask=63   stride=5" },
        VariablesCase { 5, {}, "" },
        VariablesCase { -1, {}, "" }));

    // Values are printed with at most two decimals and no trailing zeros: 0.999 becomes "1", 0.126
    // becomes "0.13" and 0.001 becomes "0".
    INSTANTIATE_TEST_SUITE_P (ChangedKnobs, EquationVariables, ::testing::Values (
        VariablesCase { 0, { { "waveFrequency", 3 }, { "waveWarp", 0.35f }, { "waveDamping", 0 }, { "waveModulation", 0.5f } },
                        "f=3   w=0.35   d=0   m=0.5" },
        VariablesCase { 0, { { "waveFrequency", 12 }, { "waveWarp", 1 }, { "waveDamping", 0.999f }, { "waveModulation", 0.126f } },
                        "f=12   w=1   d=1   m=0.13" },
        VariablesCase { 1, { { "geometryAspect", 0.25f }, { "geometryRotation", 0.333f }, { "geometryOrder", 12 }, { "geometryScan", 1 } },
                        "aspect=0.25   rotation=0.33   order=12   scan=1" },
        VariablesCase { 2, { { "sequenceModulus", 64 }, { "sequenceSeed", 1 }, { "sequenceStride", 32 }, { "sequenceVariant", 0.1f } },
                        "M=64   seed=1   stride=32   variant=0.1" },
        VariablesCase { 3, { { "chaosSeedX", 0.001f }, { "chaosSeedY", 0.999f }, { "chaosEnergy", 0 }, { "chaosIterations", 64 } },
                        "x0=0   y0=1   energy=0   iterations=64" },
        VariablesCase { 4, { { "bitShiftA", 0 }, { "bitShiftB", 15 }, { "bitMask", 255 }, { "bitStride", 1 } },
                        "shiftA=0   shiftB=15   mask=255   stride=1" },
        // another family's knobs leave the line alone
        VariablesCase { 4, { { "waveFrequency", 7 }, { "chaosIterations", 3 } }, "shiftA=5   shiftB=8   mask=63   stride=5" }));

    //==============================================================================
    struct FormulaCase
    {
        // The family is a float because it is passed through setParameterValue like any other
        // value.
        float family;
        const char* systemParameter;
        float system;
        const char* formula;
        const char* valuesPrefix;
    };

    class EquationFormula : public ::testing::TestWithParam<FormulaCase> {};

    TEST_P (EquationFormula, FollowsTheParametersAtOnce)
    {
        const auto& c = GetParam();
        LyrandelAudioProcessor processor;
        EquationDisplay view (processor);

        // no block is processed: the view reads the parameters, not the processor's settings
        setParameterValue (processor, "mathFamily", c.family);
        // systemParameter is the formula selector that belongs to the chosen family, or another
        // family's selector in the last case.
        setParameterValue (processor, c.systemParameter, c.system);

        EXPECT_EQ (view.getFormulaText(), juce::String (c.formula));
        // The values text starts with a fixed header followed by variablesLine's first pair.
        EXPECT_TRUE (view.getValuesText().startsWith (juce::String ("CURRENT VALUES  /  ") + c.valuesPrefix))
            << view.getValuesText();
    }

    // The last case selects family 2 but changes the wave selector. The expected text is therefore
    // the sequence family's formula at its own default selection.
    INSTANTIATE_TEST_SUITE_P (Selections, EquationFormula, ::testing::Values (
        FormulaCase { 0, "waveFormula", 0, "y = sin(2*pi*f*t_w)", "f=1" },
        FormulaCase { 0, "waveFormula", 13, "y = 2*frac(((step*f + 13*m)*phi) + w*frac(step/phi)) - 1", "f=" },
        FormulaCase { 1, "geometryFormula", 11, "r = cos(pi/n) / cos(fracSector(th)); x = r*cos(th), y = r*sin(th)", "aspect=" },
        FormulaCase { 2, "sequenceFormula", 5, "y = (-1)^(popcount(n))", "M=" },
        FormulaCase { 3, "chaosFormula", 19, "x(n+1) = a*sin(pi*x(n))", "x0=" },
        FormulaCase { 4, "bitwiseFormula", 9, "y = +1 if (step AND yCoord)==0, else -1", "shiftA=" },
        // the family's own selector counts, not another family's
        FormulaCase { 2, "waveFormula", 6, "F(0)=0, F(1)=1, F(n)=F(n-1)+F(n-2); y = F(n) mod M", "M=" }));

    TEST (EquationDisplay, ClicksFallThroughToWhatLiesBehind)
    {
        LyrandelAudioProcessor processor;
        juce::Component parent;
        EquationDisplay view (processor);
        parent.setSize (400, 200);
        parent.setVisible (true);
        parent.addAndMakeVisible (view);
        view.setBounds (20, 20, 300, 60);

        bool clicksSelf = true, clicksChildren = true;
        // Both flags start true, so the test can tell that the call actually cleared them.
        view.getInterceptsMouseClicks (clicksSelf, clicksChildren);
        EXPECT_FALSE (clicksSelf);
        EXPECT_FALSE (clicksChildren);
        // Point (100, 40) lies inside the view's bounds, 20..320 by 20..80. It still resolves to
        // the parent.
        EXPECT_EQ (parent.getComponentAt (100, 40), &parent);
    }

    TEST (EquationDisplay, DrawsTheFormulaAboveAndTheValuesBelow)
    {
        LyrandelAudioProcessor processor;
        EquationDisplay view (processor);
        view.setSize (808, 58);

        // The image is cleared to transparent so that any pixel with alpha comes from the view.
        juce::Image image (juce::Image::ARGB, 808, 58, true);
        {
            juce::Graphics g (image);
            view.paintEntireComponent (g, true);
        }

        // only text on a transparent ground: some pixels in each part, the formula's in its own colour
        auto inkIn = [&image] (int top, int bottom)
        {
            int ink = 0;

            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ink += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

            return ink;
        };

        // The split is roundToInt(58 × 0.62) = roundToInt(35.96) = 36. Rows 0 to 35 hold the
        // formula and rows 36 to 57 hold the values.
        const auto split = juce::roundToInt (58 * 0.62f);
        EXPECT_GT (inkIn (0, split), 50);
        EXPECT_GT (inkIn (split, 58), 50);
        // Opposite corners stay untouched, so the view fills no background.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (807, 57).getAlpha(), 0);
    }
}
