/*
 * Runs the audio side of the plug-in. prepareToPlay and releaseResources set up or clear the parts
 * under the callback lock. processBlock drives one block through the parts in a fixed order:
 * settings, display, transport, voices, effects, and then the generated MIDI handed back to the
 * host. Voices render in runs split at incoming MIDI events, so keys and steps act at the sample
 * they fall on. A reset requested from another thread takes effect only at the start of the next
 * block. The SequencerActions methods at the end are one-line forwards that let the step sequencer
 * reach the voice engine, the MIDI output queue and the display without knowing them.
 */
#include "LyrandelAudioProcessor.h"

#include <algorithm>
#include <cmath>

void LyrandelAudioProcessor::prepareToPlay (double newSampleRate, int largestBlockSize)
{
    // The editor copies the voices under this lock; it must never see them half reset.
    const juce::ScopedLock lock (getCallbackLock());

    // Floors of 1 keep a host that reports a zero or negative block size or rate from preparing
    // the parts with it.
    maxBlockSize = std::max (largestBlockSize, 1);
    sampleRate = std::max (newSampleRate, 1.0);

    midiOutput.prepare (maxBlockSize);

    // The settings are read here as well, so the parts are prepared with current values rather
    // than those of a fresh snapshot.
    settingsReader.read (settings);
    // Seeding the route from the settings just read means the first block's followSettings finds
    // no route change to act on.
    previousOutputRoute = settings.midiOutputMode;

    voiceEngine.prepare (sampleRate, settings);
    sequencer.prepare (settings);
    effects.prepare (sampleRate, maxBlockSize, settings);

    // The display is prepared last because it takes its base key from the sequencer, which has
    // just been prepared.
    display.prepare (settings, sequencer.getBaseKey(), maxBlockSize);
}

void LyrandelAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (getCallbackLock());
    resetEngine();
}

void LyrandelAudioProcessor::resetEngine()
{
    sequencer.reset();
    voiceEngine.killAllVoices();
    effects.reset();
}

void LyrandelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    // The output starts each block empty; whatever the host left in the buffer is discarded.
    buffer.clear();

    midiOutput.beginBlock();
    // Clearing the flag in every normal block means a later stretch of bypass stops the engine
    // once again.
    bypassEngaged = false;

    // exchange consumes the request in one atomic step. Several requests made before one block
    // cause a single reset, and a request made during the block waits for the next one.
    if (resetRequested.exchange (false))
        resetEngine();

    followSettings();

    // The display is built from this block's settings before the transport and the keys move the
    // sequencer.
    display.build (settings, sequencer.getBaseKey(), numSamples);

    const auto transport = readTransport();
    sequencer.followTransport (transport.playing, settings);

    // The step length is worked out once per block from this block's tempo, so a tempo change
    // takes effect at block boundaries.
    renderVoices (buffer, midiMessages, samplesPerStep (transport.tempo));

    effects.process (buffer, settings, transport.tempo);

    // The queue writes into midiMessages only after renderVoices has finished reading the incoming
    // events from it.
    midiOutput.endBlock (midiMessages, numSamples);
}

void LyrandelAudioProcessor::followSettings()
{
    settingsReader.read (settings);
    voiceEngine.setSettings (settings);

    sequencer.followMathEngine (settings);

    // On a route change the queue gets the old route, the new route, the note whose gate is open
    // and that step's velocity. The stored route is updated only afterwards, so each change is
    // handled once.
    if (settings.midiOutputMode != previousOutputRoute)
    {
        midiOutput.followRoute (previousOutputRoute, settings.midiOutputMode,
                                sequencer.getOpenGateNote(), sequencer.getStepVelocity());
        previousOutputRoute = settings.midiOutputMode;
    }

    effects.followSettings (settings);
    // beginBlock comes after setSettings, so the voices start the block with this block's settings
    // in place.
    voiceEngine.beginBlock();
}

LyrandelAudioProcessor::Transport LyrandelAudioProcessor::readTransport() const
{
    Transport transport;

    if (auto* hostPlayHead = getPlayHead())
    {
        // Without a play head or a position the defaults stand: 120 BPM and stopped.
        if (const auto position = hostPlayHead->getPosition())
        {
            // A NaN tempo would pass the clamp and stall the step clock and the delay.
            if (const auto bpm = position->getBpm(); bpm.hasValue() && ! std::isnan (*bpm))
                transport.tempo = juce::jlimit (20.0, 400.0, *bpm);

            transport.playing = position->getIsPlaying();
        }
    }

    return transport;
}

double LyrandelAudioProcessor::samplesPerStep (double tempo) const noexcept
{
    // At 48000 Hz and 120 BPM a beat is 48000 * 60 / 120 = 24000 samples; beatsPerStep scales
    // that, so 0.25 would give 6000 samples per step. readTransport keeps the tempo at 20 or more,
    // so this never divides by zero.
    return sampleRate * 60.0 / tempo * StepSequencer::beatsPerStep (settings.rate);
}

void LyrandelAudioProcessor::renderVoices (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midiMessages,
                                           double samplesPerStep)
{
    const auto numChannels = buffer.getNumChannels();
    // With no channels, left is null and the voices render into nothing. With one channel, right
    // points at left.
    auto* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : left;

    auto nextEvent = midiMessages.cbegin();
    const auto lastEvent = midiMessages.cend();

    const auto numSamples = buffer.getNumSamples();

    // A key or a step changes the voices at the sample it falls on; between such samples
    // the voices render as one run.
    for (int i = 0; i < numSamples;)
    {
        midiOutput.setPosition (i);

        // Every event at or before sample i is handled here, so several events on one sample all
        // act before the step clock ticks.
        for (; nextEvent != lastEvent && (*nextEvent).samplePosition <= i; ++nextEvent)
        {
            const auto event = *nextEvent;

            // Channel messages are at most three bytes; anything longer (SysEx) is
            // ignored by the key handling anyway, and copying it would allocate.
            if (event.numBytes <= 3)
                sequencer.handleMidiMessage (event.getMessage(), settings);
        }

        sequencer.tick (samplesPerStep, settings);

        // Event positions past the block's end are clamped, so a run never outruns the buffer.
        const auto nextEventSample = nextEvent != lastEvent ? std::min ((*nextEvent).samplePosition, numSamples)
                                                            : numSamples;
        // With i at 0 and the next event at 100, the sequencer is offered 99 samples beyond the
        // current one. If it grants them all, run is 100 and the next pass starts exactly on the
        // event. The leading 1 covers the current sample itself.
        const auto run = 1 + sequencer.skipQuietSamples (nextEventSample - i - 1, settings);

        voiceEngine.render (left != nullptr ? left + i : nullptr, run);

        // Only a separate right channel gets a copy of the left run; in mono, or with no channels,
        // right equals left and nothing is copied.
        if (right != left)
            std::copy (left + i, left + i + run, right + i);

        i += run;
    }

    // the voices as the editor and the next block's events expect to find them
    voiceEngine.endBlock();
}

void LyrandelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // While bypassed the engine sees no keys: stop it once, as all-notes-off would, so
    // nothing plays on afterwards and a generated note does not hang at the receiver.
    if (! bypassEngaged)
    {
        bypassEngaged = true;

        midiOutput.close();
        sequencer.allNotesOff();
    }

    // This runs every bypassed block, not just the first, so the queue still hands over whatever
    // it holds while bypassed.
    midiOutput.writeBypassed (midiMessages, buffer.getNumSamples());

    juce::AudioProcessor::processBlockBypassed (buffer, midiMessages);
}

//==============================================================================
int LyrandelAudioProcessor::SequencerActions::startVoice (int note, float velocity, bool sequenced)
{
    // The int returned is the voice engine's result, which the sequencer can later hand back to
    // releaseVoice as a slot.
    return processor.voiceEngine.startVoice (note, velocity, sequenced);
}

void LyrandelAudioProcessor::SequencerActions::releaseVoice (int slot)         { processor.voiceEngine.releaseVoice (slot); }
void LyrandelAudioProcessor::SequencerActions::releaseKeyVoices (int note)     { processor.voiceEngine.releaseKeyVoices (note); }
void LyrandelAudioProcessor::SequencerActions::releaseAllKeyVoices()           { processor.voiceEngine.releaseAllKeyVoices(); }
void LyrandelAudioProcessor::SequencerActions::killAllVoices()                 { processor.voiceEngine.killAllVoices(); }
void LyrandelAudioProcessor::SequencerActions::setPitchBend (float semitones)  { processor.voiceEngine.setPitchBend (semitones); }

void LyrandelAudioProcessor::SequencerActions::sendNoteOn (int note, float velocity)
{
    // The current output route goes with each note-on, so the queue is told per note which route
    // applies.
    processor.midiOutput.noteOn (note, velocity, processor.settings.midiOutputMode);
}

void LyrandelAudioProcessor::SequencerActions::sendNoteOff()                   { processor.midiOutput.noteOff(); }
bool LyrandelAudioProcessor::SequencerActions::isNoteSounding() const          { return processor.midiOutput.isNoteSounding(); }

void LyrandelAudioProcessor::SequencerActions::showStep (float x, float y, int note, int step)
{
    processor.display.publishCurrentStep (x, y, note, step);
}

void LyrandelAudioProcessor::SequencerActions::clearStep()                     { processor.display.clearCurrentStep(); }
void LyrandelAudioProcessor::SequencerActions::setPlayhead (int position)      { processor.display.setPlayhead (position); }
