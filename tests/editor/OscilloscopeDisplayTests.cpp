/*
 * Tests OscilloscopeDisplay in two ways: through its static helpers (screen geometry, point
 * mapping, snapshot identity, ring indexing, note labels, closed-curve lookup) and through a live
 * processor driven block by block. ScopeRig plays middle C. Each tick runs one audio block, reads
 * the processor's scope snapshot and calls updateTrail. It records every step it sees as new, so
 * the view's ring of up to 128 entries can be checked against that record. The trail tests rely on
 * this order of block, snapshot, view update, and on the identity taken at construction staying
 * fixed while the build is unchanged. The rendering tests paint into images and count pixels near
 * the marker or message colours.
 */
#include "editor/OscilloscopeDisplay.h"
#include "editor/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace ViewTestSupport;

namespace
{
    using Format = OscilloscopeDisplay::NoteFormat;

    /** A prepared processor holding middle C, with steps short enough to see many of them. */
    struct ScopeRig
    {
        // The rate is set before prepareToPlay, and the note-on comes over two 512-sample blocks,
        // so the view's first updateTrail already sees a playing processor; the trail test expects
        // the ring to be empty right after it.
        ScopeRig()
        {
            setPlain (processor, "rate", 11.0f);     // a sixth of a beat: 4000 samples at 120 BPM
            processor.prepareToPlay (48000.0, 512);
            runBlocks (processor, 2, 512, noteOn (60));
            view.updateTrail();                      // takes the identity of the first build
        }

        /** One block and one timer tick; true when the tick should have taken a point. */
        bool tick()
        {
            // The snapshot is read after the block and before updateTrail, so the step recorded
            // here is the one the view sees on this tick.
            runBlocks (processor, 1);
            const auto fresh = processor.getMathScopeSnapshot();
            // A negative step counts as no step. The comparison is made with lastStep, not with
            // the view, so the rig goes on recording steps while the view is frozen or off; the
            // freeze test counts passing steps this way.
            const bool newStep = fresh.currentStep >= 0 && fresh.currentStep != lastStep;
            view.updateTrail();

            if (newStep)
            {
                lastStep = fresh.currentStep;
                // Holds every step in the order the rig first saw it; the trail test compares its
                // last 128 entries with the ring.
                appended.push_back (fresh.currentStep);
            }

            return newStep;
        }

        LyrandelAudioProcessor processor;
        // Declared after processor, so the processor is built before the view that takes it and is
        // destroyed after it.
        OscilloscopeDisplay view { processor };
        std::vector<int> appended;
        // -1 means no step seen yet; tests reset it after re-enabling the scope so the next step
        // counts again.
        int lastStep = -1;
    };
}

TEST (OscilloscopeGeometry, DefaultSizeAndMapping)
{
    const auto g = OscilloscopeDisplay::computeScreenGeometry (472.0f, 554.0f);
    EXPECT_FLOAT_EQ (g.bezelDiameter, 456.0f);
    EXPECT_FLOAT_EQ (g.bezelX, 8.0f);
    EXPECT_FLOAT_EQ (g.bezelY, 87.5f);
    EXPECT_FLOAT_EQ (g.screenX, 27.0f);
    EXPECT_FLOAT_EQ (g.screenY, 106.5f);
    EXPECT_FLOAT_EQ (g.screenDiameter, 418.0f);
    EXPECT_FLOAT_EQ (g.panelWidth, 436.0f);
    EXPECT_FLOAT_EQ (g.squareSide, 324.0f);
    // One unit of x or y maps to half of squareSide, 162 pixels, from this centre; the mapping
    // cases below build on that.
    EXPECT_FLOAT_EQ (g.centreX, 236.5f);
    EXPECT_FLOAT_EQ (g.centreY, 315.5f);

    struct Case { float x, y, scale, screenX, screenY; };
    // The screen point is the centre plus x * scale * 162 across and minus y * scale * 162 down,
    // held to the square. At scale 4, 0.25 gives 162 and lands on the edge at 398.5; 0.9 would
    // give 583.2 and is held at 162. At scale 0.5, 1 gives 81, so 236.5 + 81 = 317.5.
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f, 236.5f, 315.5f },
        { 1.0f, 1.0f, 1.0f, 398.5f, 153.5f },          // y grows upwards
        { -1.0f, -1.0f, 1.0f, 74.5f, 477.5f },
        { 0.25f, -0.25f, 4.0f, 398.5f, 477.5f },       // scale 4: a quarter reaches the edge
        { 0.9f, 0.0f, 4.0f, 398.5f, 315.5f },          // and beyond it is held there
        { 1.0f, -1.0f, 0.5f, 317.5f, 396.5f },         // scale 0.5: the middle half only
    };

    for (const auto& c : cases)
    {
        const auto p = OscilloscopeDisplay::mapToScreen (g, c.x, c.y, c.scale);
        EXPECT_FLOAT_EQ (p.x, c.screenX) << c.x << ", " << c.y << " at " << c.scale;
        EXPECT_FLOAT_EQ (p.y, c.screenY) << c.x << ", " << c.y << " at " << c.scale;
    }

    // a view no larger than its margins collapses the screen and the square
    for (auto size : { std::pair { 16.0f, 93.0f }, std::pair { 0.0f, 0.0f }, std::pair { 300.0f, 60.0f } })
    {
        // Sizes smaller than the margins in either direction, zero included, must give a diameter
        // and side of exactly zero rather than negative ones.
        const auto small = OscilloscopeDisplay::computeScreenGeometry (size.first, size.second);
        EXPECT_EQ (small.screenDiameter, 0.0f);
        EXPECT_EQ (small.squareSide, 0.0f);
    }
}

TEST (OscilloscopeIdentity, FoldsGenerationFamilySystemLengthAndBaseNote)
{
    MathScopeSnapshot s;
    // The identity of a default snapshot is pinned to its exact 64-bit value, so any change to how
    // the fields are folded shows up.
    EXPECT_EQ (OscilloscopeDisplay::snapshotIdentity (s), 0x753d91b5132576e4ull);

    s.generation = 7;
    s.family = 1;
    s.system = 12;
    s.pointCount = 30;
    s.baseNote = -1;        // sign-extended
    EXPECT_EQ (OscilloscopeDisplay::snapshotIdentity (s), 0x753d91b64a839593ull);

    // every field takes part; the current point and the arrays do not
    const auto base = OscilloscopeDisplay::snapshotIdentity (s);
    // Only the current point and the per-step arrays change here, and the identity must stay
    // equal; this lets the trail test expect a constant identity while steps advance.
    auto changed = s;
    changed.currentStep = 5;
    changed.currentX = 0.5f;
    changed.stepNotes[0] = 64;
    EXPECT_EQ (OscilloscopeDisplay::snapshotIdentity (changed), base);

    // Moving any one of the five folded fields by one must move the identity away from the base
    // value.
    for (int field = 0; field < 5; ++field)
    {
        auto other = s;
        switch (field)
        {
            case 0: other.generation += 1; break;
            case 1: other.family += 1; break;
            case 2: other.system += 1; break;
            case 3: other.pointCount += 1; break;
            default: other.baseNote += 1; break;
        }
        EXPECT_NE (OscilloscopeDisplay::snapshotIdentity (other), base) << "field " << field;
    }
}

TEST (OscilloscopeTrail, RingIndexStaysInRangeAfterWrapping)
{
    // the newest entry at ring index 3 of a full ring: the oldest shown ones lie behind index 0
    EXPECT_EQ (OscilloscopeDisplay::ringIndex (3, 128, 127), 3);
    // The index counts c from the oldest of count entries whose newest sits at head: head - (count
    // - 1) + c, wrapped into 0..127. With head 3 and count 128, c = 124 gives 0, c = 123 gives -1
    // wrapped to 127, and c = 64 gives -60 wrapped to 68.
    EXPECT_EQ (OscilloscopeDisplay::ringIndex (3, 128, 124), 0);
    EXPECT_EQ (OscilloscopeDisplay::ringIndex (3, 128, 123), 127);
    EXPECT_EQ (OscilloscopeDisplay::ringIndex (3, 128, 64), 68);

    // Covers every head and count a 128-entry ring can have, sampling every seventh position, and
    // each must give an index inside the ring.
    for (int head = 0; head < 128; ++head)
        for (int count = 1; count <= 128; ++count)
            for (int c = 0; c < count; c += 7)
            {
                const auto i = OscilloscopeDisplay::ringIndex (head, count, c);
                ASSERT_GE (i, 0);
                ASSERT_LT (i, 128);
            }
}

TEST (OscilloscopeTrail, TakesEachNewStepOnceAndKeepsTheNewest128)
{
    ScopeRig rig;
    auto& view = rig.view;
    // The identity adopted in the rig's constructor must equal the one computed from the
    // processor's current snapshot, and adopting it must leave the ring empty.
    const auto identity = view.getTrailIdentity();
    ASSERT_EQ (identity, OscilloscopeDisplay::snapshotIdentity (rig.processor.getMathScopeSnapshot()));
    ASSERT_EQ (view.getTrailCount(), 0);

    // Runs until 150 steps are recorded, more than the ring holds, so it must wrap; the 3000-block
    // limit stops the loop if steps never arrive.
    for (int block = 0; rig.appended.size() < 150 && block < 3000; ++block)
    {
        const auto countBefore = view.getTrailCount();
        const auto headBefore = view.getTrailHead();

        if (rig.tick())
        {
            // A taken step grows the count by one up to 128 and moves head to the next slot,
            // wrapping 127 to 0.
            ASSERT_EQ (view.getTrailCount(), std::min (countBefore + 1, 128));
            ASSERT_EQ (view.getTrailHead(), (headBefore + 1) % 128);
            // The entry at head is the newest and must copy the kept snapshot's current step, note
            // and coordinates.
            const auto& newest = view.getTrail()[(size_t) view.getTrailHead()];
            const auto& s = view.getKeptSnapshot();
            EXPECT_TRUE (newest.valid);
            EXPECT_EQ (newest.step, s.currentStep);
            EXPECT_EQ (newest.note, s.currentNote);
            EXPECT_EQ (newest.x, s.currentX);
            EXPECT_EQ (newest.y, s.currentY);
        }
        else
        {
            ASSERT_EQ (view.getTrailCount(), countBefore);
            ASSERT_EQ (view.getTrailHead(), headBefore);
        }

        // The build never changes in this loop, so the identity must not move on any tick.
        ASSERT_EQ (view.getTrailIdentity(), identity);
    }

    ASSERT_GE (rig.appended.size(), 150u);
    ASSERT_EQ (view.getTrailCount(), 128);

    // read back oldest to newest: the last 128 steps taken, in order
    const auto offset = rig.appended.size() - 128;

    // offset picks the oldest recorded step still in the ring; reading positions 0 to 127 through
    // ringIndex must give the recorded steps in the same order.
    for (int c = 0; c < 128; ++c)
    {
        const auto index = OscilloscopeDisplay::ringIndex (view.getTrailHead(), 128, c);
        EXPECT_EQ (view.getTrail()[(size_t) index].step, rig.appended[offset + (size_t) c]) << "position " << c;
    }

    // the image paints the wrapped ring at every trail length without reading outside it
    for (auto length : { 0.0f, 4.0f })
    {
        // scopeTimebase set to 0 and then 4 paints two trail lengths over a ring that has already
        // wrapped.
        setPlain (rig.processor, "scopeTimebase", length);
        render (view, 472, 554);
    }
}

TEST (OscilloscopeTrail, ScopeOffEmptiesFreezeHoldsNewIdentityClears)
{
    ScopeRig rig;
    auto& view = rig.view;

    while (rig.appended.size() < 5)
        rig.tick();

    // off: nothing shown, the entries and the identity stay
    const auto identity = view.getTrailIdentity();
    // After the update with the scope off, head is -1 while the first entry still reads as valid,
    // so switching off hides the ring without clearing it.
    setPlain (rig.processor, "scopeEnabled", 0.0f);
    view.updateTrail();
    EXPECT_EQ (view.getTrailCount(), 0);
    EXPECT_EQ (view.getTrailHead(), -1);
    EXPECT_EQ (view.getTrailIdentity(), identity);
    EXPECT_TRUE (view.getTrail()[0].valid);

    // on again: the next step starts the ring afresh at index 0
    setPlain (rig.processor, "scopeEnabled", 1.0f);
    // Resetting lastStep makes the rig treat the next valid step as new, so the loop below stops
    // on the first tick that reports a step.
    rig.lastStep = -1;
    while (! rig.tick()) {}
    EXPECT_EQ (view.getTrailCount(), 1);
    EXPECT_EQ (view.getTrailHead(), 0);

    // frozen: several steps pass, the trail and the kept snapshot hold
    while (rig.appended.size() < 10)
        rig.tick();

    // Freeze is switched on between ticks. The rig keeps recording steps from the processor, so
    // stepsBefore + 3 means three steps passed while the view held.
    setPlain (rig.processor, "scopeFreeze", 1.0f);
    const auto count = view.getTrailCount();
    const auto keptStep = view.getKeptSnapshot().currentStep;
    const auto stepsBefore = rig.appended.size();

    while (rig.appended.size() < stepsBefore + 3)
        rig.tick();

    EXPECT_EQ (view.getTrailCount(), count);
    EXPECT_EQ (view.getKeptSnapshot().currentStep, keptStep);

    setPlain (rig.processor, "scopeFreeze", 0.0f);
    view.updateTrail();
    EXPECT_EQ (view.getTrailCount(), count + 1);     // the step reached while frozen is taken now

    // a new build (another step count) empties the whole ring on the next tick
    setPlain (rig.processor, "steps", 12.0f);
    // Changing the step count makes a new build; one block lets the processor publish it before
    // the view compares identities.
    runBlocks (rig.processor, 1);
    view.updateTrail();
    EXPECT_NE (view.getTrailIdentity(), identity);
    EXPECT_EQ (view.getTrailCount(), 0);
    EXPECT_EQ (view.getTrailHead(), -1);

    // Unlike switching off, a new identity clears every entry's valid flag as well as the count
    // and head.
    for (const auto& entry : view.getTrail())
        ASSERT_FALSE (entry.valid);
}

TEST (OscilloscopeLabels, NoteFormats)
{
    struct Case { int note; Format format; bool frozen; const char* text; };
    // Middle C, note 60, is named C3, and note 0 is C-2. Notes outside 0 to 127 show -- in every
    // format. hidden shows HIDDEN only for a valid note, and frozen appends two spaces and HOLD to
    // whatever the label would be.
    const Case cases[] {
        { 60, Format::midiNumber, false, "60" },
        { 60, Format::noteName, false, "C3" },
        { 61, Format::midiAndNote, false, "61 C#3" },
        { 0, Format::noteName, false, "C-2" },
        { 127, Format::midiNumber, false, "127" },
        { 60, Format::hidden, false, "HIDDEN" },
        { -1, Format::hidden, false, "--" },
        { -1, Format::noteName, false, "--" },
        { 128, Format::midiAndNote, false, "--" },
        { 60, Format::hidden, true, "HIDDEN  HOLD" },
        { -1, Format::midiNumber, true, "--  HOLD" },
        { 72, Format::midiAndNote, true, "72 C4  HOLD" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OscilloscopeDisplay::formatNoteLabel (c.note, c.format, c.frozen), juce::String (c.text))
            << c.note << " format " << (int) c.format;
}

TEST (OscilloscopeLabels, ClosedCurveSystems)
{
    // Only these geometry systems are closed curves; -1 and 20 lie outside the geometry list and
    // count as open.
    const std::set<int> closed { 0, 1, 4, 8, 9, 10, 11, 12, 13, 14, 16, 18, 19 };

    for (int system = -1; system <= 20; ++system)
        EXPECT_EQ (OscilloscopeDisplay::isClosedCurveSystem (1, system), closed.count (system) == 1) << system;

    // No system of any other family counts as closed, Waves included.
    for (int family : { 0, 2, 3, 4 })
        for (int system = 0; system < 20; ++system)
            EXPECT_FALSE (OscilloscopeDisplay::isClosedCurveSystem (family, system));
}

TEST (OscilloscopeRendering, CurrentPointGlowsOnlyWhileTheScopeIsOn)
{
    ScopeRig rig;

    // Ticks until at least 20 steps have passed and the kept note is a valid one, so there is a
    // current point to draw.
    while (rig.appended.size() < 20 || rig.view.getKeptSnapshot().currentNote < 0)
        rig.tick();

    const auto& s = rig.view.getKeptSnapshot();
    const auto geometry = OscilloscopeDisplay::computeScreenGeometry (472.0f, 554.0f);
    // The marker box is 5 x 5 pixels around where the current point lands at scale 1 in the
    // default geometry.
    const auto centre = OscilloscopeDisplay::mapToScreen (geometry, s.currentX, s.currentY, 1.0f).roundToInt();
    const auto marker = juce::Rectangle<int> (5, 5).withCentre (centre);

    // Each look pairs a scopeTriggerMode value with a scopeChannel value; the image names label
    // the trail style and note format each pair shows.
    const struct { float style, format; const char* name; } looks[] {
        { 1.0f, 2.0f, "scope-comet-midi-and-note" },
        { 0.0f, 1.0f, "scope-line-note-name" },
        { 2.0f, 3.0f, "scope-dots-hidden" },
    };

    for (const auto& look : looks)
    {
        setPlain (rig.processor, "scopeTriggerMode", look.style);
        setPlain (rig.processor, "scopeChannel", look.format);
        setPlain (rig.processor, "scopeTimebase", 3.0f);
        const auto image = render (rig.view, 472, 554, look.name);
        // More than 5 pixels of the marker box must be near the glow colour, with 60 passed as the
        // tolerance, in every look.
        EXPECT_GT (countNear (image, marker, juce::Colour (0xFF84FF8C), 60), 5) << look.name;
    }

    setPlain (rig.processor, "scopeFreeze", 1.0f);
    render (rig.view, 472, 554, "scope-frozen");
    setPlain (rig.processor, "scopeFreeze", 0.0f);

    setPlain (rig.processor, "scopeEnabled", 0.0f);
    rig.view.updateTrail();
    const auto off = render (rig.view, 472, 554, "scope-off");
    // With the scope off and the trail updated, not one pixel of the same box may be near that
    // colour.
    EXPECT_EQ (countNear (off, marker, juce::Colour (0xFF84FF8C), 60), 0);

    // collapsed sizes paint without failing
    render (rig.view, 16, 93);
    // A zero size must paint without failing too, after the 16 x 93 size whose screen collapses.
    render (rig.view, 0, 0);
}

TEST (OscilloscopeRendering, WaitsForNotesOnAFreshProcessor)
{
    LyrandelAudioProcessor processor;
    OscilloscopeDisplay view (processor);
    // A fresh processor, never prepared or played, gives the view no notes, so it paints its
    // waiting message.
    view.updateTrail();
    const auto image = render (view, 472, 554, "scope-waiting");
    // The message box, 200 x 16 around the square's centre, must hold more than 10 pixels whose
    // green is above 85 and exceeds red by more than 30.
    const auto geometry = OscilloscopeDisplay::computeScreenGeometry (472.0f, 554.0f);
    // the waiting message sits in the middle of the square
    const auto middle = juce::Rectangle<int> (200, 16).withCentre ({ (int) geometry.centreX, (int) geometry.centreY });
    // the message's green at 0.42 outshines the grid lines crossing the same box
    EXPECT_GT (countWhere (image, middle, [] (juce::Colour c) { return c.getGreen() > 85 && c.getGreen() > c.getRed() + 30; }), 10);
}
