#pragma once

#include "../MathScopeSnapshot.h"
#include "../SettingsSnapshot.h"
#include "Voice.h"
#include "VoiceLaneKernels.h"

#include <algorithm>
#include <array>

/** The 24 voices and everything that sounds them: allocation and stealing, envelopes,
    pitch and pitch bend, the two filter stages with their smoothed cutoff, and the gain
    that keeps many voices from adding up too loud.

    While a block renders, the sounding voices live in lanes (see VoiceLanes); every
    member that reads or changes a voice stores the lanes back first, so nothing outside
    ever sees a voice out of date.
*/
class VoiceEngine
{
public:
    VoiceEngine() noexcept : kernels (&VoiceLaneKernels::best()) {}

    static constexpr int numVoices = 24;

    /** Silences every voice and takes up a sample rate and the settings to start from. */
    void prepare (double newSampleRate, const SettingsSnapshot& newSettings) noexcept;

    /** The settings the voices follow from now on; given once per block, before any voice changes. */
    void setSettings (const SettingsSnapshot& newSettings) noexcept     { settings = newSettings; }

    /** Follows the block's settings: a changed filter starts from rest, envelopes take new
        parameters, the cutoff glides towards its new value. */
    void beginBlock() noexcept;

    /** One sample of every voice, summed and scaled for the number sounding. */
    float renderSample() noexcept;

    /** A run of samples, as renderSample one after another, into `output` (which may be
        null: the voices run on unheard). A run in which nothing sounds and nothing glides
        leaves `output` as it is, which must be +0.
    */
    void render (float* output, int numSamples) noexcept;

    /** Leaves the voices as the next block and other threads expect to find them. */
    void endBlock() noexcept                                            { storeVoiceLanes(); }

    //==============================================================================
    /** Starts a note on a free voice, or on the oldest when none is free; returns its slot. */
    int startVoice (int note, float velocity, bool sequenced) noexcept;

    /** Releases the voice in a slot; a slot out of range or silent is ignored. */
    void releaseVoice (int slot) noexcept;

    /** Releases the voices a key started (not those of the step clock). */
    void releaseKeyVoices (int note) noexcept;

    /** Releases every voice a key started. */
    void releaseAllKeyVoices() noexcept;

    /** Silences every voice at once. */
    void killAllVoices() noexcept;

    /** Bends every voice, the sounding ones at once. */
    void setPitchBend (float semitones) noexcept;

    //==============================================================================
    /** The voices as they are now. */
    const std::array<Voice, numVoices>& getVoices() noexcept            { storeVoiceLanes(); return voices; }

    /** The sounding voices as the editor draws them, packed from the first entry. Not for
        a block in progress: the caller holds the lock the blocks run under. */
    std::array<VoiceDisplayState, numVoices> getDisplayStates() const noexcept;

    /** The current bend in semitones. */
    float getPitchBend() const noexcept                                 { return pitchBendSemitones; }

    /** The current gain for the number of voices sounding. */
    float getVoiceGain() const noexcept                                 { return voiceGainSmoother.getCurrentValue(); }

    /** Runs the lanes on these loops from now on (the widest the processor has is the
        default); the output stays the same to the bit. */
    void useLaneKernels (const VoiceLaneKernels& newKernels) noexcept   { storeVoiceLanes(); kernels = &newKernels; }

    /** The cutoff the filters read at the last sample. */
    float getSmoothedCutoff() const noexcept                            { return smoothedCutoff; }

private:
    static float gainForVoices (int active) noexcept;     // keeps many voices from adding up too loud
    void updateVoicePitch (Voice& voice) noexcept;
    void updateEnvelopeParameters() noexcept;
    void resetVoice (Voice& voice) noexcept;
    void followStageEnds() noexcept;    // the stages that ended at the sample the lanes stopped at
    void loadVoiceLanes() noexcept;     // sounding voices into the lanes the kernels run on
    void storeVoiceLanes() noexcept;    // and back, before anything else reads or changes a voice

    /** Semitone offset of the second oscillator by "osc2Interval" choice. */
    static constexpr std::array<int32_t, 7> osc2IntervalTable { -24, -12, 0, 7, 12, 19, 24 };

    const VoiceLaneKernels* kernels;
    std::array<Voice, numVoices> voices;
    VoiceLanes voiceLanes;
    bool voiceLanesLive = false;        // the lanes hold the sounding voices' latest state
    SettingsSnapshot settings;
    double sampleRate = 44100.0;
    double envelopeSampleRate = 0.0;    // the rate the envelopes' parameters were last applied at

    /** The settings the envelopes and pitches were last worked out from. */
    struct VoiceShaping
    {
        std::array<float, 8> envelopes {};
        int32_t osc2Interval = 0;
        float osc2Detune = 0.0f;

        bool operator== (const VoiceShaping& other) const noexcept
        {
            return std::equal (envelopes.begin(), envelopes.end(), other.envelopes.begin(),
                               [] (float a, float b) { return juce::exactlyEqual (a, b); })
                && osc2Interval == other.osc2Interval && juce::exactlyEqual (osc2Detune, other.osc2Detune);
        }
    };

    static VoiceShaping shapingOf (const SettingsSnapshot& settings) noexcept;
    VoiceShaping appliedShaping;
    uint64_t voiceStartCounter = 0;
    float pitchBendSemitones = 0.0f;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> cutoffSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> voiceGainSmoother;
    float smoothedCutoff = 7600.0f;

    bool previousFilterEnabled = true;
    int32_t previousFilterMode = 0;
    bool previousFilterSlope = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceEngine)
};
