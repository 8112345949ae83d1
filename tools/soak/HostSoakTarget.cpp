/*
 * Adapts a loaded plug-in host to the soak target interface. Each call forwards to PluginHost and
 * turns its juce::Result into a std::string that is empty on success. runBlock renders one block,
 * copies the MIDI the host produced during it with positions relative to the block's start, clears
 * the host's rendered output, and then points the caller at the host's last block.
 * runSessionThroughHost loads one instance per session instance and hands them all to runSession.
 */
#include "HostSoakTarget.h"

namespace lyrandel::soak
{

// A target is made only when loading succeeds; otherwise the result is null and error holds
// PluginHost::load's message.
std::unique_ptr<HostSoakTarget> HostSoakTarget::load (const juce::File& bundle, juce::String& error)
{
    auto loaded = host::PluginHost::load (bundle, error);

    if (loaded == nullptr)
        return nullptr;

    return std::unique_ptr<HostSoakTarget> (new HostSoakTarget (std::move (loaded)));
}

HostSoakTarget::HostSoakTarget (std::unique_ptr<host::PluginHost> loaded)
    : host (std::move (loaded))
{
    // A soak renders far more than anyone wants to keep.
    host->setCollectingAudio (false);
}

std::string HostSoakTarget::prepare (double sampleRate, int largestBlockSize)
{
    return host->prepare (sampleRate, largestBlockSize).getErrorMessage().toStdString();
}

void HostSoakTarget::release()
{
    host->release();
}

std::string HostSoakTarget::setOutputChannels (int numChannels)
{
    // Any count other than 1 asks for stereo, so 0 or 4 channels also give stereo.
    const auto layout = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    return host->setOutputLayout (layout).getErrorMessage().toStdString();
}

std::string HostSoakTarget::setParameter (const char* id, double normalisedValue)
{
    auto* parameter = host->findParameter (id);

    if (parameter == nullptr)
        return std::string ("no parameter ") + id;

    // Straight to the hosted parameter: the test host's own setter refuses values outside
    // 0..1, which a careless host may still send.
    parameter->setValueNotifyingHost ((float) normalisedValue);
    return {};
}

std::string HostSoakTarget::setBypassed (bool shouldBeBypassed)
{
    return host->setBypassed (shouldBeBypassed).getErrorMessage().toStdString();
}

void HostSoakTarget::addMidi (const uint8_t* bytes, int numBytes, int offset)
{
    // The offset counts from the host's current sample position, so an offset of 10 at position
    // 2048 queues the event at 2048 + 10 = 2058.
    host->addMidiEvent (juce::MidiMessage (bytes, numBytes), host->getSamplePosition() + offset);
}

void HostSoakTarget::setTempo (std::optional<double> bpm)
{
    host->getPlayHead().setTempo (bpm);
}

void HostSoakTarget::setPlaying (bool shouldPlay)
{
    host->getPlayHead().setPlaying (shouldPlay);
}

void HostSoakTarget::attachPlayHead (bool shouldAttach)
{
    host->setPlayHeadAttached (shouldAttach);
}

std::vector<uint8_t> HostSoakTarget::saveState()
{
    const auto state = host->saveState();
    const auto* data = static_cast<const uint8_t*> (state.getData());
    return { data, data + state.getSize() };
}

void HostSoakTarget::restoreState (const std::vector<uint8_t>& state)
{
    host->restoreState (juce::MemoryBlock (state.data(), state.size()));
}

void HostSoakTarget::requestReset()
{
    // Not reachable through VST3; a restored state requests one instead.
}

void HostSoakTarget::setProgram (int index)
{
    auto& instance = host->getInstance();

    // An index out of range is ignored, as is any index when the instance has no programs.
    if (juce::isPositiveAndBelow (index, instance.getNumPrograms()))
        instance.setCurrentProgram (index);
}

std::string HostSoakTarget::runBlock (int numSamples, BlockOutput& output)
{
    // Both are read before rendering: the start is subtracted from the event positions below, and
    // the bypass state reported is the one the block was rendered under.
    const auto start = host->getSamplePosition();
    const auto bypassed = host->isBypassed();

    if (auto result = host->runBlock (numSamples); result.failed())
        return result.getErrorMessage().toStdString();

    midi.clear();

    for (const auto& event : host->getMidiOutput())
    {
        const auto* data = event.message.getRawData();
        // With a block start of 1024, an event at 1100 is reported at offset 76.
        midi.push_back ({ (int) (event.samplePosition - start),
                          std::vector<uint8_t> (data, data + event.message.getRawDataSize()) });
    }

    // The events are copied first; clearing here means the next block's MIDI output holds only its
    // own events.
    host->clearRenderedOutput();

    const auto& block = host->getLastBlock();
    // Taking the smaller count keeps the read pointers within the buffer's channels.
    const auto numOutputs = std::min (host->getInstance().getTotalNumOutputChannels(), block.getNumChannels());
    channelPointers.clear();

    for (int channel = 0; channel < numOutputs; ++channel)
        channelPointers.push_back (block.getReadPointer (channel));

    // The output points into this object's members and the host's last block, so it is valid only
    // until the next runBlock.
    output.channels = channelPointers.data();
    output.numChannels = numOutputs;
    output.numSamples = numSamples;
    output.midi = &midi;
    output.bypassed = bypassed;
    return {};
}

} // namespace lyrandel::soak

namespace lyrandel::soak
{

SoakReport runSessionThroughHost (const juce::File& bundle, const Session& session, const RunOptions& options)
{
    std::vector<std::unique_ptr<HostSoakTarget>> instances;
    std::vector<SoakTarget*> targets;

    for (int i = 0; i < session.numInstances; ++i)
    {
        juce::String error;
        instances.push_back (HostSoakTarget::load (bundle, error));

        // The first failed load returns a report with one failure, and any instances already
        // loaded are freed on return.
        if (instances.back() == nullptr)
        {
            SoakReport report;
            report.seed = session.options.seed;
            report.failures.push_back ("loading " + bundle.getFullPathName().toStdString() + " failed: " + error.toStdString());
            report.failureCount = 1;
            return report;
        }

        targets.push_back (instances.back().get());
    }

    // The targets are non-owning pointers; instances keeps the hosts alive until runSession
    // returns.
    return runSession (session, targets, options);
}

} // namespace lyrandel::soak
