#pragma once

#include <array>

namespace lyrandel::soak
{

/** The instrument's parameter IDs in host order: what a session automates. The in-process
    soak checks this list against the processor, so it cannot drift unnoticed.
*/
inline constexpr std::array<const char*, 85> parameterIds {
    "mathEnabled", "resetOnNote", "mathFamily", "rate", "steps", "mathRange", "scale", "traversal",
    "wrapMode", "pitchMode", "valueOffset", "valueCurve", "gateMode", "gateThreshold", "gate",
    "velocityMode", "velocityDepth", "waveFormula", "waveFrequency", "waveWarp", "waveDamping",
    "waveModulation", "geometryFormula", "geometryAspect", "geometryRotation", "geometryOrder",
    "geometryScan", "sequenceFormula", "sequenceModulus", "sequenceSeed", "sequenceStride",
    "sequenceVariant", "chaosFormula", "chaosSeedX", "chaosSeedY", "chaosEnergy", "chaosIterations",
    "bitwiseFormula", "bitShiftA", "bitShiftB", "bitMask", "bitStride", "osc2Enabled", "oscBalance",
    "osc2Interval", "osc2Detune", "velocityResponse", "attack", "decay", "sustain", "release",
    "filterEnabled", "filterMode", "filterSlope", "filterCutoff", "filterResonance", "filterEnvAmount",
    "filterKeyTrack", "filterDrive", "filterAttack", "filterDecay", "filterSustain", "filterRelease",
    "delayEnabled", "delaySync", "delayDivision", "delayTime", "delayFeedback", "delayPingPong",
    "delayMix", "reverbEnabled", "reverbSize", "reverbDamping", "reverbWidth", "reverbMix", "output",
    "scopeEnabled", "scopeFreeze", "scopeChannel", "scopeTimebase", "scopeTriggerMode",
    "scopeTriggerLevel", "scopeGain", "scopePersistence", "midiOutputMode"
};

/** Index of a parameter ID in parameterIds, -1 when it is not there. */
inline int parameterIndex (const char* id) noexcept
{
    for (size_t i = 0; i < parameterIds.size(); ++i)
    {
        const auto* a = parameterIds[i];
        const auto* b = id;

        while (*a != 0 && *a == *b)
        {
            ++a;
            ++b;
        }

        if (*a == *b)
            return (int) i;
    }

    return -1;
}

} // namespace lyrandel::soak
