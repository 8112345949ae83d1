#pragma once

#include "processor/SettingsSnapshot.h"

#include <gtest/gtest.h>

/** Field-by-field comparison (padding makes memcmp unreliable). Floats may differ in their
    last digits where a parameter stores its default through its range. */
inline void expectSameSettings (const SettingsSnapshot& a, const SettingsSnapshot& b, float tolerance = 0.0f)
{
    EXPECT_EQ (a.mathEnabled, b.mathEnabled) << "mathEnabled";
    EXPECT_EQ (a.resetOnNote, b.resetOnNote) << "resetOnNote";
    EXPECT_EQ (a.midiOutputMode, b.midiOutputMode) << "midiOutputMode";
    EXPECT_EQ (a.mathFamily, b.mathFamily) << "mathFamily";
    EXPECT_EQ (a.rate, b.rate) << "rate";
    EXPECT_EQ (a.steps, b.steps) << "steps";
    EXPECT_EQ (a.mathRange, b.mathRange) << "mathRange";
    EXPECT_EQ (a.scale, b.scale) << "scale";
    EXPECT_EQ (a.traversal, b.traversal) << "traversal";
    EXPECT_EQ (a.wrapMode, b.wrapMode) << "wrapMode";
    EXPECT_EQ (a.pitchMode, b.pitchMode) << "pitchMode";
    EXPECT_NEAR (a.valueOffset, b.valueOffset, tolerance * std::max (1.0f, std::abs (b.valueOffset))) << "valueOffset";
    EXPECT_NEAR (a.valueCurve, b.valueCurve, tolerance * std::max (1.0f, std::abs (b.valueCurve))) << "valueCurve";
    EXPECT_EQ (a.gateMode, b.gateMode) << "gateMode";
    EXPECT_NEAR (a.gateThreshold, b.gateThreshold, tolerance * std::max (1.0f, std::abs (b.gateThreshold))) << "gateThreshold";
    EXPECT_NEAR (a.gate, b.gate, tolerance * std::max (1.0f, std::abs (b.gate))) << "gate";
    EXPECT_EQ (a.velocityMode, b.velocityMode) << "velocityMode";
    EXPECT_NEAR (a.velocityDepth, b.velocityDepth, tolerance * std::max (1.0f, std::abs (b.velocityDepth))) << "velocityDepth";
    EXPECT_EQ (a.waveFormula, b.waveFormula) << "waveFormula";
    EXPECT_EQ (a.waveFrequency, b.waveFrequency) << "waveFrequency";
    EXPECT_NEAR (a.waveWarp, b.waveWarp, tolerance * std::max (1.0f, std::abs (b.waveWarp))) << "waveWarp";
    EXPECT_NEAR (a.waveDamping, b.waveDamping, tolerance * std::max (1.0f, std::abs (b.waveDamping))) << "waveDamping";
    EXPECT_NEAR (a.waveModulation, b.waveModulation, tolerance * std::max (1.0f, std::abs (b.waveModulation))) << "waveModulation";
    EXPECT_EQ (a.geometryFormula, b.geometryFormula) << "geometryFormula";
    EXPECT_NEAR (a.geometryAspect, b.geometryAspect, tolerance * std::max (1.0f, std::abs (b.geometryAspect))) << "geometryAspect";
    EXPECT_NEAR (a.geometryRotation, b.geometryRotation, tolerance * std::max (1.0f, std::abs (b.geometryRotation))) << "geometryRotation";
    EXPECT_EQ (a.geometryOrder, b.geometryOrder) << "geometryOrder";
    EXPECT_NEAR (a.geometryScan, b.geometryScan, tolerance * std::max (1.0f, std::abs (b.geometryScan))) << "geometryScan";
    EXPECT_EQ (a.sequenceFormula, b.sequenceFormula) << "sequenceFormula";
    EXPECT_EQ (a.sequenceModulus, b.sequenceModulus) << "sequenceModulus";
    EXPECT_EQ (a.sequenceSeed, b.sequenceSeed) << "sequenceSeed";
    EXPECT_EQ (a.sequenceStride, b.sequenceStride) << "sequenceStride";
    EXPECT_NEAR (a.sequenceVariant, b.sequenceVariant, tolerance * std::max (1.0f, std::abs (b.sequenceVariant))) << "sequenceVariant";
    EXPECT_EQ (a.chaosFormula, b.chaosFormula) << "chaosFormula";
    EXPECT_NEAR (a.chaosSeedX, b.chaosSeedX, tolerance * std::max (1.0f, std::abs (b.chaosSeedX))) << "chaosSeedX";
    EXPECT_NEAR (a.chaosSeedY, b.chaosSeedY, tolerance * std::max (1.0f, std::abs (b.chaosSeedY))) << "chaosSeedY";
    EXPECT_NEAR (a.chaosEnergy, b.chaosEnergy, tolerance * std::max (1.0f, std::abs (b.chaosEnergy))) << "chaosEnergy";
    EXPECT_EQ (a.chaosIterations, b.chaosIterations) << "chaosIterations";
    EXPECT_EQ (a.bitwiseFormula, b.bitwiseFormula) << "bitwiseFormula";
    EXPECT_EQ (a.bitShiftA, b.bitShiftA) << "bitShiftA";
    EXPECT_EQ (a.bitShiftB, b.bitShiftB) << "bitShiftB";
    EXPECT_EQ (a.bitMask, b.bitMask) << "bitMask";
    EXPECT_EQ (a.bitStride, b.bitStride) << "bitStride";
    EXPECT_EQ (a.osc2Enabled, b.osc2Enabled) << "osc2Enabled";
    EXPECT_NEAR (a.oscBalance, b.oscBalance, tolerance * std::max (1.0f, std::abs (b.oscBalance))) << "oscBalance";
    EXPECT_EQ (a.osc2Interval, b.osc2Interval) << "osc2Interval";
    EXPECT_NEAR (a.osc2Detune, b.osc2Detune, tolerance * std::max (1.0f, std::abs (b.osc2Detune))) << "osc2Detune";
    EXPECT_NEAR (a.velocityResponse, b.velocityResponse, tolerance * std::max (1.0f, std::abs (b.velocityResponse))) << "velocityResponse";
    EXPECT_NEAR (a.attack, b.attack, tolerance * std::max (1.0f, std::abs (b.attack))) << "attack";
    EXPECT_NEAR (a.decay, b.decay, tolerance * std::max (1.0f, std::abs (b.decay))) << "decay";
    EXPECT_NEAR (a.sustain, b.sustain, tolerance * std::max (1.0f, std::abs (b.sustain))) << "sustain";
    EXPECT_NEAR (a.release, b.release, tolerance * std::max (1.0f, std::abs (b.release))) << "release";
    EXPECT_NEAR (a.filterAttack, b.filterAttack, tolerance * std::max (1.0f, std::abs (b.filterAttack))) << "filterAttack";
    EXPECT_NEAR (a.filterDecay, b.filterDecay, tolerance * std::max (1.0f, std::abs (b.filterDecay))) << "filterDecay";
    EXPECT_NEAR (a.filterSustain, b.filterSustain, tolerance * std::max (1.0f, std::abs (b.filterSustain))) << "filterSustain";
    EXPECT_NEAR (a.filterRelease, b.filterRelease, tolerance * std::max (1.0f, std::abs (b.filterRelease))) << "filterRelease";
    EXPECT_EQ (a.filterEnabled, b.filterEnabled) << "filterEnabled";
    EXPECT_EQ (a.filterMode, b.filterMode) << "filterMode";
    EXPECT_EQ (a.filterSlope, b.filterSlope) << "filterSlope";
    EXPECT_NEAR (a.filterCutoff, b.filterCutoff, tolerance * std::max (1.0f, std::abs (b.filterCutoff))) << "filterCutoff";
    EXPECT_NEAR (a.filterResonance, b.filterResonance, tolerance * std::max (1.0f, std::abs (b.filterResonance))) << "filterResonance";
    EXPECT_NEAR (a.filterEnvAmount, b.filterEnvAmount, tolerance * std::max (1.0f, std::abs (b.filterEnvAmount))) << "filterEnvAmount";
    EXPECT_NEAR (a.filterKeyTrack, b.filterKeyTrack, tolerance * std::max (1.0f, std::abs (b.filterKeyTrack))) << "filterKeyTrack";
    EXPECT_NEAR (a.filterDrive, b.filterDrive, tolerance * std::max (1.0f, std::abs (b.filterDrive))) << "filterDrive";
    EXPECT_EQ (a.delayEnabled, b.delayEnabled) << "delayEnabled";
    EXPECT_EQ (a.delaySync, b.delaySync) << "delaySync";
    EXPECT_EQ (a.delayDivision, b.delayDivision) << "delayDivision";
    EXPECT_NEAR (a.delayTime, b.delayTime, tolerance * std::max (1.0f, std::abs (b.delayTime))) << "delayTime";
    EXPECT_NEAR (a.delayFeedback, b.delayFeedback, tolerance * std::max (1.0f, std::abs (b.delayFeedback))) << "delayFeedback";
    EXPECT_EQ (a.delayPingPong, b.delayPingPong) << "delayPingPong";
    EXPECT_NEAR (a.delayMix, b.delayMix, tolerance * std::max (1.0f, std::abs (b.delayMix))) << "delayMix";
    EXPECT_EQ (a.reverbEnabled, b.reverbEnabled) << "reverbEnabled";
    EXPECT_NEAR (a.reverbSize, b.reverbSize, tolerance * std::max (1.0f, std::abs (b.reverbSize))) << "reverbSize";
    EXPECT_NEAR (a.reverbDamping, b.reverbDamping, tolerance * std::max (1.0f, std::abs (b.reverbDamping))) << "reverbDamping";
    EXPECT_NEAR (a.reverbWidth, b.reverbWidth, tolerance * std::max (1.0f, std::abs (b.reverbWidth))) << "reverbWidth";
    EXPECT_NEAR (a.reverbMix, b.reverbMix, tolerance * std::max (1.0f, std::abs (b.reverbMix))) << "reverbMix";
    EXPECT_NEAR (a.output, b.output, tolerance * std::max (1.0f, std::abs (b.output))) << "output";
}
