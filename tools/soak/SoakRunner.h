#pragma once

#include "SoakChecks.h"
#include "SoakSession.h"
#include "SoakTarget.h"

#include <string>
#include <vector>

namespace lyrandel::soak
{

/** How a session is run. */
struct RunOptions
{
    /** A session that makes no progress for this long is taken for hung: reported, then aborted. */
    double hangSeconds = 120.0;
};

/** The outcome of one session over all its instances. */
struct SoakReport
{
    uint64_t seed = 0;
    std::vector<std::string> failures;   ///< the first few, with seed and action
    int64_t failureCount = 0;
    OutputStats totals;                  ///< summed over the instances (peak: the largest)
    uint64_t fingerprint = 0;            ///< of all instances' audio and MIDI, for replays
    double wallSeconds = 0.0;

    bool passed() const noexcept         { return failureCount == 0; }

    /** One line of figures, then the failures one per line. */
    std::string toString() const;
};

/** Runs a session against one target per instance (targets.size() must be session.numInstances)
    on the calling thread, checking every block, and ends with the end-of-session checks.
*/
SoakReport runSession (const Session& session, const std::vector<SoakTarget*>& targets,
                       const RunOptions& options = {});

} // namespace lyrandel::soak
