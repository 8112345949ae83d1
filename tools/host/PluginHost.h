#pragma once

#include "EditorWindow.h"
#include "HostPlayHead.h"
#include "PluginReport.h"
#include "TimedMidiMessage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lyrandel::host
{

/** Counts kept over everything a host has rendered, collected or not. */
struct RenderStats
{
    juce::int64 numSamples = 0;        ///< sample frames rendered
    juce::int64 numBlocks = 0;         ///< blocks run, 0-sized ones included
    juce::int64 nonFiniteSamples = 0;  ///< NaN or infinite output samples, over all channels
    float peak = 0.0f;                 ///< largest finite absolute output sample
};

/** The plug-in's editor as the host sees it through JUCE's VST3 hosting. */
struct EditorReport
{
    bool isOpen = false;
    int width = 0, height = 0;          ///< the editor's size in the host's window
    bool isResizable = false;           ///< the view's canResize, as the host read it when the window opened
    int minimumWidth = 0, minimumHeight = 0;   ///< what the view's checkSizeConstraint makes of a 1 x 1 size
    int maximumWidth = 0, maximumHeight = 0;   ///< ... and of a huge one (probeSize x probeSize)

    /** The huge size asked about; a maximum this large means the view sets no upper limit. */
    static constexpr int probeSize = 32768;

    /** One line: "open 1180 x 772, resizable 885 x 579 .. 1770 x 1158", or "closed". */
    juce::String toText() const;
};

/** One VST3 plug-in instance loaded from its bundle the way a DAW loads it, with
    everything a test or a script needs to drive it: parameters, MIDI, transport,
    blocks of any size, the rendered audio and MIDI, and saved state.

    Each PluginHost owns its own format manager, instance and buffers, so several
    can live side by side. Call it from the message thread (the thread that
    initialised JUCE): VST3 wants loading, activation, state and parameter text
    conversion there. Blocks run on the calling thread. A DAW runs blocks on an audio
    thread while its message thread works the plug-in's window; here too, once prepared,
    one other thread may run blocks while the message thread uses only the editor
    operations, and nothing else of this class, until that thread has stopped.
*/
class PluginHost
{
public:
    /** Loads the first plug-in in a .vst3 bundle. Returns nullptr and sets error when that fails. */
    static std::unique_ptr<PluginHost> load (const juce::File& bundle, juce::String& error);

    ~PluginHost();

    //==============================================================================
    /** Name, vendor, buses, accepted layouts, parameters, tail and programs as the host sees them.
        The plug-in is briefly deactivated to ask about layouts and activated to read its tail;
        afterwards it is prepared or released as it was before.
    */
    PluginReport describe();

    /** What the format's scan reported about the plug-in. */
    const juce::PluginDescription& getDescription() const noexcept  { return description; }

    /** The hosted instance itself, for anything this class does not offer. */
    juce::AudioPluginInstance& getInstance() noexcept                { return *instance; }

    //==============================================================================
    /** True when the plug-in accepts this layout on its main output (no layout change is made). */
    bool supportsOutputLayout (const juce::AudioChannelSet& layout);

    /** Puts the main output into this layout; a prepared plug-in is released and prepared again. */
    juce::Result setOutputLayout (const juce::AudioChannelSet& layout);

    /** The main output's current layout. */
    juce::AudioChannelSet getOutputLayout() const;

    //==============================================================================
    /** Finds a parameter by the host's ID (for VST3 the numeric ParamID as text), or by the
        text ID a JUCE plug-in declared, which JUCE's VST3 client turns into that number.
    */
    juce::AudioProcessorParameter* findParameter (const juce::String& id) const;

    /** The host's ID of a parameter of this instance. */
    static juce::String getParameterId (const juce::AudioProcessorParameter& parameter);

    /** Sets a parameter from a value in its own units ("1800", "1800 Hz", "Major", "on"), converted
        by the plug-in's own text parsing as a host's text entry does. Numbers outside the range are
        clamped by the plug-in; words it does not know are refused.
    */
    juce::Result setParameter (const juce::String& id, const juce::String& valueText);

    /** Sets a parameter to a normalised value 0..1. */
    juce::Result setParameterNormalised (const juce::String& id, float normalisedValue);

    /** The parameter's current value as the plug-in writes it (without its unit), or empty when unknown. */
    juce::String getParameterText (const juce::String& id) const;

    /** The parameter's current normalised value, if there is such a parameter. */
    std::optional<float> getParameterNormalised (const juce::String& id) const;

    /** Bypasses the plug-in through the bypass parameter it offers the host. Fails when it offers none. */
    juce::Result setBypassed (bool shouldBeBypassed);

    /** True while the plug-in's bypass parameter is on. */
    bool isBypassed() const;

    //==============================================================================
    /** The transport the plug-in sees: tempo (or none), playing, position. */
    HostPlayHead& getPlayHead() noexcept                             { return playHead; }

    /** With false the plug-in gets no play head at all, as in a host that offers no transport. */
    void setPlayHeadAttached (bool shouldAttach);

    //==============================================================================
    /** Queues a MIDI message for the block that holds this absolute sample position.
        A position already rendered is delivered at the start of the next block.
    */
    void addMidiEvent (const juce::MidiMessage& message, juce::int64 samplePosition);

    /** Queues a note-on (velocity 1..127) at an absolute sample position. */
    void noteOn (juce::int64 samplePosition, int note, int velocity, int channel = 1);

    /** Queues a note-off at an absolute sample position. */
    void noteOff (juce::int64 samplePosition, int note, int channel = 1);

    /** Number of queued MIDI messages not yet delivered. */
    int getNumPendingMidiEvents() const noexcept                     { return (int) pendingMidi.size(); }

    //==============================================================================
    /** Activates the plug-in at a sample rate with a largest block size (releasing it first if needed). */
    juce::Result prepare (double sampleRate, int maxBlockSize);

    /** Deactivates the plug-in; prepare again before running blocks. */
    void release();

    bool isPrepared() const noexcept                                 { return prepared; }
    double getSampleRate() const noexcept                            { return sampleRate; }
    int getMaxBlockSize() const noexcept                             { return maxBlockSize; }

    /** Runs one block of 0 to getMaxBlockSize() samples; afterwards getLastBlock() holds its audio. */
    juce::Result runBlock (int numSamples);

    /** Runs blocks until numSamples more samples are rendered, cycling through the block sizes
        given (an empty list means the largest block size); the last block is cut short to fit.
    */
    juce::Result render (juce::int64 numSamples, const std::vector<int>& blockSizes = {});

    /** Samples rendered since loading: the absolute position of the next block's first sample. */
    juce::int64 getSamplePosition() const noexcept                   { return samplePosition; }

    //==============================================================================
    /** Whether rendered audio is kept for getRenderedAudio (on by default; soak runs turn it off).
        Turning it off forgets the kept audio; turning it on again starts a new stretch.
    */
    void setCollectingAudio (bool shouldCollect) noexcept;

    /** The audio kept since loading or since clearRenderedOutput, one channel per output channel. */
    juce::AudioBuffer<float> getRenderedAudio() const;

    /** The absolute sample position of getRenderedAudio's first sample. */
    juce::int64 getRenderedAudioStart() const noexcept               { return renderedAudioStart; }

    /** The audio of the last block run (its length is that block's size). */
    const juce::AudioBuffer<float>& getLastBlock() const noexcept    { return lastBlock; }

    /** The MIDI the plug-in produced, at absolute sample positions. */
    const std::vector<TimedMidiMessage>& getMidiOutput() const noexcept  { return midiOutput; }

    /** Counts over everything rendered since loading. */
    const RenderStats& getRenderStats() const noexcept               { return stats; }

    /** Forgets the kept audio and MIDI output (the position and the counts go on). */
    void clearRenderedOutput();

    //==============================================================================
    /** Asks the plug-in for its editor (createEditorIfNeeded: JUCE wraps the VST3 view) and shows it
        in a top-level window of the host's own, at the size the view asks for. Does nothing when
        the editor is already open. Needs a display.
    */
    juce::Result openEditor();

    /** True while the editor's window is open. */
    bool isEditorOpen() const noexcept                               { return editorWindow != nullptr; }

    /** The editor's size, whether the host may resize it, and its size limits as the view states them. */
    EditorReport getEditorReport() const;

    /** Resizes the editor's window as a DAW does when its edge is dragged: to the size the view's
        checkSizeConstraint makes of the wished one (a view that cannot resize keeps its size).
    */
    juce::Result resizeEditor (int width, int height);

    /** Closes the window and deletes the editor, as a DAW does when the window is closed. */
    void closeEditor();

    /** The pixels of the editor's window as they are on screen (invalid where that cannot be read). */
    juce::Image captureEditorWindow() const;

    /** Runs the message loop for a while: the windows paint, the plug-in's timers and events run. */
    static void runMessageLoop (int milliseconds);

    //==============================================================================
    /** The plug-in's state as a DAW stores it in a project (getStateInformation of the hosted instance). */
    juce::MemoryBlock saveState();

    /** Gives the plug-in a state saved by saveState, as a DAW does when it opens a project. */
    void restoreState (const juce::MemoryBlock& state);

private:
    PluginHost (std::unique_ptr<juce::AudioPluginFormatManager> formats,
                std::unique_ptr<juce::AudioPluginInstance> instance,
                const juce::PluginDescription& description);

    void takeDueMidi (int numSamples);
    void collectOutput (int numSamples);
    int getNumBufferChannels() const;

    std::unique_ptr<juce::AudioPluginFormatManager> formatManager;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    std::map<juce::String, juce::AudioProcessorParameter*> parametersById;

    HostPlayHead playHead;
    bool playHeadAttached = true;

    bool prepared = false;
    double sampleRate = 44100.0;
    int maxBlockSize = 512;

    juce::AudioBuffer<float> blockStorage;
    juce::AudioBuffer<float> lastBlock;
    juce::MidiBuffer blockMidi;
    std::vector<TimedMidiMessage> pendingMidi;   // kept sorted by position
    juce::int64 samplePosition = 0;

    bool collectingAudio = true;
    std::vector<std::vector<float>> renderedAudio;
    juce::int64 renderedAudioStart = 0;
    std::vector<TimedMidiMessage> midiOutput;
    RenderStats stats;

    std::unique_ptr<EditorWindow> editorWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHost)
};

} // namespace lyrandel::host
