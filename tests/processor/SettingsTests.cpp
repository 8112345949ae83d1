#include "support/ProcessorTestAccess.h"
#include "support/SettingsComparison.h"

#include <gtest/gtest.h>

namespace
{
    using A = LyrandelProcessorTestAccess;

    /** Writes a raw value straight into a parameter's cell, as a misbehaving host could leave it. */
    void poke (LyrandelAudioProcessor& p, const char* id, float value)
    {
        p.parameterTree.getRawParameterValue (id)->store (value);
    }
}

TEST (SettingsSnapshot, GuardsAndRoundsWhatItReads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { const char* id; float raw; std::function<bool (const SettingsSnapshot&)> holds; const char* what; };
    const Case cases[] = {
        { "steps", nan,   [] (auto& s) { return s.steps == 16; }, "NaN steps reads the default" },
        { "filterCutoff", inf, [] (auto& s) { return juce::exactlyEqual (s.filterCutoff, 7600.0f); }, "infinite cutoff reads the default" },
        { "rate", 12.7f,  [] (auto& s) { return s.rate == 11; }, "choice above its list is clamped" },
        { "scale", -3.0f, [] (auto& s) { return s.scale == 0; }, "negative choice is clamped" },
        { "mathRange", 8.5f, [] (auto& s) { return s.mathRange == 8; }, "half rounds to even (down)" },
        { "steps", 16.5f, [] (auto& s) { return s.steps == 16; }, "half rounds to even (16.5)" },
        { "steps", 17.5f, [] (auto& s) { return s.steps == 18; }, "half rounds to even (17.5)" },
        { "steps", 100.0f, [] (auto& s) { return s.steps == 64; }, "int above its range is clamped" },
        { "filterSlope", 1.0f, [] (auto& s) { return s.filterSlope; }, "slope 1 is 24 dB" },
        { "filterSlope", 0.0f, [] (auto& s) { return ! s.filterSlope; }, "slope 0 is 12 dB" },
        { "delayEnabled", 0.5f, [] (auto& s) { return s.delayEnabled; }, "bool at 0.5 is true" },
        { "mathEnabled", 0.49f, [] (auto& s) { return ! s.mathEnabled; }, "bool below 0.5 is false" },
        { "mathEnabled", nan, [] (auto& s) { return s.mathEnabled; }, "NaN bool reads its default" },
        { "gate", 0.3f, [] (auto& s) { return juce::exactlyEqual (s.gate, 0.3f); }, "float passes unchanged" },
        { "bitMask", 1.0e30f, [] (auto& s) { return s.bitMask == 255; }, "huge value still clamps" },
    };

    for (const auto& c : cases)
    {
        LyrandelAudioProcessor p;
        poke (p, c.id, c.raw);
        A::loadSettings (p);
        EXPECT_TRUE (c.holds (A::settings (p))) << c.what;
    }
}

TEST (SettingsSnapshot, ScopeParametersChangeNothingTheProcessorReads)
{
    LyrandelAudioProcessor reference, changed;
    for (auto id : { "scopeEnabled", "scopeFreeze", "scopeChannel", "scopeTimebase", "scopeTriggerMode",
                     "scopeTriggerLevel", "scopeGain", "scopePersistence" })
        setParameterValue (changed, id, changed.parameterTree.getParameter (id)->getNormalisableRange().end);

    A::loadSettings (reference);
    A::loadSettings (changed);
    expectSameSettings (A::settings (changed), A::settings (reference));
}
