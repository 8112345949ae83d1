#pragma once

#include "../SettingsSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** Reads the parameters that shape the sound and the sequence into a SettingsSnapshot.

    The value cell of every parameter is looked up once, when the reader is made, so a
    block reads 77 atomics rather than searching the tree for each. A parameter the tree
    lacks, or a value that is not finite, reads as its default; choices and whole numbers
    are rounded and held within their ranges.
*/
class SettingsReader
{
public:
    static constexpr size_t numSettings = 77;

    /** Looks up the cells of `tree`, which must outlive the reader. */
    explicit SettingsReader (const juce::AudioProcessorValueTreeState& tree);

    /** Fills `settings` from the parameters' current values; lock-free and allocation-free. */
    void read (SettingsSnapshot& settings) const noexcept;

private:
    std::array<const std::atomic<float>*, numSettings> cells {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsReader)
};
