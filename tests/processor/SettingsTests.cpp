/*
 * Tests SettingsReader, which fills a SettingsSnapshot from a processor's parameter tree.
 * ParameterHost owns an AudioProcessorValueTreeState built from the processor's own layout, or
 * from one a test passes in. Tests can write raw values straight into its cells with poke, or move
 * parameters normally, and then read a fresh snapshot. The checks cover: non-finite values reading
 * defaults, integers and choices clamped and rounded half to even, bools split at 0.5, each
 * parameter landing in its own field, absent parameters reading the snapshot default, and scope
 * parameters changing nothing.
 */
#include "processor/LyrandelAudioProcessor.h"
#include "processor/state/SettingsReader.h"
#include "support/SettingsComparison.h"

#include <gtest/gtest.h>

namespace
{
    /** Just a parameter tree: the reader needs a processor to hang it on, not an engine. */
    struct ParameterHost : juce::AudioProcessor
    {
        // The default argument gives the host every parameter the processor declares.
        // AMissingParameterReadsItsDefault passes a one-parameter layout instead.
        explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout
                                    = LyrandelAudioProcessor::createParameterLayout())
            : tree (*this, nullptr, "PARAMETERS", std::move (layout))
        {
        }

        // These overrides exist only because AudioProcessor declares them pure virtual; the host
        // never processes audio or stores state.
        const juce::String getName() const override                         { return "host"; }
        void prepareToPlay (double, int) override                           {}
        void releaseResources() override                                    {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override                        { return 0.0; }
        bool acceptsMidi() const override                                   { return false; }
        bool producesMidi() const override                                  { return false; }
        juce::AudioProcessorEditor* createEditor() override                 { return nullptr; }
        bool hasEditor() const override                                     { return false; }
        int getNumPrograms() override                                       { return 1; }
        int getCurrentProgram() override                                    { return 0; }
        void setCurrentProgram (int) override                               {}
        const juce::String getProgramName (int) override                    { return {}; }
        void changeProgramName (int, const juce::String&) override          {}
        void getStateInformation (juce::MemoryBlock&) override              {}
        void setStateInformation (const void*, int) override                {}

        /** Writes a raw value straight into a parameter's cell, as a misbehaving host could leave it. */
        void poke (const char* id, float value)                             { tree.getRawParameterValue (id)->store (value); }

        // Each call reads the cells as they are at that moment, so a read after a poke or a
        // setValueNotifyingHost sees the change.
        SettingsSnapshot read() const
        {
            SettingsSnapshot s;
            SettingsReader (tree).read (s);
            return s;
        }

        // Constructing the tree over *this registers its parameters with the host, which is what
        // getParameters() walks in ReadsEveryParameterIntoItsOwnField.
        juce::AudioProcessorValueTreeState tree;
    };
}

TEST (SettingsReader, GuardsAndRoundsWhatItReads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Each case has: the parameter to poke, the raw value stored in its cell, a predicate on the
    // resulting snapshot, and the message printed when that predicate fails.
    struct Case { const char* id; float raw; std::function<bool (const SettingsSnapshot&)> holds; const char* what; };
    // Worked ties: 16.5 reads 16 and 17.5 reads 18, so ties go to the even neighbour rather than
    // always up. Out-of-range raw values land on a range end: 100 steps reads 64, and -3 for scale
    // reads index 0.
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

    // A fresh host per case, because several cases poke the same parameter ("steps",
    // "mathEnabled"), and a leftover value would hide a failure.
    for (const auto& c : cases)
    {
        ParameterHost host;
        host.poke (c.id, c.raw);
        EXPECT_TRUE (c.holds (host.read())) << c.what;
    }
}

TEST (SettingsReader, ReadsEveryParameterIntoItsOwnField)
{
    // Each parameter at its range's end in turn: exactly one field may move, and it must
    // be the one named after the parameter. A reader whose list and lookups drifted apart
    // would move another field or none.
    const ParameterHost reference;
    // Snapshot of an untouched tree; every changed read below is compared against it.
    const auto defaults = reference.read();

    for (auto* parameter : reference.getParameters())
    {
        // Reference form of dynamic_cast: a parameter that is not a RangedAudioParameter throws
        // std::bad_cast instead of yielding null.
        const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();

        // Scope parameters are left out here; ScopeParametersChangeNothingTheEngineReads checks
        // that they move no field at all.
        if (id.startsWith ("scope"))
            continue;

        ParameterHost host;
        auto* changed = host.tree.getParameter (id);
        // A normalized default below 0.5 goes to 1, and any other goes to 0. The new value
        // therefore always lies away from the default, at one end of the range.
        changed->setValueNotifyingHost (changed->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

        const auto differing = differingSettings (host.read(), defaults);
        // ASSERT rather than EXPECT, so front() is never called on an empty list.
        ASSERT_EQ (differing.size(), 1u) << id;
        EXPECT_EQ (differing.front(), id.toStdString());
    }
}

TEST (SettingsReader, AMissingParameterReadsItsDefault)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout holds only "steps", with range 4 to 64 and default 33. Every other parameter the
    // reader looks for is absent from this tree.
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 4, 64, 33));
    const ParameterHost host (std::move (layout));

    // All fields keep SettingsSnapshot's own defaults except steps, which must come from the
    // tree's default of 33.
    auto expected = SettingsSnapshot {};
    expected.steps = 33;
    expectSameSettings (host.read(), expected);
}

TEST (SettingsReader, ScopeParametersChangeNothingTheEngineReads)
{
    const ParameterHost reference;
    ParameterHost changed;

    // Each scope parameter is set to the top of its normalized range.
    for (auto id : { "scopeEnabled", "scopeFreeze", "scopeChannel", "scopeTimebase", "scopeTriggerMode",
                     "scopeTriggerLevel", "scopeGain", "scopePersistence" })
        changed.tree.getParameter (id)->setValueNotifyingHost (1.0f);

    // The whole snapshot must match the untouched host field for field.
    expectSameSettings (changed.read(), reference.read());
}
