#pragma once

#include "../MathScopeSnapshot.h"
#include "../SettingsSnapshot.h"
#include "StepPointMemo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The mathematics on display: the preview of a pass and its step notes, built a few
    entries per block on the audio thread, and the step sounding now.

    The editor reads it without a lock, so every shared field is atomic (relaxed; the
    orderings live in the source file). A rebuild bumps a generation the reader checks;
    the current point is written only under its own sequence lock, by its three writers.
*/
class MathScopePublisher
{
public:
    static constexpr int scopeLength = 128;

    MathScopePublisher() noexcept;

    /** Starts a new rebuild from scratch and builds the first entries. */
    void prepare (const SettingsSnapshot& settings, int baseKey, int maxBlockSize) noexcept;

    /** Follows the block's settings and key: a change starts a rebuild; a few entries
        are built per block, more for longer blocks. */
    void build (const SettingsSnapshot& settings, int baseKey, int numSamples) noexcept;

    /** The step sounding now (note -1 when its gate is closed). */
    void publishCurrentStep (float x, float y, int32_t note, int32_t step) noexcept;

    /** No step sounds. */
    void clearCurrentStep() noexcept;

    /** The position of the step in the pass, 0 .. 127, or -1. */
    void setPlayhead (int position) noexcept                { playhead = position; }

    /** A consistent copy of everything on display; any thread, lock-free. */
    MathScopeSnapshot getSnapshot() const;

    /** How many step notes of the rebuild are filled; audio thread. */
    int getStepFillIndex() const noexcept                   { return stepFillIndex; }

    /** How many preview entries of the rebuild are filled; audio thread. */
    int getPreviewFillIndex() const noexcept                { return previewFillIndex; }

private:
    void resetCurrentPoint() noexcept;

    std::array<std::atomic<float>, scopeLength> previewValues;
    std::array<std::atomic<float>, scopeLength> previewGates;
    std::array<std::atomic<float>, scopeLength> previewVelocities;
    std::array<std::atomic<int32_t>, scopeLength> stepNotes;
    std::array<std::atomic<float>, scopeLength> stepVelocities;
    std::atomic<float> currentX { 0.0f };
    std::atomic<float> currentY { 0.0f };
    std::atomic<int32_t> currentNote { -1 };
    std::atomic<uint64_t> currentPointSequence { 0 };
    std::atomic<uint64_t> scopeGeneration { 0 };
    std::atomic<int32_t> playhead { -1 };
    std::atomic<int32_t> currentStep { -1 };
    std::atomic<int32_t> scopePointCount { 16 };
    std::atomic<int32_t> scopeBaseNote { 60 };
    std::atomic<int32_t> scopeFamily { 0 };
    std::atomic<int32_t> scopeSystem { 0 };
    std::atomic<int32_t> computedPointCount { 0 };
    std::atomic<float> scopeRateBeats { 0.25f };
    std::atomic<float> scopeGateLength { 0.72f };

    // the builder's own state, audio thread only
    uint64_t scopeSettingsHash = 0;
    int32_t previewFillIndex = scopeLength;
    int32_t stepFillIndex = scopeLength;
    int32_t scopeCountdown = 0;
    StepPointMemo pointMemo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathScopePublisher)
};
