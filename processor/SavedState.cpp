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

        return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    }
}

void LyrandelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterTree.copyState();

    if (auto xml = state.createXml())
    {
        // a restored lower-case root must still be saved as the tree's own type
        xml->setTagName (parameterTree.state.getType());
        copyXmlToBinary (*xml, destData);
    }
}

void LyrandelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = parseStateBlob (data, sizeInBytes))
    {
        if (xml->hasTagName (parameterTree.state.getType()))
        {
            auto restored = juce::ValueTree::fromXml (*xml);

            // a non-finite value would be held, reported to the host and saved again
            for (auto child : restored)
            {
                if (! child.hasProperty ("value"))
                    continue;

                const auto value = (double) child.getProperty ("value");

                if (! std::isfinite (value))
                    if (auto* parameter = parameterTree.getParameter (child.getProperty ("id").toString()))
                        child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
            }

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
