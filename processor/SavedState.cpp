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
        if (xml->hasTagName (parameterTree.state.getType()))
        {
            // the tree keeps its own type even when the blob's root differs in case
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
