#include "LyrandelAudioProcessor.h"

void LyrandelAudioProcessor::prepareToPlay (double newSampleRate, int largestBlockSize)
{
    sampleRate = std::max (1.0, newSampleRate);
    maxBlockSize = std::max (1, largestBlockSize);
    loadSettings();
}

void LyrandelAudioProcessor::releaseResources()
{
}

void LyrandelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    if (resetRequested.exchange (false))
    {
    }

    loadSettings();

    buffer.clear();
    midiMessages.clear();
}
