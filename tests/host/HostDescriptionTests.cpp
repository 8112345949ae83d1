/*
 * Checks how a loaded instance of the instrument describes itself to a host: its identity, buses
 * and accepted output layouts, MIDI and programs, the order, ids, steps, units and defaults of its
 * parameters, its tail length, refused load paths and the text form of the description. The
 * fixture loads one instance and takes its PluginReport once for the whole suite, and the
 * read-only tests compare that report with queries on the live instance. The tail and loading
 * tests load their own instance, because they prepare it or ask for new descriptions.
 */
#include "HostTestSupport.h"

using namespace lyrandel::host;
using lyrandel::host::test::expectedParameters;

namespace
{
    /** One loaded instance and its description, shared by the tests that only read them. */
    class HostDescription : public ::testing::Test
    {
    protected:
        // Runs once before the suite's first test; if loading fails, host stays null, no report is
        // made, and SetUp then fails every test.
        static void SetUpTestSuite()
        {
            host = test::loadLyrandel();

            if (host != nullptr)
                report = std::make_unique<PluginReport> (host->describe());
        }

        // Runs after the suite's last test, so the shared instance does not outlive the suite that
        // uses it.
        static void TearDownTestSuite()
        {
            report.reset();
            host.reset();
        }

        void SetUp() override
        {
            // An ASSERT in SetUp stops the test before its body, so the bodies can dereference
            // host and report without checking them again.
            ASSERT_NE (host, nullptr);
            ASSERT_NE (report, nullptr);
        }

        static std::unique_ptr<PluginHost> host;
        static std::unique_ptr<PluginReport> report;
    };

    // Static members need a definition outside the class; both start null until SetUpTestSuite
    // fills them.
    std::unique_ptr<PluginHost> HostDescription::host;
    std::unique_ptr<PluginReport> HostDescription::report;
}

TEST_F (HostDescription, IdentityIsLyrandelByHalvrenAudioAsAnInstrument)
{
    EXPECT_EQ (report->name, "Lyrandel");
    EXPECT_EQ (report->vendor, "Halvren Audio");
    EXPECT_EQ (report->version, "1.1.0");
    EXPECT_EQ (report->format, "VST3");
    EXPECT_TRUE (report->isInstrument);

    // The category is one '|'-separated string, so "Instrument|Synth" becomes two tokens, and
    // contains then matches whole tokens rather than substrings.
    const auto categories = juce::StringArray::fromTokens (report->category, "|", "");
    EXPECT_TRUE (categories.contains ("Instrument")) << report->category;
    EXPECT_TRUE (categories.contains ("Synth")) << report->category;
    EXPECT_FALSE (categories.contains ("Fx")) << report->category;
}

TEST_F (HostDescription, HasNoInputAndOneStereoOutput)
{
    EXPECT_TRUE (report->inputBuses.empty());
    // Checks the live instance as well as the report, so both must agree that there is no input.
    EXPECT_EQ (host->getInstance().getTotalNumInputChannels(), 0);

    ASSERT_EQ (report->outputBuses.size(), 1u);
    EXPECT_EQ (report->outputBuses[0].name, "Output");
    EXPECT_EQ (report->outputBuses[0].layout, juce::AudioChannelSet::stereo());
    EXPECT_TRUE (report->outputBuses[0].enabled);
}

TEST_F (HostDescription, OutputAcceptsMonoAndStereoOnly)
{
    // Each layout is paired with whether the output should accept it; the report must list every
    // one of them.
    const std::pair<juce::AudioChannelSet, bool> cases[] {
        { juce::AudioChannelSet::mono(),          true },
        { juce::AudioChannelSet::stereo(),        true },
        { juce::AudioChannelSet::createLCR(),     false },
        { juce::AudioChannelSet::quadraphonic(),  false },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::create7point1(), false },
    };

    for (const auto& [layout, accepted] : cases)
    {
        // The init-capture gives the lambda its own reference name, because a C++17 lambda cannot
        // capture a structured binding directly.
        const auto it = std::find_if (report->outputLayouts.begin(), report->outputLayouts.end(),
                                      [&wanted = layout] (const LayoutReport& l) { return l.layout == wanted; });
        // ASSERT rather than EXPECT, because the next line dereferences it, and dereferencing
        // end() would be undefined.
        ASSERT_NE (it, report->outputLayouts.end()) << layout.getDescription();
        EXPECT_EQ (it->accepted, accepted) << layout.getDescription();
        // A direct query must give the same answer as the report for the same layout.
        EXPECT_EQ (host->supportsOutputLayout (layout), accepted) << layout.getDescription();
    }

    // Asking changes nothing.
    EXPECT_EQ (host->getOutputLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (HostDescription, TakesAndGivesMidiAndOffersOneProgramInit)
{
    EXPECT_TRUE (report->acceptsMidi);
    EXPECT_TRUE (report->producesMidi);
    EXPECT_EQ (report->programNames, juce::StringArray { "Init" });
}

TEST_F (HostDescription, OffersExactly86AutomatableParametersAndHidesTheMidiControllerOnes)
{
    // 86 is the count the description text test also looks for, as "86 automatable".
    const auto automatable = report->automatableParameters();
    ASSERT_EQ (automatable.size(), 86u);

    // The automatable ones come first in host order: the 85 of the instrument, then the bypass.
    for (size_t i = 0; i < automatable.size(); ++i)
        EXPECT_EQ (automatable[i].index, (int) i);

    // The bypass is last among the automatable parameters, and the instance itself gives it index
    // 85, one past the instrument's own parameters.
    EXPECT_TRUE (automatable.back().isBypass);
    EXPECT_EQ (automatable.back().name, "Bypass");
    EXPECT_EQ (host->getInstance().getBypassParameter()->getParameterIndex(), 85);

    // JUCE's VST3 client adds one hidden stand-in per MIDI controller and channel so that
    // a host can deliver sustain, pitch bend and the channel-mode messages.
    EXPECT_EQ (report->parameters.size() - automatable.size(), 2080u);
}

TEST_F (HostDescription, ParametersHaveTheirIdsNamesStepsAndUnitsInHostOrder)
{
    // Counts the parameters that have a non-empty unit; the table must contain exactly 12 of them.
    int numWithUnit = 0;

    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // Looking a parameter up by its plain id and checking its index against the table position
        // means that expectedParameters must be kept in host order.
        auto* parameter = host->findParameter (expected.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterIndex(), (int) i);

        const auto& seen = report->parameters[i];
        // The report holds ids in the VST3 client's converted form, so the expected id is
        // converted the same way before they are compared.
        EXPECT_EQ (seen.id, juce::String (juce::VST3ClientExtensions::convertJuceParameterId (expected.id, true)));
        EXPECT_EQ (seen.name, expected.name);
        EXPECT_EQ (seen.unit, expected.unit);
        EXPECT_TRUE (seen.isAutomatable);
        EXPECT_FALSE (seen.isBypass);

        // In the table, a steps value above zero marks a discrete parameter; for zero, only
        // isDiscrete is checked and numSteps is ignored.
        if (expected.steps > 0)
        {
            EXPECT_TRUE (seen.isDiscrete);
            EXPECT_EQ (seen.numSteps, expected.steps);
        }
        else
        {
            EXPECT_FALSE (seen.isDiscrete);
        }

        if (seen.unit.isNotEmpty())
            ++numWithUnit;
    }

    EXPECT_EQ (numWithUnit, 12);
}

TEST_F (HostDescription, DefaultsReachTheHostInTheirOwnUnits)
{
    // A normalised value of -1 means that only the default in the parameter's own units is
    // checked, as for release and output.
    struct Case { const char* id; double value; double normalised; };
    const Case cases[] {
        { "filterCutoff", 7600.0, 0.7574 },
        { "attack",       0.01,   0.2874 },
        { "release",      0.45,   -1.0 },
        { "output",       -6.0,   -1.0 },
        { "steps",        16.0,   12.0 / 60.0 },
        { "osc2Detune",   0.0,    0.5 },
    };

    // getText with up to 64 characters gives the default in the parameter's units; the tolerance
    // is relative above 1 and absolute below it, so 7600 allows ±7.6 and 0.01 allows ±0.001.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = host->findParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // Skewed ranges store their defaults a few float steps off the round value.
        EXPECT_NEAR (parameter->getText (parameter->getDefaultValue(), 64).getDoubleValue(), c.value, 1.0e-3 * std::max (1.0, std::abs (c.value)));

        if (c.normalised >= 0.0)
        {
            EXPECT_NEAR (parameter->getDefaultValue(), c.normalised, 1.0e-4);
        }
    }

    // Choice and switch defaults are compared as their exact display text, not as numbers.
    const std::pair<const char*, const char*> choices[] {
        { "rate", "1/16" }, { "scale", "Major" }, { "wrapMode", "Fold" }, { "osc2Interval", "Unison" },
        { "filterSlope", "24 dB" }, { "midiOutputMode", "Internal" }, { "mathEnabled", "On" }, { "delayEnabled", "Off" },
    };

    for (const auto& [id, text] : choices)
    {
        auto* parameter = host->findParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), text) << id;
    }
}

// Uses a fresh instance, because preparing at several rates would change the state of the instance
// the fixture shares.
TEST (HostTail, IsTenSecondsAtEverySampleRate)
{
    auto host = test::loadLyrandel();
    ASSERT_NE (host, nullptr);

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Each rate is prepared with blocks of 512, and prepare must succeed before the tail
        // length is read.
        ASSERT_TRUE (host->prepare (rate, 512).wasOk());
        EXPECT_DOUBLE_EQ (host->getInstance().getTailLengthSeconds(), 10.0) << rate;
    }

    // The description taken after the last prepare must report the same ten seconds.
    EXPECT_DOUBLE_EQ (host->describe().tailSeconds, 10.0);
}

TEST (HostLoading, RefusesAPathWithoutAPlugIn)
{
    // One path that does not exist and one existing folder that holds no plugin; each must give
    // nullptr and set an error text.
    for (const auto& path : { juce::File ("/nonexistent/Nothing.vst3"), juce::File::getSpecialLocation (juce::File::tempDirectory) })
    {
        juce::String error;
        EXPECT_EQ (PluginHost::load (path, error), nullptr) << path.getFullPathName();
        EXPECT_TRUE (error.isNotEmpty());
    }
}

TEST (HostLoading, DescriptionTextNamesTheEssentials)
{
    auto host = test::loadLyrandel();
    ASSERT_NE (host, nullptr);

    // Without an argument, toText only counts the hidden parameters, which the check for "[hidden"
    // below relies on.
    const auto text = host->describe().toText();
    for (const auto* expected : { "name:        Lyrandel", "vendor:      Halvren Audio", "version:     1.1.0",
                                  "\"Init\"", "86 automatable, 2080 hidden", "5.1 Surround    refused", "\"Cutoff\"" })
        EXPECT_TRUE (text.contains (expected)) << expected << "\n" << text;

    // Hidden parameters are summarised unless asked for.
    EXPECT_FALSE (text.contains ("[hidden"));
    // Passing true lists the hidden parameters one by one, each marked "[hidden".
    EXPECT_TRUE (host->describe().toText (true).contains ("[hidden"));
}
