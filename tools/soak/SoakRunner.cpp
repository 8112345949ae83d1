/*
 * Plays a generated session's actions in order against one target per instance, feeds each
 * rendered block to that instance's output checks, and condenses the outcome into a SoakReport.
 * runSession walks the action list once on the calling thread and sends each action to the target
 * named by its instance index. Save-state slots are shared, so any instance may restore what
 * another saved. The watchdog is ticked before every action and its message quotes the action in
 * progress. The first refusal from a target stops the walk; then every instance's checks are
 * finished and their stats, failures and fingerprints are merged in instance order.
 */
#include "SoakRunner.h"

#include "SoakParameters.h"
#include "SoakWatchdog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace lyrandel::soak
{

std::string SoakReport::toString() const
{
    char line[512];
    // The figures go through a fixed 512-byte buffer, where snprintf cuts a longer line short. The
    // failures are appended as std::string afterwards, so they are never cut.
    std::snprintf (line, sizeof (line),
                   "seed %llu: %s; %.1f s of audio in %lld blocks, %.1f s wall; peak %.4f; "
                   "%lld generated note-ons, %lld unmatched note-offs; allocations %lld, locks %lld "
                   "(-1: not counted); fingerprint %016llx",
                   (unsigned long long) seed, passed() ? "passed" : "FAILED", totals.audioSeconds,
                   (long long) totals.blocks, wallSeconds, (double) totals.peak, (long long) totals.noteOns,
                   (long long) totals.unmatchedNoteOffs, (long long) totals.allocations, (long long) totals.locks,
                   (unsigned long long) fingerprint);

    std::string text = line;

    for (const auto& failure : failures)
        text += "\n  " + failure;

    // failures holds only the kept messages while failureCount counts them all; with 12 counted
    // and 5 kept the tail reads "... and 7 more".
    if (failureCount > (int64_t) failures.size())
        text += "\n  ... and " + std::to_string (failureCount - (int64_t) failures.size()) + " more";

    return text;
}

namespace
{
    /** What the runner tracks of an instance beside its checks. */
    struct InstanceRun
    {
        OutputChecks checks;
        // Rate the checks use until the instance's first prepare action replaces it; generated
        // sessions prepare every instance before its first block.
        double sampleRate = 44100.0;
    };

    void addTotals (OutputStats& totals, const OutputStats& s)
    {
        totals.blocks += s.blocks;
        totals.samples += s.samples;
        totals.audioSeconds += s.audioSeconds;
        totals.peak = std::max (totals.peak, s.peak);
        totals.nonFiniteSamples += s.nonFiniteSamples;
        totals.samplesOverBound += s.samplesOverBound;
        totals.noteOns += s.noteOns;
        totals.unmatchedNoteOffs += s.unmatchedNoteOffs;

        // -1 marks a count the target could not take. The first counted instance lifts the total
        // from -1 to 0 before adding, so totals fed -1, then 3, then -1 end at 3, and an uncounted
        // instance never lowers them.
        if (s.allocations >= 0)
            totals.allocations = std::max<int64_t> (totals.allocations, 0) + s.allocations;

        if (s.locks >= 0)
            totals.locks = std::max<int64_t> (totals.locks, 0) + s.locks;
    }
}

SoakReport runSession (const Session& session, const std::vector<SoakTarget*>& targets, const RunOptions& options)
{
    const auto started = std::chrono::steady_clock::now();

    SoakReport report;
    report.seed = session.options.seed;

    // Each action indexes targets by its instance number, so a mismatch is refused before anything
    // runs.
    if ((int) targets.size() != session.numInstances)
    {
        report.failures.push_back ("the session needs " + std::to_string (session.numInstances) + " instances");
        report.failureCount = 1;
        return report;
    }

    std::vector<InstanceRun> instances ((size_t) session.numInstances);
    // All instances share these slots, which start empty; a restore from a slot nothing has saved
    // into is skipped below.
    std::vector<std::optional<std::vector<uint8_t>>> stateSlots ((size_t) session.numStateSlots);
    // Index of the action in progress, quoted by the watchdog's message; it is stored before each
    // dispatch so a hang names the action that stalled.
    std::atomic<int64_t> current { 0 };

    SoakWatchdog watchdog (options.hangSeconds, [&]
    {
        const auto index = current.load();
        return "seed " + std::to_string (session.options.seed) + ", action " + std::to_string (index) + " ["
               + describe (session.actions[(size_t) index]) + "]";
    });

    std::vector<std::string> errors;
    BlockOutput output;

    const auto targetError = [&] (int64_t index, const std::string& error)
    {
        errors.push_back ("seed " + std::to_string (session.options.seed) + ", action " + std::to_string (index)
                          + " [" + describe (session.actions[(size_t) index]) + "]: " + error);
    };

    // The walk stops at the first refusal, so errors holds at most one entry and the later
    // actions, wind-down included, are not played.
    for (int64_t index = 0; index < (int64_t) session.actions.size() && errors.empty(); ++index)
    {
        current.store (index);
        watchdog.tick();

        const auto& action = session.actions[(size_t) index];
        auto& target = *targets[(size_t) action.instance];
        auto& instance = instances[(size_t) action.instance];
        std::string error;

        switch (action.kind)
        {
            case ActionKind::prepare:
                error = target.prepare (action.number, action.integer);
                // Recorded even when prepare fails, because that error ends the walk anyway; every
                // later block is checked at this rate.
                instance.sampleRate = action.number;
                break;

            case ActionKind::release:        target.release(); break;

            case ActionKind::setLayout:      error = target.setOutputChannels (action.integer); break;
            case ActionKind::setParameter:   error = target.setParameter (parameterIds[(size_t) action.integer], action.number); break;
            case ActionKind::setBypassed:    error = target.setBypassed (action.integer != 0); break;
            case ActionKind::midi:           target.addMidi (action.bytes.data(), action.numBytes, action.integer); break;

            case ActionKind::setTempo:
                target.setTempo (std::isnan (action.number) ? std::nullopt : std::optional<double> (action.number));
                break;

            case ActionKind::setPlaying:     target.setPlaying (action.integer != 0); break;
            case ActionKind::attachPlayHead: target.attachPlayHead (action.integer != 0); break;
            case ActionKind::saveState:      stateSlots[(size_t) action.integer] = target.saveState(); break;

            case ActionKind::restoreState:
                if (const auto& state = stateSlots[(size_t) action.integer])
                    target.restoreState (*state);

                break;

            case ActionKind::requestReset:   target.requestReset(); break;
            case ActionKind::setProgram:     target.setProgram (action.integer); break;
            case ActionKind::expectSilence:  instance.checks.expectSilence(); break;

            case ActionKind::runBlock:
                // Cleared so the previous block's data cannot reach the checks.
                output = {};
                error = target.runBlock (action.integer, output);

                // A refused block is not checked; its error ends the walk instead.
                if (error.empty())
                    instance.checks.checkBlock (output, instance.sampleRate, { session.options.seed, index, &action });

                break;
        }

        if (! error.empty())
            targetError (index, error);
    }

    // These start at -1 and stay "not counted" unless some instance reports a count.
    report.totals.allocations = -1;
    report.totals.locks = -1;
    report.fingerprint = 0xcbf29ce484222325ull;

    for (auto& instance : instances)
    {
        // The end-of-session checks are tagged with the index one past the last action and with no
        // action.
        instance.checks.finish ({ session.options.seed, (int64_t) session.actions.size(), nullptr });
        addTotals (report.totals, instance.checks.getStats());

        for (const auto& failure : instance.checks.getFailures())
            report.failures.push_back (failure);

        report.failureCount += instance.checks.getFailureCount();
        // Each fingerprint is xored in and then multiplied, so the result depends on the instance
        // order as well as on each instance's audio and MIDI.
        report.fingerprint = (report.fingerprint ^ instance.checks.getFingerprint()) * 0x100000001b3ull;
    }

    // Host refusals go ahead of the checks' failures, so the report leads with them.
    for (const auto& error : errors)
        report.failures.insert (report.failures.begin(), "the host refused: " + error);

    report.failureCount += (int64_t) errors.size();
    report.wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    return report;
}

} // namespace lyrandel::soak
