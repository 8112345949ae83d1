/*
 * Builds the plugin's complete parameter list. Small helpers wrap each JUCE parameter type and
 * each kind of range. createParameterLayout adds every parameter with its ID, display name, range
 * and default, and the list is returned by value. The IDs given here are the keys that
 * loadSettings reads and that saved state matches on restore. Choice defaults are indices into the
 * lists from ParameterChoices.
 */
#include "LyrandelAudioProcessor.h"
#include "ParameterChoices.h"

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    // Every parameter ID gets the same version hint, 1.
    juce::ParameterID pid (const char* id)     { return { id, 1 }; }

    void addBool (Layout& layout, const char* id, const char* name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (pid (id), name, defaultValue));
    }

    void addInt (Layout& layout, const char* id, const char* name, int minimum, int maximum, int defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterInt> (pid (id), name, minimum, maximum, defaultValue));
    }

    void addChoice (Layout& layout, const char* id, const char* name, const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id), name, choices, defaultIndex));
    }

    // label is the unit suffix written after the value, such as " s" or " Hz". It defaults to no
    // suffix.
    void addFloat (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range,
                   float defaultValue, const char* label = "")
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (pid (id), name, range, defaultValue,
                                                                 juce::AudioParameterFloatAttributes().withLabel (label)));
    }

    // An evenly spaced range snapped to interval. A skew of 1 keeps slider position proportional
    // to the value, so normalised 0.5 of (-1, 1) is 0.
    juce::NormalisableRange<float> linear (float start, float end, float interval)
    {
        return { start, end, interval, 1.0f };
    }

    // A continuous range (interval 0) skewed so that centre sits at the slider's middle. For
    // filterCutoff, normalised 0.5 is 1800 Hz, whereas the linear middle of 20 to 20000 would be
    // 10010 Hz.
    juce::NormalisableRange<float> skewed (float start, float end, float centre)
    {
        juce::NormalisableRange<float> range { start, end, 0.0f, 1.0f };
        range.setSkewForCentre (centre);
        return range;
    }
}

// Each default below equals the matching initial value in SettingsSnapshot, which loadSettings
// falls back to. Each int range equals the clamp loadSettings applies, so a change on one side
// must be made on the other. loadSettings also hard-codes every choice count, so a choice list
// that changes length needs its count changed there too.
juce::AudioProcessorValueTreeState::ParameterLayout LyrandelAudioProcessor::createParameterLayout()
{
    namespace C = ParameterChoices;
    Layout p;

    addBool   (p, "mathEnabled",      "Math Engine", true);
    addBool   (p, "resetOnNote",      "Reset On Note", true);
    addChoice (p, "mathFamily",       "Math Family", C::families, 0);
    // rate defaults to entry 4 of C::rates, and loadSettings clamps it to 0..11.
    addChoice (p, "rate",             "Rate", C::rates, 4);
    addInt    (p, "steps",            "Steps", 4, 64, 16);
    addInt    (p, "mathRange",        "Range", 1, 24, 8);
    addChoice (p, "scale",            "Scale", C::scales, 1);
    addChoice (p, "traversal",        "Traversal", C::traversals, 0);
    addChoice (p, "wrapMode",         "Value Wrap", C::wraps, 2);
    addChoice (p, "pitchMode",        "Pitch Source", C::pitchSources, 0);
    addFloat  (p, "valueOffset",      "Value Offset", linear (-1.0f, 1.0f, 0.001f), 0.0f);
    addFloat  (p, "valueCurve",       "Value Curve", linear (0.0f, 1.0f, 0.001f), 0.5f);
    addChoice (p, "gateMode",         "Gate Source", C::gateSources, 0);
    addFloat  (p, "gateThreshold",    "Gate Threshold", linear (-1.0f, 1.0f, 0.001f), 0.0f);
    addFloat  (p, "gate",             "Gate Length", linear (0.05f, 0.98f, 0.001f), 0.72f);
    addChoice (p, "velocityMode",     "Velocity Source", C::velocitySources, 0);
    addFloat  (p, "velocityDepth",    "Velocity Depth", linear (0.0f, 1.0f, 0.001f), 0.65f);
    addChoice (p, "waveFormula",      "Wave Formula", C::wavesSystems, 0);
    addInt    (p, "waveFrequency",    "Wave Frequency", 1, 12, 1);
    addFloat  (p, "waveWarp",         "Wave Warp", linear (0.0f, 1.0f, 0.001f), 0.0f);
    addFloat  (p, "waveDamping",      "Wave Damping", linear (0.0f, 1.0f, 0.001f), 0.2f);
    addFloat  (p, "waveModulation",   "Wave Modulation", linear (0.0f, 1.0f, 0.001f), 0.3f);
    addChoice (p, "geometryFormula",  "Geometry Formula", C::geometrySystems, 0);
    addFloat  (p, "geometryAspect",   "Geometry Aspect", linear (0.0f, 1.0f, 0.001f), 0.5f);
    addFloat  (p, "geometryRotation", "Geometry Rotation", linear (0.0f, 1.0f, 0.001f), 0.0f);
    addInt    (p, "geometryOrder",    "Geometry Order", 2, 12, 5);
    addFloat  (p, "geometryScan",     "Geometry Scan", linear (0.0f, 1.0f, 0.001f), 0.2f);
    addChoice (p, "sequenceFormula",  "Sequence Formula", C::sequenceSystems, 0);
    addInt    (p, "sequenceModulus",  "Sequence Modulus", 2, 64, 12);
    addInt    (p, "sequenceSeed",     "Sequence Seed", 1, 127, 7);
    addInt    (p, "sequenceStride",   "Sequence Stride", 1, 32, 5);
    addFloat  (p, "sequenceVariant",  "Sequence Variant", linear (0.0f, 1.0f, 0.001f), 0.35f);
    addChoice (p, "chaosFormula",     "Chaos Formula", C::chaosSystems, 0);
    addFloat  (p, "chaosSeedX",       "Chaos Seed X", linear (0.001f, 0.999f, 0.001f), 0.31f);
    addFloat  (p, "chaosSeedY",       "Chaos Seed Y", linear (0.001f, 0.999f, 0.001f), 0.27f);
    addFloat  (p, "chaosEnergy",      "Chaos Energy", linear (0.0f, 1.0f, 0.001f), 0.72f);
    addInt    (p, "chaosIterations",  "Chaos Iterations", 1, 64, 12);
    addChoice (p, "bitwiseFormula",   "Bitwise Formula", C::bitwiseSystems, 0);
    addInt    (p, "bitShiftA",        "Bit Shift A", 0, 15, 5);
    addInt    (p, "bitShiftB",        "Bit Shift B", 0, 15, 8);
    addInt    (p, "bitMask",          "Bit Mask", 3, 255, 63);
    addInt    (p, "bitStride",        "Bit Stride", 1, 32, 5);
    addBool   (p, "osc2Enabled",      "OSC 2", false);
    addFloat  (p, "oscBalance",       "OSC Balance", linear (0.0f, 1.0f, 0.0001f), 0.3f);
    addChoice (p, "osc2Interval",     "OSC 2 Interval", C::intervals, 2);
    addFloat  (p, "osc2Detune",       "OSC 2 Detune", linear (-25.0f, 25.0f, 0.01f), 0.0f, " ct");
    addFloat  (p, "velocityResponse", "Velocity", linear (0.0f, 1.0f, 0.0001f), 0.72f);
    // Envelope times use skewed ranges so short times get most of the travel. Attack puts 0.15 s
    // at the middle of 0.001 to 5 s, and filterAttack below shares this exact range.
    addFloat  (p, "attack",           "Attack", skewed (0.001f, 5.0f, 0.15f), 0.01f, " s");
    addFloat  (p, "decay",            "Decay", skewed (0.01f, 5.0f, 0.4f), 0.35f, " s");
    addFloat  (p, "sustain",          "Sustain", linear (0.0f, 1.0f, 0.0001f), 0.68f);
    addFloat  (p, "release",          "Release", skewed (0.02f, 10.0f, 0.8f), 0.45f, " s");
    addBool   (p, "filterEnabled",    "Filter", true);
    addChoice (p, "filterMode",       "Filter Mode", C::filterModes, 0);
    // Default index 1 is what SettingsSnapshot holds as filterSlope true, since loadSettings turns
    // any index above 0 into true.
    addChoice (p, "filterSlope",      "Filter Slope", C::slopes, 1);
    addFloat  (p, "filterCutoff",     "Cutoff", skewed (20.0f, 20000.0f, 1800.0f), 7600.0f, " Hz");
    addFloat  (p, "filterResonance",  "Resonance", linear (0.0f, 1.0f, 0.0001f), 0.12f);
    // ±72 semitones is six octaves each way, with a default of 16 semitones up.
    addFloat  (p, "filterEnvAmount",  "Filter Envelope", linear (-72.0f, 72.0f, 0.01f), 16.0f, " st");
    addFloat  (p, "filterKeyTrack",   "Key Track", linear (0.0f, 1.0f, 0.0001f), 0.32f);
    addFloat  (p, "filterDrive",      "Drive", linear (0.0f, 12.0f, 0.01f), 0.0f, " dB");
    addFloat  (p, "filterAttack",     "Filter Attack", skewed (0.001f, 5.0f, 0.15f), 0.005f, " s");
    addFloat  (p, "filterDecay",      "Filter Decay", skewed (0.01f, 5.0f, 0.4f), 0.4f, " s");
    addFloat  (p, "filterSustain",    "Filter Sustain", linear (0.0f, 1.0f, 0.0001f), 0.25f);
    addFloat  (p, "filterRelease",    "Filter Release", skewed (0.02f, 10.0f, 0.8f), 0.45f, " s");
    addBool   (p, "delayEnabled",     "Delay", false);
    addBool   (p, "delaySync",        "Delay Sync", true);
    addChoice (p, "delayDivision",    "Delay Division", C::delayDivisions, 2);
    addFloat  (p, "delayTime",        "Delay Time", linear (0.05f, 1.5f, 0.0001f), 0.375f, " s");
    addFloat  (p, "delayFeedback",    "Delay Feedback", linear (0.0f, 0.88f, 0.0001f), 0.3f);
    addBool   (p, "delayPingPong",    "Ping Pong", true);
    addFloat  (p, "delayMix",         "Delay Mix", linear (0.0f, 1.0f, 0.0001f), 0.24f);
    addBool   (p, "reverbEnabled",    "Reverb", false);
    addFloat  (p, "reverbSize",       "Reverb Size", linear (0.0f, 1.0f, 0.0001f), 0.68f);
    addFloat  (p, "reverbDamping",    "Reverb Damping", linear (0.0f, 1.0f, 0.0001f), 0.46f);
    addFloat  (p, "reverbWidth",      "Reverb Width", linear (0.0f, 1.0f, 0.0001f), 1.0f);
    addFloat  (p, "reverbMix",        "Reverb Mix", linear (0.0f, 1.0f, 0.0001f), 0.22f);
    addFloat  (p, "output",           "Output", linear (-36.0f, 6.0f, 0.01f), -6.0f, " dB");
    // The scope parameters from here to scopePersistence have no SettingsSnapshot field and are
    // never read by loadSettings. Their IDs and display names differ; for example, scopeChannel is
    // shown as HUD Note Format. Saved state stores only the ID with each value, so a display name
    // can change without touching saved sessions.
    addBool   (p, "scopeEnabled",     "Math Scope", true);
    addBool   (p, "scopeFreeze",      "Math Scope Freeze", false);
    addChoice (p, "scopeChannel",     "HUD Note Format", C::noteFormats, 0);
    addChoice (p, "scopeTimebase",    "Trail Length", C::trailLengths, 2);
    addChoice (p, "scopeTriggerMode", "Trail Style", C::trailStyles, 1);
    addFloat  (p, "scopeTriggerLevel", "Point Size", linear (0.0f, 1.0f, 0.001f), 0.35f);
    addFloat  (p, "scopeGain",        "Coordinate Scale", skewed (0.5f, 4.0f, 1.0f), 1.0f);
    addFloat  (p, "scopePersistence", "Phosphor Persistence", linear (0.0f, 1.0f, 0.001f), 0.72f);
    // midiOutputMode is added last yet read near the start of loadSettings. The two orders need
    // not match, because every read goes by ID; its choice count there is 3.
    addChoice (p, "midiOutputMode",   "Output Route", C::outputRoutes, 0);

    // The layout holds the parameters as unique pointers until the value tree state is built from
    // it.
    return p;
}
