/*
 * Builds a table of parameter value cells once, then copies those values into a SettingsSnapshot
 * on each read. visitSettings names every setting with its kind and default in one fixed list. The
 * constructor walks that list with CellFinder, which looks each id up and stores its cell by
 * position. read walks the same list with CellReader, which takes the cells back in that order and
 * converts each value into its field. Both walks pair cells by position rather than by id, so the
 * list order alone decides which cell feeds which field. The constructor asserts that the list has
 * exactly numSettings entries.
 */
#include "SettingsReader.h"

#include <cmath>

namespace
{
    /** Every setting the snapshot holds, in one list: the reader's constructor finds the
        cells through it, and read() fills the snapshot through it in the same order.
    */
    template <typename Visitor>
    void visitSettings (SettingsSnapshot& s, Visitor& v) noexcept
    {
        // A default-constructed snapshot supplies each setting's fallback, so a missing or
        // non-finite value reads as the snapshot's own default.
        const SettingsSnapshot d;

        v.flag ("mathEnabled", s.mathEnabled, d.mathEnabled);
        v.flag ("resetOnNote", s.resetOnNote, d.resetOnNote);
        // For a choice, the last number is the count of options; 3 here allows 0, 1 and 2.
        v.choice ("midiOutputMode", s.midiOutputMode, d.midiOutputMode, 3);
        v.choice ("mathFamily", s.mathFamily, d.mathFamily, 5);
        v.choice ("rate", s.rate, d.rate, 12);
        // For an integer, the two numbers are the inclusive minimum and maximum: a stored 2.6 for
        // steps rounds to 3 and is then raised to 4.
        v.integer ("steps", s.steps, d.steps, 4, 64);
        v.integer ("mathRange", s.mathRange, d.mathRange, 1, 24);
        v.choice ("scale", s.scale, d.scale, 14);
        v.choice ("traversal", s.traversal, d.traversal, 6);
        v.choice ("wrapMode", s.wrapMode, d.wrapMode, 4);
        v.choice ("pitchMode", s.pitchMode, d.pitchMode, 4);
        v.number ("valueOffset", s.valueOffset, d.valueOffset);
        v.number ("valueCurve", s.valueCurve, d.valueCurve);
        v.choice ("gateMode", s.gateMode, d.gateMode, 8);
        v.number ("gateThreshold", s.gateThreshold, d.gateThreshold);
        v.number ("gate", s.gate, d.gate);
        v.choice ("velocityMode", s.velocityMode, d.velocityMode, 5);
        v.number ("velocityDepth", s.velocityDepth, d.velocityDepth);
        v.choice ("waveFormula", s.waveFormula, d.waveFormula, 14);
        v.integer ("waveFrequency", s.waveFrequency, d.waveFrequency, 1, 12);
        v.number ("waveWarp", s.waveWarp, d.waveWarp);
        v.number ("waveDamping", s.waveDamping, d.waveDamping);
        v.number ("waveModulation", s.waveModulation, d.waveModulation);
        v.choice ("geometryFormula", s.geometryFormula, d.geometryFormula, 20);
        v.number ("geometryAspect", s.geometryAspect, d.geometryAspect);
        v.number ("geometryRotation", s.geometryRotation, d.geometryRotation);
        v.integer ("geometryOrder", s.geometryOrder, d.geometryOrder, 2, 12);
        v.number ("geometryScan", s.geometryScan, d.geometryScan);
        v.choice ("sequenceFormula", s.sequenceFormula, d.sequenceFormula, 20);
        v.integer ("sequenceModulus", s.sequenceModulus, d.sequenceModulus, 2, 64);
        v.integer ("sequenceSeed", s.sequenceSeed, d.sequenceSeed, 1, 127);
        v.integer ("sequenceStride", s.sequenceStride, d.sequenceStride, 1, 32);
        v.number ("sequenceVariant", s.sequenceVariant, d.sequenceVariant);
        v.choice ("chaosFormula", s.chaosFormula, d.chaosFormula, 20);
        v.number ("chaosSeedX", s.chaosSeedX, d.chaosSeedX);
        v.number ("chaosSeedY", s.chaosSeedY, d.chaosSeedY);
        v.number ("chaosEnergy", s.chaosEnergy, d.chaosEnergy);
        v.integer ("chaosIterations", s.chaosIterations, d.chaosIterations, 1, 64);
        v.choice ("bitwiseFormula", s.bitwiseFormula, d.bitwiseFormula, 20);
        v.integer ("bitShiftA", s.bitShiftA, d.bitShiftA, 0, 15);
        v.integer ("bitShiftB", s.bitShiftB, d.bitShiftB, 0, 15);
        v.integer ("bitMask", s.bitMask, d.bitMask, 3, 255);
        v.integer ("bitStride", s.bitStride, d.bitStride, 1, 32);
        v.flag ("osc2Enabled", s.osc2Enabled, d.osc2Enabled);
        v.number ("oscBalance", s.oscBalance, d.oscBalance);
        v.choice ("osc2Interval", s.osc2Interval, d.osc2Interval, 7);
        v.number ("osc2Detune", s.osc2Detune, d.osc2Detune);
        v.number ("velocityResponse", s.velocityResponse, d.velocityResponse);
        v.number ("attack", s.attack, d.attack);
        v.number ("decay", s.decay, d.decay);
        v.number ("sustain", s.sustain, d.sustain);
        v.number ("release", s.release, d.release);
        v.number ("filterAttack", s.filterAttack, d.filterAttack);
        v.number ("filterDecay", s.filterDecay, d.filterDecay);
        v.number ("filterSustain", s.filterSustain, d.filterSustain);
        v.number ("filterRelease", s.filterRelease, d.filterRelease);
        v.flag ("filterEnabled", s.filterEnabled, d.filterEnabled);
        v.choice ("filterMode", s.filterMode, d.filterMode, 4);
        // A slope is rounded and is true once it reaches 1 or more; a flag is true from 0.5.
        v.slope ("filterSlope", s.filterSlope, d.filterSlope);
        v.number ("filterCutoff", s.filterCutoff, d.filterCutoff);
        v.number ("filterResonance", s.filterResonance, d.filterResonance);
        v.number ("filterEnvAmount", s.filterEnvAmount, d.filterEnvAmount);
        v.number ("filterKeyTrack", s.filterKeyTrack, d.filterKeyTrack);
        v.number ("filterDrive", s.filterDrive, d.filterDrive);
        v.flag ("delayEnabled", s.delayEnabled, d.delayEnabled);
        v.flag ("delaySync", s.delaySync, d.delaySync);
        v.choice ("delayDivision", s.delayDivision, d.delayDivision, 8);
        v.number ("delayTime", s.delayTime, d.delayTime);
        v.number ("delayFeedback", s.delayFeedback, d.delayFeedback);
        v.flag ("delayPingPong", s.delayPingPong, d.delayPingPong);
        v.number ("delayMix", s.delayMix, d.delayMix);
        v.flag ("reverbEnabled", s.reverbEnabled, d.reverbEnabled);
        v.number ("reverbSize", s.reverbSize, d.reverbSize);
        v.number ("reverbDamping", s.reverbDamping, d.reverbDamping);
        v.number ("reverbWidth", s.reverbWidth, d.reverbWidth);
        v.number ("reverbMix", s.reverbMix, d.reverbMix);
        v.number ("output", s.output, d.output);
    }

    /** Records each setting's value cell, in list order. */
    struct CellFinder
    {
        // Writes only while the table has room but counts every call, so a list longer than
        // numSettings trips the constructor's assertion instead of writing past the array. An id
        // the tree lacks yields nullptr, which CellReader turns into the default.
        void find (const char* id) noexcept
        {
            if (next < cells.size())
                cells[next] = tree.getRawParameterValue (id);

            ++next;
        }

        // Every kind does the same lookup; while finding, the field, default and range arguments
        // are ignored.
        template <typename... Rest> void flag (const char* id, Rest&&...) noexcept      { find (id); }
        template <typename... Rest> void choice (const char* id, Rest&&...) noexcept    { find (id); }
        template <typename... Rest> void integer (const char* id, Rest&&...) noexcept   { find (id); }
        template <typename... Rest> void number (const char* id, Rest&&...) noexcept    { find (id); }
        template <typename... Rest> void slope (const char* id, Rest&&...) noexcept     { find (id); }

        const juce::AudioProcessorValueTreeState& tree;
        // Refers to the reader's own array, so the cells found land in the reader itself.
        std::array<const std::atomic<float>*, SettingsReader::numSettings>& cells;
        size_t next = 0;
    };

    /** Reads each setting from its cell, in list order. */
    struct CellReader
    {
        float value (float fallback) noexcept
        {
            // Takes the next cell in list order even when it is null, so each later field stays
            // paired with its own cell.
            const auto* cell = cells[next++];

            if (cell != nullptr)
            {
                const auto v = cell->load();

                // NaN and the infinities fall back to the default.
                if (std::isfinite (v))
                    return v;
            }

            return fallback;
        }

        int32_t whole (int32_t fallback) noexcept
        {
            // finite floats beyond the int range would make roundToInt undefined
            return juce::roundToInt (juce::jlimit (-1.0e9f, 1.0e9f, value ((float) fallback)));
        }

        // The default goes in as 1 or 0, and the result is true from 0.5 up.
        void flag (const char*, bool& field, bool fallback) noexcept          { field = value (fallback ? 1.0f : 0.0f) >= 0.5f; }
        void number (const char*, float& field, float fallback) noexcept      { field = value (fallback); }
        void slope (const char*, bool& field, bool fallback) noexcept         { field = whole (fallback ? 1 : 0) > 0; }

        void choice (const char*, int32_t& field, int32_t fallback, int32_t count) noexcept
        {
            // Rounded, then held within the options: 14.2 with a count of 14 rounds to 14 and is
            // lowered to 13.
            field = juce::jlimit (0, count - 1, whole (fallback));
        }

        void integer (const char*, int32_t& field, int32_t fallback, int32_t minimum, int32_t maximum) noexcept
        {
            field = juce::jlimit (minimum, maximum, whole (fallback));
        }

        // A reference to the reader's cells, so read can stay const; only this walker's position
        // changes.
        const std::array<const std::atomic<float>*, SettingsReader::numSettings>& cells;
        size_t next = 0;
    };
}

SettingsReader::SettingsReader (const juce::AudioProcessorValueTreeState& tree)
{
    // Gives the visitor fields to bind to; CellFinder ignores them.
    SettingsSnapshot unused;
    CellFinder finder { tree, cells };
    visitSettings (unused, finder);
    // A debug check that the list and numSettings agree.
    jassert (finder.next == numSettings);
}

void SettingsReader::read (SettingsSnapshot& settings) const noexcept
{
    // A fresh walker per call starts at cell 0, so read keeps no state between blocks.
    CellReader reader { cells };
    visitSettings (settings, reader);
}
