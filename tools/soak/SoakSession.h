#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lyrandel::soak
{

/** What kind of session to generate. */
struct SessionOptions
{
    uint64_t seed = 1;

    /** Audio rendered before the wind-down, summed over the instances, in seconds at each block's own rate. */
    double audioSeconds = 20.0;

    /** Instances played side by side, each with its own rate, layout, transport and MIDI. */
    int numInstances = 2;

    /** In-process sessions also request resets and stamp events at or after the end of a block,
        which a VST3 host never does.
    */
    bool inProcess = false;

    /** Parameter values that are not numbers at all, beside those outside 0..1. */
    bool nonFiniteParameterValues = true;

    /** Silence rendered after the wind-down releases every key, before the tails are cut;
        the longest release is 10 s.
    */
    double tailSeconds = 10.5;
};

/** One thing a host does to an instance. */
enum class ActionKind
{
    prepare,         ///< number: sample rate, integer: largest block size
    release,
    setLayout,       ///< integer: output channels, 1 or 2; only while released
    setParameter,    ///< integer: index in parameterIds, number: normalised value (may lie outside 0..1)
    setBypassed,     ///< integer: 1 on, 0 off
    midi,            ///< bytes, integer: sample offset in the next block
    setTempo,        ///< number: BPM, NaN for a play head without tempo
    setPlaying,      ///< integer: 1 playing, 0 stopped
    attachPlayHead,  ///< integer: 1 attached, 0 no play head at all
    saveState,       ///< integer: slot
    restoreState,    ///< integer: slot (saved earlier by any instance)
    requestReset,
    setProgram,      ///< integer: program index
    runBlock,        ///< integer: sample count
    expectSilence    ///< from here on the instance's output must be silent
};

/** One action of a session, aimed at one instance. */
struct Action
{
    ActionKind kind = ActionKind::runBlock;
    int instance = 0;
    int integer = 0;
    double number = 0.0;
    std::array<uint8_t, 12> bytes {};
    int numBytes = 0;
};

/** A whole session: what happens to every instance, in order, ending with a wind-down that
    releases every key, lets the tails run and then expects silence.
*/
struct Session
{
    SessionOptions options;
    std::vector<Action> actions;
    int numInstances = 0;
    int numStateSlots = 0;
};

/** The session a seed gives: the same options always give the same actions. */
Session generateSession (const SessionOptions& options);

/** A line a failure report can quote, e.g. "#1 midi 90 3c 7f at 511". */
std::string describe (const Action& action);

} // namespace lyrandel::soak
