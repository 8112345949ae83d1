#pragma once

#include <cstdint>

namespace lyrandel::soak
{

/** The soak's random source: splitmix64, so a seed gives the same session with every
    compiler and standard library (the std distributions are not specified bit for bit).
*/
class SoakRandom
{
public:
    explicit SoakRandom (uint64_t seed) noexcept : state (seed) {}

    /** The next 64 random bits. */
    uint64_t nextBits() noexcept
    {
        auto z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** A whole number in minimum .. maximum, both included. */
    int between (int minimum, int maximum) noexcept
    {
        const auto span = (uint64_t) ((int64_t) maximum - (int64_t) minimum + 1);
        return (int) ((int64_t) minimum + (int64_t) (nextBits() % span));
    }

    /** A number in 0 .. 1 (1 excluded). */
    double unit() noexcept                  { return (double) (nextBits() >> 11) * 0x1.0p-53; }

    /** True with the given probability. */
    bool chance (double probability) noexcept  { return unit() < probability; }

    /** One of the values of an array. */
    template <typename T, int N>
    const T& pick (const T (&values)[N]) noexcept  { return values[between (0, N - 1)]; }

private:
    uint64_t state;
};

} // namespace lyrandel::soak
