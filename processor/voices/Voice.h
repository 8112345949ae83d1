#pragma once

#include "TptFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** An ADSR envelope that steps exactly as juce::ADSR does: the same rates, the same float
    arithmetic and the same stage changes. Its state is open so that the voice lanes can
    step the envelopes of all voices at once.
*/
struct VoiceEnvelope
{
    enum class Stage : int32_t { idle, attack, decay, sustain, release };

    VoiceEnvelope() noexcept                                        { recalculateRates(); }

    void setSampleRate (double newSampleRate) noexcept              { sampleRate = newSampleRate; }
    void setParameters (const juce::ADSR::Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }

    const juce::ADSR::Parameters& getParameters() const noexcept    { return parameters; }
    bool isActive() const noexcept                                  { return stage != Stage::idle; }

    void reset() noexcept
    {
        value = 0.0f;
        stage = Stage::idle;
    }

    void noteOn() noexcept
    {
        if (attackRate > 0.0f)
        {
            stage = Stage::attack;
        }
        else if (decayRate > 0.0f)
        {
            value = 1.0f;
            stage = Stage::decay;
        }
        else
        {
            value = parameters.sustain;
            stage = Stage::sustain;
        }
    }

    void noteOff() noexcept
    {
        if (stage == Stage::idle)
            return;

        if (parameters.release > 0.0f)
        {
            releaseRate = (float) (value / (parameters.release * sampleRate));
            stage = Stage::release;
        }
        else
        {
            reset();
        }
    }

    float getNextSample() noexcept
    {
        switch (stage)
        {
            case Stage::idle:
                return 0.0f;

            case Stage::attack:
                value += attackRate;

                if (value >= 1.0f)
                {
                    value = 1.0f;
                    goToNextStage();
                }

                break;

            case Stage::decay:
                value -= decayRate;

                if (value <= parameters.sustain)
                {
                    value = parameters.sustain;
                    goToNextStage();
                }

                break;

            case Stage::sustain:
                value = parameters.sustain;
                break;

            case Stage::release:
                value -= releaseRate;

                if (value <= 0.0f)
                    goToNextStage();

                break;
        }

        return value;
    }

    /** Leaves a stage whose end the value has reached. */
    void goToNextStage() noexcept
    {
        if (stage == Stage::attack)
            stage = decayRate > 0.0f ? Stage::decay : Stage::sustain;
        else if (stage == Stage::decay)
            stage = Stage::sustain;
        else if (stage == Stage::release)
            reset();
    }

    Stage stage = Stage::idle;
    juce::ADSR::Parameters parameters;
    double sampleRate = 44100.0;
    float value = 0.0f;
    float attackRate = 0.0f;
    float decayRate = 0.0f;
    float releaseRate = 0.0f;

private:
    void recalculateRates() noexcept
    {
        const auto rate = [this] (float distance, float seconds)
        {
            return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f;
        };

        attackRate = rate (1.0f, parameters.attack);
        decayRate = rate (1.0f - parameters.sustain, parameters.decay);
        releaseRate = rate (parameters.sustain, parameters.release);

        if ((stage == Stage::attack && attackRate <= 0.0f)
            || (stage == Stage::decay && (decayRate <= 0.0f || value <= parameters.sustain))
            || (stage == Stage::release && releaseRate <= 0.0f))
        {
            goToNextStage();
        }
    }
};

/** A point on the unit circle, turned by a fixed step at every sample: an oscillator
    whose sine is im. Turning costs four products where a sine of a phase costs a
    polynomial, and in double it stays on the circle and on pitch for hours. */
struct Phasor
{
    double re = 1.0;
    double im = 0.0;

    /** The turn of `angle` radians per sample. */
    static Phasor turnOf (double angle) noexcept        { return { std::cos (angle), std::sin (angle) }; }
};

/** One of the 24 voices: two sines, an amplitude and a filter envelope, two filter stages. */
struct Voice
{
    bool active = false;
    bool sequenced = false;     // started by the step clock rather than a key
    int32_t note = -1;
    float velocity = 0.0f;
    uint64_t startStamp = 0;    // steal order
    bool releasing = false;
    double age = 0.0;           // seconds since the start
    double releaseAge = 0.0;    // seconds since the release
    float level = 0.0f;         // envelope times velocity gain, for display
    Phasor osc1, osc2;          // both start at phase 0
    int64_t osc2Behind = 0;     // samples osc2 has yet to turn: it turns only while heard
    double increment1 = 0.0;    // radians per sample
    double increment2 = 0.0;
    Phasor turn1, turn2;        // the increments as turns
    VoiceEnvelope ampEnvelope;
    VoiceEnvelope filterEnvelope;
    TptFilter filterStage1;
    TptFilter filterStage2;     // 24 dB slope only
};

/** What every voice reads at one sample: the block's settings, as the voice engine uses
    them, and the smoothed cutoff.
*/
struct VoiceRenderSettings
{
    double sampleDuration;
    double sampleRate;
    float osc2Weight;           // 0 when the second oscillator is off
    float velocityResponse;
    bool filterOn;
    float cutoff;
    float maxCutoff;            // the filter's upper limit at this sample rate
    float keyTrack;
    float envAmount;
    float drive;                // u: 0 .. 1
    float driveSteepness;       // k = 7u + 1
    float driveNormaliser;      // 1 / tanh (k)
    float resonance;            // limited to 0 .. 1
    float secondResonance;      // of the 24 dB stage
    bool slope24;
    int mode;
    float exponentLowest;       // limits of the biased exponent in the fast 2^x
    float exponentHighest;
};

/** The sounding voices' per-sample state, one array entry (lane) per voice.

    Laid out so that one sample of all voices runs as short loops over the lanes that
    the compiler turns into vector code. The sounding voices are copied in, in slot
    order, when rendering starts and copied back before anything else reads them. The
    envelope values step in the lanes; their stages, rates and parameters stay in the
    voices, which change stage only when a lane reaches the end of one.
*/
struct VoiceLanes
{
    static constexpr int maxLanes = 24;

    template <typename T>
    using Lanes = std::array<T, (size_t) maxLanes>;

    /** One filter stage of every lane, with the tolerance its cached cutoff allows. */
    struct FilterLanes
    {
        alignas (32) Lanes<float> ic1eq {};
        alignas (32) Lanes<float> ic2eq {};
        alignas (32) Lanes<float> a1 {};
        alignas (32) Lanes<float> a2 {};
        alignas (32) Lanes<float> a3 {};
        alignas (32) Lanes<float> k {};
        alignas (32) Lanes<float> lastCutoff {};
        alignas (32) Lanes<float> lastResonance {};
        alignas (32) Lanes<float> tolerance {};         // negative: recompute at the next sample
        alignas (32) Lanes<double> lastSampleRate {};
    };

    /** One envelope of every lane, stepped as value + delta, held at the target once reached. */
    struct EnvelopeLanes
    {
        alignas (32) Lanes<float> value {};
        alignas (32) Lanes<float> delta {};
        alignas (32) Lanes<float> target {};
        alignas (32) Lanes<int32_t> rising {};          // all bits set: the target is reached from below
        alignas (32) Lanes<int32_t> held {};            // all bits set: the value is the target (sustain, idle)
        alignas (32) Lanes<int32_t> stageEnds {};       // all bits set: the stage ended at this sample
    };

    int numLanes = 0;           // lanes filled from voices
    int lanesInUse = 0;         // numLanes rounded up to whole groups
    int numSounding = 0;        // lanes whose voice has not ended since
    VoiceRenderSettings settings {};

    Lanes<int32_t> slot {};
    alignas (32) Lanes<int32_t> sounding {};            // all bits set while the lane's voice sounds

    /** The oscillators' phasors and turns, as the lanes of their parts. */
    struct PhasorLanes
    {
        alignas (32) Lanes<double> re {};
        alignas (32) Lanes<double> im {};
    };

    PhasorLanes osc1, osc2, turn1, turn2;
    Lanes<int64_t> osc2Behind {};
    alignas (32) Lanes<double> age {};
    alignas (32) Lanes<double> releaseAge {};
    alignas (32) Lanes<double> ageStep {};
    alignas (32) Lanes<double> releaseAgeStep {};

    alignas (32) Lanes<float> velocityGain {};
    alignas (32) Lanes<float> keySemitones {};          // the key's share of the cutoff offset
    alignas (32) Lanes<float> level {};

    FilterLanes stage1;
    FilterLanes stage2;

    EnvelopeLanes ampEnvelope;
    EnvelopeLanes filterEnvelope;

    /** The longest run of samples the lane loops take at once. */
    static constexpr int maxRun = 128;

    /** Values of every lane at each sample of a run, lane after lane within a sample.
        The envelopes step first, for all lanes, to find where the run must stop; then
        each group of lanes runs its oscillators through the whole run, then its filters,
        and last the lanes are summed. Short loops let the processor overlap the samples. */
    template <typename T>
    using RunValues = std::array<T, (size_t) (maxRun * maxLanes)>;

    alignas (32) RunValues<float> ampValues {};
    alignas (32) RunValues<float> filterValues {};
    alignas (32) RunValues<float> outValues {};
};
