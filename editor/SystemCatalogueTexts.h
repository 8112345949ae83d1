#pragma once

#include <juce_core/juce_core.h>

/** The catalogue's texts as data: each family's system descriptions and formula texts in
    choice order (the names are the processor's own choice lists), and the five knob guides.
    Built when the module loads; read through SystemCatalogue.
*/
namespace SystemCatalogueTexts
{
    /** Two-paragraph descriptions, one per system, in choice order. */
    extern const juce::StringArray wavesDescriptions, geometryDescriptions, sequenceDescriptions,
                                   chaosDescriptions, bitwiseDescriptions;

    /** One-line formula texts, one per system, in choice order. */
    extern const juce::StringArray wavesFormulas, geometryFormulas, sequenceFormulas,
                                   chaosFormulas, bitwiseFormulas;

    /** The knob guide of each family, in family order. */
    extern const juce::StringArray controlGuides;
}
