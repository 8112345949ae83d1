/*
 * Runs a stereo or mono reverb: per channel, eight damped feedback combs in parallel feed four
 * all-passes in series, and the result is mixed with the dry signal. The constructor carves every
 * delay line from one storage vector. Each block is split into chunks of up to glideChunk samples,
 * with every glide's value worked out per sample. Each chunk then goes to a path built for AVX2 or
 * to the baseline one, chosen at run time. A silent input into an empty reverb skips all work, and
 * a reverb whose tail stays quiet long enough is reset, which puts it to sleep.
 */
#include "RoomReverb.h"

#include "SilentSamples.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 // Every x64 build lands here, so the comb recursion uses four-wide SSE intrinsics there.
 #define LYRANDEL_REVERB_SSE 1
#else
 #define LYRANDEL_REVERB_SSE 0
#endif

#if LYRANDEL_REVERB_SSE && (defined (__GNUC__) || defined (__clang__)) && (defined (__x86_64__) || defined (__i386__))
 #include <immintrin.h>
 // AVX2 is enabled per function through the target attribute, with a run-time CPU check, so the
 // rest of the file stays baseline and the binary still runs on processors without AVX2.
 #define LYRANDEL_REVERB_AVX2 1
 #define LYRANDEL_REVERB_AVX2_TARGET __attribute__ ((target ("avx2")))
 #define LYRANDEL_REVERB_INLINE __attribute__ ((always_inline)) inline
#else
 // Without GCC or Clang on x86, the AVX2 target macro expands to nothing and only the baseline
 // path exists.
 #define LYRANDEL_REVERB_AVX2 0
 #define LYRANDEL_REVERB_AVX2_TARGET
 #define LYRANDEL_REVERB_INLINE inline
#endif

namespace
{
    // Comb lengths in samples for the left channel; the right adds stereoSpread, so its first comb
    // is 1116 + 23 = 1139.
    constexpr std::array<int, RoomReverb::numCombs> combTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    constexpr std::array<int, RoomReverb::numAllPasses> allPassTunings { 556, 441, 341, 225 };
    constexpr int stereoSpread = 23;
    // Samples per chunk; this bounds the stack arrays in Glides and processChunk. A 300-sample
    // block runs as 128, 128 and 44.
    constexpr int glideChunk = 128;

    // Rounds away what lies far below the signal, as JUCE's reverb does to keep its
    // recursions out of denormals; part of the sound, so it stays.
    inline float undenormalised (float x) noexcept
    {
        // Near 0.1 the float spacing is 2^-27, so any |x| below 2^-28 comes back as 0. Larger
        // values are rounded to that spacing or to their own spacing, whichever is coarser.
        x += 0.1f;
        x -= 0.1f;
        return x;
    }
}

namespace
{
    /** Each comb's damped feedback over a run: reads the value at each position, writes
        the new one in its place. The combs are independent, so four run side by side in
        a vector; their samples are turned into that layout in registers (a transpose
        through memory would stall on its own stores).
    */
    template <size_t numLanes>
    void runCombRecursion (float* const* comb, float* last, size_t n, const float* input, const float* undamp,
                           const float* damping, const float* feedback) noexcept
    {
       #if LYRANDEL_REVERB_SSE
        // numLanes is 8 for mono or 16 for stereo, giving two or four vectors.
        static_assert (numLanes % 4 == 0);
        constexpr size_t numVectors = numLanes / 4;
        // Each lane holds one comb's damping state (its last damped value), carried across runs
        // and chunks through `last`.
        __m128 l[numVectors];

        for (size_t v = 0; v < numVectors; ++v)
            l[v] = _mm_loadu_ps (last + 4 * v);

        const auto tenth = _mm_set1_ps (0.1f);

        // The SSE form of the scalar loop's two lines: damped = output * undamp + last * damping,
        // then written = input + damped * feedback, each rounded with the same +0.1 / -0.1.
        const auto step = [tenth] (__m128 output, __m128& lastValues, __m128 u, __m128 d, __m128 g, __m128 x)
        {
            auto damped = _mm_add_ps (_mm_mul_ps (output, u), _mm_mul_ps (lastValues, d));
            damped = _mm_sub_ps (_mm_add_ps (damped, tenth), tenth);
            // The state is updated before the next sample's step, so within the four samples the
            // recursion still runs in order: r1 sees r0's damped value.
            lastValues = damped;

            const auto written = _mm_add_ps (x, _mm_mul_ps (damped, g));
            return _mm_sub_ps (_mm_add_ps (written, tenth), tenth);
        };

        size_t k = 0;

        // four samples of four combs at a time, turned from rows of samples into rows of
        // combs and back in registers
        for (; k + 4 <= n; k += 4)
        {
            // Per-sample values are the same for every comb, so each one is broadcast to all
            // lanes.
            __m128 u[4], d[4], g[4], x[4];

            for (size_t s = 0; s < 4; ++s)
            {
                u[s] = _mm_set1_ps (undamp[k + s]);
                d[s] = _mm_set1_ps (damping[k + s]);
                g[s] = _mm_set1_ps (feedback[k + s]);
                x[s] = _mm_set1_ps (input[k + s]);
            }

            for (size_t v = 0; v < numVectors; ++v)
            {
                auto* const* p = comb + 4 * v;
                // Loads samples k to k+3 from four combs. After the transpose, r0 holds sample k
                // of all four combs, r1 holds sample k+1, and so on.
                auto r0 = _mm_loadu_ps (p[0] + k), r1 = _mm_loadu_ps (p[1] + k);
                auto r2 = _mm_loadu_ps (p[2] + k), r3 = _mm_loadu_ps (p[3] + k);
                _MM_TRANSPOSE4_PS (r0, r1, r2, r3);

                r0 = step (r0, l[v], u[0], d[0], g[0], x[0]);
                r1 = step (r1, l[v], u[1], d[1], g[1], x[1]);
                r2 = step (r2, l[v], u[2], d[2], g[2], x[2]);
                r3 = step (r3, l[v], u[3], d[3], g[3], x[3]);

                // Transposing back makes each register one comb's four samples again, stored where
                // they were read.
                _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
                _mm_storeu_ps (p[0] + k, r0);
                _mm_storeu_ps (p[1] + k, r1);
                _mm_storeu_ps (p[2] + k, r2);
                _mm_storeu_ps (p[3] + k, r3);
            }
        }

        // Fewer than four samples left. _mm_set_ps takes its lanes highest first, so lane 0 is
        // comb p[0]; the shuffles move lanes 1 to 3 down so _mm_store_ss can write them.
        for (; k < n; ++k)
        {
            const auto u = _mm_set1_ps (undamp[k]);
            const auto d = _mm_set1_ps (damping[k]);
            const auto g = _mm_set1_ps (feedback[k]);
            const auto x = _mm_set1_ps (input[k]);

            for (size_t v = 0; v < numVectors; ++v)
            {
                auto* const* p = comb + 4 * v;
                const auto written = step (_mm_set_ps (p[3][k], p[2][k], p[1][k], p[0][k]), l[v], u, d, g, x);
                _mm_store_ss (p[0] + k, written);
                _mm_store_ss (p[1] + k, _mm_shuffle_ps (written, written, _MM_SHUFFLE (1, 1, 1, 1)));
                _mm_store_ss (p[2] + k, _mm_shuffle_ps (written, written, _MM_SHUFFLE (2, 2, 2, 2)));
                _mm_store_ss (p[3] + k, _mm_shuffle_ps (written, written, _MM_SHUFFLE (3, 3, 3, 3)));
            }
        }

        // Saves each comb's damping state for the next run or chunk.
        for (size_t v = 0; v < numVectors; ++v)
            _mm_storeu_ps (last + 4 * v, l[v]);
       #else
        // Scalar path: the same recursion, one comb and one sample at a time.
        for (size_t k = 0; k < n; ++k)
        {
            for (size_t lane = 0; lane < numLanes; ++lane)
            {
                last[lane] = undenormalised (comb[lane][k] * undamp[k] + last[lane] * damping[k]);
                comb[lane][k] = undenormalised (input[k] + last[lane] * feedback[k]);
            }
        }
       #endif
    }

   #if LYRANDEL_REVERB_AVX2

    /** Eight rows of eight floats turned in registers: lane j of row i becomes lane i of row j. */
    LYRANDEL_REVERB_AVX2_TARGET inline void transpose8 (__m256* r) noexcept
    {
        // Unpacks interleave pairs of rows, the shuffles gather groups of four within each 128-bit
        // half, and permute2f128 joins the low halves (0x20) or the high halves (0x31).
        const auto t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
        const auto t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
        const auto t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]);
        const auto t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);
        const auto s0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0)), s1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
        const auto s2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0)), s3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
        const auto s4 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (1, 0, 1, 0)), s5 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (3, 2, 3, 2));
        const auto s6 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (1, 0, 1, 0)), s7 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (3, 2, 3, 2));
        r[0] = _mm256_permute2f128_ps (s0, s4, 0x20);
        r[1] = _mm256_permute2f128_ps (s1, s5, 0x20);
        r[2] = _mm256_permute2f128_ps (s2, s6, 0x20);
        r[3] = _mm256_permute2f128_ps (s3, s7, 0x20);
        r[4] = _mm256_permute2f128_ps (s0, s4, 0x31);
        r[5] = _mm256_permute2f128_ps (s1, s5, 0x31);
        r[6] = _mm256_permute2f128_ps (s2, s6, 0x31);
        r[7] = _mm256_permute2f128_ps (s3, s7, 0x31);
    }

    /** runCombRecursion with eight combs and eight samples at a time, where the processor
        has AVX2: each comb's value goes through the same operations in the same order. */
    template <size_t numLanes>
    LYRANDEL_REVERB_AVX2_TARGET void runCombRecursionAvx2 (float* const* comb, float* last, size_t n, const float* input,
                                                           const float* undamp, const float* damping, const float* feedback) noexcept
    {
        // Both lane counts, 8 and 16, are multiples of eight.
        static_assert (numLanes % 8 == 0);
        constexpr size_t numVectors = numLanes / 8;
        __m256 l[numVectors];

        for (size_t v = 0; v < numVectors; ++v)
            l[v] = _mm256_loadu_ps (last + 8 * v);

        const auto tenth = _mm256_set1_ps (0.1f);
        size_t k = 0;

        for (; k + 8 <= n; k += 8)
        {
            for (size_t v = 0; v < numVectors; ++v)
            {
                auto* const* p = comb + 8 * v;
                __m256 r[8];

                for (size_t c = 0; c < 8; ++c)
                    r[c] = _mm256_loadu_ps (p[c] + k);

                transpose8 (r);

                for (size_t s = 0; s < 8; ++s)
                {
                    // The same steps and rounding as the SSE step, on eight combs at once.
                    auto damped = _mm256_add_ps (_mm256_mul_ps (r[s], _mm256_set1_ps (undamp[k + s])),
                                                 _mm256_mul_ps (l[v], _mm256_set1_ps (damping[k + s])));
                    damped = _mm256_sub_ps (_mm256_add_ps (damped, tenth), tenth);
                    l[v] = damped;

                    const auto written = _mm256_add_ps (_mm256_set1_ps (input[k + s]), _mm256_mul_ps (damped, _mm256_set1_ps (feedback[k + s])));
                    r[s] = _mm256_sub_ps (_mm256_add_ps (written, tenth), tenth);
                }

                transpose8 (r);

                for (size_t c = 0; c < 8; ++c)
                    _mm256_storeu_ps (p[c] + k, r[c]);
            }
        }

        // Stored before the tail below, because runCombRecursion loads its state from `last`.
        for (size_t v = 0; v < numVectors; ++v)
            _mm256_storeu_ps (last + 8 * v, l[v]);

        // Fewer than eight samples remain; the comb pointers are moved forward by k to match the
        // shifted per-sample arrays.
        if (k < n)
        {
            // the last few samples four combs at a time
            float* rest[numLanes];

            for (size_t lane = 0; lane < numLanes; ++lane)
                rest[lane] = comb[lane] + k;

            runCombRecursion<numLanes> (rest, last, n - k, input + k, undamp + k, damping + k, feedback + k);
        }
    }
   #endif

    bool hasAvx2() noexcept
    {
       #if LYRANDEL_REVERB_AVX2
        // Checked on the running processor, so AVX2 code is only called where it can execute.
        return __builtin_cpu_supports ("avx2");
       #else
        return false;
       #endif
    }
}

/** The five glides' values for each sample of a chunk of a block. */
struct RoomReverb::Glides
{
    // Filled per sample only while something glides; otherwise every slot holds the target.
    std::array<float, glideChunk> damping, feedback, dry, wet1, wet2;
};

RoomReverb::RoomReverb()
    : avx2 (hasAvx2())
{
    // Total floats for all lines: left combs 11024 plus all-passes 1563 is 12587, the right adds
    // 12 × 23 for 12863, so 25450 in all.
    int total = 0;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (auto tuning : combTunings)
            total += tuning + channel * stereoSpread;

        for (auto tuning : allPassTunings)
            total += tuning + channel * stereoSpread;
    }

    // The lines point into this vector, so it is sized only here; in this file it is only filled
    // afterwards.
    storage.assign ((size_t) total, 0.0f);
    auto* next = storage.data();

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto spread = (int) channel * stereoSpread;

        for (size_t i = 0; i < (size_t) numCombs; ++i)
        {
            // Each line gets its start, its length and a read/write index starting at 0.
            combs[channel][i] = { next, combTunings[i] + spread, 0 };
            next += combs[channel][i].size;
        }

        for (size_t i = 0; i < (size_t) numAllPasses; ++i)
        {
            allPasses[channel][i] = { next, allPassTunings[i] + spread, 0 };
            next += allPasses[channel][i].size;
        }
    }

    // Sets the targets for the default parameters. The reset below then makes a 441-sample ramp
    // and snaps each current value to its target, so the first block does not glide from zero.
    setParameters (juce::Reverb::Parameters());

    for (auto* glide : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        glide->reset (44100.0, 0.01);
}

void RoomReverb::setParameters (const juce::Reverb::Parameters& newParameters) noexcept
{
    // For example, wetLevel 0.33 and width 1 give wet1 0.99 and wet2 0. Width 0 gives 0.495 for
    // both, so each side gets an equal mix of the two channels.
    const auto wet = newParameters.wetLevel * 3.0f;
    dryGain.setTargetValue (newParameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    // Frozen: the input gain drops to 0, damping to 0 and feedback to 1, so the combs keep
    // circulating what they hold and take in nothing new.
    const auto frozen = newParameters.freezeMode >= 0.5f;
    // The input gain changes at once; only the five glides ramp.
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParameters;

    if (frozen)
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        // Room size 0 to 1 maps to feedback 0.7 to 0.98; 0.5 gives 0.84.
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void RoomReverb::useAvx2 (bool shouldUse) noexcept
{
    // A request for AVX2 is honoured only where the processor supports it.
    avx2 = shouldUse && hasAvx2();
}

void RoomReverb::reset() noexcept
{
    // The indices are left where they are: with every line zeroed, the position makes no
    // difference.
    std::fill (storage.begin(), storage.end(), 0.0f);

    for (auto& channel : combLast)
        channel.fill (0.0f);

    // Marks the reverb empty, so the next silent block takes the early return in process.
    asleep = true;
    quietSamples = 0;
}

bool RoomReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    return process<true> (left, right, numSamples);
}

bool RoomReverb::processMono (float* samples, int numSamples) noexcept
{
    return process<false> (samples, samples, numSamples);
}

// Lets the glide state after skipped blocks match what computed blocks would have reached.
void RoomReverb::stepGlides (int numSamples) noexcept
{
    // one step at a time: a skip would round differently from the steps it replaces
    for (auto* glide : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        for (int i = 0; i < numSamples && glide->isSmoothing(); ++i)
            glide->getNextValue();
}

template <bool stereo>
bool RoomReverb::process (float* left, float* right, int numSamples) noexcept
{
    const auto inputSilent = isSilent (left, numSamples) && (! stereo || isSilent (right, numSamples));

    // an empty reverb turns +0 into +0: nothing to compute, only the glides move on
    if (asleep && inputSilent)
    {
        stepGlides (numSamples);
        return true;
    }

    // Any non-silent block wakes the reverb, even when its input stays silent afterwards.
    asleep = false;
    Glides glides;

    for (int start = 0; start < numSamples; start += glideChunk)
    {
        const auto length = std::min (glideChunk, numSamples - start);

        // When nothing glides, each current value already equals its target, so the target fills
        // the chunk.
        const auto gliding = damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing()
                          || wetGain1.isSmoothing() || wetGain2.isSmoothing();

        if (gliding)
        {
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                glides.damping[i] = damping.getNextValue();
                glides.feedback[i] = feedback.getNextValue();
                glides.dry[i] = dryGain.getNextValue();
                glides.wet1[i] = wetGain1.getNextValue();
                glides.wet2[i] = wetGain2.getNextValue();
            }
        }
        else
        {
            glides.damping.fill (damping.getTargetValue());
            glides.feedback.fill (feedback.getTargetValue());
            glides.dry.fill (dryGain.getTargetValue());
            glides.wet1.fill (wetGain1.getTargetValue());
            glides.wet2.fill (wetGain2.getTargetValue());
        }

        // Tail tracking is compiled in only for silent input, the only case where the peak decides
        // about sleeping.
        if (avx2)
            inputSilent ? processChunkAvx2<stereo, true> (left + start, right + start, length, glides)
                        : processChunkAvx2<stereo, false> (left + start, right + start, length, glides);
        else
            inputSilent ? processChunkBaseline<stereo, true> (left + start, right + start, length, glides)
                        : processChunkBaseline<stereo, false> (left + start, right + start, length, glides);
    }

    // JUCE's rounding keeps a faint cycle going in a silent reverb: let it go once the
    // reverb's own output has stayed below the threshold for a few passes
    if (! inputSilent || tailPeak > sleepThreshold)
    {
        // Any input, or a tail louder than the threshold, restarts the quiet count.
        quietSamples = 0;
    }
    else
    {
        quietSamples += numSamples;

        // reset also sets asleep, so later silent blocks cost only stepGlides.
        if (quietSamples >= sleepAfterSamples)
            reset();
    }

    // Cleared every block, so the threshold is compared with this block's tail peak only.
    tailPeak = 0.0f;
    return false;
}

template <bool stereo, bool trackTail>
void RoomReverb::processChunkBaseline (float* left, float* right, int numSamples, const Glides& glides) noexcept
{
    // The same processChunk compiled without the AVX2 target; it always uses the SSE or scalar
    // comb recursion.
    processChunk<stereo, trackTail, false> (left, right, numSamples, glides);
}

// The same code inlined into a function built for AVX2: its loops go eight samples wide.
template <bool stereo, bool trackTail>
LYRANDEL_REVERB_AVX2_TARGET void RoomReverb::processChunkAvx2 (float* left, float* right, int numSamples, const Glides& glides) noexcept
{
    // Called only when avx2 is set, which hasAvx2 allows only on processors that support it.
    processChunk<stereo, trackTail, LYRANDEL_REVERB_AVX2 != 0> (left, right, numSamples, glides);
}

template <bool stereo, bool trackTail, bool onAvx2>
LYRANDEL_REVERB_INLINE void RoomReverb::processChunk (float* left, float* right, int numSamples, const Glides& glides) noexcept
{
    // Within a run between wraps each buffer position is read once and then written once:
    // every value a comb or all-pass reads is known before the run starts. So the work is
    // laid out for vectors: the combs side by side for their one recursion, everything
    // else across the samples. Each value still goes through the same operations in the
    // same order.
    const auto n = (size_t) numSamples;
    constexpr size_t numChannels = stereo ? 2 : 1;
    // The lanes put the left channel's combs first and the right channel's after them; this order
    // holds for last, comb and the summing below.
    constexpr size_t numLanes = numChannels * (size_t) numCombs;

    alignas (32) std::array<float, glideChunk> input, undamp;

    for (size_t k = 0; k < n; ++k)
    {
        // Stereo input is the sum of both channels, scaled by gain; it is 0 while frozen.
        input[k] = stereo ? (left[k] + right[k]) * gain : left[k] * gain;
        undamp[k] = 1.0f - glides.damping[k];
    }

    alignas (32) std::array<std::array<float, glideChunk>, 2> out;

    for (size_t channel = 0; channel < numChannels; ++channel)
        std::fill (out[channel].begin(), out[channel].begin() + (long) n, 0.0f);

    std::array<float, numLanes> last;
    // Loads the saved damping states in lane order: left combs, then right combs.
    std::copy (combLast[0].begin(), combLast[0].end(), last.begin());

    if constexpr (stereo)
        std::copy (combLast[1].begin(), combLast[1].end(), last.begin() + numCombs);

    // the combs, in runs that none of them wraps within
    for (size_t offset = 0; offset < n;)
    {
        // The run is limited by the comb closest to its end. For example, in a 128-sample chunk, a
        // comb of 1116 with index 1050 limits the first run to 66 samples, and the rest follows
        // after it wraps.
        auto run = n - offset;

        for (size_t lane = 0; lane < numLanes; ++lane)
        {
            const auto& line = combs[lane / (size_t) numCombs][lane % (size_t) numCombs];
            run = std::min (run, (size_t) (line.size - line.index));
        }

        std::array<float*, numLanes> comb;

        for (size_t lane = 0; lane < numLanes; ++lane)
        {
            auto& line = combs[lane / (size_t) numCombs][lane % (size_t) numCombs];
            comb[lane] = line.data + line.index;
            // The index moves past the run now; comb[] keeps the run's start, and the index wraps
            // to 0 exactly at the line's length.
            line.index = line.index + (int) run == line.size ? 0 : line.index + (int) run;
        }

        // the outputs, summed in comb order at each sample
        for (size_t lane = 0; lane < numLanes; ++lane)
        {
            // Each comb's output is the value it held before this run's write, so it is summed
            // into out before the recursion overwrites it.
            auto* sum = out[lane / (size_t) numCombs].data() + offset;

            for (size_t k = 0; k < run; ++k)
                sum[k] += comb[lane][k];
        }

       #if LYRANDEL_REVERB_AVX2
        if constexpr (onAvx2)
            runCombRecursionAvx2<numLanes> (comb.data(), last.data(), run, input.data() + offset, undamp.data() + offset,
                                            glides.damping.data() + offset, glides.feedback.data() + offset);
        else
       #endif
            runCombRecursion<numLanes> (comb.data(), last.data(), run, input.data() + offset, undamp.data() + offset,
                                        glides.damping.data() + offset, glides.feedback.data() + offset);
        // The next run starts where this one ended, after any comb that reached its end has
        // wrapped.
        offset += run;
    }

    // Saves the updated damping states back in channel order.
    std::copy (last.begin(), last.begin() + numCombs, combLast[0].begin());

    if constexpr (stereo)
        std::copy (last.begin() + numCombs, last.end(), combLast[1].begin());

    // the all-passes in series, each over the chunk in at most two runs
    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        // Each all-pass turns out[channel] in place, so the next one takes the previous one's
        // output.
        for (auto& line : allPasses[channel])
        {
            for (size_t offset = 0; offset < n;)
            {
                const auto run = std::min (n - offset, (size_t) (line.size - line.index));
                auto* buffer = line.data + line.index;
                auto* sum = out[channel].data() + offset;

                for (size_t k = 0; k < run; ++k)
                {
                    const auto buffered = buffer[k];
                    // Stores input plus half the buffered value; the output is the buffered value
                    // minus the input.
                    buffer[k] = undenormalised (sum[k] + buffered * 0.5f);
                    sum[k] = buffered - sum[k];
                }

                line.index = line.index + (int) run == line.size ? 0 : line.index + (int) run;
                offset += run;
            }
        }
    }

    // Peak of the reverb's own output before mixing, for the sleep decision in process.
    if constexpr (trackTail)
    {
        auto peak = tailPeak;

        for (size_t k = 0; k < n; ++k)
            peak = std::max (peak, std::max (std::abs (out[0][k]), stereo ? std::abs (out[1][k]) : 0.0f));

        tailPeak = peak;
    }

    for (size_t k = 0; k < n; ++k)
    {
        const auto dry = glides.dry[k];
        const auto wet1 = glides.wet1[k];

        if constexpr (stereo)
        {
            const auto wet2 = glides.wet2[k];
            const auto outL = out[0][k], outR = out[1][k];
            // wet1 scales a channel's own reverb, wet2 the other channel's, and dry the untouched
            // input.
            left[k] = outL * wet1 + outR * wet2 + left[k] * dry;
            right[k] = outR * wet1 + outL * wet2 + right[k] * dry;
        }
        else
        {
            // Mono: only wet1 and dry apply; wet2 is unused.
            left[k] = out[0][k] * wet1 + left[k] * dry;
        }
    }
}
