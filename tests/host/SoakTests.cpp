#include "HostTestSupport.h"

#include "HostSoakTarget.h"

#include <cstdlib>

// Randomised sessions against the built bundle through the test host: every parameter
// automated (in and out of range), MIDI of every kind on every channel, blocks of 0 to 8192
// samples, eight sample rates with prepare/release between them, mono and stereo, transport
// and tempo, state saved and restored while playing, bypass, several instances at once.
// Longer runs: LYRANDEL_SOAK_SECONDS, or the lyrandel-soak program.

using namespace lyrandel;

namespace
{
    double sessionSeconds (double ciDefault)
    {
        if (const auto* text = std::getenv ("LYRANDEL_SOAK_SECONDS"))
            if (const auto seconds = std::atof (text); seconds > 0.0)
                return seconds;

        return ciDefault;
    }

    soak::Session hostSession (uint64_t seed, double seconds, int instances)
    {
        soak::SessionOptions options;
        options.seed = seed;
        options.audioSeconds = seconds;
        options.numInstances = instances;
        // JUCE's VST3 client hands a NaN straight to the parameter, whose range asserts on it
        // before the plug-in's code sees it; builds with JUCE's assertions leave NaN out
        options.nonFiniteParameterValues = ! (JUCE_ASSERTIONS_ENABLED_OR_LOGGED);
        return soak::generateSession (options);
    }
}

class HostSoakSeeds : public ::testing::TestWithParam<uint64_t>
{
};

TEST_P (HostSoakSeeds, RandomSessionThroughTheBundleHoldsEveryCheck)
{
    const auto seconds = sessionSeconds (60.0);
    const auto report = soak::runSessionThroughHost (host::test::lyrandelBundle(), hostSession (GetParam(), seconds, 3));

    RecordProperty ("soak", report.toString());
    EXPECT_TRUE (report.passed()) << report.toString();
    EXPECT_GT (report.totals.audioSeconds, seconds);
}

INSTANTIATE_TEST_SUITE_P (Seeds, HostSoakSeeds, ::testing::Values (11u, 12u, 13u, 14u));

TEST (HostSoak, TenInstancesSideBySideHoldEveryCheck)
{
    // As a project with ten tracks of it: one module, ten instances, blocks interleaved.
    const auto report = soak::runSessionThroughHost (host::test::lyrandelBundle(), hostSession (15, sessionSeconds (30.0), 10));
    EXPECT_TRUE (report.passed()) << report.toString();
}

TEST (HostSoak, ReplayingASessionGivesBitIdenticalAudioAndMidi)
{
    // State is saved and restored on the thread that runs the blocks, so nothing in the
    // session depends on timing: the same seed must give the same bits, with fresh instances
    // loaded beside the ones of the first run's module.
    const auto session = hostSession (111, sessionSeconds (6.0), 2);
    const auto first = soak::runSessionThroughHost (host::test::lyrandelBundle(), session);
    const auto second = soak::runSessionThroughHost (host::test::lyrandelBundle(), session);

    EXPECT_TRUE (first.passed()) << first.toString();
    EXPECT_EQ (first.fingerprint, second.fingerprint) << first.toString() << "\n" << second.toString();
    EXPECT_EQ (first.totals.samples, second.totals.samples);
}
