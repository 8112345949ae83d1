/*
 * Checks the ways a host changes parameters on a freshly loaded instance: text in the parameter's
 * own units or as choice words, clamping of out-of-range numbers, refusal of unknown words and ids
 * with the value kept, skew centres at 0.5, normalised values given by numeric VST3 id, and
 * bypass. The fixture loads a new instance for every test, so a value set in one test never
 * reaches another. readsAs compares the text read back, allowing rounding for numbers and
 * requiring an exact match for words.
 */
#include "HostTestSupport.h"

#include <cmath>
#include <regex>

using namespace lyrandel::host;

namespace
{
    bool isNumber (const juce::String& text)
    {
        // Accepts an optional sign, digits and an optional fraction, so "-12.5" counts as a number
        // while "250 Hz", "1/8 T" and "1e3" do not.
        return std::regex_match (text.trim().toStdString(), std::regex (R"([+-]?[0-9]+(\.[0-9]+)?)"));
    }

    /** The parameter's text equals the expected one: numbers within rounding, words exactly. */
    ::testing::AssertionResult readsAs (const juce::String& actual, const juce::String& expected)
    {
        // The same tolerance as the default checks: an expected 1800 allows ±1.8, and "0.98" and
        // "0.980" both read as 0.98.
        if (isNumber (expected) && isNumber (actual)
            && std::abs (actual.getDoubleValue() - expected.getDoubleValue()) <= 1.0e-3 * std::max (1.0, std::abs (expected.getDoubleValue())))
            return ::testing::AssertionSuccess();

        // Words must match exactly, including case, so "On" and "on" differ.
        if (actual == expected)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "reads " << actual.quoted() << ", expected " << expected.quoted();
    }

    class HostParameters : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            host = test::loadLyrandel();
            ASSERT_NE (host, nullptr);
        }

        std::unique_ptr<PluginHost> host;
    };
}

TEST_F (HostParameters, SetInTheirOwnUnitsAsAHostsTextEntryDoes)
{
    struct Case { const char* id; const char* input; const char* readBack; };
    // Each case gives the text a host would type and the text read back afterwards; the last four
    // rows show the clamping at the range ends, e.g. gate's top is 0.980 and output's floor is
    // -36.
    const Case cases[] {
        { "filterCutoff",    "1800",        "1800" },
        { "filterCutoff",    "250 Hz",      "250" },
        { "output",          "-12.5 dB",    "-12.5" },
        { "osc2Detune",      "-7.25",       "-7.25" },
        { "attack",          "1.5",         "1.5" },
        { "steps",           "32",          "32" },
        { "bitMask",         "255",         "255" },
        { "rate",            "1/8 T",       "1/8 T" },
        { "scale",           "Hungarian Minor", "Hungarian Minor" },
        { "chaosFormula",    "Rossler Z",   "Rossler Z" },
        { "midiOutputMode",  "Both",        "Both" },
        { "osc2Enabled",     "on",          "On" },
        { "filterEnabled",   "off",         "Off" },
        { "delayEnabled",    "true",        "On" },
        { "delayEnabled",    "0",           "Off" },
        // Numbers outside the range are clamped, as a host's text entry would.
        { "gate",            "2",           "0.980" },
        { "steps",           "1000",        "64" },
        { "output",          "-100",        "-36" },
        { "chaosSeedX",      "0",           "0.001" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + c.input);
        // Every input here must be accepted; a failure stops the test, naming the id and input
        // through the trace.
        ASSERT_TRUE (host->setParameter (c.id, c.input).wasOk());
        EXPECT_TRUE (readsAs (host->getParameterText (c.id), c.readBack));
    }
}

TEST_F (HostParameters, RefusesWordsAndIdsThePlugInDoesNotKnowAndKeepsTheValue)
{
    struct Case { const char* id; const char* input; };
    const Case cases[] {
        { "rate",        "1/64" },     // not in the list, though it starts like a number
        { "mathFamily",  "2" },        // a choice takes its text, not its index
        { "filterSlope", "1" },
        { "filterEnabled", "maybe" },
        { "scale",       "Blues" },
        { "scale",       "major" },    // choice texts are matched exactly
        { "steps",       "many" },
        { "filterCutoff", "bright" },
        { "noSuchParameter", "1" },
        { "", "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + c.input);
        // The value is read before the attempt, so the comparison shows that the refused text
        // changed nothing, for unknown ids and the empty id too.
        const auto before = host->getParameterNormalised (c.id);
        EXPECT_TRUE (host->setParameter (c.id, c.input).failed());
        EXPECT_EQ (host->getParameterNormalised (c.id), before);
    }
}

TEST_F (HostParameters, SkewedRangesPutTheirCentreHalfWay)
{
    const std::pair<const char*, const char*> centres[] {
        { "filterCutoff", "1800" }, { "attack", "0.15" }, { "filterAttack", "0.15" }, { "decay", "0.4" },
        { "release", "0.8" }, { "filterRelease", "0.8" }, { "scopeGain", "1" },
    };

    for (const auto& [id, centre] : centres)
    {
        // Setting the value that the skew puts in the middle must land on a normalised 0.5.
        ASSERT_TRUE (host->setParameter (id, centre).wasOk()) << id;
        EXPECT_NEAR (*host->getParameterNormalised (id), 0.5f, 1.0e-4f) << id;
    }
}

TEST_F (HostParameters, NormalisedValuesAndNumericIdsReachTheSameParameter)
{
    // The numeric VST3 form of the id and the plain id must find the same parameter object.
    const auto vst3Id = juce::String (juce::VST3ClientExtensions::convertJuceParameterId ("filterCutoff", true));
    ASSERT_EQ (host->findParameter (vst3Id), host->findParameter ("filterCutoff"));

    ASSERT_TRUE (host->setParameterNormalised (vst3Id, 0.5f).wasOk());
    EXPECT_TRUE (readsAs (host->getParameterText ("filterCutoff"), "1800"));

    // Normalised 1.0 selects the last choice of rate, "1/16 T".
    ASSERT_TRUE (host->setParameterNormalised ("rate", 1.0f).wasOk());
    EXPECT_EQ (host->getParameterText ("rate"), "1/16 T");

    // Values below 0, above 1 and NaN must each be refused.
    for (const auto bad : { -0.1f, 1.5f, std::nanf ("") })
        EXPECT_TRUE (host->setParameterNormalised ("rate", bad).failed()) << bad;

    // The refused values left the last accepted choice in place.
    EXPECT_EQ (host->getParameterText ("rate"), "1/16 T");
}

TEST_F (HostParameters, BypassGoesThroughTheHostsBypassParameter)
{
    // Bypass is set through the instance's bypass parameter, whose value must read 1 when bypassed
    // and 0 when not.
    auto* bypass = host->getInstance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_FALSE (host->isBypassed());

    ASSERT_TRUE (host->setBypassed (true).wasOk());
    EXPECT_TRUE (host->isBypassed());
    EXPECT_EQ (bypass->getValue(), 1.0f);

    ASSERT_TRUE (host->setBypassed (false).wasOk());
    EXPECT_FALSE (host->isBypassed());
    EXPECT_EQ (bypass->getValue(), 0.0f);
}
