/*
 * Tests the MIDI output queue by driving it the way a block of audio would: call prepare, then
 * beginBlock, place notes with setPosition and noteOn, and finish with endBlock, which writes the
 * collected events into a MidiBuffer. The tests check that only one note sounds at a time, and
 * that a note-off arriving between blocks waits for the next block. They also check that events
 * from zero-sample blocks are carried forward, that bypass flushes pending events exactly once,
 * and that route changes end or resume the step note.
 */
#include "processor/midi/MidiOutputQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The MIDI output queue on its own.

namespace
{
    // A route value under which notes reach the MIDI output, as the expected listings show;
    // internalRoute, by contrast, writes nothing.
    constexpr int both = 2;

    /** "on 60 100 @3" / "off 60 @0" for every event, in order. */
    std::vector<std::string> listOf (const juce::MidiBuffer& buffer)
    {
        std::vector<std::string> list;

        // Events come out in buffer order, so the expected lists below also pin the order of
        // events that share a sample.
        for (const auto event : buffer)
        {
            const auto m = event.getMessage();
            // Any message that is not a note-on is printed as "off" without a velocity;
            // getVelocity gives the 0..127 byte, so a velocity of 100/127 prints as 100.
            list.push_back ((m.isNoteOn() ? "on " + std::to_string (m.getNoteNumber()) + " " + std::to_string (m.getVelocity())
                                          : "off " + std::to_string (m.getNoteNumber()))
                            + " @" + std::to_string (event.samplePosition));
        }

        return list;
    }

    using List = std::vector<std::string>;
}

TEST (MidiOutputQueue, NotesLandAtTheirSampleAndOneSoundsAtATime)
{
    MidiOutputQueue queue;
    queue.prepare (64);
    queue.beginBlock();

    queue.setPosition (3);
    // 100/127 as a float must map back to exactly byte 100 in the listing.
    queue.noteOn (60, 100.0f / 127.0f, both);
    queue.setPosition (9);
    queue.noteOn (64, 0.0001f, both);       // ends 60; the lowest velocity byte is 1, never 0
    queue.noteOn (65, 0.0f, both);          // no velocity: nothing
    // The internal route emits nothing and leaves the sounding note alone: 64 still sounds
    // afterwards, and 60 got its note-off at sample 9 when 64 started there.
    queue.noteOn (67, 1.0f, MidiOutputQueue::internalRoute);

    juce::MidiBuffer out;
    queue.endBlock (out, 64);
    EXPECT_EQ (listOf (out), (List { "on 60 100 @3", "off 60 @9", "on 64 1 @9" }));
    EXPECT_EQ (queue.getSoundingNote(), 64);
}

TEST (MidiOutputQueue, NoteOffBetweenBlocksWaitsForTheNextBlock)
{
    MidiOutputQueue queue;
    queue.prepare (64);
    queue.beginBlock();
    queue.noteOn (60, 1.0f, both);

    juce::MidiBuffer out;
    queue.endBlock (out, 64);
    queue.noteOff();                        // closed: deferred
    EXPECT_EQ (queue.getDeferredNoteOff(), 60);
    EXPECT_FALSE (queue.isNoteSounding());

    queue.beginBlock();
    queue.endBlock (out, 64);
    // The deferred note-off is written at sample 0 of the next block, even though no notes were
    // played in that block.
    EXPECT_EQ (listOf (out), (List { "off 60 @0" }));

    // a new sample rate with a note sounding defers its note-off too
    queue.beginBlock();
    queue.noteOn (62, 1.0f, both);
    queue.endBlock (out, 64);
    // Calling prepare again while 62 sounds moves that note into the deferred note-off slot.
    queue.prepare (128);
    EXPECT_EQ (queue.getDeferredNoteOff(), 62);
}

TEST (MidiOutputQueue, BlocksOfNoSamplesCarryTheirEventsInOrder)
{
    MidiOutputQueue queue;
    queue.prepare (64);

    juce::MidiBuffer out;

    for (const auto note : { 60, 62 })
    {
        queue.beginBlock();
        queue.noteOn (note, 1.0f, both);
        // With a block length of 0 nothing can be placed, so the events wait; the next non-empty
        // block writes both notes and the note-off between them, all at sample 0.
        queue.endBlock (out, 0);
        EXPECT_TRUE (out.isEmpty());
    }

    queue.beginBlock();
    queue.endBlock (out, 32);
    EXPECT_EQ (listOf (out), (List { "on 60 127 @0", "off 60 @0", "on 62 127 @0" }));

    // under bypass the carried events (62 ends as 64 starts) and a waiting note-off still go out, once
    queue.beginBlock();
    queue.noteOn (64, 1.0f, both);
    queue.endBlock (out, 0);
    queue.close();
    queue.noteOff();

    juce::MidiBuffer bypassed;
    // A zero-length bypassed block writes nothing and keeps the events; the 16-sample call writes
    // all of them, and the call after that finds none left.
    queue.writeBypassed (bypassed, 0);
    EXPECT_TRUE (bypassed.isEmpty());
    queue.writeBypassed (bypassed, 16);
    EXPECT_EQ (listOf (bypassed), (List { "off 62 @0", "on 64 127 @0", "off 64 @0" }));

    bypassed.clear();
    queue.writeBypassed (bypassed, 16);
    EXPECT_TRUE (bypassed.isEmpty());
}

TEST (MidiOutputQueue, RouteChangesEndOrResumeTheStepNote)
{
    MidiOutputQueue queue;
    queue.prepare (64);
    queue.beginBlock();
    queue.noteOn (60, 1.0f, both);

    // Moving the route from both to internal ends the MIDI note at once, which gives the "off 60
    // @0" below.
    queue.followRoute (both, MidiOutputQueue::internalRoute, 60, 1.0f);
    EXPECT_FALSE (queue.isNoteSounding());

    // A note of -1 means no gate is open, so nothing resumes on the MIDI side.
    queue.followRoute (MidiOutputQueue::internalRoute, both, -1, 1.0f);   // no gate open
    EXPECT_FALSE (queue.isNoteSounding());

    // The step note resumes on the new route at the given velocity: 0.5 × 127 = 63.5, which
    // becomes byte 64.
    queue.followRoute (MidiOutputQueue::internalRoute, MidiOutputQueue::midiOnlyRoute, 67, 0.5f);
    EXPECT_EQ (queue.getSoundingNote(), 67);

    juce::MidiBuffer out;
    queue.endBlock (out, 64);
    EXPECT_EQ (listOf (out), (List { "on 60 127 @0", "off 60 @0", "on 67 64 @0" }));
}
