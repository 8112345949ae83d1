/*
 * Shared helpers for the host tests. They give the path of the built VST3 bundle, a loader that
 * turns load errors into non-fatal test failures, and the table of the instrument's parameters as
 * a host should list them. Tests call loadLyrandel once per instance they need and check the
 * result against nullptr themselves, because the loader only records a failure. Each table entry
 * pairs a text ID with its display name, step count and unit, in host order, so tests can compare
 * them one by one.
 */
#pragma once

#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace lyrandel::host::test
{

/** The bundle this build made. */
inline juce::File lyrandelBundle()
{
    // LYRANDEL_VST3_BUNDLE has to be defined at build time as a string holding the bundle's path;
    // without it this header does not compile.
    return juce::File (LYRANDEL_VST3_BUNDLE);
}

/** Loads a fresh instance of the built bundle; reports the loader's error as a test failure. */
inline std::unique_ptr<PluginHost> loadLyrandel()
{
    // PluginHost::load fills this on failure, and the failure message below shows it.
    juce::String error;
    auto host = PluginHost::load (lyrandelBundle(), error);

    // ADD_FAILURE marks the test failed but lets it continue. nullptr is still returned, so each
    // caller must stop with its own ASSERT_NE.
    if (host == nullptr)
        ADD_FAILURE() << "loading " << lyrandelBundle().getFullPathName() << " failed: " << error;

    return host;
}

/** A parameter as the host should see it: text ID, host name, discrete steps (0 for
    continuous; JUCE's VST3 client shows int parameters as continuous) and unit label.
*/
struct ExpectedParameter
{
    // The parameter ID that setParameter, findParameter and getParameterText take.
    const char* id;
    // The name the host displays, which can differ from the ID; for example, scopeChannel shows as
    // HUD Note Format.
    const char* name;
    // The number of discrete values a host sees: 2 for on/off switches, the number of choices for
    // a choice parameter, and 0 for continuous ones, int parameters included.
    int steps;
    // The unit text as the host shows it, with its leading space (" Hz", " dB"), or empty when
    // there is none.
    const char* unit;
};

/** The instrument's parameters in host order. */
inline constexpr std::array<ExpectedParameter, 85> expectedParameters {{
        { "mathEnabled",       "Math Engine",           2, "" },
        { "resetOnNote",       "Reset On Note",         2, "" },
        { "mathFamily",        "Math Family",           5, "" },
        { "rate",              "Rate",                  12, "" },
        { "steps",             "Steps",                 0, "" },
        { "mathRange",         "Range",                 0, "" },
        { "scale",             "Scale",                 14, "" },
        { "traversal",         "Traversal",             6, "" },
        { "wrapMode",          "Value Wrap",            4, "" },
        { "pitchMode",         "Pitch Source",          4, "" },
        { "valueOffset",       "Value Offset",          0, "" },
        { "valueCurve",        "Value Curve",           0, "" },
        { "gateMode",          "Gate Source",           8, "" },
        { "gateThreshold",     "Gate Threshold",        0, "" },
        { "gate",              "Gate Length",           0, "" },
        { "velocityMode",      "Velocity Source",       5, "" },
        { "velocityDepth",     "Velocity Depth",        0, "" },
        { "waveFormula",       "Wave Formula",          14, "" },
        { "waveFrequency",     "Wave Frequency",        0, "" },
        { "waveWarp",          "Wave Warp",             0, "" },
        { "waveDamping",       "Wave Damping",          0, "" },
        { "waveModulation",    "Wave Modulation",       0, "" },
        { "geometryFormula",   "Geometry Formula",      20, "" },
        { "geometryAspect",    "Geometry Aspect",       0, "" },
        { "geometryRotation",  "Geometry Rotation",     0, "" },
        { "geometryOrder",     "Geometry Order",        0, "" },
        { "geometryScan",      "Geometry Scan",         0, "" },
        { "sequenceFormula",   "Sequence Formula",      20, "" },
        { "sequenceModulus",   "Sequence Modulus",      0, "" },
        { "sequenceSeed",      "Sequence Seed",         0, "" },
        { "sequenceStride",    "Sequence Stride",       0, "" },
        { "sequenceVariant",   "Sequence Variant",      0, "" },
        { "chaosFormula",      "Chaos Formula",         20, "" },
        { "chaosSeedX",        "Chaos Seed X",          0, "" },
        { "chaosSeedY",        "Chaos Seed Y",          0, "" },
        { "chaosEnergy",       "Chaos Energy",          0, "" },
        { "chaosIterations",   "Chaos Iterations",      0, "" },
        { "bitwiseFormula",    "Bitwise Formula",       20, "" },
        { "bitShiftA",         "Bit Shift A",           0, "" },
        { "bitShiftB",         "Bit Shift B",           0, "" },
        { "bitMask",           "Bit Mask",              0, "" },
        { "bitStride",         "Bit Stride",            0, "" },
        { "osc2Enabled",       "OSC 2",                 2, "" },
        { "oscBalance",        "OSC Balance",           0, "" },
        { "osc2Interval",      "OSC 2 Interval",        7, "" },
        { "osc2Detune",        "OSC 2 Detune",          0, " ct" },
        { "velocityResponse",  "Velocity",              0, "" },
        { "attack",            "Attack",                0, " s" },
        { "decay",             "Decay",                 0, " s" },
        { "sustain",           "Sustain",               0, "" },
        { "release",           "Release",               0, " s" },
        { "filterEnabled",     "Filter",                2, "" },
        { "filterMode",        "Filter Mode",           4, "" },
        { "filterSlope",       "Filter Slope",          2, "" },
        { "filterCutoff",      "Cutoff",                0, " Hz" },
        { "filterResonance",   "Resonance",             0, "" },
        { "filterEnvAmount",   "Filter Envelope",       0, " st" },
        { "filterKeyTrack",    "Key Track",             0, "" },
        { "filterDrive",       "Drive",                 0, " dB" },
        { "filterAttack",      "Filter Attack",         0, " s" },
        { "filterDecay",       "Filter Decay",          0, " s" },
        { "filterSustain",     "Filter Sustain",        0, "" },
        { "filterRelease",     "Filter Release",        0, " s" },
        { "delayEnabled",      "Delay",                 2, "" },
        { "delaySync",         "Delay Sync",            2, "" },
        { "delayDivision",     "Delay Division",        8, "" },
        { "delayTime",         "Delay Time",            0, " s" },
        { "delayFeedback",     "Delay Feedback",        0, "" },
        { "delayPingPong",     "Ping Pong",             2, "" },
        { "delayMix",          "Delay Mix",             0, "" },
        { "reverbEnabled",     "Reverb",                2, "" },
        { "reverbSize",        "Reverb Size",           0, "" },
        { "reverbDamping",     "Reverb Damping",        0, "" },
        { "reverbWidth",       "Reverb Width",          0, "" },
        { "reverbMix",         "Reverb Mix",            0, "" },
        { "output",            "Output",                0, " dB" },
        { "scopeEnabled",      "Math Scope",            2, "" },
        { "scopeFreeze",       "Math Scope Freeze",     2, "" },
        { "scopeChannel",      "HUD Note Format",       4, "" },
        { "scopeTimebase",     "Trail Length",          5, "" },
        { "scopeTriggerMode",  "Trail Style",           3, "" },
        { "scopeTriggerLevel", "Point Size",            0, "" },
        { "scopeGain",         "Coordinate Scale",      0, "" },
        { "scopePersistence",  "Phosphor Persistence",  0, "" },
        { "midiOutputMode",    "Output Route",          3, "" },
}};

} // namespace lyrandel::host::test
