/*
 * Voices are kept in one Voice struct each, and while a block renders the active ones are copied
 * into lane arrays that the kernel loops step several at a time. render loads the lanes when first
 * needed and runs the kernels until some envelope stage ends. followStageEnds then moves that
 * envelope on in its Voice and reloads the lane, or frees the lane if the voice has ended. The
 * summed output is scaled by a smoothed gain of 1/sqrt(voices sounding). Every member that reads
 * or changes a Voice calls storeVoiceLanes first, so the lanes are written back before any change,
 * and endBlock does the same at the end of a block.
 */
#include "VoiceEngine.h"

#include "LaneMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// loadVoiceLanes gives each active voice its own lane, so there must be at least as many lanes as
// voices.
static_assert (VoiceLanes::maxLanes >= VoiceEngine::numVoices);

namespace
{
    using namespace lyrandel::lanes;

    // Holds the per-block constants that every lane reads. Drive is filterDrive / 12 clamped to
    // 0..1: a filterDrive of 6 gives drive 0.5 and steepness 4.5, and 12 or more gives drive 1 and
    // steepness 8. A drive of 0 leaves the normaliser at 1 without calling saturate.
    VoiceRenderSettings makeRenderContext (const SettingsSnapshot& settings, double sampleRate, float smoothedCutoff) noexcept
    {
        VoiceRenderSettings context;
        // The max with 1 keeps a zero or negative rate from dividing by zero. The result is the
        // per-sample age step loaded into each lane.
        context.sampleDuration = 1.0 / std::max (sampleRate, 1.0);
        context.sampleRate = sampleRate;
        // A weight of 0 also tells loadVoiceLanes to leave the second oscillator's skipped samples
        // uncounted.
        context.osc2Weight = settings.osc2Enabled ? settings.oscBalance : 0.0f;
        context.velocityResponse = settings.velocityResponse;
        context.filterOn = settings.filterEnabled;
        context.cutoff = smoothedCutoff;
        // At 48000 Hz this is 22800 Hz.
        context.maxCutoff = (float) (0.475 * sampleRate);
        context.keyTrack = settings.filterKeyTrack;
        context.envAmount = settings.filterEnvAmount;
        context.drive = juce::jlimit (0.0f, 1.0f, settings.filterDrive / 12.0f);
        context.driveSteepness = 7.0f * context.drive + 1.0f;
        context.driveNormaliser = context.drive > 0.0f ? 1.0f / saturate (context.driveSteepness) : 1.0f;
        context.resonance = std::clamp (settings.filterResonance, 0.0f, 1.0f);
        // The second stage gets 0.42 of the resonance, so a resonance of 1 gives 0.42 here.
        context.secondResonance = std::clamp (settings.filterResonance * 0.42f, 0.0f, 1.0f);
        context.slope24 = settings.filterSlope;
        context.mode = settings.filterMode;
        context.exponentLowest = 1.0f;
        context.exponentHighest = 253.0f;
        return context;
    }


    //==============================================================================
    void resetVoiceState (Voice& voice) noexcept
    {
        // Returns a voice to the unplayed state. It is called from resetVoice, which stores the
        // lanes first, and from followStageEnds while the lanes are live, where the lane is
        // cleared right after. osc2Behind is zeroed so no stale catch-up is applied to the next
        // note.
        voice.active = false;
        voice.sequenced = false;
        voice.note = -1;
        voice.velocity = 0.0f;
        voice.startStamp = 0;
        voice.releasing = false;
        voice.age = 0.0;
        voice.releaseAge = 0.0;
        voice.level = 0.0f;
        voice.osc1 = {};
        voice.osc2 = {};
        voice.osc2Behind = 0;
        voice.increment1 = 0.0;
        voice.increment2 = 0.0;
        voice.turn1 = {};
        voice.turn2 = {};
        voice.ampEnvelope.reset();
        voice.filterEnvelope.reset();
        voice.filterStage1.reset();
        voice.filterStage2.reset();
    }

    // Halves the frequency until it is at or below the limit. With a limit of 19845 (0.45 ×
    // 44100), 40000 becomes 20000 and then 10000.
    inline double octavesBelow (double frequency, double limit) noexcept
    {
        // bounded, so a non-finite frequency cannot hang the audio thread
        for (int i = 0; i < 64 && frequency > limit; ++i)
            frequency *= 0.5;

        // A NaN fails the comparison and is returned unchanged; an infinity is still infinite
        // after the 64 halvings.
        return frequency;
    }

    //==============================================================================
    void loadStageLane (VoiceLanes::FilterLanes& lanes, size_t lane, const TptFilter& stage, double sampleRate) noexcept
    {
        // Copies one filter stage's state and cached coefficients into a lane. The tolerance is
        // the only value derived here rather than copied.
        lanes.ic1eq[lane] = stage.ic1eq;
        lanes.ic2eq[lane] = stage.ic2eq;
        lanes.a1[lane] = stage.a1;
        lanes.a2[lane] = stage.a2;
        lanes.a3[lane] = stage.a3;
        lanes.k[lane] = stage.k;
        lanes.lastCutoff[lane] = stage.lastCutoff;
        lanes.lastResonance[lane] = stage.lastResonance;
        lanes.lastSampleRate[lane] = stage.lastSampleRate;

        // a stage cached at another sample rate recomputes at its next sample, whatever the cutoff
        const auto sameRate = ! (sampleRate < stage.lastSampleRate || sampleRate > stage.lastSampleRate);
        lanes.tolerance[lane] = sameRate ? TptFilter::cutoffTolerance (stage.lastCutoff) : -1.0f;
    }

    // The reverse of loadStageLane. The tolerance is not stored back because it is recomputed from
    // lastCutoff at every load.
    void storeStageLane (const VoiceLanes::FilterLanes& lanes, size_t lane, TptFilter& stage) noexcept
    {
        stage.ic1eq = lanes.ic1eq[lane];
        stage.ic2eq = lanes.ic2eq[lane];
        stage.a1 = lanes.a1[lane];
        stage.a2 = lanes.a2[lane];
        stage.a3 = lanes.a3[lane];
        stage.k = lanes.k[lane];
        stage.lastCutoff = lanes.lastCutoff[lane];
        stage.lastResonance = lanes.lastResonance[lane];
        stage.lastSampleRate = lanes.lastSampleRate[lane];
    }

    /** The second oscillator turned through the samples it skipped while unheard. */
    void catchUpSecondOscillator (Voice& voice) noexcept
    {
        // osc2Behind counts the samples the second oscillator was not advanced. turnedBy applies
        // those turns in one step, and the count is then zeroed so they are never applied twice.
        if (voice.osc2Behind == 0)
            return;

        const PhasorGroup<double> skipped { voice.osc2.re, voice.osc2.im };
        const auto now = skipped.turnedBy ({ voice.turn2.re, voice.turn2.im }, voice.osc2Behind);
        voice.osc2 = { now.re, now.im };
        voice.osc2Behind = 0;
    }

    void loadPhasorLane (VoiceLanes::PhasorLanes& lanes, size_t lane, const Phasor& phasor) noexcept
    {
        lanes.re[lane] = phasor.re;
        lanes.im[lane] = phasor.im;
    }

    Phasor phasorOfLane (const VoiceLanes::PhasorLanes& lanes, size_t lane) noexcept
    {
        return { lanes.re[lane], lanes.im[lane] };
    }

    /** An envelope's stage as lane values. An idle envelope holds 0, except that an idle
        amplitude envelope of a sounding voice is made to end at once, as it ends the voice.
    */
    void loadEnvelopeLane (VoiceLanes::EnvelopeLanes& lanes, size_t lane, const VoiceEnvelope& envelope, bool idleEnds) noexcept
    {
        using Stage = VoiceEnvelope::Stage;
        const auto stage = envelope.stage;

        lanes.value[lane] = envelope.value;
        // rising and held are all-bits masks: -1 for true, 0 for false.
        lanes.rising[lane] = stage == Stage::attack ? -1 : 0;
        lanes.held[lane] = stage == Stage::sustain || (stage == Stage::idle && ! idleEnds) ? -1 : 0;
        // Cleared so that followStageEnds only sees stage ends the kernels flag after this load.
        lanes.stageEnds[lane] = 0;

        switch (stage)
        {
            case Stage::attack:  lanes.delta[lane] = envelope.attackRate;   lanes.target[lane] = 1.0f; break;
            // Decay falls at decayRate towards the sustain level, and release falls towards 0.
            case Stage::decay:   lanes.delta[lane] = -envelope.decayRate;   lanes.target[lane] = envelope.getParameters().sustain; break;
            case Stage::sustain: lanes.delta[lane] = 0.0f;                  lanes.target[lane] = envelope.getParameters().sustain; break;
            case Stage::release: lanes.delta[lane] = -envelope.releaseRate; lanes.target[lane] = 0.0f; break;
            case Stage::idle:
            default:             lanes.delta[lane] = 0.0f;                  lanes.target[lane] = 0.0f; break;
        }
    }

    /** An idle envelope that holds 0. */
    void clearEnvelopeLane (VoiceLanes::EnvelopeLanes& lanes, size_t lane) noexcept
    {
        lanes.value[lane] = 0.0f;
        lanes.delta[lane] = 0.0f;
        lanes.target[lane] = 0.0f;
        lanes.rising[lane] = 0;
        // Held at 0, a cleared lane never reports a stage end.
        lanes.held[lane] = -1;
        lanes.stageEnds[lane] = 0;
    }

    /** A lane without a voice: silent, and it stays silent through every lane loop. */
    void clearLane (VoiceLanes& lanes, size_t lane) noexcept
    {
        const TptFilter idleStage;      // as TptFilter::reset leaves it

        // A slot of -1 and sounding of 0 mark the lane as voiceless. storeVoiceLanes skips lanes
        // with sounding 0, so a cleared lane is never written back to a voice.
        lanes.slot[lane] = -1;
        lanes.sounding[lane] = 0;
        for (auto* phasor : { &lanes.osc1, &lanes.osc2, &lanes.turn1, &lanes.turn2 })
            loadPhasorLane (*phasor, lane, {});

        lanes.osc2Behind[lane] = 0;

        lanes.age[lane] = 0.0;
        lanes.releaseAge[lane] = 0.0;
        lanes.ageStep[lane] = 0.0;
        lanes.releaseAgeStep[lane] = 0.0;
        lanes.velocityGain[lane] = 0.0f;
        lanes.keySemitones[lane] = 0.0f;
        lanes.level[lane] = 0.0f;
        clearEnvelopeLane (lanes.ampEnvelope, lane);
        clearEnvelopeLane (lanes.filterEnvelope, lane);
        loadStageLane (lanes.stage1, lane, idleStage, 0.0);
        loadStageLane (lanes.stage2, lane, idleStage, 0.0);
    }


}

// Every voice is reset, and resetVoice writes any live lanes back first.
void VoiceEngine::prepare (double newSampleRate, const SettingsSnapshot& newSettings) noexcept
{
    sampleRate = newSampleRate;

    for (auto& voice : voices)
    {
        resetVoice (voice);
        voice.ampEnvelope.setSampleRate (sampleRate);
        voice.filterEnvelope.setSampleRate (sampleRate);
    }

    voiceStartCounter = 0;
    settings = newSettings;

    // Recording the starting filter settings keeps the first beginBlock from resetting the filter
    // stages.
    previousFilterEnabled = settings.filterEnabled;
    previousFilterMode = settings.filterMode;
    previousFilterSlope = settings.filterSlope;

    // The cutoff glides multiplicatively over 20 ms, which is 960 samples at 48 kHz; the voice
    // gain glides linearly over 15 ms.
    cutoffSmoother.reset (sampleRate, 0.020);
    cutoffSmoother.setCurrentAndTargetValue (settings.filterCutoff);
    smoothedCutoff = settings.filterCutoff;
    voiceGainSmoother.reset (sampleRate, 0.015);
    voiceGainSmoother.setCurrentAndTargetValue (1.0f);

    // envelopeSampleRate differs from the new rate here, so every voice that is not releasing
    // takes new envelope rates, and appliedShaping records the settings.
    updateEnvelopeParameters();
    pitchBendSemitones = 0.0f;
}

void VoiceEngine::beginBlock() noexcept
{
    // A change of filter on/off, mode or slope zeroes both stages of every voice. The lanes are
    // stored first so that a later store cannot write the old filter state back over the reset,
    // and the next render reloads the lanes with the reset stages.
    if (settings.filterEnabled != previousFilterEnabled
        || settings.filterMode != previousFilterMode
        || settings.filterSlope != previousFilterSlope)
    {
        storeVoiceLanes();

        for (auto& voice : voices)
        {
            voice.filterStage1.reset();
            voice.filterStage2.reset();
        }

        previousFilterEnabled = settings.filterEnabled;
        previousFilterMode = settings.filterMode;
        previousFilterSlope = settings.filterSlope;
    }

    // the same envelopes and intervals at the same rate would change no voice
    if (! (shapingOf (settings) == appliedShaping) || ! juce::exactlyEqual (sampleRate, envelopeSampleRate))
        updateEnvelopeParameters();

    // For example, a cutoff of 30000 glides towards 20000.
    cutoffSmoother.setTargetValue (juce::jlimit (20.0f, 20000.0f, settings.filterCutoff));
}

float VoiceEngine::renderSample() noexcept
{
    auto value = 0.0f;
    // A single sample goes through the same path as a run, so the two give the same results.
    render (&value, 1);
    return value;
}

float VoiceEngine::gainForVoices (int active) noexcept
{
    // For example, 4 voices give 0.5 and 2 give about 0.707; 0 or 1 voice gives 1.
    return active >= 2 ? 1.0f / std::sqrt ((float) active) : 1.0f;
}

void VoiceEngine::render (float* output, int numSamples) noexcept
{
    // When the lanes are live, numSounding already counts the voices; otherwise the voices are
    // scanned.
    const auto anySounding = voiceLanesLive ? voiceLanes.numSounding > 0
                                            : std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.active; });

    // Silence at unit gain with a steady cutoff: every sample would be +0 and change nothing.
    if (! anySounding && ! cutoffSmoother.isSmoothing() && ! voiceGainSmoother.isSmoothing()
        && juce::exactlyEqual (voiceGainSmoother.getTargetValue(), 1.0f))
    {
        // Keeps getSmoothedCutoff in step with the target while the lanes stay unloaded and the
        // output is left untouched.
        smoothedCutoff = cutoffSmoother.getTargetValue();
        return;
    }

    if (! voiceLanesLive)
        loadVoiceLanes();

    auto& lanes = voiceLanes;
    // Samples are worked in chunks of maxRun, which is the size of the per-chunk arrays.
    constexpr int chunk = VoiceLanes::maxRun;
    std::array<float, chunk> cutoffs, sums;

    // stretches of samples with the number of voices sounding as each sample starts
    struct Stretch
    {
        int start, end, sounding;
    };

    std::array<Stretch, chunk> stretches;
    // Starting at -1, the first stretch always works out its gain.
    auto counted = -1;
    auto gainTarget = 1.0f;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto n = std::min (chunk, numSamples - start);
        size_t numStretches = 0;

        // Joins neighbouring ranges that have the same count. Each stretch is non-empty and they
        // do not overlap within n ≤ chunk samples, so stretches never overflows.
        const auto sounded = [&] (int from, int to, int sounding)
        {
            if (from == to)
                return;

            if (numStretches > 0 && stretches[numStretches - 1].sounding == sounding)
                stretches[numStretches - 1].end = to;
            else
                stretches[numStretches++] = { from, to, sounding };
        };

        if (cutoffSmoother.isSmoothing())
        {
            for (size_t i = 0; i < (size_t) n; ++i)
                cutoffs[i] = cutoffSmoother.getNextValue();
        }
        else
        {
            std::fill (cutoffs.begin(), cutoffs.begin() + n, cutoffSmoother.getTargetValue());
        }

        // The last cutoff of the chunk is what getSmoothedCutoff reports.
        smoothedCutoff = cutoffs[(size_t) n - 1];

        for (int i = 0; i < n;)
        {
            // Read on every pass, because followStageEnds lowers the count when a voice ends.
            const auto sounding = lanes.numSounding;

            if (sounding == 0)
            {
                std::fill (sums.begin() + i, sums.begin() + n, 0.0f);
                sounded (i, n, 0);
                break;
            }

            // Returns how many samples it rendered before a stage ended. A full n - i means no
            // stage ended in this stretch.
            const auto done = kernels->renderRun (lanes, cutoffs.data() + i, sums.data() + i, n - i);
            sounded (i, i + done, sounding);
            i += done;

            // a stage ended at sample i: change it, then finish the sample
            if (i < n)
            {
                // The ending sample counts with the voices sounding before the stage change. For
                // example, if renderRun returns 10 of 64 samples with 3 sounding, the stretch
                // becomes samples 0 to 11 at 3, and a voice that ends there leaves 2 from sample
                // 11 on.
                sounded (i, i + 1, sounding);
                followStageEnds();
                sums[(size_t) i] = kernels->finishSample (lanes);
                ++i;
            }
        }

        // the gain for the number sounding, worked out only when that changes
        for (size_t s = 0; s < numStretches; ++s)
        {
            const auto [from, end, sounding] = stretches[s];

            // 1/sqrt is worked out only when the count differs from the previous stretch's.
            if (sounding != counted)
            {
                counted = sounding;
                gainTarget = gainForVoices (counted);
            }

            // Setting the same target again does not restart a ramp that is already running.
            voiceGainSmoother.setTargetValue (gainTarget);

            for (auto i = from; i < end; ++i)
            {
                // a steady gain holds until the number sounding changes
                if (! voiceGainSmoother.isSmoothing())
                {
                    // With a null output the gain smoother still steps, so the gain stays in time
                    // with the samples.
                    if (output != nullptr)
                        juce::FloatVectorOperations::multiply (output + start + i, sums.data() + i,
                                                               voiceGainSmoother.getTargetValue(), end - i);

                    break;
                }

                const auto value = voiceGainSmoother.getNextValue() * sums[(size_t) i];

                if (output != nullptr)
                    output[start + i] = value;
            }
        }
    }
}

int VoiceEngine::startVoice (int note, float velocity, bool sequenced) noexcept
{
    // The voice chosen may be in the lanes, so they are written back before any voice is
    // inspected.
    storeVoiceLanes();

    note = juce::jlimit (0, 127, note);
    // A NaN velocity becomes 0, and others are clamped; for example, 1.3 becomes 1.
    velocity = std::isnan (velocity) ? 0.0f : juce::jlimit (0.0f, 1.0f, velocity);

    int slot = -1;

    for (int i = 0; i < numVoices; ++i)
    {
        if (! voices[(size_t) i].active)
        {
            slot = i;
            break;
        }
    }

    // With no free voice, the lowest startStamp is stolen, which is the voice started earliest. On
    // a tie the lower slot wins.
    if (slot < 0)
    {
        slot = 0;

        for (int i = 1; i < numVoices; ++i)
            if (voices[(size_t) i].startStamp < voices[(size_t) slot].startStamp)
                slot = i;
    }

    auto& voice = voices[(size_t) slot];
    resetVoice (voice);

    voice.velocity = velocity;
    voice.active = true;
    voice.sequenced = sequenced;
    voice.note = note;
    // The counter is incremented before use, so the first voice gets stamp 1, above the 0 of a
    // reset voice.
    voice.startStamp = ++voiceStartCounter;

    voice.ampEnvelope.setSampleRate (sampleRate);
    voice.filterEnvelope.setSampleRate (sampleRate);

    // The voice was just reset and is not releasing, so it takes the current envelope parameters
    // before noteOn.
    updateEnvelopeParameters();
    updateVoicePitch (voice);

    voice.ampEnvelope.noteOn();
    voice.filterEnvelope.noteOn();
    return slot;
}

void VoiceEngine::releaseVoice (int slot) noexcept
{
    if (! juce::isPositiveAndBelow (slot, numVoices))
        return;

    storeVoiceLanes();

    auto& voice = voices[(size_t) slot];

    if (! voice.active)
        return;

    // Only the first release restarts releaseAge; repeating the call leaves the release timing
    // where it was.
    if (! voice.releasing)
    {
        voice.releasing = true;
        voice.releaseAge = 0.0;
    }

    voice.ampEnvelope.noteOff();
    voice.filterEnvelope.noteOff();
}

void VoiceEngine::releaseKeyVoices (int note) noexcept
{
    for (int slot = 0; slot < numVoices; ++slot)
    {
        const auto& voice = voices[(size_t) slot];

        // Voices started with sequenced set are left to whatever started them.
        if (voice.active && ! voice.sequenced && voice.note == note)
            releaseVoice (slot);
    }
}

void VoiceEngine::releaseAllKeyVoices() noexcept
{
    for (int slot = 0; slot < numVoices; ++slot)
        if (voices[(size_t) slot].active && ! voices[(size_t) slot].sequenced)
            releaseVoice (slot);
}

void VoiceEngine::setPitchBend (float semitones) noexcept
{
    // The bend is stored for voices started later, and every active voice takes it at once.
    pitchBendSemitones = semitones;

    for (auto& voice : voices)
        if (voice.active)
            updateVoicePitch (voice);
}

void VoiceEngine::killAllVoices() noexcept
{
    for (auto& voice : voices)
        resetVoice (voice);
}

void VoiceEngine::resetVoice (Voice& voice) noexcept
{
    // Storing first keeps a later storeVoiceLanes from writing the lane's old state over the reset
    // voice.
    storeVoiceLanes();
    resetVoiceState (voice);
}

void VoiceEngine::updateVoicePitch (Voice& voice) noexcept
{
    storeVoiceLanes();

    // The index is clamped to the table: osc2Interval 3 gives +7 semitones, and -5 gives -24.
    const auto interval = osc2IntervalTable[(size_t) juce::jlimit (0, (int) osc2IntervalTable.size() - 1, settings.osc2Interval)];
    const auto n = (double) pitchBendSemitones + (double) voice.note;
    const auto limit = 0.45 * sampleRate;

    // Note 69 is 440 Hz, and note 60 with no bend is about 261.63 Hz.
    const auto f1 = octavesBelow (440.0 * std::pow (2.0, (n - 69.0) / 12.0), limit);
    // osc2Detune is in cents, so a value of 50 raises the second oscillator by half a semitone.
    const auto f2 = octavesBelow (440.0 * std::pow (2.0, ((double) interval + n + (double) settings.osc2Detune / 100.0 - 69.0) / 12.0),
                                  limit);

    // Increments are radians per sample; 440 Hz at 44100 Hz is about 0.0627.
    const auto increment1 = twoPi * f1 / sampleRate;
    const auto increment2 = twoPi * f2 / sampleRate;

    // every voice start comes here for every voice: new turns only for a new pitch
    if (! juce::exactlyEqual (increment1, voice.increment1))
        voice.turn1 = Phasor::turnOf (increment1);

    if (! juce::exactlyEqual (increment2, voice.increment2))
    {
        catchUpSecondOscillator (voice);     // at the turn it skipped with
        voice.turn2 = Phasor::turnOf (increment2);
    }

    voice.increment1 = increment1;
    voice.increment2 = increment2;
}

VoiceEngine::VoiceShaping VoiceEngine::shapingOf (const SettingsSnapshot& settings) noexcept
{
    // The eight envelope values are ordered as amplitude then filter: attack, decay, sustain,
    // release for each.
    return { { settings.attack, settings.decay, settings.sustain, settings.release,
               settings.filterAttack, settings.filterDecay, settings.filterSustain, settings.filterRelease },
             settings.osc2Interval, settings.osc2Detune };
}

void VoiceEngine::updateEnvelopeParameters() noexcept
{
    storeVoiceLanes();

    const juce::ADSR::Parameters amp { settings.attack, settings.decay, settings.sustain, settings.release };
    const juce::ADSR::Parameters filter { settings.filterAttack, settings.filterDecay, settings.filterSustain, settings.filterRelease };

    const auto same = [] (const juce::ADSR::Parameters& a, const juce::ADSR::Parameters& b)
    {
        return juce::exactlyEqual (a.attack, b.attack) && juce::exactlyEqual (a.decay, b.decay)
            && juce::exactlyEqual (a.sustain, b.sustain) && juce::exactlyEqual (a.release, b.release);
    };

    // Rates follow the parameters and the sample rate alone, so unchanged ones need no new rates.
    const auto rateChanged = ! juce::exactlyEqual (sampleRate, envelopeSampleRate);
    envelopeSampleRate = sampleRate;
    appliedShaping = shapingOf (settings);

    for (auto& voice : voices)
    {
        // New parameters re-rate a running release from the sustain level (as juce::ADSR
        // does), which would cut the tail (sustain 0) or stretch it depending on where
        // blocks and note starts fall. A released voice keeps the rate its release began with.
        if (! voice.releasing)
        {
            if (rateChanged || ! same (voice.ampEnvelope.getParameters(), amp))
                voice.ampEnvelope.setParameters (amp);

            if (rateChanged || ! same (voice.filterEnvelope.getParameters(), filter))
                voice.filterEnvelope.setParameters (filter);
        }

        // Interval and detune are part of the shaping, so every sounding voice is re-pitched as
        // well.
        if (voice.active)
            updateVoicePitch (voice);
    }
}

void VoiceEngine::loadVoiceLanes() noexcept
{
    auto& lanes = voiceLanes;
    lanes.settings = makeRenderContext (settings, sampleRate, smoothedCutoff);
    const auto& context = lanes.settings;
    size_t lane = 0;

    // Active voices are packed into consecutive lanes from 0, in slot order.
    for (size_t slot = 0; slot < voices.size(); ++slot)
    {
        auto& voice = voices[slot];

        if (! voice.active)
            continue;

        // The catch-up is skipped when the second oscillator is unheard, and osc2Behind travels in
        // the lane instead.
        if (context.osc2Weight > 0.0f)
            catchUpSecondOscillator (voice);

        lanes.slot[lane] = (int32_t) slot;
        lanes.sounding[lane] = -1;
        loadPhasorLane (lanes.osc1, lane, voice.osc1);
        loadPhasorLane (lanes.osc2, lane, voice.osc2);
        loadPhasorLane (lanes.turn1, lane, voice.turn1);
        loadPhasorLane (lanes.turn2, lane, voice.turn2);
        lanes.osc2Behind[lane] = voice.osc2Behind;
        lanes.age[lane] = voice.age;
        lanes.releaseAge[lane] = voice.releaseAge;
        lanes.ageStep[lane] = context.sampleDuration;
        // A step of 0 keeps releaseAge still until the voice is released.
        lanes.releaseAgeStep[lane] = voice.releasing ? context.sampleDuration : 0.0;
        lanes.velocityGain[lane] = velocityGainOf (voice.velocity, context);
        lanes.keySemitones[lane] = keySemitonesOf (voice.note, context);
        lanes.level[lane] = voice.level;
        loadStageLane (lanes.stage1, lane, voice.filterStage1, sampleRate);
        loadStageLane (lanes.stage2, lane, voice.filterStage2, sampleRate);
        // Only the amplitude envelope ends the voice; an idle filter envelope holds 0 while the
        // voice sounds.
        loadEnvelopeLane (lanes.ampEnvelope, lane, voice.ampEnvelope, true);
        loadEnvelopeLane (lanes.filterEnvelope, lane, voice.filterEnvelope, false);
        ++lane;
    }

    lanes.numLanes = (int) lane;
    lanes.numSounding = (int) lane;
    const auto group = (size_t) kernels->laneGroup;
    // Rounded up to whole groups: 5 voices with a group of 4 use 8 lanes, and the 3 spare lanes
    // are cleared to silence.
    lanes.lanesInUse = (int) ((lane + group - 1) / group * group);

    for (; lane < (size_t) lanes.lanesInUse; ++lane)
        clearLane (lanes, lane);

    voiceLanesLive = true;
}

void VoiceEngine::storeVoiceLanes() noexcept
{
    if (! voiceLanesLive)
        return;

    voiceLanesLive = false;
    const auto& lanes = voiceLanes;

    // Only the values the kernels step are written back. Turns, velocity and envelope stages stay
    // in the Voice, where followStageEnds changes the stages.
    for (size_t lane = 0; lane < (size_t) lanes.numLanes; ++lane)
    {
        // a voice that ended was reset on the spot
        if (lanes.sounding[lane] == 0)
            continue;

        auto& voice = voices[(size_t) lanes.slot[lane]];
        voice.osc1 = phasorOfLane (lanes.osc1, lane);
        voice.osc2 = phasorOfLane (lanes.osc2, lane);
        voice.osc2Behind = lanes.osc2Behind[lane];
        voice.age = lanes.age[lane];
        voice.releaseAge = lanes.releaseAge[lane];
        voice.level = lanes.level[lane];
        voice.ampEnvelope.value = lanes.ampEnvelope.value[lane];
        voice.filterEnvelope.value = lanes.filterEnvelope.value[lane];
        storeStageLane (lanes.stage1, lane, voice.filterStage1);
        storeStageLane (lanes.stage2, lane, voice.filterStage2);
    }
}

void VoiceEngine::followStageEnds() noexcept
{
    auto& lanes = voiceLanes;

    // the lanes stepped the values; the voice's envelope changes the stage
    for (size_t v = 0; v < (size_t) lanes.numLanes; ++v)
    {
        if ((lanes.ampEnvelope.stageEnds[v] | lanes.filterEnvelope.stageEnds[v]) == 0)
            continue;

        auto& voice = voices[(size_t) lanes.slot[v]];

        // The filter is handled before the amplitude envelope because the amplitude's end of voice
        // skips the rest of this lane with continue.
        if (lanes.filterEnvelope.stageEnds[v] != 0)
        {
            voice.filterEnvelope.value = lanes.filterEnvelope.value[v];
            voice.filterEnvelope.goToNextStage();
            loadEnvelopeLane (lanes.filterEnvelope, v, voice.filterEnvelope, false);
        }

        if (lanes.ampEnvelope.stageEnds[v] != 0)
        {
            voice.ampEnvelope.value = lanes.ampEnvelope.value[v];
            voice.ampEnvelope.goToNextStage();

            if (! voice.ampEnvelope.isActive())
            {
                // The lanes are live here, so the voice is reset directly, without storing. Its
                // lane is cleared, so storeVoiceLanes will skip it, and numLanes stays the same.
                resetVoiceState (voice);
                clearLane (lanes, v);
                --lanes.numSounding;
                continue;
            }

            loadEnvelopeLane (lanes.ampEnvelope, v, voice.ampEnvelope, true);
        }
    }
}

//==============================================================================
std::array<VoiceDisplayState, VoiceEngine::numVoices> VoiceEngine::getDisplayStates() const noexcept
{
    // Entries are packed from index 0, and the unused ones stay value-initialised.
    std::array<VoiceDisplayState, numVoices> states {};

    // The 1 ms floors keep the progress divisions away from zero.
    const auto attack = std::max (settings.attack, 0.001f);
    const auto decay = std::max (settings.decay, 0.001f);
    const auto release = std::max (settings.release, 0.001f);
    size_t next = 0;

    for (const auto& voice : voices)
    {
        if (! voice.active)
            continue;

        auto& state = states[next++];
        state.active = true;
        state.note = voice.note;
        state.level = juce::jlimit (0.0f, 1.0f, voice.level);

        // Stage and progress are estimated from age and the current settings, not read from the
        // envelope. With attack 0.1, decay 0.2 and age 0.2, the stage is decay and progress is
        // 0.5.
        const auto age = (float) voice.age;
        // A voice in sustain is shown at the midpoint.
        float progress = 0.5f;

        if (voice.releasing)
        {
            state.stage = EnvelopeStage::release;
            progress = (float) voice.releaseAge / release;
        }
        else if (age < attack)
        {
            state.stage = EnvelopeStage::attack;
            progress = age / attack;
        }
        else if (age < attack + decay)
        {
            state.stage = EnvelopeStage::decay;
            progress = (age - attack) / decay;
        }
        else
        {
            state.stage = EnvelopeStage::sustain;
        }

        state.progress = juce::jlimit (0.0f, 1.0f, progress);
    }

    return states;
}
