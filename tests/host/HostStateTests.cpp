#include "HostTestSupport.h"

#include <random>

using namespace lyrandel::host;
using lyrandel::host::test::expectedParameters;

namespace
{
    /** A few changes across the parameter kinds: float (linear and skewed), int, choice, bool. */
    const std::pair<const char*, const char*> changes[] {
        { "filterCutoff", "950" }, { "attack", "0.42" }, { "output", "-18.25" }, { "osc2Detune", "12.5" },
        { "steps", "37" }, { "bitMask", "200" }, { "rate", "1/4 D" }, { "sequenceFormula", "Recaman" },
        { "midiOutputMode", "MIDI Only" }, { "osc2Enabled", "on" }, { "mathEnabled", "off" }, { "scopeGain", "3.5" },
    };

    std::vector<float> automatableValues (PluginHost& host)
    {
        std::vector<float> values;

        for (auto* parameter : host.getInstance().getParameters())
            if (parameter->isAutomatable())
                values.push_back (parameter->getValue());

        return values;
    }

    void applyChanges (PluginHost& host)
    {
        for (const auto& [id, value] : changes)
            ASSERT_TRUE (host.setParameter (id, value).wasOk()) << id;
    }

    /** The plug-in's own bytes in a state the host saved: what its VST3 component wrote. */
    juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock bytes;

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());

        return bytes;
    }

    /** How many of the component's bytes are the processor's own state: the blob that leads
        them, its length after the magic number, plus the eight bytes before the text and the
        zero after it. What follows is JUCE's wrapper's own data, which it parses itself. */
    size_t processorStateSize (const juce::MemoryBlock& bytes)
    {
        if (bytes.getSize() < 8)
            return bytes.getSize();

        const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
        return std::min (bytes.getSize(), textLength + 9);
    }

    /** A state in JUCE's host format that hands these bytes to the plug-in's component as they are. */
    juce::MemoryBlock hostStateAround (const juce::MemoryBlock& bytes)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (bytes.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (state, wrapped);
        return wrapped;
    }
}

TEST (HostState, RestoresIntoASecondInstanceAndSavesTheSameBytesAgain)
{
    auto first = test::loadLyrandel();
    auto second = test::loadLyrandel();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto defaults = automatableValues (*second);
    applyChanges (*first);
    const auto changed = automatableValues (*first);

    // Each change really moved its parameter, so equality below means the state carried it.
    for (const auto& [id, value] : changes)
    {
        auto* parameter = first->findParameter (id);
        EXPECT_NE (parameter->getValue(), parameter->getDefaultValue()) << id;
    }

    const auto saved = first->saveState();
    ASSERT_GT (saved.getSize(), 0u);

    second->restoreState (saved);
    EXPECT_EQ (automatableValues (*second), changed);
    EXPECT_NE (automatableValues (*second), defaults);

    for (const auto& [id, value] : changes)
        EXPECT_EQ (second->getParameterText (id), first->getParameterText (id)) << id;

    EXPECT_EQ (second->saveState(), saved);
}

TEST (HostState, RestoringAFreshStateReturnsEveryParameterToItsDefault)
{
    auto fresh = test::loadLyrandel();
    auto edited = test::loadLyrandel();
    ASSERT_NE (fresh, nullptr);
    ASSERT_NE (edited, nullptr);

    applyChanges (*edited);
    edited->restoreState (fresh->saveState());

    for (const auto& expected : expectedParameters)
    {
        auto* parameter = edited->findParameter (expected.id);
        ASSERT_NE (parameter, nullptr) << expected.id;
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6f) << expected.id;
    }
}

TEST (HostState, CarriesTheHostsBypassAlong)
{
    auto first = test::loadLyrandel();
    auto second = test::loadLyrandel();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    ASSERT_TRUE (first->setBypassed (true).wasOk());
    second->restoreState (first->saveState());
    EXPECT_TRUE (second->isBypassed());

    ASSERT_TRUE (first->setBypassed (false).wasOk());
    second->restoreState (first->saveState());
    EXPECT_FALSE (second->isBypassed());
}

TEST (HostState, RestoresWhileRunningAndKeepsRunning)
{
    auto source = test::loadLyrandel();
    auto running = test::loadLyrandel();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (running, nullptr);

    applyChanges (*source);
    const auto saved = source->saveState();

    ASSERT_TRUE (running->prepare (48000.0, 512).wasOk());
    running->noteOn (0, 60, 100);
    ASSERT_TRUE (running->render (4800).wasOk());

    running->restoreState (saved);
    ASSERT_TRUE (running->render (4800, { 17, 512 }).wasOk());

    EXPECT_EQ (automatableValues (*running), automatableValues (*source));
    EXPECT_EQ (running->getRenderStats().nonFiniteSamples, 0);
}

TEST (HostState, BytesThatAreNoStateChangeNothing)
{
    auto host = test::loadLyrandel();
    ASSERT_NE (host, nullptr);
    applyChanges (*host);
    const auto before = automatableValues (*host);
    const auto saved = host->saveState();
    const auto plugInBytes = componentBytes (saved);
    const auto processorBytes = processorStateSize (plugInBytes);
    ASSERT_GT (processorBytes, 0u);

    std::mt19937 random (20240611);
    std::vector<juce::MemoryBlock> blobs { juce::MemoryBlock(), juce::MemoryBlock ("VC2!", 4) };

    for (int i = 0; i < 40; ++i)
    {
        // The processor's real state cut short or with bytes flipped. They reach the plug-in as a
        // careless host passes them on; JUCE's host side only carries them. The bytes JUCE's
        // plug-in wrapper adds after them are its own to parse, so they are left whole or cut away.
        juce::MemoryBlock blob (plugInBytes);

        if (i % 3 == 0)
            blob.setSize ((size_t) std::uniform_int_distribution<size_t> (0, processorBytes - 1) (random));
        else
            for (int flips = 0; flips < 8; ++flips)
                blob[(int) std::uniform_int_distribution<size_t> (0, processorBytes - 1) (random)] = (char) random();

        blobs.push_back (blob);
    }

    for (const auto& blob : blobs)
    {
        host->restoreState (hostStateAround (blob));

        // Whatever it did, the instance still saves, restores and runs.
        auto again = host->saveState();
        EXPECT_GT (again.getSize(), 0u);
    }

    // The plug-in's own bytes alone bring its values back: the wrapper delivers them.
    ASSERT_TRUE (host->setParameter ("steps", "5").wasOk());
    host->restoreState (hostStateAround (plugInBytes));
    EXPECT_EQ (automatableValues (*host), before);

    host->restoreState (saved);
    EXPECT_EQ (automatableValues (*host), before);

    ASSERT_TRUE (host->prepare (44100.0, 256).wasOk());
    ASSERT_TRUE (host->render (1000).wasOk());
}
