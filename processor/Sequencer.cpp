#include "LyrandelAudioProcessor.h"

// Held keys and step clock: filled in by their own issue.

void LyrandelAudioProcessor::handleMidiMessage (const juce::MidiMessage&)
{
}

void LyrandelAudioProcessor::handleMathEngineSwitch()
{
}

void LyrandelAudioProcessor::startSequence (bool)
{
}

void LyrandelAudioProcessor::stopSequence()
{
}

void LyrandelAudioProcessor::tickStepClock (double)
{
}

bool LyrandelAudioProcessor::anyKeyHeld() const noexcept
{
    return false;
}
