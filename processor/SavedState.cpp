#include "LyrandelAudioProcessor.h"

namespace
{
    // A valid state nests two levels; JUCE's XML parser recurses once per level,
    // so deeply nested text from an untrusted blob could overflow the stack.
    constexpr int maxStateNesting = 8;

    /** The deepest element nesting in the text, counted without parsing it.
        Stops counting as soon as the limit is passed. */
    int elementNestingDepth (const char* text, size_t length, int limit) noexcept
    {
        int depth = 0;
        int deepest = 0;

        for (size_t i = 0; i < length; ++i)
        {
            if (text[i] != '<')
                continue;

            const auto next = i + 1 < length ? text[i + 1] : '\0';

            if (next == '/')
            {
                depth = std::max (0, depth - 1);
                continue;
            }

            if (next == '?' || next == '!')
                continue;

            // an opening tag: does it close itself?
            size_t j = i + 1;
            while (j < length && text[j] != '>')
                ++j;

            if (j < length && j > 0 && text[j - 1] == '/')
                continue;

            deepest = std::max (deepest, ++depth);

            if (deepest > limit)
                return deepest;

            i = j;
        }

        return deepest;
    }

    /** True for UTF-8 text. JUCE's own check reads each code point's range but lets any byte
        follow a lead byte, and its parser then reads past the end of such text. */
    bool isUtf8 (const char* text, size_t length) noexcept
    {
        for (size_t i = 0; i < length; ++i)
        {
            const auto lead = (uint8_t) text[i];
            const size_t continuations = lead >= 0xf0 ? 3 : (lead >= 0xe0 ? 2 : (lead >= 0xc0 ? 1 : 0));

            for (size_t k = 1; k <= continuations; ++k)
                if (i + k >= length || ((uint8_t) text[i + k] & 0xc0) != 0x80)
                    return false;

            i += continuations;
        }

        return juce::CharPointer_UTF8::isValidString (text, (int) length);
    }

    bool isXmlNameCharacter (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    /** Reads a name where JUCE's XML parser reads one, and says whether XML allows it. */
    bool readXmlName (juce::String::CharPointerType& p)
    {
        const auto start = p;

        while (isXmlNameCharacter (*p))
            ++p;

        return juce::XmlElement::isValidXmlName (juce::String (start, p));
    }

    /** False when a tag or attribute name in the text is one XML does not allow, such as "1x".
        JUCE's parser takes those and asserts on them, so such text is refused before it parses;
        the walk follows the parser's, and a name it would never reach only refuses a broken blob.
    */
    bool xmlNamesAreValid (const juce::String& text)
    {
        auto p = text.getCharPointer();

        const auto skipPast = [&p] (const char* end)
        {
            const auto at = p.indexOf (juce::CharPointer_ASCII (end));
            p += at < 0 ? (int) p.length() : at + (int) std::strlen (end);
        };

        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)             { skipPast ("-->"); continue; }
            if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)        { skipPast ("]]>"); continue; }
            if (*p == '/' || *p == '?' || *p == '!')                                 { skipPast (">");   continue; }

            p = p.findEndOfWhitespace();

            if (! readXmlName (p))
                return false;

            for (;;)   // the attributes, up to the end of the tag or where the parser gives up
            {
                p = p.findEndOfWhitespace();

                if (! isXmlNameCharacter (*p))
                    break;

                if (! readXmlName (p))
                    return false;

                p = p.findEndOfWhitespace();

                if (*p != '=')
                    break;

                p = (p + 1).findEndOfWhitespace();
                const auto quote = *p;

                if (quote != '"' && quote != '\'')
                    break;

                for (++p; ! p.isEmpty() && *p != quote;)
                    ++p;

                if (! p.isEmpty())
                    ++p;
            }
        }

        return true;
    }

    /** Drops the text between elements, which a parameter tree cannot hold (fromXml would
        assert on it and leave it out). */
    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();

        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }

    /** Makes a restored tree hold only values the parameters can take, so that
        what is restored is exactly what the next save writes. */
    void legaliseRestoredStateValues (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& tree)
    {
        for (auto child : restored)
        {
            auto* parameter = tree.getParameter (child.getProperty ("id").toString());

            if (parameter == nullptr || ! child.hasProperty ("value"))
                continue;

            const auto value = (double) child.getProperty ("value");
            const auto& range = parameter->getNormalisableRange();

            // a non-finite value would be held, reported to the host and saved again;
            // one outside the range would be saved as it came although never held
            if (! std::isfinite (value))
                child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
            else if (value < range.start || value > range.end)
                child.setProperty ("value", juce::jlimit ((double) range.start, (double) range.end, value), nullptr);
        }
    }

    /** The XML of a blob in the framework's state envelope, or null when the bytes are not one. */
    std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return {};

        const auto* bytes = static_cast<const uint8_t*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != 0x21324356)
            return {};

        const auto length = (int32_t) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length <= 0)
            return {};

        const auto textLength = (size_t) std::min (sizeInBytes - 8, length);
        const auto* text = reinterpret_cast<const char*> (bytes + 8);

        if (elementNestingDepth (text, textLength, maxStateNesting) > maxStateNesting)
            return {};

        // the text must be UTF-8 with names XML allows; anything else is no state of ours
        if (! isUtf8 (text, textLength))
            return {};

        if (! xmlNamesAreValid (juce::String::fromUTF8 (text, (int) textLength)))
            return {};

        return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    }
}

void LyrandelAudioProcessor::legaliseRestoredState (juce::ValueTree& restored)
{
    legaliseRestoredStateValues (restored, parameterTree);

    // a parameter missing from the blob keeps its current value
    for (auto* parameter : getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();

        if (! restored.getChildWithProperty ("id", id).isValid())
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", id, nullptr);
            child.setProperty ("value", parameterTree.getRawParameterValue (id)->load(), nullptr);
            restored.appendChild (child, nullptr);
        }
    }
}

void LyrandelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterTree.copyState();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void LyrandelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = parseStateBlob (data, sizeInBytes))
    {
        // compared without hasTagName, which asserts when only the case differs
        if (xml->getTagName().equalsIgnoreCase (parameterTree.state.getType().toString()))
        {
            // the tree keeps its own type even when the blob's root differs in case
            removeTextElements (*xml);
            juce::ValueTree restored (parameterTree.state.getType());
            restored.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);
            legaliseRestoredState (restored);
            parameterTree.replaceState (restored);
        }
    }

    resetRequested.store (true);
}

void LyrandelAudioProcessor::requestReset() noexcept
{
    resetRequested.store (true);
}

void LyrandelAudioProcessor::resetParametersToDefaults()
{
    for (auto* parameter : getParameters())
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }

    resetRequested.store (true);
}

SettingsSnapshot LyrandelAudioProcessor::getSettings() const
{
    // the audio thread rewrites the snapshot at every block, under this lock
    const juce::ScopedLock lock (getCallbackLock());
    return settings;
}
