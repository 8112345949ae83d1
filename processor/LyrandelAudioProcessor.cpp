/*
 * Gives the host its view of the plug-in. It covers construction with a stereo output bus and the
 * parameter tree, and fixed answers about MIDI, tail and programs. It also holds the supported
 * layouts and the read-only accessors the editor polls for display data.
 */
#include "LyrandelAudioProcessor.h"

#include "editor/LyrandelAudioProcessorEditor.h"

// No input bus is declared, and the stereo output is enabled by default. The tree is built from
// createParameterLayout with no undo manager.
LyrandelAudioProcessor::LyrandelAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, nullptr, "PARAMETERS", createParameterLayout())
{
}

LyrandelAudioProcessor::~LyrandelAudioProcessor() = default;

MathScopeSnapshot LyrandelAudioProcessor::getMathScopeSnapshot() const
{
    return display.getSnapshot();
}

std::array<VoiceDisplayState, LyrandelAudioProcessor::numVoices> LyrandelAudioProcessor::getVoiceDisplayStates() const
{
    // the voices are whole only between blocks
    const juce::ScopedLock lock (getCallbackLock());
    return voiceEngine.getDisplayStates();
}

float LyrandelAudioProcessor::getOutputPeak() const noexcept
{
    return effects.getOutputPeak();
}

const juce::String LyrandelAudioProcessor::getName() const    { return "Lyrandel"; }

double LyrandelAudioProcessor::getTailLengthSeconds() const   { return 10.0; }
bool LyrandelAudioProcessor::acceptsMidi() const              { return true; }
bool LyrandelAudioProcessor::producesMidi() const             { return true; }
bool LyrandelAudioProcessor::isMidiEffect() const             { return false; }

juce::AudioProcessorEditor* LyrandelAudioProcessor::createEditor()
{
    return new LyrandelAudioProcessorEditor (*this);
}

bool LyrandelAudioProcessor::hasEditor() const                { return true; }

// There is one fixed program named Init; selecting or renaming programs does nothing.
int LyrandelAudioProcessor::getNumPrograms()                  { return 1; }
int LyrandelAudioProcessor::getCurrentProgram()               { return 0; }
void LyrandelAudioProcessor::setCurrentProgram (int)          {}
const juce::String LyrandelAudioProcessor::getProgramName (int) { return "Init"; }
void LyrandelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LyrandelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Mono is accepted because renderVoices writes only the left channel when there is no second
    // one.
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

// This is the entry point the JUCE plug-in wrappers call to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LyrandelAudioProcessor();
}
