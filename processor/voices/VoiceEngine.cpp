#include "VoiceEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

static_assert (VoiceLanes::maxLanes >= VoiceEngine::numVoices
               && VoiceLanes::maxLanes % VoiceLanes::laneGroup == 0);

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;

    /** sin of a phase in 0 .. 2pi, within about two float steps (1.3e-7).

        Two oscillators in each of 24 voices at every sample make the sine the largest
        cost of the engine. The fold stays in double, where the phase is exact; on the
        folded angle a float polynomial, four voices to a vector, stays within two steps
        of the float the result is used as.

        The helpers below choose between values rather than compute in one branch
        only: with IEEE exceptions honoured the compiler vectorises only that form.
    */
    inline float sineOfPhase (double phase) noexcept
    {
        // sin (phase) = -sin (phase - pi), then fold into -pi/2 .. pi/2: sin (pi - x) = sin (x)
        auto x = phase - pi;
        x = std::copysign (halfPi - std::abs (std::abs (x) - halfPi), x);

        // Taylor series to x^13, far below float resolution on the folded range; the
        // leading term is added last so that its rounding is the only large one
        const auto xf = (float) x;
        const auto x2 = xf * xf;
        auto q = 1.0f / 6227020800.0f;
        q = q * x2 - 1.0f / 39916800.0f;
        q = q * x2 + 1.0f / 362880.0f;
        q = q * x2 - 1.0f / 5040.0f;
        q = q * x2 + 1.0f / 120.0f;
        q = q * x2 - 1.0f / 6.0f;
        return -xf - (xf * x2) * q;   // -sin (x), which is sin (phase)
    }

    inline double advancePhase (double phase, double increment) noexcept
    {
        phase += increment;
        return phase + (phase >= twoPi ? -twoPi : 0.0);
    }

    /** 2^x to about 2e-7 relative error, inline and branch-free: the filter cutoff and
        the drive need one each per voice and sample. The biased exponent is held within
        lowest .. highest (1 .. 253 keeps it a normal float).
    */
    inline float fastExp2 (float x, float lowest = 1.0f, float highest = 253.0f) noexcept
    {
        // shifted positive, truncation is the floor
        auto shifted = x + 127.0f;
        shifted = shifted < lowest ? lowest : shifted;
        shifted = shifted > highest ? highest : shifted;
        const auto biasedExponent = (int32_t) shifted;
        const auto f = shifted - (float) biasedExponent;

        // minimax polynomial for 2^f on 0 .. 1
        auto p = 1.8775767e-3f;
        p = p * f + 8.9893397e-3f;
        p = p * f + 5.5826318e-2f;
        p = p * f + 2.4015361e-1f;
        p = p * f + 6.9315308e-1f;
        p = p * f + 9.9999994e-1f;

        const auto exponentBits = (int32_t) (biasedExponent << 23);
        float scale;
        std::memcpy (&scale, &exponentBits, sizeof (scale));
        return p * scale;
    }

    /** tanh through one exponential; its absolute error is a few float steps. */
    inline float saturate (float x, float lowest = 1.0f, float highest = 253.0f) noexcept
    {
        const auto e = fastExp2 (2.8853900817779268f * std::abs (x), lowest, highest);   // e^(2|x|)
        return std::copysign (1.0f - 2.0f / (e + 1.0f), x);
    }

    VoiceRenderSettings makeRenderContext (const SettingsSnapshot& settings, double sampleRate, float smoothedCutoff) noexcept
    {
        VoiceRenderSettings context;
        context.sampleDuration = 1.0 / std::max (sampleRate, 1.0);
        context.sampleRate = sampleRate;
        context.osc2Weight = settings.osc2Enabled ? settings.oscBalance : 0.0f;
        context.velocityResponse = settings.velocityResponse;
        context.filterOn = settings.filterEnabled;
        context.cutoff = smoothedCutoff;
        context.maxCutoff = (float) (0.475 * sampleRate);
        context.keyTrack = settings.filterKeyTrack;
        context.envAmount = settings.filterEnvAmount;
        context.drive = juce::jlimit (0.0f, 1.0f, settings.filterDrive / 12.0f);
        context.driveSteepness = 7.0f * context.drive + 1.0f;
        context.driveNormaliser = context.drive > 0.0f ? 1.0f / saturate (context.driveSteepness) : 1.0f;
        context.resonance = std::clamp (settings.filterResonance, 0.0f, 1.0f);
        context.secondResonance = std::clamp (settings.filterResonance * 0.42f, 0.0f, 1.0f);
        context.slope24 = settings.filterSlope;
        context.mode = settings.filterMode;
        context.exponentLowest = 1.0f;
        context.exponentHighest = 253.0f;
        return context;
    }

    //==============================================================================
    // The arithmetic of one voice at one sample.

    inline float velocityGainOf (float velocity, const VoiceRenderSettings& context) noexcept
    {
        return (velocity - 1.0f) * context.velocityResponse + 1.0f;
    }

    inline float keySemitonesOf (int note, const VoiceRenderSettings& context) noexcept
    {
        return (float) (note - 60) * context.keyTrack;
    }

    inline float oscillatorMix (float s1, float s2, float osc2Weight) noexcept
    {
        return (1.0f - osc2Weight) * s1 + osc2Weight * s2;
    }

    inline float limitedCutoff (float keySemitones, float filterEnv, const VoiceRenderSettings& context) noexcept
    {
        const auto semitones = keySemitones + filterEnv * context.envAmount;
        const auto cutoff = context.cutoff * fastExp2 (semitones / 12.0f, context.exponentLowest, context.exponentHighest);
        const auto belowMax = context.maxCutoff < cutoff ? context.maxCutoff : cutoff;
        return cutoff < 8.0f ? 8.0f : belowMax;
    }

    inline float driven (float x, const VoiceRenderSettings& context) noexcept
    {
        const auto shaped = saturate (context.driveSteepness * x, context.exponentLowest, context.exponentHighest);
        return x + (shaped * context.driveNormaliser - x) * context.drive;
    }

    inline bool needsNewCoefficients (float fc, float r, float lastCutoff, float lastResonance, float tolerance) noexcept
    {
        return (std::abs (fc - lastCutoff) > tolerance) | (std::abs (r - lastResonance) > 0.001f);
    }

    /** One sample of one filter stage; the mode is a template argument so the lane loops stay branch-free. */
    template <int mode>
    inline float filterStep (float x, float& ic1eq, float& ic2eq, float a1, float a2, float a3, float k) noexcept
    {
        const auto d = x - ic2eq;
        const auto band = a1 * ic1eq + a2 * d;
        const auto low = a2 * ic1eq + ic2eq + a3 * d;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;

        if constexpr (mode == 1)
            return band;

        const auto high = x - k * band - low;

        if constexpr (mode == 2)
            return high;
        else if constexpr (mode == 3)
            return low + high;
        else
            return low;
    }

    //==============================================================================
    void resetVoiceState (Voice& voice) noexcept
    {
        voice.active = false;
        voice.sequenced = false;
        voice.note = -1;
        voice.velocity = 0.0f;
        voice.startStamp = 0;
        voice.releasing = false;
        voice.age = 0.0;
        voice.releaseAge = 0.0;
        voice.level = 0.0f;
        voice.phase1 = 0.0;
        voice.phase2 = 0.0;
        voice.increment1 = 0.0;
        voice.increment2 = 0.0;
        voice.ampEnvelope.reset();
        voice.filterEnvelope.reset();
        voice.filterStage1.reset();
        voice.filterStage2.reset();
    }

    inline double octavesBelow (double frequency, double limit) noexcept
    {
        // bounded, so a non-finite frequency cannot hang the audio thread
        for (int i = 0; i < 64 && frequency > limit; ++i)
            frequency *= 0.5;

        return frequency;
    }

    //==============================================================================
    void loadStageLane (VoiceLanes::FilterLanes& lanes, size_t lane, const TptFilter& stage, double sampleRate) noexcept
    {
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

    /** An envelope's stage as lane values. An idle envelope holds 0, except that an idle
        amplitude envelope of a sounding voice is made to end at once, as it ends the voice.
    */
    void loadEnvelopeLane (VoiceLanes::EnvelopeLanes& lanes, size_t lane, const VoiceEnvelope& envelope, bool idleEnds) noexcept
    {
        using Stage = VoiceEnvelope::Stage;
        const auto stage = envelope.stage;

        lanes.value[lane] = envelope.value;
        lanes.rising[lane] = stage == Stage::attack ? -1 : 0;
        lanes.held[lane] = stage == Stage::sustain || (stage == Stage::idle && ! idleEnds) ? -1 : 0;
        lanes.stageEnds[lane] = 0;

        switch (stage)
        {
            case Stage::attack:  lanes.delta[lane] = envelope.attackRate;   lanes.target[lane] = 1.0f; break;
            case Stage::decay:   lanes.delta[lane] = -envelope.decayRate;   lanes.target[lane] = envelope.getParameters().sustain; break;
            case Stage::sustain: lanes.delta[lane] = 0.0f;                  lanes.target[lane] = envelope.getParameters().sustain; break;
            case Stage::release: lanes.delta[lane] = -envelope.releaseRate; lanes.target[lane] = 0.0f; break;
            case Stage::idle:
            default:             lanes.delta[lane] = 0.0f;                  lanes.target[lane] = 0.0f; break;
        }
    }

    /** One sample of an envelope in every lane, as VoiceEnvelope::getNextSample steps it
        (x - rate is x + (-rate) exactly); true if a stage ended in any lane.
    */
    bool stepEnvelopeLanes (VoiceLanes::EnvelopeLanes& lanes, int numLanes) noexcept
    {
        int32_t any = 0;

        for (size_t v = 0; v < (size_t) numLanes; ++v)
        {
            const auto x = lanes.value[v] + lanes.delta[v];
            const auto t = lanes.target[v];
            const int32_t above = x >= t ? -1 : 0;
            const int32_t below = x <= t ? -1 : 0;
            const auto reached = (lanes.rising[v] & above) | (~lanes.rising[v] & below);
            lanes.value[v] = (reached | lanes.held[v]) != 0 ? t : x;
            lanes.stageEnds[v] = reached & ~lanes.held[v];
            any |= lanes.stageEnds[v];
        }

        return any != 0;
    }

    /** An idle envelope that holds 0. */
    void clearEnvelopeLane (VoiceLanes::EnvelopeLanes& lanes, size_t lane) noexcept
    {
        lanes.value[lane] = 0.0f;
        lanes.delta[lane] = 0.0f;
        lanes.target[lane] = 0.0f;
        lanes.rising[lane] = 0;
        lanes.held[lane] = -1;
        lanes.stageEnds[lane] = 0;
    }

    /** A lane without a voice: silent, and it stays silent through every lane loop. */
    void clearLane (VoiceLanes& lanes, size_t lane) noexcept
    {
        const TptFilter idleStage;      // as TptFilter::reset leaves it

        lanes.slot[lane] = -1;
        lanes.sounding[lane] = 0;
        lanes.phase1[lane] = 0.0;
        lanes.phase2[lane] = 0.0;
        lanes.increment1[lane] = 0.0;
        lanes.increment2[lane] = 0.0;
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

    void recomputeCoefficients (VoiceLanes::FilterLanes& lanes, size_t lane, float g, float fc, float r, double sampleRate) noexcept
    {
        const auto c = TptFilter::coefficientsFor (g, r);
        lanes.a1[lane] = c.a1;
        lanes.a2[lane] = c.a2;
        lanes.a3[lane] = c.a3;
        lanes.k[lane] = c.k;
        lanes.lastCutoff[lane] = fc;
        lanes.lastResonance[lane] = r;
        lanes.lastSampleRate[lane] = sampleRate;
        lanes.tolerance[lane] = TptFilter::cutoffTolerance (fc);
    }

    /** Ages, both oscillators, velocity gain and amplitude envelope of every lane, in one pass. */
    template <bool withOsc2>
    void renderOscillatorLanes (VoiceLanes& lanes, size_t numLanes, float osc2Weight) noexcept
    {
        for (size_t v = 0; v < numLanes; ++v)
        {
            lanes.age[v] += lanes.ageStep[v];
            lanes.releaseAge[v] += lanes.releaseAgeStep[v];

            auto mix = sineOfPhase (lanes.phase1[v]);
            lanes.phase1[v] = advancePhase (lanes.phase1[v], lanes.increment1[v]);

            // the second oscillator runs on while it is off, so switching it on starts mid-cycle
            if constexpr (withOsc2)
                mix = oscillatorMix (mix, sineOfPhase (lanes.phase2[v]), osc2Weight);

            lanes.phase2[v] = advancePhase (lanes.phase2[v], lanes.increment2[v]);

            const auto gainTimesAmp = lanes.velocityGain[v] * lanes.ampEnvelope.value[v];
            const auto belowOne = gainTimesAmp > 1.0f ? 1.0f : gainTimesAmp;
            lanes.level[v] = gainTimesAmp < 0.0f ? 0.0f : belowOne;
            lanes.out[v] = gainTimesAmp * 0.34f * mix;
        }
    }

    /** Cutoff and drive of every lane, and the marks of the sounding lanes whose stages must
        recompute their coefficients; true if any must.
    */
    template <bool withDrive, bool slope24>
    bool prepareFilterLanes (VoiceLanes& lanes, size_t numLanes, const VoiceRenderSettings& context) noexcept
    {
        int32_t any = 0;

        for (size_t v = 0; v < numLanes; ++v)
        {
            const auto fc = limitedCutoff (lanes.keySemitones[v], lanes.filterEnvelope.value[v], context);
            lanes.cutoff[v] = fc;

            if constexpr (withDrive)
                lanes.out[v] = driven (lanes.out[v], context);

            const auto& first = lanes.stage1;
            const auto one = needsNewCoefficients (fc, context.resonance, first.lastCutoff[v], first.lastResonance[v], first.tolerance[v]);
            lanes.recompute1[v] = (one ? -1 : 0) & lanes.sounding[v];
            any |= lanes.recompute1[v];

            if constexpr (slope24)
            {
                const auto& second = lanes.stage2;
                const auto two = needsNewCoefficients (fc, context.secondResonance, second.lastCutoff[v], second.lastResonance[v], second.tolerance[v]);
                lanes.recompute2[v] = (two ? -1 : 0) & lanes.sounding[v];
                any |= lanes.recompute2[v];
            }
        }

        return any != 0;
    }

    template <int mode, bool slope24>
    void runFilterLanes (VoiceLanes& lanes, size_t numLanes) noexcept
    {
        auto& first = lanes.stage1;
        auto& second = lanes.stage2;

        for (size_t v = 0; v < numLanes; ++v)
        {
            auto x = filterStep<mode> (lanes.out[v], first.ic1eq[v], first.ic2eq[v], first.a1[v], first.a2[v], first.a3[v], first.k[v]);

            if constexpr (slope24)
                x = filterStep<mode> (x, second.ic1eq[v], second.ic2eq[v], second.a1[v], second.a2[v], second.a3[v], second.k[v]);

            lanes.out[v] = x;
        }
    }

    template <bool slope24>
    void runFilterLanes (VoiceLanes& lanes, size_t numLanes, int mode) noexcept
    {
        switch (mode)
        {
            case 1:  runFilterLanes<1, slope24> (lanes, numLanes); break;
            case 2:  runFilterLanes<2, slope24> (lanes, numLanes); break;
            case 3:  runFilterLanes<3, slope24> (lanes, numLanes); break;
            default: runFilterLanes<0, slope24> (lanes, numLanes); break;
        }
    }
}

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

    previousFilterEnabled = settings.filterEnabled;
    previousFilterMode = settings.filterMode;
    previousFilterSlope = settings.filterSlope;

    cutoffSmoother.reset (sampleRate, 0.020);
    cutoffSmoother.setCurrentAndTargetValue (settings.filterCutoff);
    smoothedCutoff = settings.filterCutoff;
    voiceGainSmoother.reset (sampleRate, 0.015);
    voiceGainSmoother.setCurrentAndTargetValue (1.0f);

    updateEnvelopeParameters();
    pitchBendSemitones = 0.0f;
}

void VoiceEngine::beginBlock() noexcept
{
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

    cutoffSmoother.setTargetValue (juce::jlimit (20.0f, 20000.0f, settings.filterCutoff));
}

float VoiceEngine::renderSample() noexcept
{
    smoothedCutoff = cutoffSmoother.getNextValue();

    // One pass over the voices counts those sounding at this sample and sums their output.
    int active = 0;
    const auto sum = renderVoices (active);

    voiceGainSmoother.setTargetValue (active >= 2 ? 1.0f / std::sqrt ((float) active) : 1.0f);
    return voiceGainSmoother.getNextValue() * sum;
}

void VoiceEngine::render (float* output, int numSamples) noexcept
{
    const auto anySounding = voiceLanesLive ? voiceLanes.numSounding > 0
                                            : std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.active; });

    // Silence at unit gain with a steady cutoff: every sample would be +0 and change nothing.
    if (! anySounding && ! cutoffSmoother.isSmoothing() && ! voiceGainSmoother.isSmoothing()
        && juce::exactlyEqual (voiceGainSmoother.getTargetValue(), 1.0f))
    {
        smoothedCutoff = cutoffSmoother.getTargetValue();
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = renderSample();

        if (output != nullptr)
            output[i] = value;
    }
}

int VoiceEngine::startVoice (int note, float velocity, bool sequenced) noexcept
{
    storeVoiceLanes();

    note = juce::jlimit (0, 127, note);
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
    voice.startStamp = ++voiceStartCounter;

    voice.ampEnvelope.setSampleRate (sampleRate);
    voice.filterEnvelope.setSampleRate (sampleRate);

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
    storeVoiceLanes();
    resetVoiceState (voice);
}

void VoiceEngine::updateVoicePitch (Voice& voice) noexcept
{
    storeVoiceLanes();

    const auto interval = osc2IntervalTable[(size_t) juce::jlimit (0, (int) osc2IntervalTable.size() - 1, settings.osc2Interval)];
    const auto n = (double) pitchBendSemitones + (double) voice.note;
    const auto limit = 0.45 * sampleRate;

    const auto f1 = octavesBelow (440.0 * std::pow (2.0, (n - 69.0) / 12.0), limit);
    const auto f2 = octavesBelow (440.0 * std::pow (2.0, ((double) interval + n + (double) settings.osc2Detune / 100.0 - 69.0) / 12.0),
                                  limit);

    voice.increment1 = twoPi * f1 / sampleRate;
    voice.increment2 = twoPi * f2 / sampleRate;
}

VoiceEngine::VoiceShaping VoiceEngine::shapingOf (const SettingsSnapshot& settings) noexcept
{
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

    for (size_t slot = 0; slot < voices.size(); ++slot)
    {
        const auto& voice = voices[slot];

        if (! voice.active)
            continue;

        lanes.slot[lane] = (int32_t) slot;
        lanes.sounding[lane] = -1;
        lanes.phase1[lane] = voice.phase1;
        lanes.phase2[lane] = voice.phase2;
        lanes.increment1[lane] = voice.increment1;
        lanes.increment2[lane] = voice.increment2;
        lanes.age[lane] = voice.age;
        lanes.releaseAge[lane] = voice.releaseAge;
        lanes.ageStep[lane] = context.sampleDuration;
        lanes.releaseAgeStep[lane] = voice.releasing ? context.sampleDuration : 0.0;
        lanes.velocityGain[lane] = velocityGainOf (voice.velocity, context);
        lanes.keySemitones[lane] = keySemitonesOf (voice.note, context);
        lanes.level[lane] = voice.level;
        loadStageLane (lanes.stage1, lane, voice.filterStage1, sampleRate);
        loadStageLane (lanes.stage2, lane, voice.filterStage2, sampleRate);
        loadEnvelopeLane (lanes.ampEnvelope, lane, voice.ampEnvelope, true);
        loadEnvelopeLane (lanes.filterEnvelope, lane, voice.filterEnvelope, false);
        ++lane;
    }

    lanes.numLanes = (int) lane;
    lanes.numSounding = (int) lane;
    lanes.lanesInUse = (int) ((lane + VoiceLanes::laneGroup - 1) / VoiceLanes::laneGroup * VoiceLanes::laneGroup);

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

    for (size_t lane = 0; lane < (size_t) lanes.numLanes; ++lane)
    {
        // a voice that ended was reset on the spot
        if (lanes.sounding[lane] == 0)
            continue;

        auto& voice = voices[(size_t) lanes.slot[lane]];
        voice.phase1 = lanes.phase1[lane];
        voice.phase2 = lanes.phase2[lane];
        voice.age = lanes.age[lane];
        voice.releaseAge = lanes.releaseAge[lane];
        voice.level = lanes.level[lane];
        voice.ampEnvelope.value = lanes.ampEnvelope.value[lane];
        voice.filterEnvelope.value = lanes.filterEnvelope.value[lane];
        storeStageLane (lanes.stage1, lane, voice.filterStage1);
        storeStageLane (lanes.stage2, lane, voice.filterStage2);
    }
}

float VoiceEngine::renderVoices (int& activeVoices) noexcept
{
    if (! voiceLanesLive)
        loadVoiceLanes();

    auto& lanes = voiceLanes;
    activeVoices = lanes.numSounding;

    if (lanes.numSounding == 0)
        return 0.0f;

    // Read back from memory rather than rebuilt: the settings hold for the whole block, and
    // constant exponent limits would let the compiler split the lane loops on them.
    auto context = lanes.settings;
    context.cutoff = smoothedCutoff;

    const auto n = (size_t) lanes.lanesInUse;

    // Stage ends are rare: the lanes step the values, the voice's envelope changes the stage.
    const auto ampStageEnded = stepEnvelopeLanes (lanes.ampEnvelope, (int) n);
    const auto filterStageEnded = stepEnvelopeLanes (lanes.filterEnvelope, (int) n);

    if (ampStageEnded || filterStageEnded)
    {
        for (size_t v = 0; v < (size_t) lanes.numLanes; ++v)
        {
            if ((lanes.ampEnvelope.stageEnds[v] | lanes.filterEnvelope.stageEnds[v]) == 0)
                continue;

            auto& voice = voices[(size_t) lanes.slot[v]];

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
                    resetVoiceState (voice);
                    clearLane (lanes, v);
                    --lanes.numSounding;
                    continue;
                }

                loadEnvelopeLane (lanes.ampEnvelope, v, voice.ampEnvelope, true);
            }
        }
    }

    if (context.osc2Weight > 0.0f)
        renderOscillatorLanes<true> (lanes, n, context.osc2Weight);
    else
        renderOscillatorLanes<false> (lanes, n, context.osc2Weight);

    if (context.filterOn)
    {
        const auto withDrive = context.drive > 0.0f;
        const auto recompute = withDrive ? (context.slope24 ? prepareFilterLanes<true, true> (lanes, n, context)
                                                            : prepareFilterLanes<true, false> (lanes, n, context))
                                         : (context.slope24 ? prepareFilterLanes<false, true> (lanes, n, context)
                                                            : prepareFilterLanes<false, false> (lanes, n, context));

        // A moving cutoff pays for a new tan only once it has moved audibly; the two
        // stages share the cutoff, so one tan serves both when they recompute together.
        if (recompute)
        {
            for (size_t v = 0; v < n; ++v)
            {
                const auto one = lanes.recompute1[v] != 0;
                const auto two = context.slope24 && lanes.recompute2[v] != 0;

                if (! (one || two))
                    continue;

                const auto g = TptFilter::warpedGain (lanes.cutoff[v], sampleRate);

                if (one)
                    recomputeCoefficients (lanes.stage1, v, g, lanes.cutoff[v], context.resonance, sampleRate);

                if (two)
                    recomputeCoefficients (lanes.stage2, v, g, lanes.cutoff[v], context.secondResonance, sampleRate);
            }
        }

        if (context.slope24)
            runFilterLanes<true> (lanes, n, context.mode);
        else
            runFilterLanes<false> (lanes, n, context.mode);
    }

    // summed in slot order, as the lanes are
    auto sum = 0.0f;

    for (size_t v = 0; v < n; ++v)
        sum += lanes.out[v];

    return sum;
}

//==============================================================================
std::array<VoiceDisplayState, VoiceEngine::numVoices> VoiceEngine::getDisplayStates() const noexcept
{
    std::array<VoiceDisplayState, numVoices> states {};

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

        const auto age = (float) voice.age;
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
