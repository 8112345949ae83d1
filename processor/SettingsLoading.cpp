/*
 * Copies the current value of every sound and sequence parameter from the value tree into the
 * settings record, one field at a time. loadValue reads a parameter's raw cell and falls back to a
 * given default when the ID is unknown or the stored float is not finite. readBool, readInt and
 * readFloat shape that float into the field's type. loadSettings then clamps ints and choice
 * indices so each field stays in its range, taking its fallbacks from a default-constructed
 * SettingsSnapshot.
 */
#include "LyrandelAudioProcessor.h"

namespace
{
    // getRawParameterValue gives null for an ID the tree does not hold, so a mistyped ID yields
    // the fallback rather than a null dereference.
    float loadValue (const juce::AudioProcessorValueTreeState& tree, const char* id, float fallback) noexcept
    {
        // looked up at every call: no cached pointer to go stale
        if (auto* cell = tree.getRawParameterValue (id))
        {
            const auto value = cell->load();

            // NaN or infinity in a cell is replaced by the fallback, so a NaN cutoff reads as the
            // default 7600.
            if (std::isfinite (value))
                return value;
        }

        return fallback;
    }
}

bool LyrandelAudioProcessor::readBool (const char* id, bool defaultValue) const noexcept
{
    // A bool parameter's raw value is 0 or 1, and 0.5 splits them. The fallback is encoded the
    // same way, so a missing ID with default true gives 1.0 and reads true.
    return loadValue (parameterTree, id, defaultValue ? 1.0f : 0.0f) >= 0.5f;
}

int32_t LyrandelAudioProcessor::readInt (const char* id, int32_t defaultValue) const noexcept
{
    // The raw value of an int or choice parameter is its number as a float, for example 16.0 for
    // 16 steps. Rounding to nearest turns a stray 3.6 into 4.
    const auto value = loadValue (parameterTree, id, (float) defaultValue);
    // finite floats beyond the int range would make roundToInt undefined
    return juce::roundToInt (juce::jlimit (-1.0e9f, 1.0e9f, value));
}

float LyrandelAudioProcessor::readFloat (const char* id, float defaultValue) const noexcept
{
    // Floats get only the finite check in loadValue; no range clamp is applied here.
    return loadValue (parameterTree, id, defaultValue);
}

void LyrandelAudioProcessor::loadSettings() noexcept
{
    // d supplies every fallback, so a missing or non-finite parameter reads as the field's initial
    // value in SettingsSnapshot.
    const SettingsSnapshot d;
    // Fields are written straight into the member, not into a local copy. Readers must therefore
    // copy it under the callback lock, as getSettings does.
    auto& s = settings;

    // Clamps an index into 0..count-1. A raw 17 for mathFamily (count 5) becomes 4, and a negative
    // index becomes 0.
    const auto choice = [this] (const char* id, int32_t defaultValue, int32_t count)
    {
        return juce::jlimit (0, count - 1, readInt (id, defaultValue));
    };

    // Clamps to the same bounds the layout gives the parameter, for example steps to 4..64.
    const auto integer = [this] (const char* id, int32_t defaultValue, int32_t minimum, int32_t maximum)
    {
        return juce::jlimit (minimum, maximum, readInt (id, defaultValue));
    };

    s.mathEnabled      = readBool ("mathEnabled", d.mathEnabled);
    s.resetOnNote      = readBool ("resetOnNote", d.resetOnNote);
    s.midiOutputMode   = choice ("midiOutputMode", d.midiOutputMode, 3);
    s.mathFamily       = choice ("mathFamily", d.mathFamily, 5);
    s.rate             = choice ("rate", d.rate, 12);
    s.steps            = integer ("steps", d.steps, 4, 64);
    s.mathRange        = integer ("mathRange", d.mathRange, 1, 24);
    s.scale            = choice ("scale", d.scale, 14);
    s.traversal        = choice ("traversal", d.traversal, 6);
    s.wrapMode         = choice ("wrapMode", d.wrapMode, 4);
    s.pitchMode        = choice ("pitchMode", d.pitchMode, 4);
    s.valueOffset      = readFloat ("valueOffset", d.valueOffset);
    s.valueCurve       = readFloat ("valueCurve", d.valueCurve);
    s.gateMode         = choice ("gateMode", d.gateMode, 8);
    s.gateThreshold    = readFloat ("gateThreshold", d.gateThreshold);
    s.gate             = readFloat ("gate", d.gate);
    s.velocityMode     = choice ("velocityMode", d.velocityMode, 5);
    s.velocityDepth    = readFloat ("velocityDepth", d.velocityDepth);
    s.waveFormula      = choice ("waveFormula", d.waveFormula, 14);
    s.waveFrequency    = integer ("waveFrequency", d.waveFrequency, 1, 12);
    s.waveWarp         = readFloat ("waveWarp", d.waveWarp);
    s.waveDamping      = readFloat ("waveDamping", d.waveDamping);
    s.waveModulation   = readFloat ("waveModulation", d.waveModulation);
    s.geometryFormula  = choice ("geometryFormula", d.geometryFormula, 20);
    s.geometryAspect   = readFloat ("geometryAspect", d.geometryAspect);
    s.geometryRotation = readFloat ("geometryRotation", d.geometryRotation);
    s.geometryOrder    = integer ("geometryOrder", d.geometryOrder, 2, 12);
    s.geometryScan     = readFloat ("geometryScan", d.geometryScan);
    s.sequenceFormula  = choice ("sequenceFormula", d.sequenceFormula, 20);
    s.sequenceModulus  = integer ("sequenceModulus", d.sequenceModulus, 2, 64);
    s.sequenceSeed     = integer ("sequenceSeed", d.sequenceSeed, 1, 127);
    s.sequenceStride   = integer ("sequenceStride", d.sequenceStride, 1, 32);
    s.sequenceVariant  = readFloat ("sequenceVariant", d.sequenceVariant);
    s.chaosFormula     = choice ("chaosFormula", d.chaosFormula, 20);
    s.chaosSeedX       = readFloat ("chaosSeedX", d.chaosSeedX);
    s.chaosSeedY       = readFloat ("chaosSeedY", d.chaosSeedY);
    s.chaosEnergy      = readFloat ("chaosEnergy", d.chaosEnergy);
    s.chaosIterations  = integer ("chaosIterations", d.chaosIterations, 1, 64);
    s.bitwiseFormula   = choice ("bitwiseFormula", d.bitwiseFormula, 20);
    s.bitShiftA        = integer ("bitShiftA", d.bitShiftA, 0, 15);
    s.bitShiftB        = integer ("bitShiftB", d.bitShiftB, 0, 15);
    s.bitMask          = integer ("bitMask", d.bitMask, 3, 255);
    s.bitStride        = integer ("bitStride", d.bitStride, 1, 32);
    s.osc2Enabled      = readBool ("osc2Enabled", d.osc2Enabled);
    s.oscBalance       = readFloat ("oscBalance", d.oscBalance);
    s.osc2Interval     = choice ("osc2Interval", d.osc2Interval, 7);
    s.osc2Detune       = readFloat ("osc2Detune", d.osc2Detune);
    s.velocityResponse = readFloat ("velocityResponse", d.velocityResponse);
    s.attack           = readFloat ("attack", d.attack);
    s.decay            = readFloat ("decay", d.decay);
    s.sustain          = readFloat ("sustain", d.sustain);
    s.release          = readFloat ("release", d.release);
    s.filterAttack     = readFloat ("filterAttack", d.filterAttack);
    s.filterDecay      = readFloat ("filterDecay", d.filterDecay);
    s.filterSustain    = readFloat ("filterSustain", d.filterSustain);
    s.filterRelease    = readFloat ("filterRelease", d.filterRelease);
    s.filterEnabled    = readBool ("filterEnabled", d.filterEnabled);
    s.filterMode       = choice ("filterMode", d.filterMode, 4);
    // filterSlope is a choice held as a bool. Index 0 is false and any index above 0 is true, and
    // the default true is passed in as index 1.
    s.filterSlope      = readInt ("filterSlope", d.filterSlope ? 1 : 0) > 0;
    s.filterCutoff     = readFloat ("filterCutoff", d.filterCutoff);
    s.filterResonance  = readFloat ("filterResonance", d.filterResonance);
    s.filterEnvAmount  = readFloat ("filterEnvAmount", d.filterEnvAmount);
    s.filterKeyTrack   = readFloat ("filterKeyTrack", d.filterKeyTrack);
    s.filterDrive      = readFloat ("filterDrive", d.filterDrive);
    s.delayEnabled     = readBool ("delayEnabled", d.delayEnabled);
    s.delaySync        = readBool ("delaySync", d.delaySync);
    s.delayDivision    = choice ("delayDivision", d.delayDivision, 8);
    s.delayTime        = readFloat ("delayTime", d.delayTime);
    s.delayFeedback    = readFloat ("delayFeedback", d.delayFeedback);
    s.delayPingPong    = readBool ("delayPingPong", d.delayPingPong);
    s.delayMix         = readFloat ("delayMix", d.delayMix);
    s.reverbEnabled    = readBool ("reverbEnabled", d.reverbEnabled);
    s.reverbSize       = readFloat ("reverbSize", d.reverbSize);
    s.reverbDamping    = readFloat ("reverbDamping", d.reverbDamping);
    s.reverbWidth      = readFloat ("reverbWidth", d.reverbWidth);
    s.reverbMix        = readFloat ("reverbMix", d.reverbMix);
    // output is the last field set; the scope parameters have no field here and are not read.
    s.output           = readFloat ("output", d.output);
}
