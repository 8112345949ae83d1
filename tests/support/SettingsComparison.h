#pragma once

#include "processor/SettingsSnapshot.h"

#include <gtest/gtest.h>

/** Field-by-field comparison (padding makes memcmp unreliable). */
inline void expectSameSettings (const SettingsSnapshot& a, const SettingsSnapshot& b)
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
    EXPECT_EQ (a.valueOffset, b.valueOffset) << "valueOffset";
    EXPECT_EQ (a.valueCurve, b.valueCurve) << "valueCurve";
    EXPECT_EQ (a.gateMode, b.gateMode) << "gateMode";
    EXPECT_EQ (a.gateThreshold, b.gateThreshold) << "gateThreshold";
    EXPECT_EQ (a.gate, b.gate) << "gate";
    EXPECT_EQ (a.velocityMode, b.velocityMode) << "velocityMode";
    EXPECT_EQ (a.velocityDepth, b.velocityDepth) << "velocityDepth";
    EXPECT_EQ (a.waveFormula, b.waveFormula) << "waveFormula";
    EXPECT_EQ (a.waveFrequency, b.waveFrequency) << "waveFrequency";
    EXPECT_EQ (a.waveWarp, b.waveWarp) << "waveWarp";
    EXPECT_EQ (a.waveDamping, b.waveDamping) << "waveDamping";
    EXPECT_EQ (a.waveModulation, b.waveModulation) << "waveModulation";
    EXPECT_EQ (a.geometryFormula, b.geometryFormula) << "geometryFormula";
    EXPECT_EQ (a.geometryAspect, b.geometryAspect) << "geometryAspect";
    EXPECT_EQ (a.geometryRotation, b.geometryRotation) << "geometryRotation";
    EXPECT_EQ (a.geometryOrder, b.geometryOrder) << "geometryOrder";
    EXPECT_EQ (a.geometryScan, b.geometryScan) << "geometryScan";
    EXPECT_EQ (a.sequenceFormula, b.sequenceFormula) << "sequenceFormula";
    EXPECT_EQ (a.sequenceModulus, b.sequenceModulus) << "sequenceModulus";
    EXPECT_EQ (a.sequenceSeed, b.sequenceSeed) << "sequenceSeed";
    EXPECT_EQ (a.sequenceStride, b.sequenceStride) << "sequenceStride";
    EXPECT_EQ (a.sequenceVariant, b.sequenceVariant) << "sequenceVariant";
    EXPECT_EQ (a.chaosFormula, b.chaosFormula) << "chaosFormula";
    EXPECT_EQ (a.chaosSeedX, b.chaosSeedX) << "chaosSeedX";
    EXPECT_EQ (a.chaosSeedY, b.chaosSeedY) << "chaosSeedY";
    EXPECT_EQ (a.chaosEnergy, b.chaosEnergy) << "chaosEnergy";
    EXPECT_EQ (a.chaosIterations, b.chaosIterations) << "chaosIterations";
    EXPECT_EQ (a.bitwiseFormula, b.bitwiseFormula) << "bitwiseFormula";
    EXPECT_EQ (a.bitShiftA, b.bitShiftA) << "bitShiftA";
    EXPECT_EQ (a.bitShiftB, b.bitShiftB) << "bitShiftB";
    EXPECT_EQ (a.bitMask, b.bitMask) << "bitMask";
    EXPECT_EQ (a.bitStride, b.bitStride) << "bitStride";
    EXPECT_EQ (a.osc2Enabled, b.osc2Enabled) << "osc2Enabled";
    EXPECT_EQ (a.oscBalance, b.oscBalance) << "oscBalance";
    EXPECT_EQ (a.osc2Interval, b.osc2Interval) << "osc2Interval";
    EXPECT_EQ (a.osc2Detune, b.osc2Detune) << "osc2Detune";
    EXPECT_EQ (a.velocityResponse, b.velocityResponse) << "velocityResponse";
    EXPECT_EQ (a.attack, b.attack) << "attack";
    EXPECT_EQ (a.decay, b.decay) << "decay";
    EXPECT_EQ (a.sustain, b.sustain) << "sustain";
    EXPECT_EQ (a.release, b.release) << "release";
    EXPECT_EQ (a.filterAttack, b.filterAttack) << "filterAttack";
    EXPECT_EQ (a.filterDecay, b.filterDecay) << "filterDecay";
    EXPECT_EQ (a.filterSustain, b.filterSustain) << "filterSustain";
    EXPECT_EQ (a.filterRelease, b.filterRelease) << "filterRelease";
    EXPECT_EQ (a.filterEnabled, b.filterEnabled) << "filterEnabled";
    EXPECT_EQ (a.filterMode, b.filterMode) << "filterMode";
    EXPECT_EQ (a.filterSlope, b.filterSlope) << "filterSlope";
    EXPECT_EQ (a.filterCutoff, b.filterCutoff) << "filterCutoff";
    EXPECT_EQ (a.filterResonance, b.filterResonance) << "filterResonance";
    EXPECT_EQ (a.filterEnvAmount, b.filterEnvAmount) << "filterEnvAmount";
    EXPECT_EQ (a.filterKeyTrack, b.filterKeyTrack) << "filterKeyTrack";
    EXPECT_EQ (a.filterDrive, b.filterDrive) << "filterDrive";
    EXPECT_EQ (a.delayEnabled, b.delayEnabled) << "delayEnabled";
    EXPECT_EQ (a.delaySync, b.delaySync) << "delaySync";
    EXPECT_EQ (a.delayDivision, b.delayDivision) << "delayDivision";
    EXPECT_EQ (a.delayTime, b.delayTime) << "delayTime";
    EXPECT_EQ (a.delayFeedback, b.delayFeedback) << "delayFeedback";
    EXPECT_EQ (a.delayPingPong, b.delayPingPong) << "delayPingPong";
    EXPECT_EQ (a.delayMix, b.delayMix) << "delayMix";
    EXPECT_EQ (a.reverbEnabled, b.reverbEnabled) << "reverbEnabled";
    EXPECT_EQ (a.reverbSize, b.reverbSize) << "reverbSize";
    EXPECT_EQ (a.reverbDamping, b.reverbDamping) << "reverbDamping";
    EXPECT_EQ (a.reverbWidth, b.reverbWidth) << "reverbWidth";
    EXPECT_EQ (a.reverbMix, b.reverbMix) << "reverbMix";
    EXPECT_EQ (a.output, b.output) << "output";
}
