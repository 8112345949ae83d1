/*
 * Wraps one VST3 instance for the test host. load finds and creates it, and the constructor
 * indexes its parameters by ID and attaches the play head. The other methods set parameters,
 * bypass and output layout, queue MIDI, run blocks, and own the editor window and saved state.
 * Processing needs prepare first; each runBlock hands the plug-in the queued MIDI due in that
 * block and runs processBlock on a reused buffer. It then gathers output MIDI, peak and non-finite
 * counts and, while collecting, the audio. Layout queries and changes release a prepared plug-in
 * through ScopedInactive and prepare it again with the same settings.
 */
#include "PluginHost.h"

#include "ProgramList.h"
#include "WindowCapture.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace lyrandel::host
{

namespace
{
    /** Main-output layouts a description asks about. */
    const std::vector<juce::AudioChannelSet>& candidateOutputLayouts()
    {
        // Built once; this order is the order of outputLayouts in a report from describe.
        static const std::vector<juce::AudioChannelSet> layouts {
            juce::AudioChannelSet::mono(),
            juce::AudioChannelSet::stereo(),
            juce::AudioChannelSet::createLCR(),
            juce::AudioChannelSet::quadraphonic(),
            juce::AudioChannelSet::create5point1(),
            juce::AudioChannelSet::create7point1()
        };
        return layouts;
    }

    /** True for a plain number, optionally followed by the parameter's unit ("1800", "-6 dB", "2.5e-1"). */
    bool isPlainNumber (const juce::String& text, const juce::String& unit)
    {
        // Both texts are trimmed and the unit is dropped ignoring case before matching, so with
        // unit "dB" the text " -6 DB " is tested as "-6".
        auto t = text.trim();
        const auto trimmedUnit = unit.trim();

        if (trimmedUnit.isNotEmpty() && t.endsWithIgnoreCase (trimmedUnit))
            t = t.dropLastCharacters (trimmedUnit.length()).trimEnd();

        // Accepts forms such as "5", "5.", ".5" and "2.5e-1"; a thousands separator, an inner
        // space or a bare "." does not match.
        static const std::regex number (R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
        return std::regex_match (t.toStdString(), number);
    }

    /** True for a parameter with two steps that read Off and On (a hosted VST3 parameter
        does not say it is boolean).
    */
    bool isOnOff (const juce::AudioProcessorParameter& parameter)
    {
        // Reads the texts at normalised 0 and 1, at most 64 characters each; a two-step parameter
        // whose ends read anything else does not count as on/off.
        return parameter.getNumSteps() == 2
            && parameter.getText (0.0f, 64).equalsIgnoreCase ("off")
            && parameter.getText (1.0f, 64).equalsIgnoreCase ("on");
    }

    /** For an on/off parameter, the text it should read back for one of the usual words, if it is one. */
    std::optional<juce::String> onOffReading (const juce::AudioProcessorParameter& parameter, const juce::String& word)
    {
        if (! isOnOff (parameter))
            return std::nullopt;

        // Words match ignoring case. The result is the plug-in's own text for that end, so "YES"
        // on a parameter reading "On" gives "On" for setParameter to compare.
        if (juce::StringArray { "on", "yes", "true" }.contains (word, true))   return parameter.getText (1.0f, 64);
        if (juce::StringArray { "off", "no", "false" }.contains (word, true))  return parameter.getText (0.0f, 64);
        return std::nullopt;
    }

    /** Releases a prepared plug-in for the scope's length and prepares it again afterwards. */
    struct ScopedInactive
    {
        // The rate and block size are captured before releasing, so the destructor prepares with
        // the same values. An unprepared plug-in is left unprepared throughout.
        explicit ScopedInactive (PluginHost& h)
            : host (h), wasPrepared (h.isPrepared()), rate (h.getSampleRate()), blockSize (h.getMaxBlockSize())
        {
            if (wasPrepared)
                host.release();
        }

        ~ScopedInactive()
        {
            if (wasPrepared)
                host.prepare (rate, blockSize);
        }

        PluginHost& host;
        const bool wasPrepared;
        const double rate;
        const int blockSize;
    };
}

//==============================================================================
std::unique_ptr<PluginHost> PluginHost::load (const juce::File& bundle, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return nullptr;
    }

    auto formats = std::make_unique<juce::AudioPluginFormatManager>();
    // Only this format is added, so getFormat (0) below is the VST3 format.
    formats->addFormat (new juce::VST3PluginFormat());

    juce::OwnedArray<juce::PluginDescription> found;
    formats->getFormat (0)->findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    // When a bundle holds several types, only the first is used; it is copied because found owns
    // its descriptions and is destroyed on return. The 44100 Hz and 512 samples serve creation
    // only; the host starts unprepared.
    const auto description = *found.getFirst();
    auto instance = formats->createPluginInstance (description, 44100.0, 512, error);

    if (instance == nullptr)
    {
        // A failed creation may leave error empty, so a generic message is filled in.
        if (error.isEmpty())
            error = "could not create an instance of " + description.name;

        return nullptr;
    }

    error.clear();
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (formats), std::move (instance), description));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginFormatManager> formats,
                        std::unique_ptr<juce::AudioPluginInstance> newInstance,
                        const juce::PluginDescription& desc)
    : formatManager (std::move (formats)),
      instance (std::move (newInstance)),
      description (desc)
{
    // Keys are the text from getParameterId; emplace keeps the first parameter when two share a
    // key.
    for (auto* parameter : instance->getParameters())
        parametersById.emplace (getParameterId (*parameter), parameter);

    instance->setPlayHead (&playHead);
}

PluginHost::~PluginHost()
{
    // The editor goes first, while the instance is still prepared. Resources are then released and
    // the play head pointer dropped before the instance member is destroyed.
    closeEditor();
    release();
    instance->setPlayHead (nullptr);
}

//==============================================================================
PluginReport PluginHost::describe()
{
    PluginReport report;
    report.name = description.name;
    report.vendor = description.manufacturerName;
    report.version = description.version;
    report.category = description.category;
    report.format = description.pluginFormatName;
    report.file = description.fileOrIdentifier;
    report.isInstrument = description.isInstrument;
    report.acceptsMidi = instance->acceptsMidi();
    report.producesMidi = instance->producesMidi();
    report.programNames = readProgramNames (*instance);

    for (const auto isInput : { true, false })
    {
        auto& buses = isInput ? report.inputBuses : report.outputBuses;

        for (int i = 0; i < instance->getBusCount (isInput); ++i)
        {
            const auto* bus = instance->getBus (isInput, i);
            buses.push_back ({ bus->getName(), bus->getCurrentLayout(), bus->isEnabled() });
        }
    }

    for (const auto& layout : candidateOutputLayouts())
        report.outputLayouts.push_back ({ layout, supportsOutputLayout (layout) });

    // A VST3 plug-in gives its tail in samples, so the host can only ask once it is active.
    {
        // An unprepared plug-in is prepared with the current rate and block size only for this
        // query and released again, so describe leaves the prepared state as it found it.
        const auto wasPrepared = prepared;

        if (! wasPrepared)
            prepare (sampleRate, maxBlockSize);

        report.tailSeconds = instance->getTailLengthSeconds();

        if (! wasPrepared)
            release();
    }

    const auto* bypass = instance->getBypassParameter();

    for (auto* parameter : instance->getParameters())
    {
        ParameterReport p;
        p.index = parameter->getParameterIndex();
        p.id = getParameterId (*parameter);
        p.name = parameter->getName (1024);
        p.unit = parameter->getLabel();
        p.defaultValue = parameter->getDefaultValue();
        p.defaultText = parameter->getText (p.defaultValue, 1024);
        p.numSteps = parameter->getNumSteps();
        p.isDiscrete = parameter->isDiscrete();
        p.isBoolean = parameter->isBoolean();
        p.isAutomatable = parameter->isAutomatable();
        p.isBypass = parameter == bypass;
        report.parameters.push_back (p);
    }

    return report;
}

//==============================================================================
bool PluginHost::supportsOutputLayout (const juce::AudioChannelSet& layout)
{
    if (instance->getBusCount (false) == 0)
        return false;

    // A VST3 plug-in can only be asked about a layout while it is inactive.
    ScopedInactive inactive (*this);

    // Only the main output bus (index 0 of the outputs) changes; every other bus keeps its current
    // layout in the query.
    auto layouts = instance->getBusesLayout();
    layouts.getChannelSet (false, 0) = layout;
    return instance->checkBusesLayoutSupported (layouts);
}

juce::Result PluginHost::setOutputLayout (const juce::AudioChannelSet& layout)
{
    if (instance->getBusCount (false) == 0)
        return juce::Result::fail ("the plug-in has no output bus");

    // An unchanged layout returns before any release, so a prepared plug-in keeps running and the
    // kept output is not cleared.
    if (layout == getOutputLayout())
        return juce::Result::ok();

    {
        // The scope closes before the output is cleared, so the plug-in is prepared again first. A
        // refused layout returns from inside the scope and is still re-prepared, with the old
        // layout.
        ScopedInactive inactive (*this);

        auto layouts = instance->getBusesLayout();
        layouts.getChannelSet (false, 0) = layout;

        if (! instance->setBusesLayout (layouts))
            return juce::Result::fail ("the plug-in refused the output layout " + layout.getDescription());
    }

    // Kept audio of another channel count would not make one buffer.
    clearRenderedOutput();
    return juce::Result::ok();
}

juce::AudioChannelSet PluginHost::getOutputLayout() const
{
    return instance->getBusCount (false) > 0 ? instance->getChannelLayoutOfBus (false, 0)
                                             : juce::AudioChannelSet::disabled();
}

//==============================================================================
juce::String PluginHost::getParameterId (const juce::AudioProcessorParameter& parameter)
{
    // A hosted parameter gives its own ID; any other is keyed by its index as text, such as "7".
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    return juce::String (parameter.getParameterIndex());
}

juce::AudioProcessorParameter* PluginHost::findParameter (const juce::String& id) const
{
    if (const auto it = parametersById.find (id); it != parametersById.end())
        return it->second;

    // JUCE's VST3 client numbers a parameter by the hash of its text ID (kept positive).
    const auto vst3Id = juce::String (juce::VST3ClientExtensions::convertJuceParameterId (id, true));

    if (const auto it = parametersById.find (vst3Id); it != parametersById.end())
        return it->second;

    return nullptr;
}

juce::Result PluginHost::setParameter (const juce::String& id, const juce::String& valueText)
{
    auto* parameter = findParameter (id);

    if (parameter == nullptr)
        return juce::Result::fail ("no parameter " + id.quoted());

    const auto text = valueText.trim();
    // Whatever getValueForText returns is clamped to 0..1, so a number beyond the range lands at
    // the nearest end.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getValueForText (text));
    const auto readBack = parameter->getText (normalised, 1024);

    // Text the plug-in cannot parse still turns into some value (a choice list's first
    // entry, say), so the host checks the value reads back as what was asked for: a
    // number as a number (clamped or rounded to the range), a word as the same word.
    const auto onOff = onOffReading (*parameter, text);
    // A number is accepted when it reads back as a number, or on any on/off parameter. An on/off
    // word must read back as that parameter's matching end, and any other word as itself, ignoring
    // case. For choices "Sine" and "Saw", "Square" reading back as "Sine" is refused. With unit
    // "Hz", "20000" on a range ending at 2000 reads back "2000 Hz", a plain number, and is
    // accepted.
    const auto accepted = isPlainNumber (text, parameter->getLabel())
                            ? (isPlainNumber (readBack, parameter->getLabel()) || isOnOff (*parameter))
                            : (onOff.has_value() ? readBack == *onOff : readBack.equalsIgnoreCase (text));

    if (! accepted)
        return juce::Result::fail (text.quoted() + " is not a value of " + parameter->getName (1024).quoted());

    // The change goes through a gesture and setValueNotifyingHost, as a user's edit would.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
    return juce::Result::ok();
}

juce::Result PluginHost::setParameterNormalised (const juce::String& id, float normalisedValue)
{
    auto* parameter = findParameter (id);

    if (parameter == nullptr)
        return juce::Result::fail ("no parameter " + id.quoted());

    // Unlike setParameter, nothing is clamped: NaN, infinity and values outside 0..1 are refused
    // and the parameter is left unchanged.
    if (! std::isfinite (normalisedValue) || normalisedValue < 0.0f || normalisedValue > 1.0f)
        return juce::Result::fail ("a normalised value must lie in 0..1");

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalisedValue);
    parameter->endChangeGesture();
    return juce::Result::ok();
}

juce::String PluginHost::getParameterText (const juce::String& id) const
{
    if (auto* parameter = findParameter (id))
        return parameter->getCurrentValueAsText();

    return {};
}

std::optional<float> PluginHost::getParameterNormalised (const juce::String& id) const
{
    if (auto* parameter = findParameter (id))
        return parameter->getValue();

    return std::nullopt;
}

juce::Result PluginHost::setBypassed (bool shouldBeBypassed)
{
    auto* bypass = instance->getBypassParameter();

    if (bypass == nullptr)
        return juce::Result::fail ("the plug-in offers no bypass parameter");

    bypass->beginChangeGesture();
    // Writes 1 or 0; isBypassed reads the value back with a 0.5 threshold, and reads false when
    // there is no bypass parameter.
    bypass->setValueNotifyingHost (shouldBeBypassed ? 1.0f : 0.0f);
    bypass->endChangeGesture();
    return juce::Result::ok();
}

bool PluginHost::isBypassed() const
{
    const auto* bypass = instance->getBypassParameter();
    return bypass != nullptr && bypass->getValue() >= 0.5f;
}

//==============================================================================
void PluginHost::setPlayHeadAttached (bool shouldAttach)
{
    playHeadAttached = shouldAttach;
    instance->setPlayHead (shouldAttach ? &playHead : nullptr);
}

void PluginHost::addMidiEvent (const juce::MidiMessage& message, juce::int64 position)
{
    // After the last event at the same position, so events keep the order they were given.
    const auto later = std::upper_bound (pendingMidi.begin(), pendingMidi.end(), position,
                                         [] (juce::int64 p, const TimedMidiMessage& m) { return p < m.samplePosition; });
    pendingMidi.insert (later, { position, message });
}

void PluginHost::noteOn (juce::int64 position, int note, int velocity, int channel)
{
    // Velocity is clamped to 1..127 because a note-on with velocity 0 means note-off in MIDI.
    addMidiEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) juce::jlimit (1, 127, velocity)), position);
}

void PluginHost::noteOff (juce::int64 position, int note, int channel)
{
    addMidiEvent (juce::MidiMessage::noteOff (channel, note), position);
}

//==============================================================================
int PluginHost::getNumBufferChannels() const
{
    // One buffer carries both input and output, so it needs the larger channel count, and at least
    // one channel even without audio buses.
    return juce::jmax (1, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

juce::Result PluginHost::prepare (double newSampleRate, int newMaxBlockSize)
{
    // The negated test also refuses a NaN sample rate.
    if (! (newSampleRate > 0.0) || newMaxBlockSize < 1)
        return juce::Result::fail ("a sample rate above 0 and a largest block of at least 1 sample are needed");

    // A prepared plug-in is released first, so prepareToPlay is never called twice without
    // releaseResources between the calls.
    release();

    sampleRate = newSampleRate;
    maxBlockSize = newMaxBlockSize;
    playHead.setSampleRate (sampleRate);

    instance->prepareToPlay (sampleRate, maxBlockSize);

    // blockStorage holds the largest block and is reused by every runBlock; lastBlock starts empty
    // and only views blockStorage. The MIDI buffer reserves 8192 bytes so that adding events
    // seldom reallocates.
    blockStorage.setSize (getNumBufferChannels(), maxBlockSize, false, true, false);
    lastBlock.setSize (getNumBufferChannels(), 0);
    blockMidi.ensureSize (8192);
    prepared = true;
    return juce::Result::ok();
}

void PluginHost::release()
{
    if (! prepared)
        return;

    instance->releaseResources();
    prepared = false;
}

void PluginHost::takeDueMidi (int numSamples)
{
    // Takes every queued event before the block's end, offset from the block start; an event
    // queued for an earlier position goes at offset 0. At samplePosition 512 with 256 samples,
    // events at 500, 600 and 768 get offsets 0 and 88, and 768 stays queued.
    blockMidi.clear();

    // An empty block takes no events, so they wait for a block they can be placed in.
    if (numSamples == 0)
        return;

    const auto blockEnd = samplePosition + numSamples;
    auto due = pendingMidi.begin();

    for (; due != pendingMidi.end() && due->samplePosition < blockEnd; ++due)
        blockMidi.addEvent (due->message, (int) juce::jmax ((juce::int64) 0, due->samplePosition - samplePosition));

    pendingMidi.erase (pendingMidi.begin(), due);
}

juce::Result PluginHost::runBlock (int numSamples)
{
    if (! prepared)
        return juce::Result::fail ("prepare the plug-in before running blocks");

    // Zero samples is a valid block; a larger block than prepared would not fit blockStorage.
    if (numSamples < 0 || numSamples > maxBlockSize)
        return juce::Result::fail ("a block must hold 0 to " + juce::String (maxBlockSize) + " samples, not "
                                   + juce::String (numSamples));

    const auto numChannels = getNumBufferChannels();

    if (blockStorage.getNumChannels() != numChannels)
        blockStorage.setSize (numChannels, maxBlockSize, false, true, false);

    // lastBlock views the first numSamples of blockStorage without allocating, and is cleared so
    // the plug-in always receives silent input.
    lastBlock.setDataToReferTo (blockStorage.getArrayOfWritePointers(), numChannels, numSamples);
    lastBlock.clear();

    takeDueMidi (numSamples);
    // The plug-in leaves its output audio in lastBlock and its MIDI output in blockMidi, and
    // collectOutput reads both next.
    instance->processBlock (lastBlock, blockMidi);
    collectOutput (numSamples);

    // Both positions move on only after collectOutput, which relies on samplePosition still
    // marking the start of this block.
    playHead.advance (numSamples);
    samplePosition += numSamples;
    return juce::Result::ok();
}

juce::Result PluginHost::render (juce::int64 numSamples, const std::vector<int>& blockSizes)
{
    // With no sizes given, every block is maxBlockSize; otherwise the sizes cycle and the last
    // block is cut to what remains. For example, 1000 samples over sizes 300 and 500 run blocks of
    // 300, 500 and 200.
    const auto sizes = blockSizes.empty() ? std::vector<int> { maxBlockSize } : blockSizes;

    // With only zero sizes the remaining count would never fall, so that case fails at once; zeros
    // among other sizes run empty blocks.
    if (std::all_of (sizes.begin(), sizes.end(), [] (int s) { return s == 0; }) && numSamples > 0)
        return juce::Result::fail ("the block sizes must not all be 0");

    size_t next = 0;

    for (auto remaining = numSamples; remaining > 0;)
    {
        const auto size = (int) juce::jmin ((juce::int64) sizes[next], remaining);
        next = (next + 1) % sizes.size();

        // A failing block stops the render, and the blocks already run keep their collected
        // output.
        if (auto result = runBlock (size); result.failed())
            return result;

        remaining -= size;
    }

    return juce::Result::ok();
}

void PluginHost::collectOutput (int numSamples)
{
    // Block-relative event times become absolute sample positions in midiOutput.
    for (const auto metadata : blockMidi)
        midiOutput.push_back ({ samplePosition + metadata.samplePosition, metadata.getMessage() });

    const auto numOutputs = instance->getTotalNumOutputChannels();

    // Stats cover every output channel whether or not audio is being collected; a NaN or infinite
    // sample is counted and left out of the peak.
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        const auto* samples = lastBlock.getReadPointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            if (std::isfinite (samples[i]))
                stats.peak = juce::jmax (stats.peak, std::abs (samples[i]));
            else
                ++stats.nonFiniteSamples;
        }
    }

    stats.numSamples += numSamples;
    ++stats.numBlocks;

    if (! collectingAudio)
        return;

    // A channel count that differs from what is kept, as on the first block after a clear, starts
    // a new stretch at this block's start. Otherwise samples are appended per channel.
    if ((int) renderedAudio.size() != numOutputs)
    {
        renderedAudio.assign ((size_t) numOutputs, {});
        renderedAudioStart = samplePosition;
    }

    for (int channel = 0; channel < numOutputs; ++channel)
    {
        const auto* samples = lastBlock.getReadPointer (channel);
        renderedAudio[(size_t) channel].insert (renderedAudio[(size_t) channel].end(), samples, samples + numSamples);
    }
}

juce::AudioBuffer<float> PluginHost::getRenderedAudio() const
{
    // Every kept channel has the same length, so the first channel's size serves for all.
    const auto numSamples = renderedAudio.empty() ? 0 : (int) renderedAudio.front().size();
    juce::AudioBuffer<float> audio ((int) renderedAudio.size(), numSamples);

    for (size_t channel = 0; channel < renderedAudio.size(); ++channel)
        audio.copyFrom ((int) channel, 0, renderedAudio[channel].data(), numSamples);

    return audio;
}

void PluginHost::setCollectingAudio (bool shouldCollect) noexcept
{
    // Kept audio must be one unbroken stretch, so a pause in collecting starts a new one.
    if (! shouldCollect)
        renderedAudio.clear();

    collectingAudio = shouldCollect;
}

void PluginHost::clearRenderedOutput()
{
    renderedAudio.clear();
    renderedAudioStart = samplePosition;
    midiOutput.clear();
}

//==============================================================================
juce::String EditorReport::toText() const
{
    // A minimum of 1 x 1 counts as no minimum, and a maximum of probeSize in both directions
    // counts as no maximum. An editor of 400 x 300 with minimum 200 x 150 and no maximum reads
    // "open 400 x 300, resizable 200 x 150 .. any".
    if (! isOpen)
        return "closed";

    juce::String text;
    text << "open " << width << " x " << height << ", ";

    if (! isResizable)
        return text + "fixed size";

    text << "resizable ";

    const auto hasMinimum = minimumWidth > 1 || minimumHeight > 1;
    const auto hasMaximum = maximumWidth < probeSize || maximumHeight < probeSize;

    if (! hasMinimum && ! hasMaximum)
        return text + "without limits";

    return text + juce::String (minimumWidth) + " x " + juce::String (minimumHeight) + " .. "
                + (hasMaximum ? juce::String (maximumWidth) + " x " + juce::String (maximumHeight) : juce::String ("any"));
}

juce::Result PluginHost::openEditor()
{
    if (editorWindow != nullptr)
        return juce::Result::ok();

    keepWindowSystemErrorsNonFatal();

    // Not hasEditor() first: for a VST3 plug-in that builds a whole view just to throw it away.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

    if (editor == nullptr)
        return juce::Result::fail ("the plug-in did not create an editor");

    editorWindow = std::make_unique<EditorWindow> (description.name, std::move (editor));
    // The window calls this when its close button is pressed; resetting editorWindow deletes the
    // window and the editor inside it.
    editorWindow->onCloseRequest = [this] { closeEditor(); };
    return juce::Result::ok();
}

EditorReport PluginHost::getEditorReport() const
{
    EditorReport report;

    if (editorWindow == nullptr)
        return report;

    const auto& editor = editorWindow->getEditor();
    report.isOpen = true;
    report.width = editor.getWidth();
    report.height = editor.getHeight();
    report.isResizable = editor.isResizable();

    // The limits come from asking the window what the view makes of 1 x 1 and of a probeSize
    // square; a fixed-size editor returns its own size for both.
    const auto smallest = editorWindow->constrainEditorSize ({ 1, 1 });
    const auto largest = editorWindow->constrainEditorSize ({ EditorReport::probeSize, EditorReport::probeSize });
    report.minimumWidth = smallest.getWidth();
    report.minimumHeight = smallest.getHeight();
    report.maximumWidth = largest.getWidth();
    report.maximumHeight = largest.getHeight();
    return report;
}

juce::Result PluginHost::resizeEditor (int width, int height)
{
    if (editorWindow == nullptr)
        return juce::Result::fail ("the editor is not open");

    if (width < 1 || height < 1)
        return juce::Result::fail ("a size needs a width and a height of at least 1");

    editorWindow->resizeEditor (width, height);
    return juce::Result::ok();
}

void PluginHost::closeEditor()
{
    editorWindow.reset();
}

juce::Image PluginHost::captureEditorWindow() const
{
    return editorWindow != nullptr ? captureWindowPixels (*editorWindow) : juce::Image();
}

void PluginHost::runMessageLoop (int milliseconds)
{
    // Runs the JUCE message loop on this thread for the given time, so an open editor can paint
    // and handle its events.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

//==============================================================================
juce::MemoryBlock PluginHost::saveState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void PluginHost::restoreState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

} // namespace lyrandel::host
