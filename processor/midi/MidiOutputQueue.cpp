/*
 * Buffers one monophonic MIDI note stream per audio block, with at most one note sounding at a
 * time. A block runs beginBlock, then noteOn, noteOff and followRoute, then endBlock, which copies
 * the events to the host buffer; writeBypassed takes the place of that sequence while bypassed. A
 * note-off asked for while no block is open is deferred and emitted at sample 0 of the next block
 * or bypassed write. Events from a zero-length block are carried over instead of cleared.
 */
#include "MidiOutputQueue.h"

void MidiOutputQueue::prepare (int maxBlockSize)
{
    // events carried from a block of 0 samples still have to reach the host
    if (! carried)
        events.clear();

    events.ensureSize ((size_t) std::max (4096, 32 * maxBlockSize));
    position = 0;

    // A note still sounding across a re-prepare is not dropped; its note-off waits for the next
    // block.
    if (soundingNote >= 0)
        deferredNoteOff = soundingNote;

    soundingNote = -1;
    open = false;
}

void MidiOutputQueue::beginBlock()
{
    if (! carried)
        events.clear();

    carried = false;
    position = 0;
    open = true;

    if (deferredNoteOff >= 0)
    {
        addNoteOff (events, deferredNoteOff, 0);
        deferredNoteOff = -1;
    }
}

void MidiOutputQueue::noteOn (int note, float velocity, int route)
{
    // The negated comparison also rejects a NaN velocity.
    if (! open || route == internalRoute || ! (velocity > 0.0f))
        return;

    // Ends the previous note first, which keeps the stream monophonic.
    noteOff();

    // never 0, which receivers read as a note-off
    const auto velocityByte = juce::jlimit (1, 127, juce::roundToInt (juce::jlimit (0.0f, 1.0f, velocity) * 127.0f));
    // 0x90 is note-on on channel 1, and the mask keeps the note number within 7 bits. A velocity
    // of 0.2 gives the byte 25.
    const uint8_t bytes[] = { 0x90, (uint8_t) (note & 0x7f), (uint8_t) velocityByte };
    events.addEvent (bytes, 3, position);
    soundingNote = note;
}

void MidiOutputQueue::noteOff()
{
    if (soundingNote < 0)
        return;

    if (open)
        addNoteOff (events, soundingNote, position);
    else
        deferredNoteOff = soundingNote;

    soundingNote = -1;
}

void MidiOutputQueue::followRoute (int previousRoute, int route, int gateNote, float gateVelocity)
{
    if (route == internalRoute)
    {
        noteOff();
        return;
    }

    // Leaving the internal route while the gate is open restarts the gate note on the MIDI output.
    if (previousRoute == internalRoute && gateNote >= 0)
        noteOn (gateNote, gateVelocity, route);
}

void MidiOutputQueue::endBlock (juce::MidiBuffer& midiMessages, int numSamples)
{
    open = false;

    midiMessages.clear();

    // A zero-length block cannot place events, so they stay queued, and carried stops the next
    // beginBlock from clearing them.
    if (numSamples == 0)
        carried = ! events.isEmpty();
    else
        midiMessages.addEvents (events, 0, numSamples, 0);
}

void MidiOutputQueue::writeBypassed (juce::MidiBuffer& midiMessages, int numSamples)
{
    if (numSamples <= 0)
        return;

    if (carried)
    {
        // Carried events are flushed at sample 0, before the deferred note-off.
        for (const auto event : events)
            midiMessages.addEvent (event.data, event.numBytes, 0);

        events.clear();
        carried = false;
    }

    if (deferredNoteOff >= 0)
    {
        addNoteOff (midiMessages, deferredNoteOff, 0);
        deferredNoteOff = -1;
    }
}

void MidiOutputQueue::addNoteOff (juce::MidiBuffer& target, int note, int sample)
{
    // Note-off status on channel 1, with release velocity 0.
    const uint8_t bytes[] = { 0x80, (uint8_t) (note & 0x7f), 0 };
    target.addEvent (bytes, 3, sample);
}
