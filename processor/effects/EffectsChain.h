#pragma once

#include "PingPongDelay.h"
#include "RoomReverb.h"

#include <atomic>

/** What follows the voices: the delay, the reverb, the output gain and the output peak
    the editor shows.
*/
class EffectsChain
{
public:
    EffectsChain() = default;

    /** Sizes and silences everything for a sample rate; allocates. */
    void prepare (double sampleRate, int maxBlockSize, const SettingsSnapshot& settings);

    /** Silences the delay line and the reverb's tail. */
    void reset() noexcept;

    /** Clears what an effect switched off since the last block still holds. */
    void followSettings (const SettingsSnapshot& settings) noexcept;

    /** Delay, reverb and output gain over the voices' block, then the peak; a block whose
        route is MIDI only leaves silent.
    */
    void process (juce::AudioBuffer<float>& buffer, const SettingsSnapshot& settings, double tempo) noexcept;

    /** The decaying output peak; any thread. */
    float getOutputPeak() const noexcept            { return outputPeak.load (std::memory_order_relaxed); }

    /** The current output gain, as a factor. */
    float getOutputGain() const noexcept            { return outputGainSmoother.getCurrentValue(); }

    /** The delay, to look at. */
    const PingPongDelay& getDelay() const noexcept  { return delay; }

private:
    void updateReverbParameters (const SettingsSnapshot& settings) noexcept;

    // The reverb keeps its 44.1 kHz tuning at every sample rate: its sound stays the one
    // the instrument was voiced with.
    PingPongDelay delay;
    RoomReverb reverb;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoother;
    std::atomic<float> outputPeak { 0.0f };
    bool previousDelayEnabled = false;
    bool previousReverbEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsChain)
};
