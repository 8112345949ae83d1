#pragma once

#include "processor/LyrandelAudioProcessor.h"
#include "support/ProcessorTestAccess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace mathviews
{
    /** A ready snapshot of a pass with the given step notes (-1 for a rest). */
    inline MathScopeSnapshot makeSnapshot (std::initializer_list<int> notes, double rateBeats = 0.25,
                                           float gateLength = 0.5f, float velocity = 1.0f)
    {
        MathScopeSnapshot snapshot;
        snapshot.ready = true;
        snapshot.pointCount = (int32_t) notes.size();
        snapshot.rateBeats = rateBeats;
        snapshot.gateLength = gateLength;
        snapshot.stepNotes.fill (-1);
        snapshot.stepVelocities.fill (velocity);

        int step = 0;

        for (auto note : notes)
            snapshot.stepNotes[(size_t) step++] = note;

        return snapshot;
    }

    /** Points the user's temporary folder at a fresh folder of the test's own for its lifetime,
        so that exports and purges never touch the real one. The temporary folder follows
        TMPDIR on Linux and the BSDs only.
    */
    class ScopedTemporaryFolder : public lyrandel::test::ScratchFolder
    {
    public:
        // the folder is made before TMPDIR moves to it, and removed after TMPDIR is back
        ScopedTemporaryFolder() : ScratchFolder ("lyrandel-mathviews-test")
        {
            if (const char* previous = std::getenv ("TMPDIR"))
                previousValue = std::string (previous);

           #if JUCE_LINUX || JUCE_BSD
            ::setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
           #endif
        }

        ~ScopedTemporaryFolder()
        {
           #if JUCE_LINUX || JUCE_BSD
            if (previousValue.has_value())
                ::setenv ("TMPDIR", previousValue->c_str(), 1);
            else
                ::unsetenv ("TMPDIR");
           #endif
        }

        /** True when exports now land in this folder. */
        bool isInEffect() const
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory) == folder;
        }

    private:
        std::optional<std::string> previousValue;
    };

    /** Plays blocks until the processor's display snapshot is ready (or gives up). */
    inline MathScopeSnapshot runUntilReady (LyrandelAudioProcessor& processor, bool holdKey = false)
    {
        processor.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < 400; ++block)
        {
            juce::MidiBuffer midi;

            if (holdKey && block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);

            buffer.clear();
            processor.processBlock (buffer, midi);

            const auto snapshot = processor.getMathScopeSnapshot();

            if (snapshot.ready && (! holdKey || snapshot.playhead >= 0))
                return snapshot;
        }

        ADD_FAILURE() << "the display snapshot never became ready";
        return processor.getMathScopeSnapshot();
    }

    /** Settings under which no step of the pass sounds: a gate threshold of 1, which a damped
        sine never reaches.
    */
    inline void silenceEveryStep (LyrandelAudioProcessor& processor)
    {
        setParameterValue (processor, "waveFormula", 3.0f);  // Damped Sine
        setParameterValue (processor, "gateMode", 2.0f);     // Threshold
        setParameterValue (processor, "gateThreshold", 1.0f);
    }
}
