#pragma once

#include "MathScopeSnapshot.h"
#include "SettingsSnapshot.h"
#include "display/MathScopePublisher.h"
#include "voices/VoiceEngine.h"
#include "effects/EffectsChain.h"
#include "midi/MidiOutputQueue.h"
#include "sequencer/StepSequencer.h"
#include "state/SettingsReader.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/** The plug-in object the host creates: parameters and saved state, and a thin frame
    around the parts that make the sound.

    A block runs through the parts in order: the settings are read once, the step
    sequencer turns keys and the clock into notes, the voice engine sounds them, the
    effects follow, and the MIDI output queue hands the generated notes to the host.
    The display publisher keeps what the editor draws. The parts know nothing of each
    other; what one needs of another the frame passes in, and the sequencer reaches
    the others only through its actions.
*/
class LyrandelAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = VoiceEngine::numVoices;
    static constexpr int scopeLength = MathScopePublisher::scopeLength;
    static constexpr int numKeys = StepSequencer::numKeys;

    LyrandelAudioProcessor();
    ~LyrandelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double newSampleRate, int largestBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The 85 parameters in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Asks the audio thread to silence and restart the engine at its next block. */
    void requestReset() noexcept;

    /** Returns every parameter to its default as a host-visible change, then requests a reset. */
    void resetParametersToDefaults();

    /** A lock-free copy of the mathematics on display. */
    MathScopeSnapshot getMathScopeSnapshot() const;

    /** The sounding voices, packed from the first entry; waits for at most one block. */
    std::array<VoiceDisplayState, numVoices> getVoiceDisplayStates() const;

    /** The decaying output peak. */
    float getOutputPeak() const noexcept;

    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    /** A copy of the settings the last block read, taken under the callback lock. */
    SettingsSnapshot getSettings() const;

    /** True while a reset request waits for the next block. */
    bool isResetPending() const noexcept                           { return resetRequested.load(); }

    juce::AudioProcessorValueTreeState parameterTree;

private:
    //==============================================================================
    void legaliseRestoredState (juce::ValueTree& restored);

    //==============================================================================
    /** The host's tempo and transport at a block. */
    struct Transport
    {
        double tempo = 120.0;
        bool playing = false;
    };

    void resetEngine();
    void followSettings();
    Transport readTransport() const;
    double samplesPerStep (double tempo) const noexcept;
    void renderVoices (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midiMessages, double samplesPerStep);

    //==============================================================================
    /** The sequencer's way to the voices, the MIDI output and the display. */
    struct SequencerActions final : StepSequencer::Actions
    {
        explicit SequencerActions (LyrandelAudioProcessor& owner) noexcept : processor (owner) {}

        int startVoice (int note, float velocity, bool sequenced) override;
        void releaseVoice (int slot) override;
        void releaseKeyVoices (int note) override;
        void releaseAllKeyVoices() override;
        void killAllVoices() override;
        void setPitchBend (float semitones) override;
        void sendNoteOn (int note, float velocity) override;
        void sendNoteOff() override;
        bool isNoteSounding() const override;
        void showStep (float x, float y, int note, int step) override;
        void clearStep() override;
        void setPlayhead (int position) override;

        LyrandelAudioProcessor& processor;
    };

    //==============================================================================
    SettingsReader settingsReader { parameterTree };
    SettingsSnapshot settings;          // what the current block reads
    double sampleRate = 44100.0;
    int32_t maxBlockSize = 0;
    int32_t previousOutputRoute = 0;

    // the parts, in the order a block runs through them
    SequencerActions sequencerActions { *this };
    StepSequencer sequencer { sequencerActions };
    VoiceEngine voiceEngine;
    EffectsChain effects;
    MidiOutputQueue midiOutput;
    MathScopePublisher display;

    std::atomic<bool> resetRequested { false };
    bool bypassEngaged = false;         // the host's bypass has silenced the engine

    friend struct LyrandelProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LyrandelAudioProcessor)
};
