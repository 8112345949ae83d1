/*
 * Compares two SettingsSnapshot values field by field for tests. forEachSetting holds the single
 * list of fields and passes each field's name and both values to a visitor. expectSameSettings
 * turns each pair into a gtest expectation, and differingSettings collects the names of the pairs
 * that differ. A field left out of that list is invisible to both, so a field added to the
 * snapshot needs a line here too.
 */
#pragma once

#include "processor/SettingsSnapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** Calls visit (name, fieldOfA, fieldOfB) for every field of two snapshots. */
template <typename Visitor>
void forEachSetting (const SettingsSnapshot& a, const SettingsSnapshot& b, Visitor&& visit)
{
    /* Both visitors below take the values as auto by value, so each field's own type decides
       whether the float branch or the exact branch applies. */
    visit ("mathEnabled", a.mathEnabled, b.mathEnabled);
    visit ("resetOnNote", a.resetOnNote, b.resetOnNote);
    visit ("midiOutputMode", a.midiOutputMode, b.midiOutputMode);
    visit ("mathFamily", a.mathFamily, b.mathFamily);
    visit ("rate", a.rate, b.rate);
    visit ("steps", a.steps, b.steps);
    visit ("mathRange", a.mathRange, b.mathRange);
    visit ("scale", a.scale, b.scale);
    visit ("traversal", a.traversal, b.traversal);
    visit ("wrapMode", a.wrapMode, b.wrapMode);
    visit ("pitchMode", a.pitchMode, b.pitchMode);
    visit ("valueOffset", a.valueOffset, b.valueOffset);
    visit ("valueCurve", a.valueCurve, b.valueCurve);
    visit ("gateMode", a.gateMode, b.gateMode);
    visit ("gateThreshold", a.gateThreshold, b.gateThreshold);
    visit ("gate", a.gate, b.gate);
    visit ("velocityMode", a.velocityMode, b.velocityMode);
    visit ("velocityDepth", a.velocityDepth, b.velocityDepth);
    visit ("waveFormula", a.waveFormula, b.waveFormula);
    visit ("waveFrequency", a.waveFrequency, b.waveFrequency);
    visit ("waveWarp", a.waveWarp, b.waveWarp);
    visit ("waveDamping", a.waveDamping, b.waveDamping);
    visit ("waveModulation", a.waveModulation, b.waveModulation);
    visit ("geometryFormula", a.geometryFormula, b.geometryFormula);
    visit ("geometryAspect", a.geometryAspect, b.geometryAspect);
    visit ("geometryRotation", a.geometryRotation, b.geometryRotation);
    visit ("geometryOrder", a.geometryOrder, b.geometryOrder);
    visit ("geometryScan", a.geometryScan, b.geometryScan);
    visit ("sequenceFormula", a.sequenceFormula, b.sequenceFormula);
    visit ("sequenceModulus", a.sequenceModulus, b.sequenceModulus);
    visit ("sequenceSeed", a.sequenceSeed, b.sequenceSeed);
    visit ("sequenceStride", a.sequenceStride, b.sequenceStride);
    visit ("sequenceVariant", a.sequenceVariant, b.sequenceVariant);
    visit ("chaosFormula", a.chaosFormula, b.chaosFormula);
    visit ("chaosSeedX", a.chaosSeedX, b.chaosSeedX);
    visit ("chaosSeedY", a.chaosSeedY, b.chaosSeedY);
    visit ("chaosEnergy", a.chaosEnergy, b.chaosEnergy);
    visit ("chaosIterations", a.chaosIterations, b.chaosIterations);
    visit ("bitwiseFormula", a.bitwiseFormula, b.bitwiseFormula);
    visit ("bitShiftA", a.bitShiftA, b.bitShiftA);
    visit ("bitShiftB", a.bitShiftB, b.bitShiftB);
    visit ("bitMask", a.bitMask, b.bitMask);
    visit ("bitStride", a.bitStride, b.bitStride);
    visit ("osc2Enabled", a.osc2Enabled, b.osc2Enabled);
    visit ("oscBalance", a.oscBalance, b.oscBalance);
    visit ("osc2Interval", a.osc2Interval, b.osc2Interval);
    visit ("osc2Detune", a.osc2Detune, b.osc2Detune);
    visit ("velocityResponse", a.velocityResponse, b.velocityResponse);
    visit ("attack", a.attack, b.attack);
    visit ("decay", a.decay, b.decay);
    visit ("sustain", a.sustain, b.sustain);
    visit ("release", a.release, b.release);
    visit ("filterAttack", a.filterAttack, b.filterAttack);
    visit ("filterDecay", a.filterDecay, b.filterDecay);
    visit ("filterSustain", a.filterSustain, b.filterSustain);
    visit ("filterRelease", a.filterRelease, b.filterRelease);
    visit ("filterEnabled", a.filterEnabled, b.filterEnabled);
    visit ("filterMode", a.filterMode, b.filterMode);
    visit ("filterSlope", a.filterSlope, b.filterSlope);
    visit ("filterCutoff", a.filterCutoff, b.filterCutoff);
    visit ("filterResonance", a.filterResonance, b.filterResonance);
    visit ("filterEnvAmount", a.filterEnvAmount, b.filterEnvAmount);
    visit ("filterKeyTrack", a.filterKeyTrack, b.filterKeyTrack);
    visit ("filterDrive", a.filterDrive, b.filterDrive);
    visit ("delayEnabled", a.delayEnabled, b.delayEnabled);
    visit ("delaySync", a.delaySync, b.delaySync);
    visit ("delayDivision", a.delayDivision, b.delayDivision);
    visit ("delayTime", a.delayTime, b.delayTime);
    visit ("delayFeedback", a.delayFeedback, b.delayFeedback);
    visit ("delayPingPong", a.delayPingPong, b.delayPingPong);
    visit ("delayMix", a.delayMix, b.delayMix);
    visit ("reverbEnabled", a.reverbEnabled, b.reverbEnabled);
    visit ("reverbSize", a.reverbSize, b.reverbSize);
    visit ("reverbDamping", a.reverbDamping, b.reverbDamping);
    visit ("reverbWidth", a.reverbWidth, b.reverbWidth);
    visit ("reverbMix", a.reverbMix, b.reverbMix);
    visit ("output", a.output, b.output);
}

/** Field-by-field comparison (padding makes memcmp unreliable). Floats may differ in their
    last digits where a parameter stores its default through its range. */
inline void expectSameSettings (const SettingsSnapshot& a, const SettingsSnapshot& b, float tolerance = 0.0f)
{
    /* The tolerance is relative for magnitudes above one and absolute below: with a tolerance of
       1e-6 and y = 2000, x may differ by 0.002; with y = 0.5, by 1e-6. The default of zero demands
       equal floats. */
    forEachSetting (a, b, [tolerance] (const char* name, auto x, auto y)
    {
        /* Only fields of type float get the tolerance; a field of any other type is compared
           exactly, and the streamed name labels the failure. */
        if constexpr (std::is_same_v<decltype (x), float>)
            EXPECT_NEAR (x, y, tolerance * std::max (1.0f, std::abs (y))) << name;
        else
            EXPECT_EQ (x, y) << name;
    });
}

/** The names of the fields in which two snapshots differ. */
inline std::vector<std::string> differingSettings (const SettingsSnapshot& a, const SettingsSnapshot& b)
{
    std::vector<std::string> names;

    /* Names are pushed in the order that forEachSetting visits the fields, so the result has a
       stable order and lists each differing field once. */
    forEachSetting (a, b, [&names] (const char* name, auto x, auto y)
    {
        if constexpr (std::is_same_v<decltype (x), float>)
        {
            /* Written with < and > rather than != so that a NaN on either side is never reported
               as a difference, where != would report it; 0 and -0 count as equal either way. */
            if (x < y || x > y)
                names.push_back (name);
        }
        else if (x != y)
        {
            names.push_back (name);
        }
    });

    /* The result is empty when every field matches. */
    return names;
}
