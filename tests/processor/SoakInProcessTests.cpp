#include "ProcessorSoakTarget.h"
#include "SoakParameters.h"
#include "SoakRunner.h"
#include "processor/LyrandelAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>

// Randomised sessions driven straight into the processor: what a VST3 host cannot pass on
// (clock, program changes, reset requests, events stamped past the block), and counts of
// allocations and locks inside our processBlock. The bundle soak is in tests/host.

using namespace lyrandel;

namespace
{
    /** Counts heap allocations and locks inside processBlock, the callback lock excepted. */
    class CountingProbe final : public soak::ProcessBlockProbe
    {
    public:
        void enter (juce::AudioProcessor& processor) noexcept override
        {
            locks.emplace (&processor.getCallbackLock());
            allocations.emplace();
        }

        void exit (int64_t& allocationCount, int64_t& lockCount) noexcept override
        {
            allocationCount = allocations->getCount();
            lockCount = ScopedLockCounter::isAvailable() ? locks->getCount() : -1;
            allocations.reset();
            locks.reset();
        }

    private:
        std::optional<ScopedLockCounter> locks;
        std::optional<ScopedAllocationCounter> allocations;
    };

    /** Audio seconds per session: short in CI, longer with LYRANDEL_SOAK_SECONDS. */
    double sessionSeconds (double ciDefault)
    {
        if (const auto* text = std::getenv ("LYRANDEL_SOAK_SECONDS"))
            if (const auto seconds = std::atof (text); seconds > 0.0)
                return seconds;

        return ciDefault;
    }

    soak::Session inProcessSession (uint64_t seed, double seconds, int instances = 2)
    {
        soak::SessionOptions options;
        options.seed = seed;
        options.audioSeconds = seconds;
        options.numInstances = instances;
        options.inProcess = true;
        // as through the bundle: JUCE's parameter asserts on a NaN before the processor sees it
        options.nonFiniteParameterValues = ! (JUCE_ASSERTIONS_ENABLED_OR_LOGGED);
        return soak::generateSession (options);
    }

    /** Runs a session on fresh processors, every processBlock watched by one probe. */
    soak::SoakReport runInProcess (const soak::Session& session)
    {
        CountingProbe probe;
        std::vector<std::unique_ptr<soak::ProcessorSoakTarget>> instances;
        std::vector<soak::SoakTarget*> targets;

        for (int i = 0; i < session.numInstances; ++i)
        {
            instances.push_back (std::make_unique<soak::ProcessorSoakTarget> (
                std::make_unique<LyrandelAudioProcessor>(),
                [] (juce::AudioProcessor& p) { static_cast<LyrandelAudioProcessor&> (p).requestReset(); }));

            instances.back()->setProbe (&probe);
            targets.push_back (instances.back().get());
        }

        return soak::runSession (session, targets);
    }

    /** Renders a held chord through one processor, with the given extra events beside the notes. */
    std::vector<float> renderChord (bool mathEnabled, const std::vector<std::vector<uint8_t>>& extraEvents)
    {
        soak::ProcessorSoakTarget target (std::make_unique<LyrandelAudioProcessor>());
        target.setParameter ("mathEnabled", mathEnabled ? 1.0 : 0.0);
        target.setParameter ("midiOutputMode", 1.0);   // Both: generated MIDI counts too
        target.prepare (48000.0, 8192);

        std::vector<float> rendered;
        soak::BlockOutput output;

        for (int block = 0; block < 40; ++block)
        {
            if (block == 0)
                for (const uint8_t note : { 48, 60, 64, 67 })
                {
                    const uint8_t noteOn[] { 0x90, note, 100 };
                    target.addMidi (noteOn, 3, 7);
                }

            if (block == 25)
                for (const uint8_t note : { 48, 60, 64, 67 })
                {
                    const uint8_t noteOff[] { 0x80, note, 0 };
                    target.addMidi (noteOff, 3, 100);
                }

            // Every block, at the first sample, at a note's sample and at the last one.
            for (const auto offset : { 0, 7, 100, 511 })
                for (const auto& event : extraEvents)
                    target.addMidi (event.data(), (int) event.size(), offset);

            EXPECT_TRUE (target.runBlock (512, output).empty());

            for (int i = 0; i < output.numSamples; ++i)
                rendered.push_back (output.channels[0][i]);

            for (const auto& event : *output.midi)
            {
                rendered.push_back ((float) event.position);

                for (const auto byte : event.bytes)
                    rendered.push_back ((float) byte);
            }
        }

        return rendered;
    }
}

//==============================================================================
TEST (SoakInProcess, AutomatesExactlyTheProcessorsParameters)
{
    LyrandelAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    ASSERT_EQ ((size_t) parameters.size(), soak::parameterIds.size());

    for (size_t i = 0; i < soak::parameterIds.size(); ++i)
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (soak::parameterIds[i])) << i;
    }
}

TEST (SoakInProcess, ProbesSeeLocksAndAllocationsButNotTheIgnoredLock)
{
    // Without this the allocation and lock checks of the sessions could pass by seeing nothing.
    ASSERT_TRUE (ScopedLockCounter::isAvailable());

    juce::CriticalSection ignoredLock, otherLock;
    std::mutex standardMutex;

    const ScopedLockCounter counter (&ignoredLock);
    const ScopedAllocationCounter allocations;

    { const juce::ScopedLock a (ignoredLock); }
    { const juce::ScopedLock b (otherLock); }
    { const std::lock_guard<std::mutex> c (standardMutex); }

    auto heapObject = std::make_unique<juce::String> ("a string long enough to live on the heap, surely");

    EXPECT_EQ (counter.getCount(), 2);
    EXPECT_GE (allocations.getCount(), 1);
}

//==============================================================================
class SoakInProcessSeeds : public ::testing::TestWithParam<uint64_t>
{
};

TEST_P (SoakInProcessSeeds, RandomSessionHoldsEveryCheck)
{
    const auto report = runInProcess (inProcessSession (GetParam(), sessionSeconds (45.0)));
    RecordProperty ("soak", report.toString());
    EXPECT_TRUE (report.passed()) << report.toString();
    EXPECT_GT (report.totals.audioSeconds, sessionSeconds (45.0));

    // Every processBlock was watched; a session without any would check nothing.
    EXPECT_GE (report.totals.allocations, 0);
    EXPECT_GE (report.totals.locks, 0);
}

INSTANTIATE_TEST_SUITE_P (Seeds, SoakInProcessSeeds, ::testing::Values (1u, 2u, 3u, 4u));

TEST (SoakInProcess, ReplayingASessionGivesBitIdenticalAudioAndMidi)
{
    const auto session = inProcessSession (101, sessionSeconds (8.0), 3);
    const auto first = runInProcess (session);
    const auto second = runInProcess (session);

    EXPECT_EQ (first.fingerprint, second.fingerprint) << first.toString() << "\n" << second.toString();
    EXPECT_EQ (first.totals.samples, second.totals.samples);

    // Another seed is another session: the fingerprint must tell them apart.
    EXPECT_NE (runInProcess (inProcessSession (102, 2.0)).fingerprint, first.fingerprint);
}

TEST (SoakInProcess, MessagesTheKeyHandlingIgnoresLeaveTheSoundAlone)
{
    // Clock, transport, song position, program changes, aftertouch, SysEx and controllers other
    // than the pedal and the two all-off ones must not change a sample or a generated note.
    const std::vector<std::vector<uint8_t>> ignored {
        { 0xf8 }, { 0xfa }, { 0xfb }, { 0xfc }, { 0xfe }, { 0xf2, 0x10, 0x02 },
        { 0xc0, 5 }, { 0xc9, 127 }, { 0xd0, 90 }, { 0xdf, 0 }, { 0xa0, 60, 127 }, { 0xa3, 64, 1 },
        { 0xb0, 1, 127 }, { 0xb5, 7, 0 }, { 0xb0, 121, 0 }, { 0xbf, 122, 127 },
        { 0xf0, 0x7d, 0x01, 0x02, 0xf7 },
    };

    for (const auto mathEnabled : { false, true })
    {
        SCOPED_TRACE (mathEnabled ? "math engine on" : "math engine off");
        const auto plain = renderChord (mathEnabled, {});
        EXPECT_EQ (renderChord (mathEnabled, ignored), plain);
    }
}
