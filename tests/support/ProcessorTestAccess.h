#pragma once

#include "processor/LyrandelAudioProcessor.h"

/** Reaches the processor's parts and its own state from tests, in one place. */
struct LyrandelProcessorTestAccess
{
    using P = LyrandelAudioProcessor;

    // The frame's parts, to test what the frame does with them
    static const StepSequencer& sequencer (const P& p)     { return p.sequencer; }
    static VoiceEngine& voices (P& p)                      { return p.voiceEngine; }
    static const EffectsChain& effects (const P& p)        { return p.effects; }
    static const MidiOutputQueue& midiOutput (const P& p)  { return p.midiOutput; }
    static const MathScopePublisher& display (const P& p)  { return p.display; }

    // The frame's own state
    static std::atomic<bool>& resetRequested (P& p)        { return p.resetRequested; }
    static double sampleRate (const P& p)                  { return p.sampleRate; }
};

/** Sets a parameter by ID in its own unit, as the host would. */
inline void setParameterValue (juce::AudioProcessor& p, const juce::String& id, float value)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
            {
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
                return;
            }

    throw std::runtime_error ("no parameter " + id.toStdString());
}
