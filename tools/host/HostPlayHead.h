#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace lyrandel::host
{

/** The transport the test host shows the plug-in: tempo (or none), playing or stopped,
    and a position in samples that moves on while the transport plays. 4/4 throughout.
*/
class HostPlayHead final : public juce::AudioPlayHead
{
public:
    HostPlayHead() = default;

    /** Sets the tempo in BPM; an empty value makes the play head report no tempo. */
    void setTempo (std::optional<double> newBpm) noexcept       { bpm = newBpm; }

    /** Starts or stops the transport; the position stays where it is. */
    void setPlaying (bool shouldPlay) noexcept                   { playing = shouldPlay; }

    /** Moves the transport to a position in samples. */
    void setPositionInSamples (juce::int64 newPosition) noexcept { position = newPosition; }

    /** The rate used to turn the sample position into seconds and beats. */
    void setSampleRate (double newSampleRate) noexcept           { sampleRate = newSampleRate; }

    /** Called after each block: a playing transport moves on by the block's length. */
    void advance (int numSamples) noexcept;

    std::optional<double> getTempo() const noexcept              { return bpm; }
    bool isPlaying() const noexcept                              { return playing; }
    juce::int64 getPositionInSamples() const noexcept            { return position; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double sampleRate = 44100.0;
    std::optional<double> bpm { 120.0 };
    bool playing = false;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostPlayHead)
};

} // namespace lyrandel::host
