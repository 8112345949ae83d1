/*
 * Evaluates the fourteen wave systems of the Waves family at one step index. The index is reduced
 * into 0..N-1 and turned into a phase p in 0..1, which the warp knob bends into t. Each system
 * reads t, theta (h full turns scaled by t) and the warp, damping and modulation knobs. The result
 * is a raw value that only the two Fourier helpers clamp here; the caller shapes and limits it
 * later.
 */
#include "MathSystems.h"

#include <juce_core/juce_core.h>

namespace lyrandel
{

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;
    constexpr double phi = 1.618033988749895;

    double roundedTimes (double factor, double knob) noexcept
    {
        return (double) juce::roundToInt (factor * knob);
    }

    double weierstrass (double t, double w, double m) noexcept
    {
        // Each term's weight is a times the previous one, and its frequency is b times the
        // previous one. Dividing by the weight sum keeps six bounded cosines within -1..1.
        const auto a = 0.42 * m + 0.32;
        const auto b = 2.0 * roundedTimes (3.0, w) + 3.0;   // odd, so index 0 lands on -1
        auto weight = 1.0;
        auto frequency = 1.0;
        auto sum = 0.0;
        auto weights = 0.0;

        for (int n = 0; n < 6; ++n)
        {
            sum += weight * std::cos (frequency * pi * (2.0 * t - 1.0));
            weights += weight;
            weight *= a;
            frequency *= b;
        }

        return sum / weights;
    }

    double fourierSaw (double theta, double m) noexcept
    {
        // More modulation adds partials: m = 0 gives 2 and m = 1 gives 12. The clamp trims the
        // overshoot that partial sums show near the jump.
        const auto terms = juce::roundToInt (10.0 * m) + 2;
        auto sum = 0.0;

        for (int n = 1; n <= terms; ++n)
            sum += std::sin ((double) n * theta) / (double) n;

        return clampUnit (-0.6366197723675814 * sum);
    }

    double fourierSquare (double theta, double m) noexcept
    {
        // Uses odd harmonics only, 2 terms at m = 0 up to 10 at m = 1, clamped like the saw.
        const auto terms = juce::roundToInt (8.0 * m) + 2;
        auto sum = 0.0;

        for (int n = 0; n < terms; ++n)
        {
            const auto harmonic = (double) (2 * n + 1);
            sum += std::sin (harmonic * theta) / harmonic;
        }

        return clampUnit (1.2732395447351628 * sum);
    }
}

double evaluateWaves (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept
{
    const auto h = (double) settings.waveFrequency;
    const auto w = (double) settings.waveWarp;
    const auto d = (double) settings.waveDamping;
    const auto m = (double) settings.waveModulation;

    const auto n = effectiveSteps (steps);
    const auto k = (double) positiveMod (index, n);
    // Phase within the pass: index 1 of 4 gives p = 0.25.
    const auto p = k / (double) n;

    // The warp bends the phase but keeps it within one cycle per pass.
    const auto t = fract (std::sin (p * twoPi) * (w * 0.18) + p);
    // theta covers h turns per pass. With no warp and h = 1, index 1 of 4 gives sin (theta) = 1.
    const auto theta = (h * twoPi) * t;

    switch (system)
    {
        case 0:  return std::sin (theta);
        case 1:  return std::cos (theta);
        // A triangle with h cycles: fract (t h) of 0 gives -1, and 0.5 gives 1.
        case 2:  return 1.0 - 4.0 * std::abs (fract (t * h) - 0.5);
        // Decays along the pass, faster with more damping.
        case 3:  return std::sin (theta) * std::exp ((7.5 * d + 0.25) * (-t));
        // A chirp: the t squared term raises the frequency toward the end of the pass.
        case 4:  return std::sin (((5.0 * w + 0.25) * t * t + t * h) * twoPi);

        case 5:
        {
            const auto u = (2.0 * t - 1.0) * (0.72 * h + 1.0);

            // At u = 0, sin (pi u) / (pi u) is 0/0, so its limit 1 is returned instead.
            if (std::abs (u) < 1.0e-8)
                return 1.0;

            return std::sin (pi * u) / (pi * u);
        }

        case 6:  return std::sin (theta + std::sin ((roundedTimes (7.0, w) + 1.0) * twoPi * t) * (9.0 * m));
        case 7:  return weierstrass (t, w, m);

        case 8:
        {
            const auto a = 0.65 * w + 0.15;
            const auto b = 0.55 * m;
            const auto c = 0.35 * d;
            // Dividing by the sum of the amplitudes keeps the mix of four sines within -1..1.
            return (a * std::sin (2.0 * theta) + std::sin (theta) + b * std::sin (3.0 * theta) + c * std::sin (5.0 * theta))
                     / (a + 1.0 + b + c);
        }

        // Drives a sine into tanh, then blends toward a cosine envelope as damping rises.
        case 9:  return std::tanh (std::sin (theta) * (18.0 * w + 1.0)) * (std::cos (twoPi * t) * 0.65 * d + (1.0 - 0.65 * d));
        case 10: return fourierSaw (theta, m);
        case 11: return fourierSquare (theta, m);

        case 12:
        {
            const auto c = juce::jlimit (-1.0, 1.0, std::sin (theta));
            // cos (j acos c) is the j-th Chebyshev polynomial of c; the jlimit keeps acos inside
            // its domain.
            return std::cos (std::acos (c) * (roundedTimes (11.0, m) + 1.0));
        }

        case 13:
        {
            // steps through the index itself, so the warp only scales the golden offset
            const auto q = fract (k / phi) * w + (k * h + 13.0 * m) * phi;
            return 2.0 * fract (q) - 1.0;
        }

        default: return 0.0;
    }
}

} // namespace lyrandel
