/*
 * Tracks the 128 keys and the sustain pedal from incoming MIDI, and runs a per-sample step clock
 * that, while the math engine is on and a key is held, moves through the sequence and plays each
 * gated step. handleMidiMessage, followMathEngine and followTransport change the key table and
 * start or stop the clock. tick moves the clock one sample, and skipQuietSamples passes over
 * samples in which a tick would only count down. advanceStep turns the last held key and the step
 * index into a note, a velocity and a gate length. Every effect on voices, MIDI output and display
 * is a call on actions, and stopSequence sends the note-off and releases the step voice before it
 * clears the display.
 */
#include "StepSequencer.h"

#include "../math/StepMapping.h"

// Clears the table and the clock without calling actions. previousMathEnabled takes the current
// setting, so the first followMathEngine sees no switch and neither releases nor starts voices.
void StepSequencer::prepare (const SettingsSnapshot& settings) noexcept
{
    keys.fill (KeyState {});
    keyPressCounter = 0;
    sustainPedalDown = false;
    stepVelocity = 0.0f;
    previousMathEnabled = settings.mathEnabled;
    sequenceRunning = false;
    hostWasPlaying = false;
    stepIndex = -1;
    stepVoice = -1;
    samplesToNextStep = 0.0;
    samplesToGateOff = 0.0;
    currentStepNote = -1;
}

// Unlike prepare, this goes through stopSequence, so the step voice and any sounding MIDI note are
// released; the press counter keeps counting, so stamps stay in press order.
void StepSequencer::reset()
{
    keys.fill (KeyState {});
    sustainPedalDown = false;
    stopSequence();
    stepVoice = -1;
    currentStepNote = -1;
}

void StepSequencer::followTransport (bool playing, const SettingsSnapshot& settings)
{
    // Only the edge from stopped to playing acts, and with force, so the clock restarts from
    // stepIndex -1 even if it was already running.
    if (playing && ! hostWasPlaying && settings.mathEnabled && anyKeyHeld())
        startSequence (true);

    hostWasPlaying = playing;
}

int StepSequencer::getOpenGateNote() const noexcept
{
    // A gate counts as open only while its countdown is positive; a step without a gate leaves
    // currentStepNote at -1, so it reports -1 as well.
    return sequenceRunning && currentStepNote >= 0 && samplesToGateOff > 0.0 ? currentStepNote : -1;
}

void StepSequencer::handleMidiMessage (const juce::MidiMessage& message, const SettingsSnapshot& settings)
{
    if (message.isNoteOn())
    {
        const auto note = message.getNoteNumber();
        lastBaseKey = note;
        keyMayBeHeld = true;
        // Read before this key is marked held, so it tells whether another key was already down:
        // the first key always starts afresh, while a later one restarts a running clock only when
        // resetOnNote is set.
        const auto any = anyKeyHeld();

        auto& key = keys[(size_t) note];
        key.held = true;
        key.sustained = false;
        // Repeated note-ons for one key stack up, capped so the count cannot overflow; two
        // note-ons then one note-off leave the count at 1 and the key held.
        key.pressCount = std::min (key.pressCount + 1, (int32_t) 32767);
        key.velocity = message.getFloatVelocity();
        // Prefix increment: the first press gets stamp 1, above the 0 of an idle key, so
        // lastHeldKey can order presses.
        key.pressStamp = ++keyPressCounter;

        if (! settings.mathEnabled)
            actions.startVoice (note, key.velocity, false);
        else
            startSequence (settings.resetOnNote || ! any);

        return;
    }

    // With true, a note-on of velocity 0 also counts here; isNoteOn above does not catch those
    // with its default argument, so they arrive here.
    if (message.isNoteOff (true))
    {
        auto& key = keys[(size_t) message.getNoteNumber()];

        // a stray note-off for a key that is neither held nor pressed changes nothing:
        // under the pedal it would otherwise create a held key out of thin air
        if (! key.held && key.pressCount <= 0)
            return;

        // The first of two note-offs only lowers the count from 2 to 1. A sustained key whose
        // count is already 0 falls through unchanged.
        if (key.pressCount > 0 && --key.pressCount > 0)
            return;

        // Under the pedal the key stays held and is marked sustained, so that releasing the pedal
        // lets it go.
        if (sustainPedalDown)
        {
            key.held = true;
            key.sustained = true;
            return;
        }

        key.held = false;
        key.sustained = false;

        // With the engine off the key's own voices are released; with it on, the clock keeps
        // running on the remaining keys and stops only when none is held.
        if (! settings.mathEnabled)
            actions.releaseKeyVoices (message.getNoteNumber());
        else if (! anyKeyHeld())
            stopSequence();

        return;
    }

    if (message.isController() && message.getControllerNumber() == 64)
    {
        setSustainPedal (message.getControllerValue() >= 64, settings);
        return;
    }

    if (message.isPitchWheel())
    {
        // Maps the 14-bit wheel, 0 .. 16383 centred on 8192, to plus or minus 2 semitones: 0 gives
        // -2, and 16383 gives just under +2.
        actions.setPitchBend ((float) (message.getPitchWheelValue() - 8192) / 8192.0f * 2.0f);

        return;
    }

    if (message.isController() && (message.getControllerNumber() == 123 || message.getControllerNumber() == 120))
        allNotesOff();
}

void StepSequencer::allNotesOff()
{
    // Unlike reset, this also kills every voice outright rather than only releasing the step
    // voice.
    keys.fill ({});
    sustainPedalDown = false;
    stopSequence();
    actions.killAllVoices();
}

void StepSequencer::setSustainPedal (bool down, const SettingsSnapshot& settings)
{
    // Repeated pedal messages on the same side change nothing, so only an up edge runs the release
    // scan.
    if (down == sustainPedalDown)
        return;

    sustainPedalDown = down;

    if (down)
        return;

    for (int note = 0; note < numKeys; ++note)
    {
        auto& key = keys[(size_t) note];

        // Only keys released under the pedal and not pressed again are let go; a re-press clears
        // sustained, so a key held down now stays held.
        if (key.sustained && key.pressCount <= 0)
        {
            key.held = false;
            key.sustained = false;

            if (! settings.mathEnabled)
                actions.releaseKeyVoices (note);
        }
    }

    // Checked after the whole scan, so the clock stops only if no key at all remains held.
    if (settings.mathEnabled && ! anyKeyHeld())
        stopSequence();
}

void StepSequencer::followMathEngine (const SettingsSnapshot& settings)
{
    if (settings.mathEnabled == previousMathEnabled)
        return;

    previousMathEnabled = settings.mathEnabled;

    if (settings.mathEnabled)
    {
        // Switching on: the keys' direct voices are released, and the clock restarts from the top
        // if keys are held.
        actions.releaseAllKeyVoices();

        if (anyKeyHeld())
            startSequence (true);
        else
            stopSequence();

        return;
    }

    // Switching off: the clock's voice and note stop first, then each key still held, sustained
    // ones included, gets a direct voice at its last velocity.
    stopSequence();

    for (int note = 0; note < numKeys; ++note)
        if (keys[(size_t) note].held)
            actions.startVoice (note, keys[(size_t) note].velocity, false);
}

void StepSequencer::startSequence (bool force)
{
    // Without force a running sequence is left alone. Both countdowns go to 0, so the next tick
    // advances to the first step at once.
    if (! anyKeyHeld() || (sequenceRunning && ! force))
        return;

    actions.sendNoteOff();

    if (stepVoice >= 0)
        actions.releaseVoice (stepVoice);

    sequenceRunning = true;
    samplesToNextStep = 0.0;
    samplesToGateOff = 0.0;
    stepIndex = -1;
    stepVoice = -1;
    actions.setPlayhead (-1);
    actions.clearStep();
}

void StepSequencer::stopSequence()
{
    actions.sendNoteOff();

    if (stepVoice >= 0)
        actions.releaseVoice (stepVoice);

    sequenceRunning = false;
    // Makes the next tick rescan the keys, so a key still held restarts the clock.
    keyMayBeHeld = true;
    stepVelocity = 0.0f;
    stepVoice = -1;
    currentStepNote = -1;
    samplesToNextStep = 0.0;
    samplesToGateOff = 0.0;
    actions.setPlayhead (-1);
    actions.clearStep();
}

void StepSequencer::tick (double samplesPerStep, const SettingsSnapshot& settings)
{
    if (! settings.mathEnabled)
    {
        if (sequenceRunning)
            stopSequence();

        return;
    }

    // Only a note-on can make a key held, so once a scan has found none the
    // per-sample check waits for the next one instead of scanning all 128 keys.
    if (! sequenceRunning && keyMayBeHeld)
    {
        if (anyKeyHeld())
            startSequence (false);
        else
            keyMayBeHeld = false;
    }

    if (! sequenceRunning)
        return;

    // Runs before the step advance, so that one step's note-off goes out before the next step's
    // note-on in the same tick.
    if (samplesToGateOff <= 0.0 && (stepVoice >= 0 || actions.isNoteSounding()))
    {
        actions.sendNoteOff();
        actions.releaseVoice (stepVoice);
        stepVoice = -1;
        stepVelocity = 0.0f;
        currentStepNote = -1;
    }

    if (samplesToNextStep <= 0.0)
    {
        advanceStep (samplesPerStep, settings);
        // The adding keeps the fractional remainder: with 10.5 samples per step the steps fall 11
        // and 10 ticks apart in turn. A rate below 1 sample still waits 1 tick per step.
        samplesToNextStep += std::max (samplesPerStep, 1.0);
    }

    samplesToNextStep -= 1.0;
    samplesToGateOff -= 1.0;
}

int StepSequencer::skipQuietSamples (int maxSamples, const SettingsSnapshot& settings)
{
    // With the engine off, a running clock must still be stopped by tick, so nothing is skipped
    // then.
    if (! settings.mathEnabled)
        return sequenceRunning ? 0 : maxSamples;

    // A stopped clock may need a tick to scan for keys and start; once a scan found none, the
    // whole stretch is quiet.
    if (! sequenceRunning)
        return keyMayBeHeld ? 0 : maxSamples;

    // nothing in a quiet stretch changes whether a gate waits to be closed
    const auto gateToClose = stepVoice >= 0 || actions.isNoteSounding();

    // Whole samples at once while the counts stay at 1 or more, where taking 1 away is
    // exact, so the sum is what one sample at a time gives; the gate's count only has its
    // sign read once it is not waited on.
    const auto exactly = [] (double count) { return count >= 2.0 && count < 1.0e9 ? (int) (count - 1.0) : 0; };
    // Counts below 2, or of 1e9 and above, give 0 and leave everything to the loop. Traced:
    // samplesToNextStep 5.5 skips 4 here to 1.5, then the loop takes 2 more to -0.5, so 6 are
    // skipped, as 6 ticks would pass before the advance.
    auto skipped = std::min (maxSamples, exactly (samplesToNextStep));

    if (gateToClose)
        skipped = std::min (skipped, exactly (samplesToGateOff));

    samplesToNextStep -= (double) skipped;
    samplesToGateOff -= (double) skipped;

    // one sample at a time, exactly as tick counts, so the steps fall where they always do
    while (skipped < maxSamples && samplesToNextStep > 0.0 && ! (gateToClose && samplesToGateOff <= 0.0))
    {
        samplesToNextStep -= 1.0;
        samplesToGateOff -= 1.0;
        ++skipped;
    }

    return skipped;
}

void StepSequencer::advanceStep (double samplesPerStep, const SettingsSnapshot& settings)
{
    const auto base = lastHeldKey();

    if (base < 0)
    {
        // With no held key left, the clock stops instead of playing a step.
        stopSequence();
        return;
    }

    actions.sendNoteOff();

    if (stepVoice >= 0)
        actions.releaseVoice (stepVoice);

    const auto n = lyrandel::passLength (settings, settings.steps);
    stepIndex = lyrandel::positiveMod (lyrandel::wrappingAdd (stepIndex, 1), n);

    // Each value builds on the one before: the point's z gives the shaped value, which decides the
    // gate and the note here and the velocity below.
    const auto point = lyrandel::evaluateStep (settings, stepIndex, settings.steps);
    const auto value = lyrandel::shapeValue (settings, point.z, stepIndex, settings.steps);
    const auto gate = lyrandel::gateForStep (settings, stepIndex, settings.steps, value);
    const auto note = lyrandel::quantiseToScale (base, value, settings.mathRange, settings.scale);

    // A silent step is shown with note -1.
    actions.showStep ((float) lyrandel::clampUnit (point.x), (float) lyrandel::clampUnit (point.y),
                       gate ? note : -1, stepIndex);

    if (gate)
    {
        // The step's velocity factor scales the last held key's velocity.
        const auto velocity = lastHeldKeyVelocity()
                            * lyrandel::velocityForStep (settings, stepIndex, settings.steps, value);
        stepVelocity = velocity;
        stepVoice = actions.startVoice (note, velocity, true);
        actions.sendNoteOn (note, velocity);
        currentStepNote = note;
        // The gate length is a fraction of the step and at least one sample: gate 0.5 with 1000
        // samples per step closes after 500 ticks.
        samplesToGateOff = std::max ((double) settings.gate * samplesPerStep, 1.0);
    }
    else
    {
        stepVoice = -1;
        stepVelocity = 0.0f;
        currentStepNote = -1;
        samplesToGateOff = 0.0;
    }

    // Spreads the index over 0 .. 127: in a 4-step pass, step 3 gives 127 and step 1 gives 42; a
    // 1-step pass divides by 1 rather than 0.
    actions.setPlayhead (juce::jlimit (0, 127, juce::roundToInt ((double) stepIndex / (double) std::max (n - 1, 1) * 127.0)));
    lastBaseKey = base;
}

int32_t StepSequencer::lastHeldKey() const noexcept
{
    int32_t best = -1;
    uint64_t bestStamp = 0;

    for (int note = 0; note < numKeys; ++note)
    {
        const auto& key = keys[(size_t) note];

        // Stamps rise with every press, so the largest stamp among held keys marks the key pressed
        // last.
        if (key.held && key.pressStamp >= bestStamp)
        {
            best = note;
            bestStamp = key.pressStamp;
        }
    }

    return best;
}

float StepSequencer::lastHeldKeyVelocity() const noexcept
{
    const auto key = lastHeldKey();
    return key >= 0 ? keys[(size_t) key].velocity : 0.0f;
}

bool StepSequencer::anyKeyHeld() const noexcept
{
    // Stops at the first held key; this full scan is what keyMayBeHeld spares tick.
    for (const auto& key : keys)
        if (key.held)
            return true;

    return false;
}
