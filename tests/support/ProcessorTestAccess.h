#pragma once

#include "processor/LyrandelAudioProcessor.h"

/** Reaches the processor's private state from tests, in one place. */
struct LyrandelProcessorTestAccess
{
    using P = LyrandelAudioProcessor;

    static void loadSettings (P& p)                        { p.loadSettings(); }
    static SettingsSnapshot& settings (P& p)               { return p.settings; }
    static std::atomic<bool>& resetRequested (P& p)        { return p.resetRequested; }
    static double sampleRate (const P& p)                  { return p.sampleRate; }
    static bool sequenceRunning (const P& p)               { return p.sequenceRunning; }
    static int scopePointCount (const P& p)                { return p.scopePointCount; }
    static int scopeBaseNote (const P& p)                  { return p.scopeBaseNote; }
    static int currentNote (const P& p)                    { return p.currentNote; }
    static int playhead (const P& p)                       { return p.playhead; }
    static const std::array<KeyState, P::numKeys>& keys (const P& p) { return p.keys; }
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
