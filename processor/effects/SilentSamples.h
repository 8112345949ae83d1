#pragma once

#include <cstdint>
#include <cstring>

/** True when every sample is +0.0f, bit for bit.

    A stage may skip a silent block only where running it would give exactly what it
    skips to; its arithmetic turns +0 inputs into +0 outputs, but a -0 input may come
    out as +0. So silence here means +0 and nothing else.
*/
inline bool isSilent (const float* samples, int numSamples) noexcept
{
    uint32_t bits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t sample;
        std::memcpy (&sample, samples + i, sizeof (sample));
        bits |= sample;
    }

    return bits == 0;
}
