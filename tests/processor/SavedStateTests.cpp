/*
 * Tests saving and restoring the processor's state blob. That blob is a 4-byte magic, a 4-byte
 * length, one line of XML and a closing zero byte. The tests check that a restored blob saves back
 * byte for byte, and that malformed or fuzzed blobs change no value yet still raise the reset
 * request. They also cover the rules for partial, lower-case, non-finite or extra content. The
 * last tests check that requestReset and resetParametersToDefaults set the reset flag, that
 * defaults come back inside one host gesture per parameter, and that the next processBlock clears
 * the flag once.
 */
#include "support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace
{
    using A = LyrandelProcessorTestAccess;

    juce::MemoryBlock save (LyrandelAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (LyrandelAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** A blob in the framework's envelope around any text. */
    juce::MemoryBlock blobOf (const std::string& text, std::optional<uint32_t> lengthField = {}, uint32_t magic = 0x21324356)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        // By default the length counts the text plus its closing zero; a passed -1 converts to the
        // all-ones 32-bit value.
        out.writeInt ((int) lengthField.value_or ((uint32_t) text.size() + 1));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    float value (LyrandelAudioProcessor& p, const char* id)
    {
        // Reads the raw value in the parameter's own units, not the normalised one.
        return p.parameterTree.getRawParameterValue (id)->load();
    }

    std::string stateText (LyrandelAudioProcessor& p)
    {
        auto block = save (p);
        // Skips the 8-byte header and drops the closing zero, so 9 bytes fewer than the blob
        // remain.
        return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
    }
}

TEST (SavedState, BlobLayoutIsMagicLengthSingleLineXmlAndZero)
{
    LyrandelAudioProcessor p;
    auto block = save (p);
    auto* bytes = static_cast<const uint8_t*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    // The magic is written little-endian, so its lowest byte comes first.
    EXPECT_EQ (bytes[0], 0x56); EXPECT_EQ (bytes[1], 0x43); EXPECT_EQ (bytes[2], 0x32); EXPECT_EQ (bytes[3], 0x21);
    // For a blob of N bytes, the length field holds N - 9, which counts the XML text without the
    // header or the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (uint32_t) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    auto text = stateText (p);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // An rfind at position 0 serves as a starts-with test: the declaration and the root tag sit on
    // one line, separated by a space.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>", 0), 0u);
    EXPECT_NE (text.find ("<PARAM id=\"filterCutoff\" value=\"7600"), std::string::npos);
}

TEST (SavedState, RoundTripsIntoAnotherInstanceByteForByte)
{
    LyrandelAudioProcessor a;
    setParameterValue (a, "filterCutoff", 1234.5f);
    setParameterValue (a, "chaosFormula", 7);
    setParameterValue (a, "delayEnabled", 1);
    setParameterValue (a, "output", -12.5f);
    auto first = save (a);

    LyrandelAudioProcessor b;
    restore (b, first);
    // Restoring any blob raises the reset request flag.
    EXPECT_TRUE (A::resetRequested (b).load());
    EXPECT_NEAR (value (b, "filterCutoff"), 1234.5f, 0.01f);
    EXPECT_EQ (value (b, "chaosFormula"), 7.0f);
    EXPECT_EQ (value (b, "delayEnabled"), 1.0f);
    // Saving the restored instance must give back exactly the blob it was given, not just equal
    // values.
    EXPECT_EQ (save (b), first);

    LyrandelAudioProcessor fresh;
    auto defaults = save (fresh);
    // Restoring the defaults must also undo every change made to a.
    restore (a, defaults);
    EXPECT_EQ (save (a), defaults);
}

TEST (SavedState, MalformedBlobsChangeNothingButStillRequestAReset)
{
    LyrandelAudioProcessor source;
    setParameterValue (source, "steps", 40);
    auto good = stateText (source);

    auto withTag = [&] (const std::string& from, const std::string& to)
    {
        auto text = good;
        // The search resumes after the inserted text, so a replacement that contains the searched
        // text is not matched again.
        for (size_t at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
            text.replace (at, from.size(), to);
        return text;
    };

    auto deep = std::string ("<?xml version=\"1.0\"?> ");
    // This builds 200000 nested open tags that are never closed.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    deep += "<PARAM id=\"steps\" value=\"40\"/>";

    // The malformed cases cover: too short, empty, a wrong magic, lengths of zero or with the top
    // bit set, non-XML text, the wrong root, deep nesting, and XML that breaks naming or UTF-8
    // rules.
    const std::pair<juce::MemoryBlock, const char*> cases[] = {
        { juce::MemoryBlock (8, true), "eight bytes" },
        { juce::MemoryBlock(), "empty" },
        { blobOf (good, -1, 0x12345678), "another magic" },
        { blobOf (good, 0u), "length zero" },
        { blobOf (good, 0x80000010u), "length with its top bit set" },
        { blobOf ("this is not xml at all"), "not XML" },
        { blobOf (withTag ("PARAMETERS", "SETTINGS")), "another root tag" },
        { blobOf (deep), "nested deeper than any state" },
        // JUCE's parser would read these (and assert on them) and restore the values
        { blobOf (withTag ("/><PARAM", "/>\xc1<PARAM")), "not UTF-8" },
        { blobOf (withTag ("<PARAM ", "<1PARAM ")), "a tag name XML does not allow" },
        { blobOf (withTag (" value=", " -x=\"0\" value=")), "an attribute name XML does not allow" },
    };

    for (const auto& [blob, what] : cases)
    {
        LyrandelAudioProcessor p;
        auto before = save (p);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        // Even a rejected blob raises the reset flag.
        EXPECT_TRUE (A::resetRequested (p).load()) << what;
        // Comparing whole saved blobs shows that no parameter moved.
        EXPECT_EQ (save (p), before) << what;
    }
}

TEST (SavedState, RestoreRulesForPartialAndOddBlobs)
{
    LyrandelAudioProcessor source;
    setParameterValue (source, "steps", 40);
    setParameterValue (source, "filterCutoff", 500.0f);
    auto text = stateText (source);

    {   // a lower-case root restores, and the next save still writes the tree's own root
        auto lower = text;
        // Each pass searches from the start; "parameters" does not contain "PARAMETERS", so the
        // loop ends once both the opening and closing tags are lower-case.
        for (auto at = lower.find ("PARAMETERS"); at != std::string::npos; at = lower.find ("PARAMETERS"))
            lower.replace (at, 10, "parameters");
        LyrandelAudioProcessor p;
        restore (p, blobOf (lower));
        EXPECT_EQ (value (p, "steps"), 40.0f);
        EXPECT_NE (stateText (p).find ("<PARAMETERS>"), std::string::npos);
    }

    {   // a missing child keeps the current value; a child without "value" sets the default
        auto partial = text;
        auto cut = partial.find ("<PARAM id=\"steps\"");
        // Removes the whole steps element, up to and including its "/>".
        partial.erase (cut, partial.find ("/>", cut) + 2 - cut);
        auto at = partial.find ("<PARAM id=\"filterCutoff\"");
        auto end = partial.find ("/>", at);
        // Cuts the cutoff element back to just its id, leaving `<PARAM id="filterCutoff"/>` with
        // no value attribute.
        partial.replace (at, end - at, "<PARAM id=\"filterCutoff\"");

        LyrandelAudioProcessor p;
        setParameterValue (p, "steps", 33);
        setParameterValue (p, "filterCutoff", 900.0f);
        restore (p, blobOf (partial));
        EXPECT_EQ (value (p, "steps"), 33.0f);
        EXPECT_NEAR (value (p, "filterCutoff"), 7600.0f, 0.01f);
    }

    {   // non-finite values fall back to the default; unknown children survive the next save
        auto odd = text;
        auto at = odd.find ("<PARAM id=\"steps\" value=\"");
        auto valueAt = at + std::strlen ("<PARAM id=\"steps\" value=\"");
        odd.replace (valueAt, odd.find ('"', valueAt) - valueAt, "nan");
        at = odd.find ("<PARAM id=\"filterCutoff\" value=\"");
        valueAt = at + std::strlen ("<PARAM id=\"filterCutoff\" value=\"");
        odd.replace (valueAt, odd.find ('"', valueAt) - valueAt, "inf");
        // Inserts an unknown PARAM id and an element with an unusual but legal name, just before
        // the closing root tag.
        odd.insert (odd.find ("</PARAMETERS>"), "<PARAM id=\"fromTheFuture\" value=\"3\"/><later_2.b x-y=\"1\"/>");

        LyrandelAudioProcessor p;
        restore (p, blobOf (odd));
        // A "nan" value for steps restores its default of 16, not the 40 that was saved.
        EXPECT_EQ (value (p, "steps"), 16.0f);
        EXPECT_NEAR (value (p, "filterCutoff"), 7600.0f, 0.01f);
        EXPECT_NE (stateText (p).find ("fromTheFuture"), std::string::npos);
        EXPECT_NE (stateText (p).find ("<later_2.b x-y=\"1\"/>"), std::string::npos);
        // Non-finite text must not be written back on the next save.
        EXPECT_EQ (stateText (p).find ("value=\"nan"), std::string::npos);
    }

    {   // text between the children is left out and the children restore
        auto withText = text;
        // Puts loose text before the first child element.
        withText.insert (withText.find ("<PARAM "), "stray words");
        LyrandelAudioProcessor p;
        restore (p, blobOf (withText));
        EXPECT_EQ (value (p, "steps"), 40.0f);
        EXPECT_EQ (stateText (p).find ("stray"), std::string::npos);
    }
}

TEST (SavedState, SurvivesRandomAndMutatedBlobs)
{
    LyrandelAudioProcessor source;
    setParameterValue (source, "chaosFormula", 3);
    auto seed = save (source);

    // A fixed seed makes every round repeat, so a failure message naming the round can be
    // reproduced.
    std::mt19937 rng (20261216);
    LyrandelAudioProcessor p;

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock blob;

        // Every third round uses up to 299 random bytes. The other rounds overwrite 1 to 8 random
        // bytes of a valid blob, and rounds that are also multiples of 5 truncate it as well.
        if (round % 3 == 0)
        {
            blob.setSize (rng() % 300, false);
            for (size_t i = 0; i < blob.getSize(); ++i)
                blob[i] = (char) rng();
        }
        else
        {
            blob = seed;
            const int flips = 1 + (int) (rng() % 8);
            for (int i = 0; i < flips; ++i)
                blob[rng() % blob.getSize()] = (char) rng();
            if (round % 5 == 0)
                blob.setSize (rng() % (blob.getSize() + 1), false);
        }

        p.setStateInformation (blob.getData(), (int) blob.getSize());

        // whatever went in, the tree must still save, and what it saves must restore stably
        auto after = save (p);
        LyrandelAudioProcessor check, again;
        restore (check, after);
        auto settled = save (check);
        restore (again, settled);
        // One save-and-restore round must reach a fixed point: a second round may not change the
        // bytes.
        ASSERT_EQ (save (again), settled) << "round " << round;

        for (auto* param : p.getParameters())
            ASSERT_TRUE (std::isfinite (param->getValue())) << "round " << round;
    }
}

TEST (ResetRequests, SetTheFlagAndDefaultsComeBackInGestures)
{
    struct GestureListener : juce::AudioProcessorListener
    {
        // Counts are kept per parameter index.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override   { ++changes[index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { ++ends[index]; }
        std::map<int, int> begins, ends, changes;
    };

    LyrandelAudioProcessor p;
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (param->getDefaultValue() > 0.5f ? 0.0f : 1.0f);

    p.requestReset();
    // Two requests collapse into one flag: exchange reads it as true and clears it, and it then
    // stays false.
    p.requestReset();
    EXPECT_TRUE (A::resetRequested (p).exchange (false));
    EXPECT_FALSE (A::resetRequested (p).load());

    GestureListener listener;
    p.addListener (&listener);
    // The listener is attached only around the reset, so the counts cover nothing but it.
    p.resetParametersToDefaults();
    p.removeListener (&listener);

    EXPECT_TRUE (A::resetRequested (p).load());
    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        auto* param = p.getParameters()[i];
        EXPECT_NEAR (param->getValue(), param->getDefaultValue(), 1.0e-6f) << i;
        // Each parameter's default comes back inside exactly one begin/end gesture pair.
        EXPECT_EQ (listener.begins[i], 1) << i;
        EXPECT_EQ (listener.ends[i], 1) << i;
        EXPECT_GE (listener.changes[i], 1) << i;
    }
    // Every one of the 85 parameters received a gesture.
    EXPECT_EQ ((int) listener.begins.size(), 85);
}

TEST (ResetRequests, TheNextBlockTakesAPendingRequestOnce)
{
    LyrandelAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    p.requestReset();
    // Two pending requests are made before the single block below.
    p.requestReset();
    {
        // processBlock runs under the processor's callback lock, the way a host calls it.
        const juce::ScopedLock lock (p.getCallbackLock());
        p.processBlock (buffer, midi);
    }
    // One block consumes the pending request, and no second request remains for the next block.
    EXPECT_FALSE (A::resetRequested (p).load());
}
