#include "MathSystems.h"

#include <juce_core/juce_core.h>

namespace lyrandel
{

//==============================================================================
// The integer sequences. Each is recomputed from its start on every call: the
// arguments stay below a few thousand, so a linear walk is cheap and keeps the
// functions free of state.

namespace
{
    /** (a + b) mod m for a, b already below m, without a division and without overflow. */
    uint64_t addMod (uint64_t a, uint64_t b, uint64_t m) noexcept
    {
        return a >= m - b ? a - (m - b) : a + b;
    }
}

/** Fibonacci (or, with lucas, Lucas) number n reduced modulo m; 0 when m < 2. */
uint64_t fibonacciLucasMod (int32_t n, uint64_t m, bool lucas) noexcept
{
    if (m < 2)
        return 0;

    const uint64_t x0 = lucas ? 2 : 0;

    if (n <= 0)
        return x0 % m;

    if (n == 1)
        return 1 % m;

    // terms stay reduced, so each sum needs at most one subtraction of m
    uint64_t previous = x0 % m;
    uint64_t current = 1;

    for (int64_t i = 2; i <= n; ++i)
    {
        const auto next = addMod (current, previous, m);
        previous = current;
        current = next;
    }

    return current;
}

/** Tribonacci number n (0, 0, 1, 1, 2, 4, ...) reduced modulo m; 0 when m < 2. */
uint64_t tribonacciMod (int32_t n, uint64_t m) noexcept
{
    if (m < 2 || n < 2)
        return 0;

    if (n == 2)
        return 1 % m;

    uint64_t t0 = 0, t1 = 0, t2 = 1;

    for (int64_t i = 3; i <= n; ++i)
    {
        const auto next = addMod (addMod (t2, t1, m), t0, m);
        t0 = t1;
        t1 = t2;
        t2 = next;
    }

    return t2;
}

/** Pell number n (0, 1, 2, 5, 12, ...) reduced modulo m; 0 when m < 2. */
uint64_t pellMod (int32_t n, uint64_t m) noexcept
{
    if (m < 2)
        return 0;

    uint64_t a = 0, b = 1;

    for (int32_t i = 0; i < n; ++i)
    {
        const auto next = addMod (a, addMod (b, b, m), m);
        a = b;
        b = next;
    }

    return a % m;
}

/** Jacobsthal number n (0, 1, 1, 3, 5, 11, ...) reduced modulo m; 0 when m < 2. */
uint64_t jacobsthalMod (int32_t n, uint64_t m) noexcept
{
    if (m < 2)
        return 0;

    uint64_t a = 0, b = 1;

    for (int32_t i = 0; i < n; ++i)
    {
        const auto next = addMod (b, addMod (a, a, m), m);
        a = b;
        b = next;
    }

    return a % m;
}

/** Stern's diatomic value s(n), by walking the bits of n. */
int64_t sternDiatomic (int32_t n) noexcept
{
    int64_t a = 1, b = 0;

    while (n != 0)
    {
        if (n % 2 != 0)
            b = a + b;
        else
            a = a + b;

        n /= 2;
    }

    return b;
}

//==============================================================================
namespace
{
    constexpr double phi = 1.618033988749895;

    constexpr int numSequenceSystems = 20;
    constexpr int maxRecamanTerms = 64;

    /** A residue 0..M-1 spread over -1..1. */
    double normaliseResidue (uint64_t value, int32_t modulus) noexcept
    {
        const auto m = (uint64_t) modulus;
        return (double) (value % m) / (double) (modulus - 1) * 2.0 - 1.0;
    }

    int32_t trailingZeroBits (uint32_t v) noexcept
    {
        int32_t count = 0;

        for (; v != 0 && (v & 1u) == 0; v >>= 1)
            ++count;

        return count;
    }

    double primeWalk (int32_t seed, int32_t stride, int32_t k, int32_t numSteps) noexcept
    {
        int32_t walk = 0;

        for (int32_t j = 0; j <= k; ++j)
            walk += isPrime (wrappingAdd (seed, wrappingMul (stride, j))) ? 1 : -1;

        return safeTanh ((double) walk / std::sqrt ((double) numSteps));
    }

    double collatz (int32_t seed, int32_t stride, int32_t k, double variant) noexcept
    {
        // widened before the sum so that an extreme variant cannot overflow
        auto c = (uint64_t) ((int64_t) seed + (int64_t) juce::roundToInt (31.0 * variant));
        const auto iterations = (int64_t) stride * (int64_t) k + 1;

        for (int64_t it = 0; it < iterations; ++it)
        {
            if ((c & 1u) != 0)
            {
                // only keeps 3c + 1 inside 64 bits; never reached from the parameter ranges
                if (c > 0x5555555555555554ull)
                    c %= 104729u;

                c = 3 * c + 1;
            }
            else
            {
                c /= 2;
            }
        }

        return 2.0 * fract (std::log2 ((double) std::max (c, (uint64_t) 1)) * (0.57 * variant + 0.11)) - 1.0;
    }

    uint64_t recamanMagnitude (int32_t seed, int32_t stride, int32_t k) noexcept
    {
        int32_t terms[maxRecamanTerms];
        terms[0] = seed;

        const auto last = std::min (k, maxRecamanTerms - 1);

        for (int32_t i = 1; i <= last; ++i)
        {
            const auto jump = wrappingMul (i, stride);
            auto c = wrappingSub (terms[i - 1], jump);
            bool used = c <= 0;

            for (int32_t j = 0; j < i && ! used; ++j)
                used = terms[j] == c;

            if (used)
                c = wrappingAdd (terms[i - 1], jump);

            terms[i] = c;
        }

        const auto a = (int64_t) terms[last];
        return (uint64_t) (a < 0 ? -a : a);
    }

    uint64_t beattyTerm (int32_t n, double variant) noexcept
    {
        const auto f = std::floor ((double) n * (variant + phi));

        // a float-to-integer conversion outside the target range is undefined
        if (! (f >= 0.0 && f < 18446744073709551616.0))
            return 0;

        return (uint64_t) f;
    }
}

//==============================================================================
double evaluateSequence (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept
{
    if (system < 0 || system >= numSequenceSystems)
        return 0.0;

    const auto numSteps = effectiveSteps (steps);
    const auto k = positiveMod (index, numSteps);

    const auto modulus = std::max (settings.sequenceModulus, (int32_t) 2);
    const auto seed    = std::max (settings.sequenceSeed,    (int32_t) 1);
    const auto stride  = std::max (settings.sequenceStride,  (int32_t) 1);
    const auto variant = (double) settings.sequenceVariant;

    // wrapping keeps the argument defined even for a step count far beyond 64
    const auto n = wrappingAdd (seed, wrappingMul (stride, k));
    const auto m = (uint64_t) modulus;

    auto signOf = [] (bool positive) { return positive ? 1.0 : -1.0; };

    switch (system)
    {
        case 0:  return normaliseResidue (fibonacciLucasMod (n, m, false), modulus);
        case 1:  return normaliseResidue (fibonacciLucasMod (n, m, true), modulus);
        case 2:  return normaliseResidue (tribonacciMod (n, m), modulus);
        case 3:  return 2.0 * fract (((double) n + variant) * phi) - 1.0;
        case 4:  return signOf (fibonacciWordBit (n) == 1);
        case 5:  return signOf ((popCount ((uint32_t) n) & 1) != 0);
        case 6:  return primeWalk (seed, stride, k, numSteps);

        case 7:
        {
            // the gcd lies in 1..M, so it is spread over -1..1 without reduction
            const auto g = gcd (n, modulus);
            return (double) (g - 1) / (double) (modulus - 1) * 2.0 - 1.0;
        }

        case 8:  return collatz (seed, stride, k, variant);
        case 9:  return normaliseResidue ((uint64_t) positiveMod (n, modulus), modulus);
        case 10: return normaliseResidue (recamanMagnitude (seed, stride, k), modulus);
        case 11: return 2.0 * vanDerCorput ((uint32_t) n) - 1.0;

        case 12:
        {
            const auto z = std::min (trailingZeroBits ((uint32_t) std::max (n, (int32_t) 1)), (int32_t) 30);
            return (double) (z % modulus) / (double) (modulus - 1) * 2.0 - 1.0;
        }

        case 13:
        {
            // C(n, c) is odd exactly when c's bits are a subset of n's (Lucas' theorem)
            const auto rowLength = (int64_t) n + 1;
            const auto column = rowLength <= 0 ? (int64_t) 0 : ((int64_t) stride * (int64_t) k) % rowLength;
            return signOf ((column & ~(int64_t) n) == 0);
        }

        case 14: return normaliseResidue (beattyTerm (n, variant), modulus);
        case 15: return normaliseResidue ((uint64_t) ((int64_t) n * (int64_t) n), modulus);
        case 16: return normaliseResidue (pellMod (n, m), modulus);
        case 17: return normaliseResidue (jacobsthalMod (n, m), modulus);
        case 18: return normaliseResidue ((uint64_t) sternDiatomic (n), modulus);

        case 19:
        {
            auto x = (uint32_t) std::max (n, (int32_t) 1);

            while ((x & 1u) == 0)
                x >>= 1;

            return signOf (x % 4 == 1);
        }

        default: return 0.0;
    }
}

} // namespace lyrandel
