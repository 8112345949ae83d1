#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The generated notes on their way to the host: one sounding note at a time, placed at
    the sample the engine has reached.

    A note-off that falls while the queue is closed (between blocks, or once the host's
    bypass has taken over) waits for the next block and goes out at its sample 0. A block
    of 0 samples has no position for what it generated: all of it, in order, goes out at
    sample 0 of the next block that has samples.
*/
class MidiOutputQueue
{
public:
    MidiOutputQueue() = default;

    /** Route choices of "midiOutputMode". */
    static constexpr int internalRoute = 0;
    static constexpr int midiOnlyRoute = 1;

    /** Makes room for `maxBlockSize` samples of events and closes the queue; a sounding
        note's note-off waits for the next block. Allocates: not for the audio thread. */
    void prepare (int maxBlockSize);

    /** Opens the queue for a block, starting with a note-off left over from before. */
    void beginBlock();

    /** The sample the events queued from now on are placed at. */
    void setPosition (int sample) noexcept         { position = sample; }

    /** Sends a note, ending the one sounding; nothing on the internal route or with no velocity. */
    void noteOn (int note, float velocity, int route);

    /** Ends the sounding note, now if the queue is open, else at the next block. */
    void noteOff();

    /** True while a note sent is waiting for its note-off. */
    bool isNoteSounding() const noexcept          { return soundingNote >= 0; }

    /** The note sent last and not yet ended, or -1. */
    int getSoundingNote() const noexcept          { return soundingNote; }

    /** The note-off waiting for the next block, or -1. */
    int getDeferredNoteOff() const noexcept       { return deferredNoteOff; }

    /** Follows a change of route: the internal route ends the sounding note; leaving it
        while a step's gate is open (`gateNote` >= 0) sends that step's note.
    */
    void followRoute (int previousRoute, int route, int gateNote, float gateVelocity);

    /** Closes the queue and hands the block's events to the host's buffer. */
    void endBlock (juce::MidiBuffer& midiMessages, int numSamples);

    /** Closes the queue, so that what is ended now waits for a block. */
    void close() noexcept                         { open = false; }

    /** While the host bypasses: only what is owed goes out, a carried block's events and a
        waiting note-off, at sample 0 of a block with samples.
    */
    void writeBypassed (juce::MidiBuffer& midiMessages, int numSamples);

private:
    void addNoteOff (juce::MidiBuffer& target, int note, int sample);

    juce::MidiBuffer events;
    int32_t position = 0;
    int32_t soundingNote = -1;
    int32_t deferredNoteOff = -1;
    bool open = false;
    bool carried = false;       // a block of 0 samples left its events for the next block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOutputQueue)
};
