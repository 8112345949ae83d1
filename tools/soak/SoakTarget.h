#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lyrandel::soak
{

/** A MIDI message the instance produced, at a sample of its block. */
struct OutputMidiEvent
{
    int position = 0;
    std::vector<uint8_t> bytes;
};

/** What one block gave back. The pointers stay valid until the next call on the target. */
struct BlockOutput
{
    const float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
    const std::vector<OutputMidiEvent>* midi = nullptr;

    /** The framework's bypass ran instead of the processor: its MIDI is the host's own. */
    bool bypassed = false;

    /** Heap allocations and locks other than the callback lock inside the processor's
        processBlock, or -1 where they cannot be counted (through a VST3 host).
    */
    int64_t allocations = -1;
    int64_t locks = -1;
};

/** One instance the soak drives: the built bundle through the test host, or a processor
    called in-process. Everything is called from the one thread that runs the session.
    Calls that can fail return an error text, empty on success.
*/
class SoakTarget
{
public:
    virtual ~SoakTarget() = default;

    virtual std::string prepare (double sampleRate, int largestBlockSize) = 0;
    virtual void release() = 0;
    virtual std::string setOutputChannels (int numChannels) = 0;

    /** Sets a parameter by its text ID to a normalised value, which may lie outside 0..1 or be no number. */
    virtual std::string setParameter (const char* id, double normalisedValue) = 0;
    virtual std::string setBypassed (bool shouldBeBypassed) = 0;

    /** Queues a MIDI message for the next block, at a sample offset in it (possibly past its end). */
    virtual void addMidi (const uint8_t* bytes, int numBytes, int offset) = 0;

    virtual void setTempo (std::optional<double> bpm) = 0;
    virtual void setPlaying (bool shouldPlay) = 0;
    virtual void attachPlayHead (bool shouldAttach) = 0;

    virtual std::vector<uint8_t> saveState() = 0;
    virtual void restoreState (const std::vector<uint8_t>& state) = 0;

    /** The processor's own reset request; targets that cannot reach it do nothing. */
    virtual void requestReset() = 0;
    virtual void setProgram (int index) = 0;

    virtual std::string runBlock (int numSamples, BlockOutput& output) = 0;
};

} // namespace lyrandel::soak
