/*
 * Checks the trapezoidal state-variable filter TptFilter against the bilinear-transformed analog
 * prototype, then checks how the voice engine drives it. A sine is run through one stage, or two
 * in series, and its steady-state gain is compared with the analytic magnitude for each mode,
 * slope, resonance and frequency. Further tests pin the cutoff and resonance clamps, the tangent
 * approximation behind the warped gain, the tolerance that triggers new coefficients, and the
 * relations among the four outputs. The voice tests rebuild the expected cutoff and the driven,
 * filtered sample by hand and compare them with what the engine renders.
 */
#include "support/EngineRendering.h"
#include "support/VoiceRendering.h"

#include <complex>
#include <gtest/gtest.h>

namespace
{
    using Complex = std::complex<double>;

    // The values are the integer mode passed to TptFilter::process. The last TptFilter test shows
    // that mode 7 gives the same output as lowPass.
    enum Mode { lowPass = 0, bandPass = 1, highPass = 2, notch = 3 };

    /** The trapezoidal SVF is the bilinear transform of the analog prototype, prewarped at the cutoff. */
    double analyticMagnitude (int mode, double frequency, double cutoff, double rate, double k)
    {
        // This is the prewarped gain tan(pi fc / fs). At 1000 Hz and 48 kHz it is about 0.0655.
        const auto g = std::tan (juce::MathConstants<double>::pi * cutoff / rate);
        // The warped analog frequency is normalised to the cutoff, so s is exactly j when
        // frequency equals cutoff.
        const auto s = Complex (0.0, std::tan (juce::MathConstants<double>::pi * frequency / rate) / g);
        // At the cutoff, s = j and the denominator becomes j k, so the low-pass gain there is 1/k.
        // With resonance 0.8 the caller passes k = 2 - 1.84 * 0.8 = 0.528, which gives a gain of
        // about 1.89.
        const auto denominator = s * s + k * s + 1.0;

        switch (mode)
        {
            case bandPass: return std::abs (s / denominator);
            case highPass: return std::abs (s * s / denominator);
            case notch:    return std::abs ((s * s + 1.0) / denominator);
            // The default branch serves lowPass and any unlisted mode, matching the filter's own
            // fallback.
            default:       return std::abs (1.0 / denominator);
        }
    }

    /** Steady-state gain of `filter` for a sine, by correlation over one second. */
    template <typename Filter>
    double measuredMagnitude (Filter&& filter, double frequency, double rate)
    {
        // 9600 samples (0.2 s at 48 kHz) are discarded so the start-up transient has died away
        // before correlation begins.
        const auto settle = 9600;
        // The measurement lasts one second. Every test frequency is a whole number of hertz, so
        // the window holds whole cycles and the sine-cosine cross terms cancel.
        const auto length = (int) rate;
        const auto w = juce::MathConstants<double>::twoPi * frequency / rate;
        double re = 0.0, im = 0.0;

        for (int n = 0; n < settle + length; ++n)
        {
            // The input is rounded to float before it reaches the filter. The correlation below
            // still uses the double-precision sine.
            const auto y = (double) filter ((float) std::sin (w * n));

            if (n >= settle)
            {
                re += y * std::sin (w * n);
                im += y * std::cos (w * n);
            }
        }

        // For y = A sin(wn + phi), re sums to about A L/2 cos phi and im to about A L/2 sin phi.
        // So 2 sqrt(re² + im²) / L recovers A whatever the phase.
        return 2.0 * std::sqrt (re * re + im * im) / length;
    }
}

//==============================================================================
TEST (TptFilter, MagnitudeMatchesTheAnalyticResponse)
{
    const double rate = 48000.0, cutoff = 1000.0;
    // The frequencies bracket the 1 kHz cutoff closely and also reach far into both skirts.
    const double frequencies[] = { 250.0, 500.0, 800.0, 1000.0, 1250.0, 2000.0, 4000.0, 12000.0 };

    for (const auto slope24 : { false, true })
    {
        for (const auto resonance : { 0.12f, 0.8f })
        {
            for (const auto mode : { lowPass, bandPass, highPass, notch })
            {
                for (const auto frequency : frequencies)
                {
                    SCOPED_TRACE (testing::Message() << "mode " << mode << (slope24 ? ", 24 dB" : ", 12 dB")
                                                     << ", resonance " << resonance << ", " << frequency << " Hz");
                    // The second stage is used only for the 24 dB slope. Each combination gets
                    // fresh stages, so no state carries over between cases.
                    TptFilter first, second;
                    first.reset();
                    second.reset();

                    const auto measured = measuredMagnitude ([&] (float x)
                    {
                        const auto y = first.process (x, (float) cutoff, resonance, rate, mode);
                        // The second stage gets 0.42 times the resonance. For resonance 0.5 this
                        // is the 0.21 that the voice test below expects on filterStage2.
                        return slope24 ? second.process (y, (float) cutoff, resonance * 0.42f, rate, mode) : y;
                    }, frequency, rate);

                    // Resonance maps to damping k = 2 - 1.84 r. For example, r = 0.12 gives k =
                    // 1.7792.
                    auto expected = analyticMagnitude (mode, frequency, cutoff, rate, 2.0 - 1.84 * resonance);

                    if (slope24)
                        expected *= analyticMagnitude (mode, frequency, cutoff, rate, 2.0 - 1.84 * 0.42 * resonance);

                    // The absolute term 2e-4 matters where the expected gain nears zero, as in the
                    // notch at the cutoff. Elsewhere the 0.2 % relative term dominates.
                    EXPECT_NEAR (measured, expected, 2.0e-4 + 2.0e-3 * expected);
                }
            }
        }
    }
}

TEST (TptFilter, ClampsCutoffAndResonance)
{
    struct Case { float cutoff; float resonance; double rate; float expectedCutoff; float expectedK; };
    // Cutoff is clamped to at least 8 Hz and at most 0.475 fs (20947.5 Hz at 44.1 kHz). Resonance
    // is clamped to 0..1, so k runs from 2 down to 0.16. Resonance 0.5 gives k = 2 - 0.92 = 1.08.
    const Case cases[] = {
        { 5.0f,     0.0f,  44100.0, 8.0f,      2.0f },
        { 30000.0f, 0.5f,  44100.0, 20947.5f,  1.08f },
        { 1000.0f, -0.5f,  44100.0, 1000.0f,   2.0f },
        { 1000.0f,  3.0f,  48000.0, 1000.0f,   0.16f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz, resonance " << c.resonance);
        TptFilter filter;
        filter.reset();
        // A single call with a zero sample is enough to build the coefficients for the given
        // settings.
        filter.process (0.0f, c.cutoff, c.resonance, c.rate, lowPass);

        EXPECT_FLOAT_EQ (filter.lastCutoff, c.expectedCutoff);
        EXPECT_FLOAT_EQ (filter.k, c.expectedK);

        const auto g = std::tan (juce::MathConstants<float>::pi * c.expectedCutoff / (float) c.rate);
        // The coefficient built from the filter's own tangent approximation must match 1/((k + g)
        // g + 1) computed with std::tan, to within 1e-6.
        EXPECT_NEAR (filter.a1, 1.0f / ((c.expectedK + g) * g + 1.0f), 1.0e-6f);
    }
}

TEST (TptFilter, WarpedGainIsTheTangentToAFewFloatSteps)
{
    // The gain is an approximation of tan, written so that a group of voices can work it
    // out at once; it must hold for every cutoff the filter takes at any rate.
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto worst = 0.0;

        // The sweep runs from 8 Hz up to the filter's largest accepted cutoff at this rate, in
        // steps of about 0.03 %. nextafter guarantees the loop advances even where the
        // multiplication would round back to fc.
        for (auto fc = 8.0f; fc <= TptFilter::limitCutoff (1.0e9f, rate); fc = std::nextafter (fc * 1.0003f, 1.0e9f))
        {
            // The reference is computed in double from the same float argument, so only the
            // approximation error is measured.
            const auto exact = std::tan ((double) (juce::MathConstants<float>::pi * fc / (float) rate));
            worst = std::max (worst, std::abs (TptFilter::warpedGain (fc, rate) - exact) / exact);
        }

        EXPECT_LT (worst, 2.5e-7);
    }
}

TEST (TptFilter, RecomputesOnlyBeyondTheTolerance)
{
    struct Case { float from; float to; float resonanceStep; bool recomputes; };
    // The pairs bracket the recompute threshold. At 100 Hz it lies between 0.2 and 0.3 Hz, at 10
    // kHz between 9 and 11 Hz, and for resonance between 0.0009 and 0.0011.
    const Case cases[] = {
        { 100.0f,   100.2f,   0.0f,    false },
        { 100.0f,   100.3f,   0.0f,    true },
        { 10000.0f, 10009.0f, 0.0f,    false },
        { 10000.0f, 10011.0f, 0.0f,    true },
        { 1000.0f,  1000.0f,  0.0009f, false },
        { 1000.0f,  1000.0f,  0.0011f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to << " Hz, resonance +" << c.resonanceStep);
        TptFilter filter;
        filter.reset();
        filter.process (0.1f, c.from, 0.5f, 48000.0, lowPass);
        const auto a1 = filter.a1;
        filter.process (0.1f, c.to, 0.5f + c.resonanceStep, 48000.0, lowPass);

        // lastCutoff keeps the cutoff that built the current coefficients. A change within
        // tolerance therefore leaves it at the old value.
        EXPECT_EQ (filter.lastCutoff, c.recomputes ? c.to : c.from);
        EXPECT_EQ (! juce::exactlyEqual (filter.a1, a1), c.recomputes);
    }

    TptFilter filter;
    filter.reset();
    filter.process (0.1f, 1000.0f, 0.5f, 48000.0, lowPass);
    // The cutoff and resonance are unchanged here, so only the sample-rate change can trigger new
    // coefficients.
    filter.process (0.1f, 1000.0f, 0.5f, 44100.0, lowPass);
    EXPECT_EQ (filter.lastSampleRate, 44100.0);
}

TEST (TptFilter, OutputsShareOneStateAndResetSilences)
{
    // Four stages fed the same input keep the same state; their outputs relate as the topology says.
    TptFilter low, band, high, notchStage, other;

    // All five stages get identical input and settings, so their states stay identical. That is
    // why low.k serves as k for every stage.
    for (auto* f : { &low, &band, &high, &notchStage, &other })
        f->reset();

    for (int n = 0; n < 500; ++n)
    {
        const auto x = (float) std::sin (0.05 * n) + 0.3f * (float) std::sin (0.71 * n);
        const auto l = low.process (x, 2500.0f, 0.6f, 48000.0, lowPass);
        const auto b = band.process (x, 2500.0f, 0.6f, 48000.0, bandPass);
        const auto h = high.process (x, 2500.0f, 0.6f, 48000.0, highPass);

        // The high-pass output equals the input minus k times band-pass minus low-pass. The notch
        // is the input minus k times band-pass.
        EXPECT_NEAR (h, x - low.k * b - l, 1.0e-6f);
        EXPECT_NEAR (notchStage.process (x, 2500.0f, 0.6f, 48000.0, notch), x - low.k * b, 1.0e-6f);
        EXPECT_EQ (other.process (x, 2500.0f, 0.6f, 48000.0, 7), l);
    }

    // After reset, zero input yields zero in every mode, even though the cutoff and resonance also
    // change on this call.
    low.reset();

    for (const auto mode : { lowPass, bandPass, highPass, notch })
        EXPECT_EQ (low.process (0.0f, 500.0f, 0.3f, 48000.0, mode), 0.0f);
}

//==============================================================================
TEST (VoiceFilter, CutoffFollowsKeyAndEnvelope)
{
    struct Case { int note; float keyTrack; float envAmount; double factor; };
    // Each factor fits 2^(((note - 60) keyTrack + envAmount) / 12) with the envelope held at 1.
    // For example, note 84 with key track 0.5 and env 12 gives 2^((12 + 12) / 12) = 4.
    const Case cases[] = {
        { 60, 0.32f,   0.0f, 1.0 },
        { 72, 1.0f,    0.0f, 2.0 },
        { 48, 0.5f,    0.0f, std::pow (2.0, -0.5) },
        { 60, 0.32f,  12.0f, 2.0 },
        { 60, 0.0f,  -24.0f, 0.25 },
        { 84, 0.5f,   12.0f, 4.0 },
    };

    for (const auto slope24 : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "note " << c.note << ", key track " << c.keyTrack << ", env " << c.envAmount);
            auto s = VoiceTestEngine::plainSound();
            s.filterEnabled = true;
            s.filterSlope = slope24;
            s.filterResonance = 0.5f;
            s.filterKeyTrack = c.keyTrack;
            s.filterEnvAmount = c.envAmount;
            s.filterAttack = 0.0f;      // the filter envelope sits at 1 from the first sample
            s.filterDecay = 0.0f;
            s.filterSustain = 1.0f;
            s.filterCutoff = 1000.0f;
            VoiceTestEngine engine (48000.0, s);

            const auto slot = engine.engine.startVoice (c.note, 1.0f, true);
            engine.renderOne();
            const auto& voice = engine.voice (slot);

            // The allowed error is a 1e-5 relative tolerance on the cutoff.
            EXPECT_NEAR (voice.filterStage1.lastCutoff, 1000.0 * c.factor, 1000.0 * c.factor * 1.0e-5);
            EXPECT_FLOAT_EQ (voice.filterStage1.lastResonance, 0.5f);
            // With the 24 dB slope the second stage gets 0.42 × 0.5 = 0.21. With 12 dB it keeps
            // -1, meaning it was never given a resonance.
            EXPECT_FLOAT_EQ (voice.filterStage2.lastResonance, slope24 ? 0.21f : -1.0f);
        }
    }
}

TEST (VoiceFilter, DriveShapesTheSampleBeforeTheFilter)
{
    const double rate = 48000.0;

    for (const auto filterOn : { true, false })
    {
        for (const auto drive : { 0.0f, 6.0f, 12.0f })
        {
            SCOPED_TRACE (testing::Message() << "drive " << drive << (filterOn ? "" : ", filter off"));
            auto s = VoiceTestEngine::plainSound();
            s.attack = 0.0f;
            s.decay = 0.0f;
            s.sustain = 1.0f;
            s.velocityResponse = 0.0f;
            s.filterEnabled = filterOn;
            s.filterSlope = false;
            s.filterMode = lowPass;
            s.filterResonance = 0.3f;
            s.filterKeyTrack = 0.0f;
            s.filterEnvAmount = 0.0f;
            s.filterDrive = drive;
            s.filterCutoff = 2000.0f;
            VoiceTestEngine engine (rate, s);

            const auto slot = engine.engine.startVoice (69, 1.0f, true);
            // The voice's own phase increment is read so that the reference oscillator has the
            // same pitch.
            const auto increment = engine.voice (slot).increment1;

            TptFilter reference;
            reference.reset();
            // Drive 0..12 maps to a blend u of 0..1 and a tanh steepness of 1..8. At drive 12 the
            // sample becomes tanh(8x)/tanh(8).
            const auto u = drive / 12.0f;
            const auto k = 7.0f * u + 1.0f;
            double phase = 0.0;

            for (int n = 0; n < 2000; ++n)
            {
                // 0.34 is the oscillator amplitude of the plain sound, as the velocity test also
                // uses.
                auto expected = 0.34f * (float) std::sin (phase);
                phase += increment;
                // The phase wraps by at most one 2π per sample, matching how the voice keeps its
                // phase.
                phase -= phase >= juce::MathConstants<double>::twoPi ? juce::MathConstants<double>::twoPi : 0.0;

                // With the filter off, drive is not applied either, so the expected output is the
                // bare sine.
                if (filterOn)
                {
                    // A drive of 0 skips the shaper entirely rather than blending with u = 0.
                    if (u > 0.0f)
                        expected += (std::tanh (k * expected) / std::tanh (k) - expected) * u;

                    expected = reference.process (expected, 2000.0f, 0.3f, rate, lowPass);
                }

                // ASSERT stops at the first mismatched sample, so the trace reports where the
                // rendered output first diverges.
                ASSERT_NEAR (engine.renderOne(), expected, 2.0e-6f) << "sample " << n;
            }
        }
    }
}
