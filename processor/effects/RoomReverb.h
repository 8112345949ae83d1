#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

/** The instrument's reverb: eight parallel combs and four all-passes in series per
    channel at the 44.1 kHz tuning, computed with exactly juce::Reverb's arithmetic, so
    it sounds as that reverb does.

    What differs is the cost. The buffers wrap by comparison, not by division, and runs
    of samples between wraps go without index arithmetic. A reverb whose state is all
    zeros and whose input is silent has nothing to compute and skips the block. JUCE's
    arithmetic never lets a tail reach zeros (its rounding keeps a faint cycle going), so
    once the input has been silent for a while and the output has stayed below
    `sleepThreshold`, the state is cleared: the output then differs from what the cycle
    would have given by less than that threshold.
*/
class RoomReverb
{
public:
    RoomReverb();

    /** Takes new parameters as juce::Reverb::setParameters does, gliding over 10 ms. */
    void setParameters (const juce::Reverb::Parameters& newParameters) noexcept;

    /** Clears the buffers; the parameters and their glides stay. */
    void reset() noexcept;

    /** Reverberates a stereo block in place; true when the reverb was empty and the block
        silent, which leaves it as it was. */
    bool processStereo (float* left, float* right, int numSamples) noexcept;

    /** Reverberates a mono block in place (the left channel's combs and all-passes); true
        when the reverb was empty and the block silent. */
    bool processMono (float* samples, int numSamples) noexcept;

    /** Runs on AVX2 where the processor has it (the default there: the combs' recursion
        eight at a time, the rest eight samples wide), or on the baseline; both give the
        same bits. */
    void useAvx2 (bool shouldUse) noexcept;

    /** True while the state is all zeros, so a silent block costs nothing. */
    bool isAsleep() const noexcept                      { return asleep; }

    /** The largest output, over a silent input, at which the tail is let go. */
    static constexpr float sleepThreshold = 1.0f / 262144.0f;     // 2^-18, about -108 dBFS

    /** How long the input must have been silent and the output below the threshold
        before the tail is let go: a few passes through the longest comb. */
    static constexpr int sleepAfterSamples = 4 * (1617 + 23);

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

private:
    /** One circular buffer: a comb's or an all-pass's line. */
    struct Line
    {
        float* data = nullptr;
        int size = 0;
        int index = 0;
    };

    /** Per sample values of the five glides over a stretch of a block. */
    struct Glides;

    template <bool stereo>
    bool process (float* left, float* right, int numSamples) noexcept;

    template <bool stereo, bool trackTail, bool onAvx2>
    void processChunk (float* left, float* right, int numSamples, const Glides& glides) noexcept;

    // processChunk built for the baseline and for AVX2
    template <bool stereo, bool trackTail>
    void processChunkBaseline (float* left, float* right, int numSamples, const Glides& glides) noexcept;

    template <bool stereo, bool trackTail>
    void processChunkAvx2 (float* left, float* right, int numSamples, const Glides& glides) noexcept;

    void stepGlides (int numSamples) noexcept;

    juce::Reverb::Parameters parameters;
    float gain = 0.015f;

    std::vector<float> storage;
    std::array<std::array<Line, numCombs>, 2> combs;
    std::array<std::array<Line, numAllPasses>, 2> allPasses;
    std::array<std::array<float, numCombs>, 2> combLast {};
    bool avx2 = false;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    bool asleep = true;
    int quietSamples = 0;       // silent input and a faint output for this long
    float tailPeak = 0.0f;      // the largest output of the block so far, over a silent input

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomReverb)
};
