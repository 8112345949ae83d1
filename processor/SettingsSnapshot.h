#pragma once

#include <cstdint>

/** The per-block copy of the 77 parameters that shape the sound and the sequence.

    Filled once per block by the processor; everything on the audio path and the
    mathematics read this record instead of the parameter tree, so one block sees
    one consistent set of values. Each field bears its parameter's ID; choices hold
    their index, and the filter slope is true for "24 dB". The initial values are
    the parameters' defaults, so a default-constructed snapshot is the default sound.
*/
struct SettingsSnapshot
{
    bool mathEnabled = true;
    bool resetOnNote = true;
    int32_t midiOutputMode = 0;
    int32_t mathFamily = 0;
    int32_t rate = 4;
    int32_t steps = 16;
    int32_t mathRange = 8;
    int32_t scale = 1;
    int32_t traversal = 0;
    int32_t wrapMode = 2;
    int32_t pitchMode = 0;
    float valueOffset = 0.0f;
    float valueCurve = 0.5f;
    int32_t gateMode = 0;
    float gateThreshold = 0.0f;
    float gate = 0.72f;
    int32_t velocityMode = 0;
    float velocityDepth = 0.65f;
    int32_t waveFormula = 0;
    int32_t waveFrequency = 1;
    float waveWarp = 0.0f;
    float waveDamping = 0.2f;
    float waveModulation = 0.3f;
    int32_t geometryFormula = 0;
    float geometryAspect = 0.5f;
    float geometryRotation = 0.0f;
    int32_t geometryOrder = 5;
    float geometryScan = 0.2f;
    int32_t sequenceFormula = 0;
    int32_t sequenceModulus = 12;
    int32_t sequenceSeed = 7;
    int32_t sequenceStride = 5;
    float sequenceVariant = 0.35f;
    int32_t chaosFormula = 0;
    float chaosSeedX = 0.31f;
    float chaosSeedY = 0.27f;
    float chaosEnergy = 0.72f;
    int32_t chaosIterations = 12;
    int32_t bitwiseFormula = 0;
    int32_t bitShiftA = 5;
    int32_t bitShiftB = 8;
    int32_t bitMask = 63;
    int32_t bitStride = 5;
    bool osc2Enabled = false;
    float oscBalance = 0.3f;
    int32_t osc2Interval = 2;
    float osc2Detune = 0.0f;
    float velocityResponse = 0.72f;
    float attack = 0.01f;
    float decay = 0.35f;
    float sustain = 0.68f;
    float release = 0.45f;
    float filterAttack = 0.005f;
    float filterDecay = 0.4f;
    float filterSustain = 0.25f;
    float filterRelease = 0.45f;
    bool filterEnabled = true;
    int32_t filterMode = 0;
    bool filterSlope = true;
    float filterCutoff = 7600.0f;
    float filterResonance = 0.12f;
    float filterEnvAmount = 16.0f;
    float filterKeyTrack = 0.32f;
    float filterDrive = 0.0f;
    bool delayEnabled = false;
    bool delaySync = true;
    int32_t delayDivision = 2;
    float delayTime = 0.375f;
    float delayFeedback = 0.3f;
    bool delayPingPong = true;
    float delayMix = 0.24f;
    bool reverbEnabled = false;
    float reverbSize = 0.68f;
    float reverbDamping = 0.46f;
    float reverbWidth = 1.0f;
    float reverbMix = 0.22f;
    float output = -6.0f;
};
