/*
 * Maps a family index to the lists in ParameterChoices and SystemCatalogueTexts, and reads
 * processor parameters to tell the editor which family and system are current. Each list getter
 * passes five pointers, always in the same family order, to listForFamily, so index k means the
 * same family in every list. currentFamily and currentSystem read raw values through rawValueOr
 * and turn them into list indexes with indexFromRawValue, which keeps them inside the list.
 * formatTrimmed turns a float into short display text.
 */
#include "SystemCatalogue.h"

#include "SystemCatalogueTexts.h"
#include "processor/LyrandelAudioProcessor.h"
#include "processor/ParameterChoices.h"

#include <array>
#include <cmath>

namespace SystemCatalogue
{
    namespace
    {
        // limitFamily, listForFamily, controlGuide and the parameter ID table all depend on this
        // count.
        constexpr int numFamilies = 5;

        int limitFamily (int family)
        {
            return juce::jlimit (0, numFamilies - 1, family);
        }

        /** Families 1..4 pick their own list; 0 and anything else pick the Waves list. */
        const juce::StringArray& listForFamily (int family, const std::array<const juce::StringArray*, numFamilies>& lists)
        {
            // Example: family 7 or -1 gives the Waves list here, while limitFamily clamps 7 to 4,
            // Bitwise.
            return *lists[(size_t) (family >= 1 && family < numFamilies ? family : 0)];
        }

        /** The nearest valid index of a list of the given size. The value is limited before rounding,
            so a huge stored value cannot overflow the integer conversion. */
        int indexFromRawValue (float rawValue, int listSize)
        {
            if (std::isnan (rawValue) || listSize <= 0)
                return 0;

            // Example: raw 2.6 with 5 entries gives 3, and 9.0 gives 4; NaN or an empty list gives
            // 0.
            return juce::roundToInt (juce::jlimit (0.0f, (float) (listSize - 1), rawValue));
        }
    }

    const juce::StringArray& familyNames()
    {
        return ParameterChoices::families;
    }

    const juce::StringArray& systemNames (int family)
    {
        return listForFamily (family, { &ParameterChoices::wavesSystems, &ParameterChoices::geometrySystems,
                                        &ParameterChoices::sequenceSystems, &ParameterChoices::chaosSystems,
                                        &ParameterChoices::bitwiseSystems });
    }

    const juce::StringArray& systemFormulas (int family)
    {
        namespace Texts = SystemCatalogueTexts;
        return listForFamily (family, { &Texts::wavesFormulas, &Texts::geometryFormulas, &Texts::sequenceFormulas,
                                        &Texts::chaosFormulas, &Texts::bitwiseFormulas });
    }

    const juce::StringArray& systemDescriptions (int family)
    {
        namespace Texts = SystemCatalogueTexts;
        return listForFamily (family, { &Texts::wavesDescriptions, &Texts::geometryDescriptions,
                                        &Texts::sequenceDescriptions, &Texts::chaosDescriptions,
                                        &Texts::bitwiseDescriptions });
    }

    juce::String controlGuide (int family)
    {
        if (family < 0 || family >= numFamilies)
            return {};

        return SystemCatalogueTexts::controlGuides[family];
    }

    juce::String systemParameterId (int family)
    {
        // Same family order as the lists in systemNames.
        static constexpr std::array<const char*, numFamilies> ids { "waveFormula", "geometryFormula", "sequenceFormula",
                                                                    "chaosFormula", "bitwiseFormula" };
        return ids[(size_t) limitFamily (family)];
    }

    int currentFamily (const LyrandelAudioProcessor& processor)
    {
        // Example: a stored mathFamily of 3.4 gives family 3.
        return indexFromRawValue (rawValueOr (processor, "mathFamily", 0.0f), familyNames().size());
    }

    int currentSystem (const LyrandelAudioProcessor& processor, int family)
    {
        // One family for both the parameter and the list, so an out-of-range family cannot read
        // one family's selector against another family's list.
        const auto limited = limitFamily (family);
        return indexFromRawValue (rawValueOr (processor, systemParameterId (limited), 0.0f),
                                  systemNames (limited).size());
    }

    float rawValueOr (const LyrandelAudioProcessor& processor, const juce::String& parameterId, float fallback)
    {
        // getRawParameterValue gives null for an unknown ID. Otherwise the atomic load lets the
        // editor read a value that audio processing may be writing at the same time.
        if (auto* value = processor.parameterTree.getRawParameterValue (parameterId))
            return value->load();

        return fallback;
    }

    juce::String formatTrimmed (float value)
    {
        // Example: 1.5 prints as "1.50" and trims to "1.5". 100 prints as "100.00" and trims to
        // "100.", because trimming stops at the point; the point is then dropped, giving "100".
        auto text = juce::String ((double) value, 2).trimCharactersAtEnd ("0");

        if (text.endsWithChar ('.'))
            text = text.dropLastCharacters (1);

        // a small negative value rounds to "-0.00", which reads as zero
        return text == "-0" ? juce::String ("0") : text;
    }
}
