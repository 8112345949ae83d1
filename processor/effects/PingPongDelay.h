#pragma once

#include "../SettingsSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The stereo delay: a line of up to four seconds per channel, its length smoothed as
    it moves, synced to the tempo or free, with the repeats crossing sides in ping pong.
*/
class PingPongDelay
{
public:
    PingPongDelay() = default;

    /** Sizes the line for the sample rate and largest block, clears it and sets the
        length to `delayTimeSeconds` at once. Allocates: not for the audio thread. */
    void prepare (double newSampleRate, int maxBlockSize, float delayTimeSeconds);

    /** Silences the line. */
    void clear() noexcept;

    /** Runs the block through the delay at the settings' time, feedback and mix; true when
        the line and the block were silent, which leaves the block as it was. */
    bool process (juce::AudioBuffer<float>& buffer, const SettingsSnapshot& settings, double tempo) noexcept;

    /** The line itself, two channels. */
    const juce::AudioBuffer<float>& getLine() const noexcept      { return line; }

private:
    /** Delay length in beats by "delayDivision" choice. */
    static constexpr std::array<double, 8> divisionBeatTable { 2.0, 1.0, 0.5, 0.25, 1.5, 0.75,
                                                               2.0 / 3.0, 1.0 / 3.0 };

    juce::AudioBuffer<float> line;
    int32_t writePosition = 0;
    int32_t silentWrites = 0;       // the latest writes that stored +0 in both lines, up to the line's length
    double sampleRate = 44100.0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> lengthSmoother;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PingPongDelay)
};
