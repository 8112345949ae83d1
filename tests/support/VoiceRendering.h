#pragma once

#include "processor/voices/VoiceEngine.h"

#include <vector>

/** A voice engine on its own, run in blocks as the processor runs it: the settings at
    the start of every block, then one sample of all voices at a time.
*/
struct VoiceTestEngine
{
    /** A plain sound to start from; tests switch on what they examine. */
    static SettingsSnapshot plainSound()
    {
        SettingsSnapshot s;
        s.filterEnabled = false;
        s.velocityResponse = 0.0f;
        s.attack = 0.001f;
        s.sustain = 1.0f;
        return s;
    }

    explicit VoiceTestEngine (double rate = 48000.0, const SettingsSnapshot& startSettings = plainSound())
        : sampleRate (rate), settings (startSettings)
    {
        engine.prepare (sampleRate, settings);
    }

    /** Hands changed `settings` to the engine, as a new block would. */
    void applySettings()                { engine.setSettings (settings); }

    /** Renders `numSamples` in blocks of `blockSize`. */
    std::vector<float> render (int numSamples, int blockSize = 512)
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);

        for (int done = 0; done < numSamples;)
        {
            const auto size = std::min (blockSize, numSamples - done);
            engine.setSettings (settings);
            engine.beginBlock();

            for (int i = 0; i < size; ++i)
                out.push_back (engine.renderSample());

            engine.endBlock();
            done += size;
        }

        return out;
    }

    /** One sample, in a block of its own. */
    float renderOne()                   { return render (1).front(); }

    const Voice& voice (int slot)       { return engine.getVoices()[(size_t) slot]; }

    double sampleRate;
    SettingsSnapshot settings;
    VoiceEngine engine;
};
