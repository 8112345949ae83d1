/*
 * Checks the processor's public parameter surface and its host-facing answers. The checks cover
 * the 85 parameter IDs in host order with their kinds and version hint, ranges and defaults in
 * real units, where each skewed range puts its centre, which floats carry a unit label, and the
 * sizes and texts of the choice lists. It also checks the fixed answers the processor gives a
 * host: name, tail, MIDI flags, programs and bus layouts. Finally, it checks that a new instance
 * is idle and holds the default settings, both in its snapshot and as read back from the tree.
 */
#include "support/ProcessorTestAccess.h"
#include "support/SettingsComparison.h"

#include <gtest/gtest.h>

namespace
{
    // Throws on an unknown ID, so a mistyped ID fails the test with its name instead of
    // dereferencing null.
    juce::RangedAudioParameter& parameter (LyrandelAudioProcessor& p, const char* id)
    {
        auto* result = p.parameterTree.getParameter (id);
        if (result == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *result;
    }

    // Index i here must equal the parameter at index i of getParameters(), because hosts address
    // parameters by that position.
    const char* const hostOrder[] = {
        "mathEnabled", "resetOnNote", "mathFamily", "rate", "steps", "mathRange", "scale", "traversal", "wrapMode",
        "pitchMode", "valueOffset", "valueCurve", "gateMode", "gateThreshold", "gate", "velocityMode", "velocityDepth",
        "waveFormula", "waveFrequency", "waveWarp", "waveDamping", "waveModulation", "geometryFormula", "geometryAspect",
        "geometryRotation", "geometryOrder", "geometryScan", "sequenceFormula", "sequenceModulus", "sequenceSeed",
        "sequenceStride", "sequenceVariant", "chaosFormula", "chaosSeedX", "chaosSeedY", "chaosEnergy", "chaosIterations",
        "bitwiseFormula", "bitShiftA", "bitShiftB", "bitMask", "bitStride", "osc2Enabled", "oscBalance", "osc2Interval",
        "osc2Detune", "velocityResponse", "attack", "decay", "sustain", "release", "filterEnabled", "filterMode",
        "filterSlope", "filterCutoff", "filterResonance", "filterEnvAmount", "filterKeyTrack", "filterDrive",
        "filterAttack", "filterDecay", "filterSustain", "filterRelease", "delayEnabled", "delaySync", "delayDivision",
        "delayTime", "delayFeedback", "delayPingPong", "delayMix", "reverbEnabled", "reverbSize", "reverbDamping",
        "reverbWidth", "reverbMix", "output", "scopeEnabled", "scopeFreeze", "scopeChannel", "scopeTimebase",
        "scopeTriggerMode", "scopeTriggerLevel", "scopeGain", "scopePersistence", "midiOutputMode"
    };
}

TEST (Parameters, EightyFiveInHostOrderWithTheirKinds)
{
    LyrandelAudioProcessor p;
    const auto& params = p.getParameters();
    // This is an assert rather than an expect, so a wrong count stops before hostOrder is indexed
    // past its end.
    ASSERT_EQ (params.size(), 85);

    int bools = 0, ints = 0, choices = 0, floats = 0;

    for (int i = 0; i < params.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (hostOrder[i])) << "at index " << i;
        EXPECT_EQ (ranged->getVersionHint(), 1);

        // Each parameter counts toward at most one kind; since 10 + 12 + 21 + 42 = 85, every
        // parameter must be one of these four.
        if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)        ++bools;
        else if (dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr)    ++ints;
        else if (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr) ++choices;
        else if (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr)  ++floats;
    }

    EXPECT_EQ (bools, 10);
    EXPECT_EQ (ints, 12);
    EXPECT_EQ (choices, 21);
    EXPECT_EQ (floats, 42);
}

TEST (Parameters, RangesAndDefaultsInTheirOwnUnits)
{
    // Minimum, maximum and default are given in the parameter's own units, not in its normalised
    // 0..1 form.
    struct Case { const char* id; float minimum, maximum, defaultValue; };
    const Case cases[] = {
        { "steps", 4, 64, 16 },              { "mathRange", 1, 24, 8 },
        { "gate", 0.05f, 0.98f, 0.72f },     { "delayFeedback", 0, 0.88f, 0.3f },
        { "chaosSeedX", 0.001f, 0.999f, 0.31f }, { "bitMask", 3, 255, 63 },
        { "attack", 0.001f, 5, 0.01f },      { "decay", 0.01f, 5, 0.35f },
        { "release", 0.02f, 10, 0.45f },     { "filterCutoff", 20, 20000, 7600 },
        { "filterAttack", 0.001f, 5, 0.005f }, { "scopeGain", 0.5f, 4, 1 },
        { "output", -36, 6, -6 },            { "osc2Detune", -25, 25, 0 },
        { "filterEnvAmount", -72, 72, 16 },  { "rate", 0, 11, 4 },
        { "scale", 0, 13, 1 },               { "midiOutputMode", 0, 2, 0 },
    };

    LyrandelAudioProcessor p;

    for (const auto& c : cases)
    {
        auto& param = parameter (p, c.id);
        const auto& range = param.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.minimum) << c.id;
        EXPECT_FLOAT_EQ (range.end, c.maximum) << c.id;
        // skewed ranges store a default that round-trips through the skew: compare with a tolerance
        EXPECT_NEAR (param.convertFrom0to1 (param.getDefaultValue()), c.defaultValue, 1.0e-4 * std::max (1.0f, std::abs (c.defaultValue))) << c.id;
    }
}

TEST (Parameters, SkewedRangesPutTheirCentreInTheMiddle)
{
    LyrandelAudioProcessor p;
    // Each pair holds the real value that must normalise to 0.5 under that parameter's skew.
    const std::pair<const char*, float> centres[] = { { "filterCutoff", 1800 }, { "attack", 0.15f }, { "decay", 0.4f },
                                                      { "release", 0.8f }, { "scopeGain", 1 }, { "filterAttack", 0.15f },
                                                      { "filterDecay", 0.4f }, { "filterRelease", 0.8f } };
    for (auto [id, centre] : centres)
        EXPECT_NEAR (parameter (p, id).convertTo0to1 (centre), 0.5f, 1.0e-5f) << id;

    // With the cutoff centre at 1800 on 20..20000, the skew is ln 0.5 / ln (1780/19980) ≈ 0.2867,
    // so the 7600 default normalises to (7580/19980)^0.2867 ≈ 0.7574.
    EXPECT_NEAR (parameter (p, "filterCutoff").getDefaultValue(), 0.7574f, 1.0e-3f);
    EXPECT_NEAR (parameter (p, "attack").getDefaultValue(), 0.2874f, 1.0e-3f);
    // The slope has two choices, and a normalised default of 1.0 means the second one, index 1.
    EXPECT_FLOAT_EQ (parameter (p, "filterSlope").getDefaultValue(), 1.0f);
    EXPECT_NEAR (parameter (p, "rate").getDefaultValue(), 4.0f / 11.0f, 1.0e-6f);
}

TEST (Parameters, OnlyTheTwelveLabelledFloatsReportAUnit)
{
    // Each label starts with a space, so it can follow the number directly.
    const std::map<juce::String, juce::String> labelled = {
        { "osc2Detune", " ct" }, { "attack", " s" }, { "decay", " s" }, { "release", " s" }, { "filterAttack", " s" },
        { "filterDecay", " s" }, { "filterRelease", " s" }, { "delayTime", " s" }, { "filterCutoff", " Hz" },
        { "filterEnvAmount", " st" }, { "filterDrive", " dB" }, { "output", " dB" } };

    LyrandelAudioProcessor p;

    for (auto* param : p.getParameters())
    {
        // The cast is not checked here; the first test has already shown that every parameter is
        // ranged.
        auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        auto it = labelled.find (id);
        // Every parameter not in the map must report an empty label.
        EXPECT_EQ (param->getLabel(), it == labelled.end() ? juce::String() : it->second) << id;
    }
}

TEST (Parameters, ChoiceListsHoldTheirTexts)
{
    LyrandelAudioProcessor p;
    const std::pair<const char*, int> sizes[] = {
        { "mathFamily", 5 }, { "rate", 12 }, { "scale", 14 }, { "traversal", 6 }, { "wrapMode", 4 }, { "pitchMode", 4 },
        { "gateMode", 8 }, { "velocityMode", 5 }, { "waveFormula", 14 }, { "geometryFormula", 20 },
        { "sequenceFormula", 20 }, { "chaosFormula", 20 }, { "bitwiseFormula", 20 }, { "osc2Interval", 7 },
        { "filterMode", 4 }, { "filterSlope", 2 }, { "delayDivision", 8 }, { "scopeChannel", 4 },
        { "scopeTimebase", 5 }, { "scopeTriggerMode", 3 }, { "midiOutputMode", 3 } };

    int count = 0;
    for (auto* param : p.getParameters())
        count += dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr ? 1 : 0;
    // Matches the choice count from the first test, and the number of entries in sizes.
    EXPECT_EQ (count, 21);

    for (auto [id, size] : sizes)
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter (p, id)).choices.size(), size) << id;

    auto& chaos = dynamic_cast<juce::AudioParameterChoice&> (parameter (p, "chaosFormula"));
    // These are the first and last entries of the 20 chaos formulas.
    EXPECT_EQ (chaos.choices[0], "Logistic");
    EXPECT_EQ (chaos.choices[19], "Sine Map");
    auto& rate = dynamic_cast<juce::AudioParameterChoice&> (parameter (p, "rate"));
    EXPECT_EQ (rate.getCurrentChoiceName(), "1/16");
}

TEST (Processor, ShellAnswersAsTheHostExpects)
{
    LyrandelAudioProcessor p;
    EXPECT_EQ (p.getName(), "Lyrandel");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    // With a single program, a request to switch to 5 leaves the current program at 0.
    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // Every index, including an out-of-range 7, is named "Init".
    EXPECT_EQ (p.getProgramName (0), "Init");
    EXPECT_EQ (p.getProgramName (7), "Init");

    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    // Only mono or stereo output is accepted; 5.1 and a disabled bus are refused.
    const std::pair<Set, bool> layouts[] = { { Set::stereo(), true }, { Set::mono(), true },
                                             { Set::create5point1(), false }, { Set::disabled(), false } };
    for (auto [set, expected] : layouts)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), expected) << set.getDescription();
    }

    // A layout with no output bus at all is refused.
    EXPECT_FALSE (p.checkBusesLayoutSupported ({}));
}

TEST (Processor, StartsIdleWithTheDefaultSound)
{
    LyrandelAudioProcessor p;
    using A = LyrandelProcessorTestAccess;
    // Before prepareToPlay, the processor holds a sample rate of 44100.
    EXPECT_DOUBLE_EQ (A::sampleRate (p), 44100.0);
    EXPECT_FALSE (A::sequencer (p).isRunning());
    for (auto& key : A::sequencer (p).getKeys())
        EXPECT_FALSE (key.held);
    // The scope starts with 16 points, matching the default of 16 for "steps", and -1 marks that
    // there is no current note and no playhead yet.
    EXPECT_EQ (p.getMathScopeSnapshot().pointCount, 16);
    EXPECT_EQ (p.getMathScopeSnapshot().baseNote, 60);
    EXPECT_EQ (p.getMathScopeSnapshot().currentNote, -1);
    EXPECT_EQ (p.getMathScopeSnapshot().playhead, -1);

    expectSameSettings (p.getSettings(), SettingsSnapshot {});

    SettingsSnapshot read;
    // The values read through the parameter tree are compared with a 1e-6 tolerance, while the
    // snapshot taken directly from the processor above is compared with none.
    SettingsReader (p.parameterTree).read (read);
    expectSameSettings (read, SettingsSnapshot {}, 1.0e-6f);
}
