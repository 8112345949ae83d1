#pragma once

#include "host/PluginHost.h"

#include <limits>
#include <memory>
#include <vector>

namespace lyrandel::comparison
{

/** A parameter value in the parameter's own units or words ("900", "24 dB", "on"). */
struct Setting
{
    const char* id;
    const char* value;
};

/** Keys to play: all pressed at once, and, when `cycleSamples` is above 0, all released
    every cycle and pressed again `repressDelaySamples` later.
*/
struct KeySchedule
{
    std::vector<int> notes;
    int velocity = 100;
    juce::int64 cycleSamples = 0;
    juce::int64 repressDelaySamples = 0;
};

/** What one timed stretch of blocks cost, and the loudest sample it produced. */
struct StretchTiming
{
    juce::int64 numSamples = 0;
    double cpuSeconds = 0.0;    ///< the thread's CPU time spent inside runBlock
    double wallSeconds = 0.0;   ///< wall-clock time spent inside runBlock
    float peak = 0.0f;          ///< largest absolute output sample
    bool failed = false;        ///< a block was refused or produced a sample that is not finite
};

/** One plug-in under measurement: a VST3 bundle loaded through the test host, given a patch,
    playing a key schedule, and timed over stretches of blocks on the calling thread.
    Only the host's runBlock calls are timed; scheduling the keys and reading the output
    peak happen outside the clocks.
*/
class TimedPlugin
{
public:
    /** Loads the bundle and turns off the host's copy of the rendered audio. */
    static std::unique_ptr<TimedPlugin> load (const juce::File& bundle, juce::String& error);

    /** The plug-in's name as the host's scan reports it. */
    juce::String getName() const;

    /** Sets each parameter through the plug-in's own text parsing and checks that it reads back
        as asked (numbers within a small tolerance, words exactly). Fails at the first mismatch.
    */
    juce::Result apply (const std::vector<Setting>& settings);

    /** The parameters' current values as the plug-in writes them: "id value, id value, ...". */
    juce::String readBack (const std::vector<Setting>& settings) const;

    /** Activates the plug-in; blocks are then `blockSize` samples long. */
    juce::Result prepare (double sampleRate, int blockSize);

    /** Plays this schedule from the next block on (once per instance). */
    void play (const KeySchedule& schedule);

    /** Renders `numSamples` more samples in blocks and reports their cost. */
    StretchTiming run (juce::int64 numSamples);

private:
    explicit TimedPlugin (std::unique_ptr<host::PluginHost> pluginHost);

    void queueKeyEventsBefore (juce::int64 end);

    std::unique_ptr<host::PluginHost> host;
    int blockSize = 512;
    KeySchedule schedule;
    static constexpr auto never = std::numeric_limits<juce::int64>::max();
    juce::int64 nextPress = never, nextRelease = never;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimedPlugin)
};

} // namespace lyrandel::comparison
