#pragma once

#include "../processor/MathScopeSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

class LyrandelAudioProcessor;

/** The x/y scope of the sounding points with its fading trail, on a round phosphor screen
    under a head-up panel that names the system, the trail settings and the sounding note.
*/
class OscilloscopeDisplay : public juce::Component
{
public:
    /** Points the trail ring holds. */
    static constexpr int trailCapacity = 128;

    /** One entry of the trail ring. */
    struct TrailPoint
    {
        int32_t step = -1;
        int32_t note = -1;
        float x = 0.0f;
        float y = 0.0f;
        bool valid = false;
    };

    /** The circles and the x/y square of a view of a given size. */
    struct ScreenGeometry
    {
        float bezelX = 0.0f, bezelY = 0.0f, bezelDiameter = 0.0f;
        float screenX = 0.0f, screenY = 0.0f, screenDiameter = 0.0f;
        float panelWidth = 0.0f;
        float squareSide = 0.0f, centreX = 0.0f, centreY = 0.0f;

        /** Left and top edges of the x/y square. */
        float squareX() const noexcept      { return centreX - squareSide * 0.5f; }
        float squareY() const noexcept      { return centreY - squareSide * 0.5f; }
    };

    /** How the note in the head-up panel is written ("scopeChannel"). */
    enum class NoteFormat { midiNumber = 0, noteName = 1, midiAndNote = 2, hidden = 3 };

    /** How the trail is drawn ("scopeTriggerMode"). */
    enum class TrailStyle { line = 0, comet = 1, dots = 2 };

    /** Starts with an empty trail and the processor's present snapshot; takes no mouse input. */
    explicit OscilloscopeDisplay (LyrandelAudioProcessor& processor);

    /** Takes the newest sounding point into the trail; called every tick while the scope page shows. */
    void updateTrail();

    void paint (juce::Graphics&) override;

    //==============================================================================
    /** Layout of a view of w x h. */
    static ScreenGeometry computeScreenGeometry (float width, float height) noexcept;

    /** A point of the mathematics (-1..1, y upwards) on the x/y square, scaled by the coordinate scale. */
    static juce::Point<float> mapToScreen (const ScreenGeometry& geometry, float x, float y, float scale) noexcept;

    /** Changes whenever the processor rebuilds its display or the system, length or base key changes. */
    static uint64_t snapshotIdentity (const MathScopeSnapshot& snapshot) noexcept;

    /** True for the Geometry systems whose points run round a closed curve. */
    static bool isClosedCurveSystem (int family, int system) noexcept;

    /** The head-up panel's note text. */
    static juce::String formatNoteLabel (int note, NoteFormat format, bool frozen);

    /** Ring index of chronological position c (0 = oldest written entry) for a given head and count. */
    static int ringIndex (int head, int count, int position) noexcept;

    //==============================================================================
    /** The trail ring, for inspection. */
    const std::array<TrailPoint, trailCapacity>& getTrail() const noexcept     { return trail; }

    /** Ring index of the newest entry; -1 when empty. */
    int getTrailHead() const noexcept                                          { return trailHead; }

    /** Entries written since the last reset, at most 128. */
    int getTrailCount() const noexcept                                         { return trailCount; }

    /** Identity of the snapshot the trail belongs to. */
    uint64_t getTrailIdentity() const noexcept                                 { return trailIdentity; }

    /** The snapshot kept between ticks. */
    const MathScopeSnapshot& getKeptSnapshot() const noexcept                  { return snapshot; }

private:
    struct VisibleTrailPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        int32_t step = -1;
        int32_t note = -1;
        float t = 0.0f;
    };

    struct DisplaySettings
    {
        bool enabled = true;
        bool frozen = false;
        NoteFormat noteFormat = NoteFormat::midiNumber;
        int trailLengthIndex = 2;
        TrailStyle style = TrailStyle::comet;
        float scale = 1.0f;
        float persistence = 0.72f;
        float pointSize = 0.35f;
    };

    DisplaySettings readDisplaySettings() const;
    float readParameter (const char* id, float fallback) const;
    void clearTrail() noexcept;

    void drawBezelAndScreen (juce::Graphics&, const ScreenGeometry&) const;
    void drawGrid (juce::Graphics&, const ScreenGeometry&) const;
    void drawTrail (juce::Graphics&, const ScreenGeometry&, const DisplaySettings&, const MathScopeSnapshot&) const;
    void drawCurrentPoint (juce::Graphics&, const ScreenGeometry&, const DisplaySettings&, const MathScopeSnapshot&) const;
    void drawHud (juce::Graphics&, const ScreenGeometry&, const DisplaySettings&, const MathScopeSnapshot&) const;
    void drawHudRow (juce::Graphics&, float x, float y, float width, const juce::String& title, const juce::String& value) const;
    void drawAxisLabels (juce::Graphics&, const ScreenGeometry&) const;

    LyrandelAudioProcessor& audioProcessor;
    MathScopeSnapshot snapshot;
    std::array<TrailPoint, trailCapacity> trail {};
    int32_t trailHead = -1;
    int32_t trailCount = 0;
    int32_t lastTrailStep = -1;
    uint64_t trailIdentity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeDisplay)
};
