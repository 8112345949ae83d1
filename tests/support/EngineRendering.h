#pragma once

#include "support/ProcessorTestAccess.h"

#include <cmath>
#include <functional>
#include <vector>

/** A processor driven as a host would: parameters by ID, blocks under the callback lock. */
struct TestEngine
{
    explicit TestEngine (double rate = 48000.0, int largestBlock = 512, int outputChannels = 2)
        : sampleRate (rate), channels (outputChannels)
    {
        // A plain sound to start from; tests switch on what they examine.
        set ("filterEnabled", 0.0f);
        set ("delayEnabled", 0.0f);
        set ("reverbEnabled", 0.0f);
        set ("output", 0.0f);
        set ("velocityResponse", 0.0f);
        set ("attack", 0.001f);
        set ("sustain", 1.0f);
        prepare (largestBlock);
    }

    void set (const char* id, float value)          { setParameterValue (processor, id, value); }
    void prepare (int largestBlock = 512)           { processor.prepareToPlay (sampleRate, largestBlock); }
    LyrandelProcessorTestAccess::P& operator*()     { return processor; }

    /** Processes one block of `numSamples` and appends it to `out` (one vector per channel). */
    void processBlock (int numSamples, std::vector<std::vector<float>>& out, juce::MidiBuffer* midi = nullptr)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        juce::MidiBuffer empty;

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi != nullptr ? *midi : empty);
        }

        out.resize ((size_t) channels);

        for (int c = 0; c < channels; ++c)
            out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + numSamples);
    }

    /** Renders `numSamples` in blocks whose sizes come from `nextBlockSize`; channel 0 unless asked. */
    std::vector<std::vector<float>> renderChannels (int numSamples, const std::function<int()>& nextBlockSize)
    {
        std::vector<std::vector<float>> out;

        for (int done = 0; done < numSamples;)
        {
            const auto size = std::min (numSamples - done, std::max (1, nextBlockSize()));
            processBlock (size, out);
            done += size;
        }

        return out;
    }

    std::vector<std::vector<float>> renderChannels (int numSamples, int blockSize = 512)
    {
        return renderChannels (numSamples, [blockSize] { return blockSize; });
    }

    std::vector<float> render (int numSamples, int blockSize = 512)
    {
        return renderChannels (numSamples, blockSize)[0];
    }

    LyrandelAudioProcessor processor;
    double sampleRate;
    int channels;
};

/** Frequency of a steady periodic signal, from its interpolated upward zero crossings. */
inline double measureFrequency (const std::vector<float>& signal, double sampleRate, size_t from = 0)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = std::max<size_t> (from, 1); i < signal.size(); ++i)
    {
        const auto a = (double) signal[i - 1], b = (double) signal[i];

        if (a < 0.0 && b >= 0.0)
        {
            const auto t = (double) (i - 1) + a / (a - b);

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Largest absolute value in [from, to). */
inline float peakOf (const std::vector<float>& signal, size_t from = 0, size_t to = (size_t) -1)
{
    auto peak = 0.0f;

    for (size_t i = from; i < std::min (to, signal.size()); ++i)
        peak = std::max (peak, std::abs (signal[i]));

    return peak;
}
