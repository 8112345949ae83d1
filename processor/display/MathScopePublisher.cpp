/*
 * Builds what the editor shows of the mathematics, on the audio thread. Each block, build hashes
 * the settings the display depends on. A change clears the step notes and bumps a generation, and
 * roughly every 64 samples a small batch of preview entries and step notes is evaluated through
 * the point memo. The current step is written under a sequence counter that is odd while a write
 * is in progress. getSnapshot copies the arrays until the generation is the same before and after,
 * then copies the current point until the sequence is even and unchanged.
 */
#include "MathScopePublisher.h"

#include "../math/StepMapping.h"
#include "../sequencer/StepSequencer.h"

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    // Rounds to steps of 1e-4, so 0.50001 and 0.50004 both give 5000 and hash alike, and do not
    // start a rebuild.
    uint32_t quantiseForHash (float x) noexcept
    {
        return (uint32_t) juce::roundToInt (x * 10000.0f);
    }

    // Sign-extends through int64_t, so -1 hashes as all ones rather than as 0xFFFFFFFF.
    uint64_t hashOf (uint64_t h, int32_t v) noexcept   { return hashCombine (h, (uint64_t) (int64_t) v); }
    uint64_t hashOf (uint64_t h, float v) noexcept     { return hashCombine (h, (uint64_t) quantiseForHash (v)); }

    /** The settings the display depends on; the rate, gate and sound settings are left out. */
    uint64_t scopeSettingsHashOf (const SettingsSnapshot& s, int32_t base) noexcept
    {
        auto h = hashSeed;
        h = hashOf (h, s.mathFamily);
        h = hashOf (h, lyrandel::activeSystemIndex (s));
        h = hashOf (h, s.steps);
        h = hashOf (h, s.mathRange);
        h = hashOf (h, s.scale);
        h = hashOf (h, s.traversal);
        h = hashOf (h, s.wrapMode);
        h = hashOf (h, s.pitchMode);
        h = hashOf (h, base);
        h = hashOf (h, s.valueOffset);
        h = hashOf (h, s.valueCurve);
        h = hashOf (h, s.gateMode);
        h = hashOf (h, s.gateThreshold);
        h = hashOf (h, s.velocityMode);
        h = hashOf (h, s.velocityDepth);
        h = hashOf (h, s.waveFrequency);
        h = hashOf (h, s.waveWarp);
        h = hashOf (h, s.waveDamping);
        h = hashOf (h, s.waveModulation);
        h = hashOf (h, s.geometryAspect);
        h = hashOf (h, s.geometryRotation);
        h = hashOf (h, s.geometryOrder);
        h = hashOf (h, s.geometryScan);
        h = hashOf (h, s.sequenceModulus);
        h = hashOf (h, s.sequenceSeed);
        h = hashOf (h, s.sequenceStride);
        h = hashOf (h, s.sequenceVariant);
        h = hashOf (h, s.chaosSeedX);
        h = hashOf (h, s.chaosSeedY);
        h = hashOf (h, s.chaosEnergy);
        h = hashOf (h, s.chaosIterations);
        h = hashOf (h, s.bitShiftA);
        h = hashOf (h, s.bitShiftB);
        h = hashOf (h, s.bitMask);
        h = hashOf (h, s.bitStride);
        return h;
    }
}

//==============================================================================
MathScopePublisher::MathScopePublisher() noexcept
{
    for (size_t i = 0; i < (size_t) scopeLength; ++i)
    {
        previewValues[i].store (0.0f);
        previewGates[i].store (1.0f);
        previewVelocities[i].store (1.0f);
        stepNotes[i].store (-1);
        stepVelocities[i].store (1.0f);
    }
}

void MathScopePublisher::prepare (const SettingsSnapshot& settings, int baseKey, int maxBlockSize) noexcept
{
    resetCurrentPoint();

    // A reader whose copy straddles this bump sees two different generations and copies again.
    scopeGeneration.fetch_add (1, std::memory_order_release);
    // With the countdown at 0, the build below fills its first batch in this same call, starting
    // from index 0.
    scopeSettingsHash = 0;
    previewFillIndex = 0;
    stepFillIndex = 0;
    scopeCountdown = 0;

    build (settings, baseKey, maxBlockSize);
}

void MathScopePublisher::build (const SettingsSnapshot& settings, int baseKey, int numSamples) noexcept
{
    const auto& s = settings;
    // Rate and gate are outside the hash, so they are stored every block without starting a
    // rebuild.
    scopeRateBeats.store ((float) StepSequencer::beatsPerStep (s.rate), relaxed);
    scopeGateLength.store (s.gate, relaxed);

    const auto base = juce::jlimit (0, 127, baseKey);
    const auto h = scopeSettingsHashOf (s, base);
    // Clamped to 1 .. 128, so it always indexes within the step arrays.
    const auto pointCount = juce::jlimit (1, scopeLength, lyrandel::passLength (s, s.steps));

    if (h != scopeSettingsHash)
    {
        scopeSettingsHash = h;
        computedPointCount.store (0, relaxed);

        // release: a reader that sees the new generation sees the cleared count;
        // the fence: a reader that sees any entry written after it sees the new generation
        scopeGeneration.fetch_add (1, std::memory_order_release);
        std::atomic_thread_fence (std::memory_order_release);

        previewFillIndex = 0;
        stepFillIndex = 0;
        scopeFamily.store (s.mathFamily, relaxed);
        scopeSystem.store (lyrandel::activeSystemIndex (s), relaxed);
        scopePointCount.store (pointCount, relaxed);
        scopeBaseNote.store (base, relaxed);
        scopeCountdown = 0;

        for (int i = 0; i < scopeLength; ++i)
        {
            stepNotes[(size_t) i].store (-1, relaxed);
            stepVelocities[(size_t) i].store (1.0f, relaxed);
        }
    }

    // Blocks count down the samples. With 16-sample blocks, 64 goes to 48, 32, 16 and then 0, so
    // entries are built on every fourth block.
    scopeCountdown -= std::max (numSamples, 1);

    if (scopeCountdown > 0)
        return;

    scopeCountdown = 64;
    // Drops remembered points when a setting the evaluation reads has changed, before any pointAt
    // below.
    pointMemo.follow (s);
    // positions through the memo: a pass has at most 64 distinct indices
    const auto pointAt = [this, &s] (int32_t position)
    {
        // The traversal turns a pass position into an index, and the memo evaluates each index at
        // most once.
        return pointMemo.at (s, lyrandel::traverseStep (s, position, s.steps), s.steps);
    };

    const auto previousRawOf = [&s, &pointAt] (int32_t position)
    {
        // Pitch mode 2 shapes a value against the previous position's raw z. Other modes pass 0.
        return s.pitchMode == 2 ? pointAt (lyrandel::wrappingSub (position, 1)).z : 0.0;
    };

    // Longer blocks build more per pass. A 256-sample block gives 4 preview entries and up to 4
    // step notes, so the 128 preview entries take 32 passes.
    const int batch = numSamples <= 32 ? 1 : numSamples <= 128 ? 2 : numSamples <= 512 ? 4 : 8;

    for (int done = 0; previewFillIndex < scopeLength && done < batch; ++done, ++previewFillIndex)
    {
        const auto i = (size_t) previewFillIndex;
        // Spreads the 128 preview slots over the pass. With 16 points, slot 64 maps to round (15 ×
        // 64 / 127) = 8, and slot 127 maps to 15.
        const auto step = juce::roundToInt ((double) std::max (pointCount - 1, 1) * ((double) previewFillIndex / 127.0));
        const auto z = pointAt (step).z;
        const auto value = lyrandel::shapeValue (s, z, step, s.steps, previousRawOf (step));

        // Clamped to -1 .. 1 for the display, after gate and velocity have already seen the
        // unclamped value.
        previewValues[i].store ((float) juce::jlimit (-1.0, 1.0, value), relaxed);
        previewGates[i].store (lyrandel::gateForStep (s, step, s.steps, value) ? 1.0f : 0.0f, relaxed);
        previewVelocities[i].store (lyrandel::velocityForStep (s, step, s.steps, value), relaxed);
    }

    for (int done = 0; stepFillIndex < pointCount && done < batch; ++done, ++stepFillIndex)
    {
        const auto j = stepFillIndex;
        const auto point = pointAt (j);
        const auto value = lyrandel::shapeValue (s, point.z, j, s.steps, previousRawOf (j));
        const auto gate = lyrandel::gateForStep (s, j, s.steps, value);

        // A closed gate stores -1, the header's sign for no note.
        stepNotes[(size_t) j].store (gate ? lyrandel::quantiseToScale (base, value, s.mathRange, s.scale) : -1, relaxed);
        stepVelocities[(size_t) j].store (lyrandel::velocityForStep (s, j, s.steps, value), relaxed);

        // Release after the last step note is written, so a reader that acquires the full count
        // also sees every note.
        if (j + 1 == pointCount)
            computedPointCount.store (pointCount, std::memory_order_release);
    }
}

//==============================================================================
void MathScopePublisher::publishCurrentStep (float x, float y, int32_t note, int32_t step) noexcept
{
    // Makes the sequence odd. The fence keeps the data stores below from becoming visible before
    // it.
    currentPointSequence.fetch_add (1, relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    // A non-finite coordinate becomes 0, and a finite one is clamped to -1 .. 1.
    currentX.store (std::isfinite (x) ? juce::jlimit (-1.0f, 1.0f, x) : 0.0f, relaxed);
    currentY.store (std::isfinite (y) ? juce::jlimit (-1.0f, 1.0f, y) : 0.0f, relaxed);
    currentNote.store (note, relaxed);
    currentStep.store (step, relaxed);
    // Makes the sequence even again. A reader that acquires this value sees all four stores.
    currentPointSequence.fetch_add (1, std::memory_order_release);
}

void MathScopePublisher::clearCurrentStep() noexcept
{
    // Only note and step are cleared, so X and Y keep the last position shown.
    currentPointSequence.fetch_add (1, relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    currentNote.store (-1, relaxed);
    currentStep.store (-1, relaxed);
    currentPointSequence.fetch_add (1, std::memory_order_release);
}

void MathScopePublisher::resetCurrentPoint() noexcept
{
    currentPointSequence.fetch_add (1, relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    currentX.store (0.0f, relaxed);
    currentY.store (0.0f, relaxed);
    currentNote.store (-1, relaxed);
    currentStep.store (-1, relaxed);
    currentPointSequence.fetch_add (1, std::memory_order_release);
}

MathScopeSnapshot MathScopePublisher::getSnapshot() const
{
    MathScopeSnapshot snapshot;
    uint64_t g1 = 0, g2 = 0;
    int32_t computed = 0;

    do
    {
        // Acquiring the generation first means the entries copied below are at least as new as it.
        g1 = scopeGeneration.load (std::memory_order_acquire);
        computed = computedPointCount.load (std::memory_order_acquire);

        for (size_t i = 0; i < (size_t) scopeLength; ++i)
        {
            snapshot.previewValues[i] = previewValues[i].load (relaxed);
            snapshot.previewGates[i] = previewGates[i].load (relaxed);
            snapshot.previewVelocities[i] = previewVelocities[i].load (relaxed);
            snapshot.stepNotes[i] = stepNotes[i].load (relaxed);
            snapshot.stepVelocities[i] = stepVelocities[i].load (relaxed);
        }

        snapshot.pointCount = juce::jlimit (0, scopeLength, scopePointCount.load (relaxed));
        snapshot.baseNote = juce::jlimit (0, 127, scopeBaseNote.load (relaxed));
        snapshot.family = scopeFamily.load (relaxed);
        snapshot.system = scopeSystem.load (relaxed);

        // Orders the relaxed entry loads before the second generation load, so a rebuild that
        // started during the copy is detected.
        std::atomic_thread_fence (std::memory_order_acquire);
        g2 = scopeGeneration.load (relaxed);
    }
    while (g1 != g2);

    // Not ready until this generation's step notes are all filled. A count of 0 after a rebuild
    // stays not ready.
    snapshot.ready = snapshot.pointCount > 0 && computed >= snapshot.pointCount;
    snapshot.rateBeats = (double) scopeRateBeats.load (relaxed);
    // Kept within 0.01 .. 1.
    snapshot.gateLength = juce::jlimit (0.01f, 1.0f, scopeGateLength.load (relaxed));

    uint64_t s1 = 0, s2 = 0;

    do
    {
        // Waits out a writer that is in the middle of an update.
        do
            s1 = currentPointSequence.load (std::memory_order_acquire);
        while ((s1 & 1u) != 0);

        snapshot.currentX = currentX.load (relaxed);
        snapshot.currentY = currentY.load (relaxed);
        snapshot.currentNote = currentNote.load (relaxed);
        snapshot.currentStep = currentStep.load (relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);
        s2 = currentPointSequence.load (relaxed);
    }
    while (s1 != s2);

    snapshot.generation = g2;
    // Read outside both copy loops, so it is not tied to the same moment as the current point.
    snapshot.playhead = playhead.load (relaxed);
    return snapshot;
}
