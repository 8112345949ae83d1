#pragma once

#include "SoakTarget.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

namespace lyrandel::soak
{

/** Watches the processor's own audio callback (processBlock, or processBlockBypassed while
    bypassed): told when the call starts and ends, it counts what happens inside (allocations,
    locks). The target calls it with the callback lock held.
*/
class ProcessBlockProbe
{
public:
    virtual ~ProcessBlockProbe() = default;

    virtual void enter (juce::AudioProcessor& processor) noexcept = 0;

    /** Ends the call; gives what was counted inside, -1 for what is not counted. */
    virtual void exit (int64_t& allocations, int64_t& locks) noexcept = 0;
};

/** The transport an in-process soak shows the processor: tempo or none, playing or not, and a
    position that moves on with the blocks while playing.
*/
class SoakPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double) position / sampleRate);

        if (bpm.has_value())
        {
            info.setBpm (*bpm);
            info.setPpqPosition ((double) position / sampleRate * *bpm / 60.0);
        }

        info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
        return info;
    }

    std::optional<double> bpm { 120.0 };
    bool playing = false;
    juce::int64 position = 0;
    double sampleRate = 44100.0;
};

/** A soak target that calls a processor in-process, as the framework's wrapper would: the
    callback lock held around processBlock, processBlockBypassed while bypassed. It reaches what
    a VST3 host cannot: program changes and clock in the processor's own MIDI, reset requests,
    and a probe inside the callback.
*/
class ProcessorSoakTarget final : public SoakTarget
{
public:
    /** Drives the processor; requestReset forwards reset requests to it, when given. */
    explicit ProcessorSoakTarget (std::unique_ptr<juce::AudioProcessor> processorToDrive,
                                  std::function<void (juce::AudioProcessor&)> requestResetFunction = {})
        : processor (std::move (processorToDrive)), resetFunction (std::move (requestResetFunction))
    {
        for (auto* parameter : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                parametersById[ranged->getParameterID().toStdString()] = ranged;

        processor->setPlayHead (&playHead);
    }

    ~ProcessorSoakTarget() override
    {
        release();
    }

    /** Watches every processBlock from now on; nullptr stops watching. */
    void setProbe (ProcessBlockProbe* newProbe) noexcept     { probe = newProbe; }

    juce::AudioProcessor& getProcessor() noexcept            { return *processor; }

    //==============================================================================
    std::string prepare (double sampleRate, int largestBlockSize) override
    {
        release();
        processor->setRateAndBufferSizeDetails (sampleRate, largestBlockSize);
        processor->prepareToPlay (sampleRate, largestBlockSize);
        storage.setSize (2, largestBlockSize);
        midiIn.ensureSize (65536);
        playHead.sampleRate = sampleRate;
        largestBlock = largestBlockSize;
        prepared = true;
        return {};
    }

    void release() override
    {
        if (prepared)
            processor->releaseResources();

        prepared = false;
    }

    std::string setOutputChannels (int numChannels) override
    {
        const auto wasPrepared = prepared;
        release();

        auto layout = processor->getBusesLayout();
        layout.getChannelSet (false, 0) = numChannels == 1 ? juce::AudioChannelSet::mono()
                                                            : juce::AudioChannelSet::stereo();

        if (! processor->setBusesLayout (layout))
            return "the processor refused " + std::to_string (numChannels) + " output channel(s)";

        return wasPrepared ? prepare (processor->getSampleRate(), largestBlock) : std::string();
    }

    std::string setParameter (const char* id, double normalisedValue) override
    {
        const auto it = parametersById.find (id);

        if (it == parametersById.end())
            return std::string ("no parameter ") + id;

        it->second->setValueNotifyingHost ((float) normalisedValue);
        return {};
    }

    std::string setBypassed (bool shouldBeBypassed) override
    {
        bypassed = shouldBeBypassed;
        return {};
    }

    void addMidi (const uint8_t* bytes, int numBytes, int offset) override
    {
        midiIn.addEvent (bytes, numBytes, offset);
    }

    void setTempo (std::optional<double> bpm) override      { playHead.bpm = bpm; }
    void setPlaying (bool shouldPlay) override              { playHead.playing = shouldPlay; }
    void attachPlayHead (bool shouldAttach) override        { processor->setPlayHead (shouldAttach ? &playHead : nullptr); }

    std::vector<uint8_t> saveState() override
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        const auto* data = static_cast<const uint8_t*> (state.getData());
        return { data, data + state.getSize() };
    }

    void restoreState (const std::vector<uint8_t>& state) override
    {
        processor->setStateInformation (state.data(), (int) state.size());
    }

    void requestReset() override
    {
        if (resetFunction)
            resetFunction (*processor);
    }

    void setProgram (int index) override
    {
        processor->setCurrentProgram (index);
        [[maybe_unused]] const auto name = processor->getProgramName (index);
    }

    std::string runBlock (int numSamples, BlockOutput& output) override
    {
        if (! prepared)
            return "a block before prepare";

        if (numSamples < 0 || numSamples > largestBlock)
            return "a block of " + std::to_string (numSamples) + " samples, prepared for " + std::to_string (largestBlock);

        const auto numChannels = processor->getTotalNumOutputChannels();
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), numChannels, numSamples);

        // A host's buffer holds whatever it held before; the processor must overwrite it all.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 1.0e30f, numSamples);

        int64_t allocations = -1, locks = -1;

        {
            const juce::ScopedLock callbackLock (processor->getCallbackLock());

            if (probe != nullptr)
                probe->enter (*processor);

            if (bypassed)
                processor->processBlockBypassed (block, midiIn);
            else
                processor->processBlock (block, midiIn);

            if (probe != nullptr)
                probe->exit (allocations, locks);
        }

        midiOut.clear();

        for (const auto metadata : midiIn)
            midiOut.push_back ({ metadata.samplePosition,
                                 std::vector<uint8_t> (metadata.data, metadata.data + metadata.numBytes) });

        midiIn.clear();

        if (playHead.playing)
            playHead.position += numSamples;

        channelPointers.clear();

        for (int channel = 0; channel < numChannels; ++channel)
            channelPointers.push_back (storage.getReadPointer (channel));

        output.channels = channelPointers.data();
        output.numChannels = numChannels;
        output.numSamples = numSamples;
        output.midi = &midiOut;
        output.bypassed = bypassed;
        output.allocations = allocations;
        output.locks = locks;
        return {};
    }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
    std::function<void (juce::AudioProcessor&)> resetFunction;
    std::map<std::string, juce::RangedAudioParameter*> parametersById;
    ProcessBlockProbe* probe = nullptr;

    SoakPlayHead playHead;
    bool prepared = false;
    bool bypassed = false;
    int largestBlock = 0;

    juce::AudioBuffer<float> storage;
    juce::MidiBuffer midiIn;
    std::vector<OutputMidiEvent> midiOut;
    std::vector<const float*> channelPointers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorSoakTarget)
};

} // namespace lyrandel::soak
