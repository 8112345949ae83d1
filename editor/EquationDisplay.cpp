/*
 * Builds two text lines from the processor's parameters and paints them: the selected system's
 * formula in the upper part of the view, and the selected family's knob values below it. A table
 * indexed by family number gives each knob its printed label, its parameter id and whether it
 * prints as a whole number. variablesLine walks one row of that table. paint asks for both strings
 * again on every repaint, so nothing is kept between frames.
 */
#include "EquationDisplay.h"

#include "SystemCatalogue.h"
#include "processor/LyrandelAudioProcessor.h"

#include <array>

namespace
{
    /** One knob of a family as the values line shows it. */
    struct KnobValue
    {
        const char* label;
        const char* parameterId;
        bool isInteger;
    };

    using FamilyKnobs = std::array<KnobValue, 4>;

    // Row i belongs to family i as passed to variablesLine, and each row holds exactly four knobs.
    // A family number past the last row yields an empty line, so a new family needs a row here
    // before it shows any values.
    const std::array<FamilyKnobs, 5> familyKnobs {{
        {{ { "f=", "waveFrequency", true }, { "w=", "waveWarp", false },
           { "d=", "waveDamping", false }, { "m=", "waveModulation", false } }},
        {{ { "aspect=", "geometryAspect", false }, { "rotation=", "geometryRotation", false },
           { "order=", "geometryOrder", true }, { "scan=", "geometryScan", false } }},
        {{ { "M=", "sequenceModulus", true }, { "seed=", "sequenceSeed", true },
           { "stride=", "sequenceStride", true }, { "variant=", "sequenceVariant", false } }},
        {{ { "x0=", "chaosSeedX", false }, { "y0=", "chaosSeedY", false },
           { "energy=", "chaosEnergy", false }, { "iterations=", "chaosIterations", true } }},
        {{ { "shiftA=", "bitShiftA", true }, { "shiftB=", "bitShiftB", true },
           { "mask=", "bitMask", true }, { "stride=", "bitStride", true } }},
    }};
}

EquationDisplay::EquationDisplay (LyrandelAudioProcessor& processor)
    : audioProcessor (processor)
{
    setInterceptsMouseClicks (false, false);
}

juce::String EquationDisplay::variablesLine (const LyrandelAudioProcessor& processor, int family)
{
    if (family < 0 || family >= (int) familyKnobs.size())
        return {};

    juce::StringArray parts;

    for (const auto& knob : familyKnobs[(size_t) family])
    {
        // A parameter the catalogue cannot read is shown with the fallback of 0 passed here.
        const auto value = SystemCatalogue::rawValueOr (processor, knob.parameterId, 0.0f);
        // Integer knobs are rounded, so a stored 2.6 prints as "3". The others go through
        // formatTrimmed.
        parts.add (knob.label + (knob.isInteger ? juce::String (juce::roundToInt (value))
                                                : SystemCatalogue::formatTrimmed (value)));
    }

    return parts.joinIntoString ("   ");
}

juce::String EquationDisplay::getFormulaText() const
{
    const auto family = SystemCatalogue::currentFamily (audioProcessor);
    return SystemCatalogue::systemFormulas (family)[SystemCatalogue::currentSystem (audioProcessor, family)];
}

juce::String EquationDisplay::getValuesText() const
{
    return "CURRENT VALUES  /  " + variablesLine (audioProcessor, SystemCatalogue::currentFamily (audioProcessor));
}

void EquationDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The formula gets the upper 62% of the height and may wrap onto two lines, squeezed
    // horizontally down to 82% before it is cut. The values get the remaining 38% on one
    // unsqueezed line. For a 100 px tall view that is 62 px and 38 px.
    const auto topHeight = juce::jmin (bounds.getHeight(), bounds.getHeight() * 0.62f);
    const juce::Rectangle<int> top (0, 0, juce::roundToInt (bounds.getWidth()), juce::roundToInt (topHeight));
    const juce::Rectangle<int> bottom (0, juce::roundToInt (topHeight), juce::roundToInt (bounds.getWidth()),
                                      juce::roundToInt (bounds.getHeight() - topHeight));

    g.setColour (juce::Colour (0xffdae0f0).withAlpha ((juce::uint8) 235));
    g.setFont (juce::Font (juce::FontOptions (14.0f)));
    g.drawFittedText (getFormulaText(), top, juce::Justification::centred, 2, 0.82f);

    g.setColour (juce::Colour (0xff8ebeff).withAlpha ((juce::uint8) 184));
    g.setFont (juce::Font (juce::FontOptions (11.0f)));
    g.drawFittedText (getValuesText(), bottom, juce::Justification::centred, 1, 1.0f);
}
