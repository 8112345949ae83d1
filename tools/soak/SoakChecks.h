#pragma once

#include "SoakSession.h"
#include "SoakTarget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lyrandel::soak
{

/** The limits the output is held to.

    maxAbsSample: a runaway detector, not a loudness limit. One voice leaves its oscillators
    at 0.34 at most, full drive takes it to about 1 and the resonant filter (k down to 0.16)
    to about 6; the 1 / sqrt (n) normaliser lets 24 of them sum to some 30 when in phase; the
    reverb at size 1 rings a comb-frequency tone up to about 18 times, the delay's feedback
    (0.88 at most) adds up to 8 times, and the output gain doubles it. Random sessions reach
    about 15 (reverb size 1, mix near 1, +6 dB); an unstable filter or a feedback loop that
    runs away passes 64 within a few blocks.

    silence: once the keys are up, the releases over and the delay and reverb cleared, the
    engine renders exact zeros; the threshold only leaves room for a gain ramp's last step.
*/
struct SoakLimits
{
    static constexpr float maxAbsSample = 64.0f;
    static constexpr float silence = 1.0e-5f;
};

/** Where a block came from, for the failure report. */
struct BlockContext
{
    uint64_t seed = 0;
    int64_t actionIndex = 0;
    const Action* action = nullptr;
};

/** Counts over one instance's output. */
struct OutputStats
{
    int64_t blocks = 0;
    int64_t samples = 0;
    double audioSeconds = 0.0;
    float peak = 0.0f;
    int64_t nonFiniteSamples = 0;
    int64_t samplesOverBound = 0;
    int64_t noteOns = 0;
    int64_t unmatchedNoteOffs = 0;   ///< note-offs of a note not sounding: harmless, counted
    int64_t allocations = -1;        ///< -1 when not counted
    int64_t locks = -1;
};

/** The checks on the output of one instance, fed block by block: finite samples within the
    bound, silence where expected, every generated note-on followed by its note-off (one note
    at a time, channel 1, nothing else sent), no allocation and no lock in the processor's
    callback, and a fingerprint of everything for replays.
*/
class OutputChecks
{
public:
    /** Takes one block at the instance's current sample rate. */
    void checkBlock (const BlockOutput& block, double sampleRate, const BlockContext& context);

    /** From now on every sample must be silent. */
    void expectSilence() noexcept                       { silenceExpected = true; }

    /** The checks that hold at the end of a session: no generated note left sounding. */
    void finish (const BlockContext& context);

    const std::vector<std::string>& getFailures() const noexcept   { return failures; }
    int64_t getFailureCount() const noexcept            { return failureCount; }
    const OutputStats& getStats() const noexcept        { return stats; }

    /** 64-bit FNV-1a over every sample's bits and every MIDI byte with its position. */
    uint64_t getFingerprint() const noexcept            { return fingerprint; }

    /** How many failures are kept as text; the rest are only counted. */
    static constexpr int maxReportedFailures = 12;

private:
    void fail (const BlockContext& context, const std::string& what);
    void checkAudio (const BlockOutput& block, const BlockContext& context);
    void checkMidi (const BlockOutput& block, const BlockContext& context);
    void hash (const void* data, size_t size) noexcept;

    OutputStats stats;
    bool silenceExpected = false;
    std::array<int, 16 * 128> sounding {};
    std::array<int64_t, 16 * 128> noteOnAction {};
    int numSounding = 0;
    std::vector<std::string> failures;
    int64_t failureCount = 0;
    uint64_t fingerprint = 0xcbf29ce484222325ull;
};

} // namespace lyrandel::soak
