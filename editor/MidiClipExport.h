#pragma once

#include "processor/MathScopeSnapshot.h"

#include <juce_core/juce_core.h>

/** Turns one pass of the sequence on display into a Standard MIDI File that the player can
    drag onto a track of the host, and keeps the folder those clips live in tidy.

    Everything here runs on the message thread and knows nothing of components: the math
    view copies a snapshot, asks for a clip and hands the file to the drag.
*/
namespace MidiClipExport
{
    /** Ticks per quarter note of every clip. */
    constexpr int ticksPerQuarterNote = 960;

    /** Clips older than this are deleted by purgeOldExports. */
    constexpr juce::int64 maximumClipAgeMs = 24 * 60 * 60 * 1000;

    /** The editor's name of a MIDI note: sharps, octave number, middle C (60) is "C3";
        empty outside 0..127.
    */
    juce::String noteName (int note);

    /** The family and system names a snapshot is shown and exported under. */
    struct SystemNames
    {
        juce::String family;
        juce::String system;
    };

    /** The snapshot's names: its family limited to the five families, its system to that
        family's list.
    */
    SystemNames systemNamesOf (const MathScopeSnapshot& snapshot);

    /** True when the snapshot is ready and at least one step of its pass sounds. */
    bool hasExportableNotes (const MathScopeSnapshot& snapshot);

    /** The clip of the snapshot's pass as the bytes of a MIDI file, or an empty block when
        there is nothing to export.
    */
    juce::MemoryBlock createClipData (const MathScopeSnapshot& snapshot);

    /** The clip's file name before numbering and without the ".mid" extension. */
    juce::String clipNamePrefix (const MathScopeSnapshot& snapshot);

    /** The folder the clips are written to, in the user's temporary folder. Nothing is created. */
    juce::File exportFolder();

    /** Writes the snapshot's clip as a new file in the export folder and returns it; returns an
        empty file when there is nothing to export or anything failed (no partial file is left).
        Where the temporary folder is shared by the machine's accounts and the export folder is
        not this account's own, the clip goes to a folder of the account's own beside it.
    */
    juce::File writeMidiClip (const MathScopeSnapshot& snapshot);

    /** Deletes the clips older than maximumClipAgeMs in this account's export folders. */
    void purgeOldExports();
}
