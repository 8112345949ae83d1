#pragma once

#include "TptFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** One of the 24 voices: two sines, an amplitude and a filter envelope, two filter stages. */
struct Voice
{
    bool active = false;
    bool sequenced = false;     // started by the step clock rather than a key
    int32_t note = -1;
    float velocity = 0.0f;
    uint64_t startStamp = 0;    // steal order
    bool releasing = false;
    double age = 0.0;           // seconds since the start
    double releaseAge = 0.0;    // seconds since the release
    float level = 0.0f;         // envelope times velocity gain, for display
    double phase1 = 0.0;
    double phase2 = 0.0;
    double increment1 = 0.0;
    double increment2 = 0.0;
    juce::ADSR ampEnvelope;
    juce::ADSR filterEnvelope;
    TptFilter filterStage1;
    TptFilter filterStage2;     // 24 dB slope only
};
