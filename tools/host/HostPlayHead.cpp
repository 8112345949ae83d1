/*
 * Reports the test host's transport to the plug-in: advance moves the sample position only while
 * playing, and getPosition derives seconds, beats and bars from that position.
 */
#include "HostPlayHead.h"

#include <cmath>

namespace lyrandel::host
{

void HostPlayHead::advance (int numSamples) noexcept
{
    if (playing)
        position += numSamples;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    PositionInfo info;
    const auto seconds = (double) position / sampleRate;

    info.setTimeInSamples (position);
    info.setTimeInSeconds (seconds);
    info.setIsPlaying (playing);
    info.setTimeSignature (TimeSignature { 4, 4 });

    // Beats only mean something with a tempo; without one the host reports time alone.
    if (bpm.has_value())
    {
        // A bar is four quarter notes. At 120 BPM and 44100 Hz, sample 110250 is 2.5 s and ppq
        // 5.0, so the last bar starts at 4.0 and the bar count is 1.
        const auto ppq = seconds * *bpm / 60.0;
        info.setBpm (*bpm);
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
        info.setBarCount ((juce::int64) std::floor (ppq / 4.0));
    }

    return info;
}

} // namespace lyrandel::host
