/*
 * Sends at most one generated MIDI note at a time, on channel 1. A note-on first ends the note
 * already sounding. A note-off made while the output is closed is kept as deferred rather than
 * written.
 */
#include "LyrandelAudioProcessor.h"

void LyrandelAudioProcessor::sendMidiNoteOn (int note, float velocity)
{
    if (! midiOutOpen || settings.midiOutputMode == 0 || ! (velocity > 0.0f))
        return;

    sendMidiNoteOff();

    // never 0, which receivers read as a note-off
    const auto velocityByte = juce::jlimit (1, 127, juce::roundToInt (juce::jlimit (0.0f, 1.0f, velocity) * 127.0f));
    const uint8_t bytes[] = { 0x90, (uint8_t) (note & 0x7f), (uint8_t) velocityByte };
    midiOut.addEvent (bytes, 3, midiOutPosition);
    soundingMidiNote = note;
}

void LyrandelAudioProcessor::sendMidiNoteOff()
{
    if (soundingMidiNote < 0)
        return;

    if (midiOutOpen)
    {
        const uint8_t bytes[] = { 0x80, (uint8_t) (soundingMidiNote & 0x7f), 0 };
        midiOut.addEvent (bytes, 3, midiOutPosition);
    }
    else
    {
        deferredMidiNoteOff = soundingMidiNote;
    }

    soundingMidiNote = -1;
}

void LyrandelAudioProcessor::handleOutputRouteSwitch()
{
    if (settings.midiOutputMode == 0)
    {
        sendMidiNoteOff();
        return;
    }

    // Switching away from route 0 while a step's gate is still open sends that step's note on the
    // new route.
    if (previousOutputRoute == 0 && sequenceRunning && currentStepNote >= 0 && samplesToGateOff > 0.0)
        sendMidiNoteOn (currentStepNote, stepVelocity);
}
