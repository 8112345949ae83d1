#pragma once

#include "../SettingsSnapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lyrandel
{

/** One evaluated step: x and y lie in -1..1, z is the raw value that becomes pitch. */
struct StepPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

//==============================================================================
// Small numeric helpers shared by the traversal, the five families and the mapping.

/** a mod b in 0..b-1; 0 for b <= 0. */
inline int32_t positiveMod (int32_t a, int32_t b) noexcept
{
    if (b <= 0)
        return 0;

    // widened so that INT32_MIN % -1 style corners cannot trap
    auto r = (int32_t) ((int64_t) a % (int64_t) b);
    return r < 0 ? r + b : r;
}

/** floor (a / b); 0 for b <= 0. */
inline int32_t floorDiv (int32_t a, int32_t b) noexcept
{
    if (b <= 0)
        return 0;

    auto q = (int64_t) a / (int64_t) b;
    auto r = (int64_t) a % (int64_t) b;

    if (r != 0 && ((r < 0) != (b < 0)))
        --q;

    return (int32_t) q;
}

/** The fractional part x - floor (x), in 0..1 for finite x. */
inline double fract (double x) noexcept           { return x - std::floor (x); }

/** Finite value limited to -1..1; anything non-finite becomes 0. */
inline double clampUnit (double x) noexcept
{
    if (! std::isfinite (x))
        return 0.0;

    if (x < -1.0)
        return -1.0;

    return std::min (1.0, x);
}

/** tanh that gives 0 for a non-finite argument, so infinity cannot become a full-scale value. */
inline double safeTanh (double x) noexcept        { return std::isfinite (x) ? std::tanh (x) : 0.0; }

/** Greatest common divisor of |a| and |b|; gcd (a, 0) = |a|. */
inline int32_t gcd (int32_t a, int32_t b) noexcept
{
    // widened: |INT32_MIN| does not fit in 32 bits
    int64_t x = a < 0 ? -(int64_t) a : (int64_t) a;
    int64_t y = b < 0 ? -(int64_t) b : (int64_t) b;

    while (y != 0)
    {
        auto t = x % y;
        x = y;
        y = t;
    }

    return (int32_t) (uint32_t) x;
}

/** Primality by trial division; false below 2. */
inline bool isPrime (int32_t n) noexcept
{
    if (n < 2)   return false;
    if (n == 2)  return true;
    if (n % 2 == 0) return false;
    if (n < 9)   return true;

    // widened so that d * d cannot overflow near INT32_MAX
    for (int64_t d = 3; d * d <= (int64_t) n; d += 2)
        if (n % d == 0)
            return false;

    return true;
}

/** The number of set bits. */
inline int32_t popCount (uint32_t v) noexcept
{
    int32_t count = 0;

    for (; v != 0; v &= v - 1)
        ++count;

    return count;
}

/** The low `bits` bits of value in reverse order; 0 when bits <= 0. */
inline uint32_t bitReverse (uint32_t value, int32_t bits) noexcept
{
    if (bits <= 0)
        return 0;

    uint32_t result = 0;

    // a bit that would land at position 32 or above falls off the 32-bit result
    for (int32_t i = std::max (bits - 32, 0); i < bits && i < 32; ++i)
        if ((value >> i) & 1u)
            result |= 1u << (bits - 1 - i);

    return result;
}

/** Base-2 radical inverse of n. */
inline double vanDerCorput (uint32_t n) noexcept
{
    double result = 0.0;
    double weight = 0.5;

    for (; n != 0; n >>= 1, weight *= 0.5)
        if (n & 1u)
            result += weight;

    return result;
}

/** 32-bit two's complement arithmetic without signed overflow. */
inline int32_t wrappingMul (int32_t a, int32_t b) noexcept  { return (int32_t) ((uint32_t) a * (uint32_t) b); }
inline int32_t wrappingAdd (int32_t a, int32_t b) noexcept  { return (int32_t) ((uint32_t) a + (uint32_t) b); }
inline int32_t wrappingSub (int32_t a, int32_t b) noexcept  { return (int32_t) ((uint32_t) a - (uint32_t) b); }

/** The step count every evaluator works with: steps, or 2 below 3. */
inline int32_t effectiveSteps (int32_t steps) noexcept      { return steps > 2 ? steps : 2; }

/** Bit n of the infinite Fibonacci word 0100101001001...; negative n reads as 0. */
inline int32_t fibonacciWordBit (int32_t n) noexcept
{
    constexpr double phi = 1.618033988749895;
    const auto np = (int64_t) std::max (n, (int32_t) 0);

    // The floors exceed int32 near INT32_MAX; taken in 64 bits their difference is
    // the same as the difference of the two floors wrapped to 32 bits.
    const auto lower = (int64_t) std::floor ((double) (np + 1) * phi);
    const auto upper = (int64_t) std::floor ((double) (np + 2) * phi);
    return (int32_t) (lower - upper + 2);
}

//==============================================================================
// Traversal and dispatch.

/** The system selector of the active family; 0 for a family outside 0..4. */
int32_t activeSystemIndex (const SettingsSnapshot& settings) noexcept;

/** Positions in one pass: N, or 2N - 2 for Ping Pong. */
int32_t passLength (const SettingsSnapshot& settings, int32_t steps) noexcept;

/** Turns a sequence position into an index 0..N-1 by the chosen traversal. */
int32_t traverseStep (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept;

/** The first prime of the table, from `start`, that is coprime with the step count. */
int32_t primeMultiplier (int32_t steps, int32_t start) noexcept;

/** The position-th index in bit-reversed order, skipping values >= N. */
int32_t bitReversedPosition (int32_t position, int32_t steps) noexcept;

/** The active family's system at an index the traversal has already given. */
StepPoint evaluateIndex (const SettingsSnapshot& settings, int32_t index, int32_t steps) noexcept;

/** Traversal, then the active family's system, as a point. */
StepPoint evaluateStep (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept;

/** The z of evaluateStep for the same arguments. */
double rawStepValue (const SettingsSnapshot& settings, int32_t step, int32_t steps) noexcept;

/** The point of a scalar family's value v at `index`. */
StepPoint scalarPoint (double v, int32_t index, int32_t steps) noexcept;

} // namespace lyrandel
