#pragma once

#include "KeyState.h"
#include "MathScopeSnapshot.h"
#include "SettingsSnapshot.h"
#include "StepPointMemo.h"
#include "Voice.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/** The plug-in object the host creates: parameters and saved state, the step clock
    and MIDI handling, the voices, filter, delay and reverb, and the display state
    the editor reads.
*/
class LyrandelAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = 24;
    static constexpr int scopeLength = 128;
    static constexpr int numKeys = 128;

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

    /** The settings the current block reads. */
    const SettingsSnapshot& getSettings() const noexcept          { return settings; }

    /** True while a reset request waits for the next block. */
    bool isResetPending() const noexcept                           { return resetRequested.load(); }

    juce::AudioProcessorValueTreeState parameterTree;

private:
    //==============================================================================
    void loadSettings() noexcept;
    bool readBool (const char* id, bool defaultValue) const noexcept;
    int32_t readInt (const char* id, int32_t defaultValue) const noexcept;
    float readFloat (const char* id, float defaultValue) const noexcept;

    void legaliseRestoredState (juce::ValueTree& restored);

    //==============================================================================
    // Held keys and step clock
    void handleMidiMessage (const juce::MidiMessage& message);
    void setSustainPedal (bool down);
    void handleMathEngineSwitch();
    void startSequence (bool force);
    void stopSequence();
    void tickStepClock (double samplesPerStep);
    void advanceStep (double samplesPerStep);
    void allNotesOff();
    int32_t lastHeldKey() const noexcept;
    float lastHeldKeyVelocity() const noexcept;
    bool anyKeyHeld() const noexcept;

    //==============================================================================
    // MIDI output
    void sendMidiNoteOn (int note, float velocity);
    void sendMidiNoteOff();
    void handleOutputRouteSwitch();

    //==============================================================================
    // Voices
    int startVoice (int note, float velocity, bool sequenced) noexcept;
    void releaseVoice (int slot) noexcept;
    void releaseKeyVoices (int note) noexcept;
    void killAllVoices() noexcept;
    float renderVoice (Voice& voice) noexcept;
    float renderVoices (int& activeVoices) noexcept;   // one sample of all 24, in slot order
    void updateVoicePitch (Voice& voice) noexcept;
    void updateEnvelopeParameters() noexcept;
    void resetVoice (Voice& voice) noexcept;
    void loadVoiceLanes() noexcept;     // sounding voices into the lanes renderVoices runs on
    void storeVoiceLanes() noexcept;    // and back, before anything else reads or changes a voice

    //==============================================================================
    // Delay and reverb
    void processDelay (juce::AudioBuffer<float>& buffer, double tempo) noexcept;
    void clearDelayLine() noexcept;
    void updateReverbParameters() noexcept;

    //==============================================================================
    // Math scope: the current point is written only through these, under its sequence lock
    void buildMathScope (int numSamples);
    void publishCurrentStep (float x, float y, int32_t note, int32_t step) noexcept;
    void clearCurrentStep() noexcept;
    void resetCurrentPoint() noexcept;

    //==============================================================================
    /** Step length in beats by "rate" choice. */
    static constexpr std::array<double, 12> rateBeatTable { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125,
                                                            1.5, 0.75, 0.375,
                                                            2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0 };

    /** Semitone offset of the second oscillator by "osc2Interval" choice. */
    static constexpr std::array<int32_t, 7> osc2IntervalTable { -24, -12, 0, 7, 12, 19, 24 };

    /** Delay length in beats by "delayDivision" choice. */
    static constexpr std::array<double, 8> delayDivisionBeatTable { 2.0, 1.0, 0.5, 0.25, 1.5, 0.75,
                                                                    2.0 / 3.0, 1.0 / 3.0 };

    //==============================================================================
    std::array<Voice, numVoices> voices;
    VoiceLanes voiceLanes;
    bool voiceLanesLive = false;        // the lanes hold the sounding voices' latest state
    double envelopeSampleRate = 0.0;    // the rate the envelopes' parameters were last applied at
    std::array<KeyState, numKeys> keys {};
    uint64_t keyPressCounter = 0;
    uint64_t voiceStartCounter = 0;
    double sampleRate = 44100.0;
    int32_t maxBlockSize = 0;
    float pitchBendSemitones = 0.0f;
    SettingsSnapshot settings;

    bool previousFilterEnabled = true;
    int32_t previousFilterMode = 0;
    bool previousFilterSlope = true;
    bool previousMathEnabled = true;
    int32_t previousOutputRoute = 0;
    bool previousDelayEnabled = false;
    bool previousReverbEnabled = false;

    bool sustainPedalDown = false;
    bool keyMayBeHeld = true;         // false only after a scan found no held key and no note-on came since
    bool sequenceRunning = false;
    bool hostWasPlaying = false;
    int32_t stepIndex = -1;
    int32_t stepVoice = -1;
    double samplesToNextStep = 0.0;
    double samplesToGateOff = 0.0;

    juce::MidiBuffer midiOut;
    int32_t midiOutPosition = 0;
    int32_t soundingMidiNote = -1;
    int32_t deferredMidiNoteOff = -1;
    float stepVelocity = 0.0f;
    bool midiOutOpen = false;

    juce::AudioBuffer<float> delayLine;
    int32_t delayWritePosition = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySamplesSmoother;
    juce::Reverb reverb;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> cutoffSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> voiceGainSmoother;
    float smoothedCutoff = 7600.0f;

    // Display state: written on the audio thread, read by the editor without a lock,
    // so every shared field is atomic (relaxed; the orderings live in MathScope.cpp).
    std::array<std::atomic<float>, scopeLength> previewValues;
    std::array<std::atomic<float>, scopeLength> previewGates;
    std::array<std::atomic<float>, scopeLength> previewVelocities;
    std::array<std::atomic<int32_t>, scopeLength> stepNotes;
    std::array<std::atomic<float>, scopeLength> stepVelocities;
    std::atomic<float> currentX { 0.0f };
    std::atomic<float> currentY { 0.0f };
    std::atomic<int32_t> currentNote { -1 };
    std::atomic<uint64_t> currentPointSequence { 0 };
    std::atomic<uint64_t> scopeGeneration { 0 };
    std::atomic<int32_t> playhead { -1 };
    std::atomic<int32_t> currentStep { -1 };
    std::atomic<int32_t> scopePointCount { 16 };
    int32_t lastBaseKey = 60;
    std::atomic<int32_t> scopeBaseNote { 60 };
    std::atomic<int32_t> scopeFamily { 0 };
    std::atomic<int32_t> scopeSystem { 0 };
    std::atomic<int32_t> computedPointCount { 0 };
    std::atomic<float> scopeRateBeats { 0.25f };
    std::atomic<float> scopeGateLength { 0.72f };
    std::atomic<float> outputPeak { 0.0f };
    int32_t currentStepNote = -1;
    std::atomic<bool> resetRequested { false };
    uint64_t scopeSettingsHash = 0;
    int32_t previewFillIndex = scopeLength;
    int32_t stepFillIndex = scopeLength;
    int32_t scopeCountdown = 0;
    StepPointMemo pointMemo;

    bool midiOutCarried = false;      // a block of 0 samples left its generated MIDI for the next block
    bool bypassEngaged = false;       // the host's bypass has silenced the engine

    friend struct LyrandelProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LyrandelAudioProcessor)
};
