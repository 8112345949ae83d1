#pragma once

#include "../SettingsSnapshot.h"
#include "KeyState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The held keys, the sustain pedal and the step clock.

    While keys are held and the math engine is on, the clock steps through the sequence
    at the rate's pace and plays each gated step on a voice and as a MIDI note; with the
    engine off, keys play voices directly. Everything it does to the rest of the
    instrument goes through the Actions it is given, in the order it decides.
*/
class StepSequencer
{
public:
    static constexpr int numKeys = 128;

    /** What the sequencer asks of the voices, the MIDI output and the display. The
        frame implements it; a test can record the calls.
    */
    struct Actions
    {
        virtual ~Actions() = default;

        virtual int startVoice (int note, float velocity, bool sequenced) = 0;
        virtual void releaseVoice (int slot) = 0;
        virtual void releaseKeyVoices (int note) = 0;
        virtual void releaseAllKeyVoices() = 0;
        virtual void killAllVoices() = 0;
        virtual void setPitchBend (float semitones) = 0;

        virtual void sendNoteOn (int note, float velocity) = 0;
        virtual void sendNoteOff() = 0;
        virtual bool isNoteSounding() const = 0;

        virtual void showStep (float x, float y, int note, int step) = 0;
        virtual void clearStep() = 0;
        virtual void setPlayhead (int position) = 0;
    };

    /** `actions` must outlive the sequencer. */
    explicit StepSequencer (Actions& actionsToUse) noexcept : actions (actionsToUse) {}

    /** Forgets the keys and the clock, for a new sample rate; asks nothing of the actions. */
    void prepare (const SettingsSnapshot& settings) noexcept;

    /** Lets go of every key and stops the clock (its voice and note are released). */
    void reset();

    /** Keys, pedal, pitch bend and the all-notes-off controllers. */
    void handleMidiMessage (const juce::MidiMessage& message, const SettingsSnapshot& settings);

    /** Follows the math engine being switched at the start of a block. */
    void followMathEngine (const SettingsSnapshot& settings);

    /** Restarts the sequence when the host starts playing with keys held. */
    void followTransport (bool playing, const SettingsSnapshot& settings);

    /** One sample of the step clock. */
    void tick (double samplesPerStep, const SettingsSnapshot& settings);

    /** Ticks through the samples that follow, up to `maxSamples`, as long as a tick would
        only count down; returns how many it passed. Between events the rest of the
        instrument can then run these samples as one stretch.
    */
    int skipQuietSamples (int maxSamples, const SettingsSnapshot& settings);

    /** Lets go of every key and silences every voice, as the all-notes-off controller does. */
    void allNotesOff();

    //==============================================================================
    /** The note of the step whose gate is open now, or -1. */
    int getOpenGateNote() const noexcept;

    /** The velocity of the step that sounds, or 0. */
    float getStepVelocity() const noexcept                  { return stepVelocity; }

    /** The key the sequence is built on: the last pressed. */
    int getBaseKey() const noexcept                         { return lastBaseKey; }

    /** True while the step clock runs. */
    bool isRunning() const noexcept                         { return sequenceRunning; }

    /** True while the sustain pedal is down. */
    bool isSustainPedalDown() const noexcept                { return sustainPedalDown; }

    /** The index of the step reached last in the pass, or -1. */
    int getStepIndex() const noexcept                       { return stepIndex; }

    /** Every key as the held-key table sees it. */
    const std::array<KeyState, numKeys>& getKeys() const noexcept { return keys; }

    /** The held key pressed last, or -1. */
    int32_t lastHeldKey() const noexcept;

    /** Step length in beats by "rate" choice. */
    static double beatsPerStep (int rate) noexcept
    {
        return rateBeatTable[(size_t) juce::jlimit (0, (int) rateBeatTable.size() - 1, rate)];
    }

private:
    void setSustainPedal (bool down, const SettingsSnapshot& settings);
    void startSequence (bool force);
    void stopSequence();
    void advanceStep (double samplesPerStep, const SettingsSnapshot& settings);
    float lastHeldKeyVelocity() const noexcept;
    bool anyKeyHeld() const noexcept;

    static constexpr std::array<double, 12> rateBeatTable { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125,
                                                            1.5, 0.75, 0.375,
                                                            2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0 };

    Actions& actions;

    std::array<KeyState, numKeys> keys {};
    uint64_t keyPressCounter = 0;
    bool sustainPedalDown = false;
    bool keyMayBeHeld = true;         // false only after a scan found no held key and no note-on came since
    bool previousMathEnabled = true;
    bool sequenceRunning = false;
    bool hostWasPlaying = false;
    int32_t stepIndex = -1;
    int32_t stepVoice = -1;
    double samplesToNextStep = 0.0;
    double samplesToGateOff = 0.0;
    float stepVelocity = 0.0f;
    int32_t currentStepNote = -1;
    int32_t lastBaseKey = 60;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencer)
};
