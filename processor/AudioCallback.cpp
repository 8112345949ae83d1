#include "LyrandelAudioProcessor.h"

#include <cmath>

void LyrandelAudioProcessor::prepareToPlay (double newSampleRate, int largestBlockSize)
{
    // The editor copies the voices under this lock; it must never see them half reset.
    const juce::ScopedLock lock (getCallbackLock());

    maxBlockSize = std::max (largestBlockSize, 1);
    sampleRate = std::max (newSampleRate, 1.0);

    for (auto& voice : voices)
    {
        resetVoice (voice);
        voice.ampEnvelope.setSampleRate (sampleRate);
        voice.filterEnvelope.setSampleRate (sampleRate);
    }

    keys.fill (KeyState {});
    keyPressCounter = 0;
    voiceStartCounter = 0;
    sustainPedalDown = false;

    // MIDI carried from a block of 0 samples still has to reach the host
    if (! midiOutCarried)
        midiOut.clear();

    midiOut.ensureSize ((size_t) std::max (4096, 32 * maxBlockSize));
    midiOutPosition = 0;

    if (soundingMidiNote >= 0)
        deferredMidiNoteOff = soundingMidiNote;

    soundingMidiNote = -1;
    stepVelocity = 0.0f;
    midiOutOpen = false;

    const auto lineLength = std::max (maxBlockSize + (int) std::ceil (4.0 * sampleRate) + 4, 2);
    delayLine.setSize (2, lineLength, false, false, true);
    delayLine.clear();
    delayWritePosition = 0;

    loadSettings();

    previousFilterEnabled = settings.filterEnabled;
    previousFilterMode = settings.filterMode;
    previousFilterSlope = settings.filterSlope;
    previousMathEnabled = settings.mathEnabled;
    previousOutputRoute = settings.midiOutputMode;
    previousDelayEnabled = settings.delayEnabled;
    previousReverbEnabled = settings.reverbEnabled;

    delaySamplesSmoother.reset (sampleRate, 0.035);
    delaySamplesSmoother.setCurrentAndTargetValue ((float) (settings.delayTime * sampleRate));
    outputGainSmoother.reset (sampleRate, 0.025);
    outputGainSmoother.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (settings.output));
    cutoffSmoother.reset (sampleRate, 0.020);
    cutoffSmoother.setCurrentAndTargetValue (settings.filterCutoff);
    smoothedCutoff = settings.filterCutoff;
    voiceGainSmoother.reset (sampleRate, 0.015);
    voiceGainSmoother.setCurrentAndTargetValue (1.0f);

    reverb.reset();
    updateReverbParameters();

    updateEnvelopeParameters();

    sequenceRunning = false;
    hostWasPlaying = false;
    stepIndex = -1;
    stepVoice = -1;
    samplesToNextStep = 0.0;
    samplesToGateOff = 0.0;
    pitchBendSemitones = 0.0f;
    outputPeak.store (0.0f, std::memory_order_relaxed);
    currentStepNote = -1;

    resetCurrentPoint();

    scopeGeneration.fetch_add (1, std::memory_order_release);
    scopeSettingsHash = 0;
    previewFillIndex = 0;
    stepFillIndex = 0;
    scopeCountdown = 0;

    buildMathScope (maxBlockSize);
}

void LyrandelAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (getCallbackLock());

    keys.fill (KeyState {});
    sustainPedalDown = false;

    stopSequence();

    for (auto& voice : voices)
        resetVoice (voice);

    stepVoice = -1;
    currentStepNote = -1;

    clearDelayLine();
    reverb.reset();
}

void LyrandelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    buffer.clear();

    // what a block of 0 samples generated is kept, at sample 0, for this block
    if (! midiOutCarried)
        midiOut.clear();

    midiOutCarried = false;
    bypassEngaged = false;
    midiOutPosition = 0;
    midiOutOpen = true;

    if (deferredMidiNoteOff >= 0)
    {
        const juce::uint8 noteOff[] { 0x80, (juce::uint8) (deferredMidiNoteOff & 0x7f), 0 };
        midiOut.addEvent (noteOff, 3, 0);
        deferredMidiNoteOff = -1;
    }

    //==============================================================================
    if (resetRequested.exchange (false))
    {
        keys.fill (KeyState {});
        sustainPedalDown = false;
        stopSequence();
        killAllVoices();
        stepVoice = -1;
        currentStepNote = -1;
        clearDelayLine();
        reverb.reset();
    }

    loadSettings();

    if (settings.mathEnabled != previousMathEnabled)
    {
        handleMathEngineSwitch();
        previousMathEnabled = settings.mathEnabled;
    }

    if (settings.midiOutputMode != previousOutputRoute)
    {
        handleOutputRouteSwitch();
        previousOutputRoute = settings.midiOutputMode;
    }

    if (! settings.delayEnabled && previousDelayEnabled)
        clearDelayLine();

    previousDelayEnabled = settings.delayEnabled;

    if (settings.filterEnabled != previousFilterEnabled
        || settings.filterMode != previousFilterMode
        || settings.filterSlope != previousFilterSlope)
    {
        for (auto& voice : voices)
        {
            voice.filterStage1.reset();
            voice.filterStage2.reset();
        }

        previousFilterEnabled = settings.filterEnabled;
        previousFilterMode = settings.filterMode;
        previousFilterSlope = settings.filterSlope;
    }

    if (! settings.reverbEnabled && previousReverbEnabled)
        reverb.reset();

    previousReverbEnabled = settings.reverbEnabled;

    updateEnvelopeParameters();
    cutoffSmoother.setTargetValue (juce::jlimit (20.0f, 20000.0f, settings.filterCutoff));

    buildMathScope (numSamples);

    //==============================================================================
    auto tempo = 120.0;
    auto playing = false;

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            // A NaN tempo would pass the clamp and stall the step clock and the delay.
            if (const auto bpm = position->getBpm(); bpm.hasValue() && ! std::isnan (*bpm))
                tempo = juce::jlimit (20.0, 400.0, *bpm);

            playing = position->getIsPlaying();
        }
    }

    if (playing && ! hostWasPlaying && settings.mathEnabled && anyKeyHeld())
        startSequence (true);

    hostWasPlaying = playing;

    const auto samplesPerStep = sampleRate * 60.0 / tempo
                                * rateBeatTable[(size_t) juce::jlimit (0, (int) rateBeatTable.size() - 1, settings.rate)];

    //==============================================================================
    auto* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : left;

    auto nextEvent = midiMessages.cbegin();
    const auto lastEvent = midiMessages.cend();

    for (int i = 0; i < numSamples; ++i)
    {
        midiOutPosition = i;

        for (; nextEvent != lastEvent && (*nextEvent).samplePosition <= i; ++nextEvent)
        {
            const auto event = *nextEvent;

            // Channel messages are at most three bytes; anything longer (SysEx) is
            // ignored by the key handling anyway, and copying it would allocate.
            if (event.numBytes <= 3)
                handleMidiMessage (event.getMessage());
        }

        tickStepClock (samplesPerStep);

        smoothedCutoff = cutoffSmoother.getNextValue();

        // One pass over the voices counts those sounding at this sample and sums their output.
        int active = 0;
        const auto sum = renderVoices (active);

        voiceGainSmoother.setTargetValue (active >= 2 ? 1.0f / std::sqrt ((float) active) : 1.0f);
        const auto value = voiceGainSmoother.getNextValue() * sum;

        if (left != nullptr)
        {
            left[i] = value;
            right[i] = value;
        }
    }

    // the voices as the editor and the next block's events expect to find them
    storeVoiceLanes();

    //==============================================================================
    if (settings.delayEnabled)
        processDelay (buffer, tempo);

    updateReverbParameters();

    if (settings.reverbEnabled && numChannels > 0)
    {
        if (numChannels > 1)
            reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
        else
            reverb.processMono (buffer.getWritePointer (0), numSamples);

        // juce::Reverb doubles its dry level inside; halving its output keeps the dry
        // signal at unity, so switching the reverb does not move the level.
        for (int channel = 0; channel < std::min (numChannels, 2); ++channel)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), 0.5f, numSamples);
    }

    //==============================================================================
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (settings.output));

    auto peak = 0.0f;
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = outputGainSmoother.getNextValue();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channels[channel][i];
            sample *= gain;

            if (std::abs (sample) > peak)
                peak = std::abs (sample);
        }
    }

    const auto midiOnly = settings.midiOutputMode == 1;
    outputPeak.store (midiOnly ? 0.0f : std::max (0.88f * outputPeak.load (std::memory_order_relaxed), peak),
                      std::memory_order_relaxed);

    if (midiOnly)
        buffer.clear();

    midiOutOpen = false;

    midiMessages.clear();

    // a block without samples has no position for its generated MIDI: all of it, in
    // order, goes out at sample 0 of the next block that has samples
    if (numSamples == 0)
        midiOutCarried = ! midiOut.isEmpty();
    else
        midiMessages.addEvents (midiOut, 0, numSamples, 0);
}

void LyrandelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // While bypassed the engine sees no keys: stop it once, as all-notes-off would, so
    // nothing plays on afterwards and a generated note does not hang at the receiver.
    if (! bypassEngaged)
    {
        bypassEngaged = true;

        midiOutOpen = false;
        allNotesOff();
    }

    if (buffer.getNumSamples() > 0)
    {
        if (midiOutCarried)
        {
            for (const auto event : midiOut)
                midiMessages.addEvent (event.data, event.numBytes, 0);

            midiOut.clear();
            midiOutCarried = false;
        }

        if (deferredMidiNoteOff >= 0)
        {
            const juce::uint8 noteOff[] { 0x80, (juce::uint8) (deferredMidiNoteOff & 0x7f), 0 };
            midiMessages.addEvent (noteOff, 3, 0);
            deferredMidiNoteOff = -1;
        }
    }

    juce::AudioProcessor::processBlockBypassed (buffer, midiMessages);
}
