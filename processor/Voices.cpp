#include "LyrandelAudioProcessor.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;

    /** sin of a phase in 0 .. 2pi, to well below float resolution.

        Two oscillators in each of 24 voices at every sample make the library sin the
        largest cost of the engine; a folded odd polynomial gives the same float result
        for a fraction of the work.
    */
    inline double sineOfPhase (double phase) noexcept
    {
        // sin (phase) = -sin (phase - pi), then fold into -pi/2 .. pi/2
        auto x = phase - pi;
        const auto folded = std::copysign (pi, x) - x;
        x = std::abs (x) > halfPi ? folded : x;

        // Taylor series to x^13: the error stays below 1e-9 on the folded range
        const auto x2 = x * x;
        auto p = -1.0 / 6227020800.0;
        p = p * x2 + 1.0 / 39916800.0;
        p = p * x2 - 1.0 / 362880.0;
        p = p * x2 + 1.0 / 5040.0;
        p = p * x2 - 1.0 / 120.0;
        p = p * x2 + 1.0 / 6.0;
        p = p * x2 - 1.0;
        return x * p;   // -sin (x), which is sin (phase)
    }

    /** 2^x to about 2e-7 relative error, inline: the filter cutoff and the drive need
        one each per voice and sample, and the library call costs more than the rest
        of the voice's filter path.
    */
    inline float fastExp2 (float x) noexcept
    {
        // shifted positive, truncation is the floor
        const auto shifted = juce::jlimit (1.0f, 253.0f, x + 127.0f);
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
    inline float saturate (float x) noexcept
    {
        const auto e = fastExp2 (2.8853900817779268f * std::abs (x));   // e^(2|x|)
        return std::copysign (1.0f - 2.0f / (e + 1.0f), x);
    }

    /** What every voice reads at one sample: the settings of the block and the smoothed cutoff. */
    struct VoiceRenderContext
    {
        double sampleDuration;
        double sampleRate;
        float osc2Weight;           // 0 when the second oscillator is off
        float velocityResponse;
        bool filterOn;
        float cutoff;
        float keyTrack;
        float envAmount;
        float drive;                // u: 0 .. 1
        float driveSteepness;       // k = 7u + 1
        float driveNormaliser;      // 1 / tanh (k)
        float resonance;            // limited to 0 .. 1
        float secondResonance;      // of the 24 dB stage
        bool slope24;
        int mode;
    };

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
}

int LyrandelAudioProcessor::startVoice (int note, float velocity, bool sequenced) noexcept
{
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

void LyrandelAudioProcessor::releaseVoice (int slot) noexcept
{
    if (! juce::isPositiveAndBelow (slot, numVoices))
        return;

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

void LyrandelAudioProcessor::releaseKeyVoices (int note) noexcept
{
    for (int slot = 0; slot < numVoices; ++slot)
    {
        const auto& voice = voices[(size_t) slot];

        if (voice.active && ! voice.sequenced && voice.note == note)
            releaseVoice (slot);
    }
}

void LyrandelAudioProcessor::killAllVoices() noexcept
{
    for (auto& voice : voices)
        resetVoice (voice);

    stepVoice = -1;
    currentStepNote = -1;
}

void LyrandelAudioProcessor::resetVoice (Voice& voice) noexcept
{
    resetVoiceState (voice);
}

void LyrandelAudioProcessor::updateVoicePitch (Voice& voice) noexcept
{
    const auto interval = osc2IntervalTable[(size_t) juce::jlimit (0, (int) osc2IntervalTable.size() - 1, settings.osc2Interval)];
    const auto n = (double) pitchBendSemitones + (double) voice.note;
    const auto limit = 0.45 * sampleRate;

    const auto f1 = octavesBelow (440.0 * std::pow (2.0, (n - 69.0) / 12.0), limit);
    const auto f2 = octavesBelow (440.0 * std::pow (2.0, ((double) interval + n + (double) settings.osc2Detune / 100.0 - 69.0) / 12.0),
                                  limit);

    voice.increment1 = twoPi * f1 / sampleRate;
    voice.increment2 = twoPi * f2 / sampleRate;
}

void LyrandelAudioProcessor::updateEnvelopeParameters() noexcept
{
    const juce::ADSR::Parameters amp { settings.attack, settings.decay, settings.sustain, settings.release };
    const juce::ADSR::Parameters filter { settings.filterAttack, settings.filterDecay, settings.filterSustain, settings.filterRelease };

    for (auto& voice : voices)
    {
        // juce::ADSR re-rates a running release from the sustain level, which would cut
        // the tail (sustain 0) or stretch it depending on where blocks and note starts
        // fall. A released voice keeps the rate its release began with.
        if (! voice.releasing)
        {
            voice.ampEnvelope.setParameters (amp);
            voice.filterEnvelope.setParameters (filter);
        }

        if (voice.active)
            updateVoicePitch (voice);
    }
}

namespace
{
    // One sample of a voice, in four steps. renderVoice runs them in a row; renderVoices
    // runs each step over all voices before the next, so the long arithmetic chains of
    // different voices overlap instead of waiting on each other.

    /** Advances age and envelopes; false (and the voice reset) when its amplitude envelope ended. */
    inline bool advanceEnvelopes (Voice& voice, const VoiceRenderContext& context, float& amp, float& filterEnv) noexcept
    {
        voice.age += context.sampleDuration;

        if (voice.releasing)
            voice.releaseAge += context.sampleDuration;

        amp = voice.ampEnvelope.getNextSample();
        filterEnv = voice.filterEnvelope.getNextSample();

        if (! voice.ampEnvelope.isActive())
        {
            resetVoiceState (voice);
            return false;
        }

        return true;
    }

    /** The two sines mixed, scaled by envelope and velocity. */
    inline float oscillatorSample (Voice& voice, const VoiceRenderContext& context, float amp) noexcept
    {
        const auto s1 = (float) sineOfPhase (voice.phase1);
        const auto s2 = (float) sineOfPhase (voice.phase2);

        voice.phase1 += voice.increment1;
        voice.phase2 += voice.increment2;

        if (voice.phase1 >= twoPi)
            voice.phase1 -= twoPi;

        if (voice.phase2 >= twoPi)
            voice.phase2 -= twoPi;

        const auto mix = context.osc2Weight > 0.0f ? (1.0f - context.osc2Weight) * s1 + context.osc2Weight * s2
                                                   : s1;

        const auto v = (voice.velocity - 1.0f) * context.velocityResponse + 1.0f;
        voice.level = juce::jlimit (0.0f, 1.0f, v * amp);
        return v * amp * 0.34f * mix;
    }

    /** The voice's cutoff, already within the filter's limits. */
    inline float voiceCutoff (const Voice& voice, const VoiceRenderContext& context, float filterEnv) noexcept
    {
        const auto semitones = (float) (voice.note - 60) * context.keyTrack + filterEnv * context.envAmount;
        return TptFilter::limitCutoff (context.cutoff * fastExp2 (semitones / 12.0f), context.sampleRate);
    }

    inline float driven (float x, const VoiceRenderContext& context) noexcept
    {
        if (context.drive > 0.0f)
            return x + (saturate (context.driveSteepness * x) * context.driveNormaliser - x) * context.drive;

        return x;
    }

    inline float filtered (Voice& voice, const VoiceRenderContext& context, float x, float cutoff) noexcept
    {
        x = voice.filterStage1.processLimited (x, cutoff, context.resonance, context.sampleRate, context.mode);

        if (context.slope24)
            x = voice.filterStage2.processLimited (x, cutoff, context.secondResonance, context.sampleRate, context.mode);

        return x;
    }

    inline float renderVoiceSample (Voice& voice, const VoiceRenderContext& context) noexcept
    {
        float amp = 0.0f, filterEnv = 0.0f;

        if (! voice.active || ! advanceEnvelopes (voice, context, amp, filterEnv))
            return 0.0f;

        const auto out = oscillatorSample (voice, context, amp);

        if (! context.filterOn)
            return out;

        const auto cutoff = voiceCutoff (voice, context, filterEnv);
        return filtered (voice, context, driven (out, context), cutoff);
    }

    VoiceRenderContext makeRenderContext (const SettingsSnapshot& settings, double sampleRate, float smoothedCutoff) noexcept
    {
        VoiceRenderContext context;
        context.sampleDuration = 1.0 / std::max (sampleRate, 1.0);
        context.sampleRate = sampleRate;
        context.osc2Weight = settings.osc2Enabled ? settings.oscBalance : 0.0f;
        context.velocityResponse = settings.velocityResponse;
        context.filterOn = settings.filterEnabled;
        context.cutoff = smoothedCutoff;
        context.keyTrack = settings.filterKeyTrack;
        context.envAmount = settings.filterEnvAmount;
        context.drive = juce::jlimit (0.0f, 1.0f, settings.filterDrive / 12.0f);
        context.driveSteepness = 7.0f * context.drive + 1.0f;
        context.driveNormaliser = context.drive > 0.0f ? 1.0f / saturate (context.driveSteepness) : 1.0f;
        context.resonance = std::clamp (settings.filterResonance, 0.0f, 1.0f);
        context.secondResonance = std::clamp (settings.filterResonance * 0.42f, 0.0f, 1.0f);
        context.slope24 = settings.filterSlope;
        context.mode = settings.filterMode;
        return context;
    }
}

float LyrandelAudioProcessor::renderVoice (Voice& voice) noexcept
{
    return renderVoiceSample (voice, makeRenderContext (settings, sampleRate, smoothedCutoff));
}

float LyrandelAudioProcessor::renderVoices (int& activeVoices) noexcept
{
    const auto context = makeRenderContext (settings, sampleRate, smoothedCutoff);

    std::array<bool, numVoices> sounding;
    std::array<float, numVoices> amp, filterEnv, out, cutoff;
    activeVoices = 0;

    for (size_t v = 0; v < voices.size(); ++v)
    {
        out[v] = 0.0f;
        sounding[v] = false;

        if (voices[v].active)
        {
            ++activeVoices;
            sounding[v] = advanceEnvelopes (voices[v], context, amp[v], filterEnv[v]);
        }
    }

    for (size_t v = 0; v < voices.size(); ++v)
        if (sounding[v])
            out[v] = oscillatorSample (voices[v], context, amp[v]);

    if (context.filterOn)
    {
        for (size_t v = 0; v < voices.size(); ++v)
        {
            if (sounding[v])
            {
                cutoff[v] = voiceCutoff (voices[v], context, filterEnv[v]);
                out[v] = driven (out[v], context);
            }
        }

        for (size_t v = 0; v < voices.size(); ++v)
            if (sounding[v])
                out[v] = filtered (voices[v], context, out[v], cutoff[v]);
    }

    auto sum = 0.0f;

    for (const auto x : out)
        sum += x;

    return sum;
}
