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

    // Held keys and MIDI output
    static bool sustainPedalDown (const P& p)              { return p.sustainPedalDown; }
    static int stepIndex (const P& p)                      { return p.stepIndex; }
    static int lastHeldKey (const P& p)                    { return p.lastHeldKey(); }
    static int soundingMidiNote (const P& p)               { return p.soundingMidiNote; }
    static int deferredMidiNoteOff (const P& p)            { return p.deferredMidiNoteOff; }

    // Voice engine
    static std::array<Voice, P::numVoices>& voices (P& p)  { return p.voices; }
    static int startVoice (P& p, int note, float velocity, bool sequenced = true) { return p.startVoice (note, velocity, sequenced); }
    static void releaseVoice (P& p, int slot)              { p.releaseVoice (slot); }
    static void releaseKeyVoices (P& p, int note)          { p.releaseKeyVoices (note); }
    static void killAllVoices (P& p)                       { p.killAllVoices(); }
    static float renderVoice (P& p, int slot)              { return p.renderVoice (p.voices[(size_t) slot]); }
    static void updateEnvelopeParameters (P& p)            { p.updateEnvelopeParameters(); }
    static float& pitchBendSemitones (P& p)                { return p.pitchBendSemitones; }
    static float& smoothedCutoff (P& p)                    { return p.smoothedCutoff; }
    static float voiceGain (const P& p)                    { return p.voiceGainSmoother.getCurrentValue(); }
    static float outputGain (const P& p)                   { return p.outputGainSmoother.getCurrentValue(); }
    static float outputPeak (const P& p)                   { return p.outputPeak.load(); }

    // Display snapshots
    static void buildMathScope (P& p, int numSamples)     { p.buildMathScope (numSamples); }
    static int stepFillIndex (const P& p)                  { return p.stepFillIndex; }
    static int previewFillIndex (const P& p)               { return p.previewFillIndex; }
    static int& lastBaseKey (P& p)                         { return p.lastBaseKey; }
    static bool& sequenceRunningRef (P& p)                 { return p.sequenceRunning; }

    // Delay and reverb
    static void processDelay (P& p, juce::AudioBuffer<float>& buffer, double tempo) { p.processDelay (buffer, tempo); }
    static const juce::AudioBuffer<float>& delayLine (const P& p) { return p.delayLine; }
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
