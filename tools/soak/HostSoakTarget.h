#pragma once

#include "SoakRunner.h"
#include "SoakTarget.h"

#include "host/PluginHost.h"

#include <memory>

namespace lyrandel::soak
{

/** A soak target that is the built bundle, loaded and driven through the test host as a DAW
    drives it: parameters, MIDI and bypass pass through JUCE's VST3 hosting and client.
*/
class HostSoakTarget final : public SoakTarget
{
public:
    /** Loads the bundle; returns nullptr and sets error when that fails. */
    static std::unique_ptr<HostSoakTarget> load (const juce::File& bundle, juce::String& error);

    std::string prepare (double sampleRate, int largestBlockSize) override;
    void release() override;
    std::string setOutputChannels (int numChannels) override;
    std::string setParameter (const char* id, double normalisedValue) override;
    std::string setBypassed (bool shouldBeBypassed) override;
    void addMidi (const uint8_t* bytes, int numBytes, int offset) override;
    void setTempo (std::optional<double> bpm) override;
    void setPlaying (bool shouldPlay) override;
    void attachPlayHead (bool shouldAttach) override;
    std::vector<uint8_t> saveState() override;
    void restoreState (const std::vector<uint8_t>& state) override;
    void requestReset() override;
    void setProgram (int index) override;
    std::string runBlock (int numSamples, BlockOutput& output) override;

    /** The test host underneath. */
    host::PluginHost& getHost() noexcept     { return *host; }

private:
    explicit HostSoakTarget (std::unique_ptr<host::PluginHost>);

    std::unique_ptr<host::PluginHost> host;
    std::vector<OutputMidiEvent> midi;
    std::vector<const float*> channelPointers;
};

} // namespace lyrandel::soak

namespace lyrandel::soak
{

/** Runs a session against fresh instances of the bundle, one per instance of the session.
    Call it from the thread that initialised JUCE.
*/
SoakReport runSessionThroughHost (const juce::File& bundle, const Session& session, const RunOptions& options = {});

} // namespace lyrandel::soak
