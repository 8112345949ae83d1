/*
 * Turns SessionOptions into a fixed list of host actions that is the same for a seed, because
 * every choice draws from one SoakRandom in a fixed order. Generator keeps an InstanceModel per
 * instance so that what it emits stays legal (layout changes only while released, blocks only
 * after prepare) and so that the wind-down knows which keys to release. generate starts each
 * instance, then picks a random instance and plays one block (lifecycle changes, automation,
 * time-sorted MIDI, then the runBlock) until the summed audio time reaches audioSeconds, and
 * finally winds every instance down. describe and kindName turn an action back into a line for
 * reports.
 */
#include "SoakSession.h"

#include "SoakParameters.h"
#include "SoakRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lyrandel::soak
{

namespace
{
    constexpr double sampleRates[] { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };
    // 8192 is listed twice, so it is drawn with chance 2 in 5.
    constexpr int largestBlockSizes[] { 8192, 8192, 8193, 12000, 16384 };
    // Every block the generator emits is at most maxBlock, and every largest block size given to
    // prepare is at least maxBlock, so each block fits what its instance was prepared for.
    constexpr int maxBlock = 8192;
    // Saves and restores pick slots in this range; the count travels in Session::numStateSlots so
    // the runner can size its slots.
    constexpr int numStateSlots = 4;

    /** How hard a stretch of blocks automates: a few parameters now and then, a few every
        block, or every parameter in every block.
    */
    enum class Automation { calm, busy, storm };

    /** What the generator knows of an instance, so that what it emits is always legal for a
        host to do and the wind-down can release every key it pressed.
    */
    struct InstanceModel
    {
        // A release clears this and prepare sets it again; the wind-down re-prepares an instance
        // it finds released.
        bool prepared = false;
        double sampleRate = 48000.0;
        // Switched between 1 and 2 by 3 - channels at a release.
        int channels = 2;
        // While bypassed, note-offs are not taken to reach key handling, so they leave pressCount
        // alone.
        bool bypassed = false;
        bool playing = false;

        // An upper bound of each key's press count: note-ons always count, note-offs only when
        // they surely reach the key handling. Resets, restores and prepares that forget keys are
        // not followed; a note-off too many at the wind-down does no harm.
        std::array<int, 128> pressCount {};

        Automation automation = Automation::calm;
        // automate picks a new automation and stretch length when this runs out.
        int blocksLeftInStretch = 0;
    };

    class Generator
    {
    public:
        // At least one instance is generated, even when numInstances is zero or negative.
        explicit Generator (const SessionOptions& o) : options (o), random (o.seed)
        {
            session.options = options;
            session.numInstances = std::max (1, options.numInstances);
            session.numStateSlots = numStateSlots;
            instances.resize ((size_t) session.numInstances);
        }

        Session generate()
        {
            for (int i = 0; i < session.numInstances; ++i)
                start (i);

            // Each block adds its length in seconds at its instance's own rate, e.g. 512 samples
            // at 48000 Hz adds about 0.0107 s. Empty blocks add nothing, so only nonzero blocks
            // move the loop towards its end.
            for (double rendered = 0.0; rendered < options.audioSeconds;)
            {
                const auto i = random.between (0, session.numInstances - 1);
                rendered += (double) playOneBlock (i) / instances[(size_t) i].sampleRate;
            }

            for (int i = 0; i < session.numInstances; ++i)
                windDown (i);

            // The session is moved out, so a Generator serves one generate call.
            return std::move (session);
        }

    private:
        //==============================================================================
        Action& add (ActionKind kind, int instance, int integer = 0, double number = 0.0)
        {
            // The returned reference points into session.actions and is only good until the next
            // push_back; callers fill it before adding anything else.
            Action action;
            action.kind = kind;
            action.instance = instance;
            action.integer = integer;
            action.number = number;
            session.actions.push_back (action);
            return session.actions.back();
        }

        InstanceModel& model (int i)    { return instances[(size_t) i]; }

        void prepare (int i, double rate)
        {
            model (i).prepared = true;
            model (i).sampleRate = rate;
            add (ActionKind::prepare, i, random.pick (largestBlockSizes), rate);
        }

        void start (int i)
        {
            // The layout is set before the first prepare, while the instance is still inactive.
            if (random.chance (0.4))
            {
                model (i).channels = 1;
                add (ActionKind::setLayout, i, 1);
            }

            add (ActionKind::setTempo, i, 0, randomTempo());

            if (random.chance (0.5))
            {
                model (i).playing = true;
                add (ActionKind::setPlaying, i, 1);
            }

            prepare (i, random.pick (sampleRates));
        }

        //==============================================================================
        double randomTempo()
        {
            switch (random.between (0, 9))
            {
                case 0:  return std::numeric_limits<double>::quiet_NaN();
                case 1:  return 1.0;
                case 2:  return 1000.0;
                case 3:  return random.pick ({ 19.999, 20.0, 400.0, 400.001 });
                default: return std::exp (random.unit() * std::log (1000.0));   // 1 .. 1000, even in octaves
            }
        }

        // About 15% exactly 0, 15% exactly 1, 5% outside 0..1, 1% NaN or an infinity when allowed,
        // the rest uniform in 0..1. With nonFiniteParameterValues off, that 1% falls through to
        // the uniform draw.
        double randomNormalisedValue()
        {
            const auto r = random.unit();

            if (r < 0.15)  return 0.0;
            if (r < 0.30)  return 1.0;

            if (r < 0.35)
                return random.pick ({ -1.0e-6, -0.25, -1.0, -1.0e6, 1.0 + 1.0e-6, 1.25, 2.0, 1.0e6 });

            if (r < 0.36 && options.nonFiniteParameterValues)
                return random.pick ({ std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity() });

            return random.unit();
        }

        void automate (int i)
        {
            auto& m = model (i);

            // Post-decrement: a stretch set to 5 lasts 6 blocks, the choosing block plus five
            // more, and the seventh call picks again. A fresh model starts at 0, so its first call
            // always picks.
            if (m.blocksLeftInStretch-- <= 0)
            {
                const auto r = random.unit();
                // Roughly 45% calm, 45% busy and 10% storm.
                m.automation = r < 0.45 ? Automation::calm : (r < 0.9 ? Automation::busy : Automation::storm);
                m.blocksLeftInStretch = random.between (5, 200);
            }

            if (m.automation == Automation::storm)
            {
                for (int p = 0; p < (int) parameterIds.size(); ++p)
                    add (ActionKind::setParameter, i, p, randomNormalisedValue());

                return;
            }

            // Busy sets one to six random parameters and calm sets one with chance 0.3; the same
            // parameter may be drawn twice.
            const auto count = m.automation == Automation::busy ? random.between (1, 6)
                                                                 : (random.chance (0.3) ? 1 : 0);

            for (int n = 0; n < count; ++n)
                add (ActionKind::setParameter, i, random.between (0, (int) parameterIds.size() - 1), randomNormalisedValue());
        }

        //==============================================================================
        int randomBlockSize()
        {
            // About 8% empty blocks, 10% of 1 to 4 samples, 22% of 5 to 128, 20% powers of two
            // from 32 to 8192, 8% exactly maxBlock and 32% anything from 0 to maxBlock.
            const auto r = random.unit();

            if (r < 0.08)  return 0;
            if (r < 0.18)  return random.between (1, 4);
            if (r < 0.40)  return random.between (5, 128);
            if (r < 0.60)  return 1 << random.between (5, 13);
            if (r < 0.68)  return maxBlock;
            return random.between (0, maxBlock);
        }

        int randomOffset (int blockSize, int previousOffset)
        {
            // This is tried before the empty-block case, so an empty block can still get an offset
            // from 0 to 3, which is past its end.
            if (options.inProcess && random.chance (0.02))
                return blockSize + random.between (0, 3);   // at or after the block's end: lost

            if (blockSize == 0)
                return 0;

            const auto r = random.unit();

            // Reusing the previous offset, clamped into the block, stacks events on one sample.
            if (r < 0.15 && previousOffset >= 0)  return std::min (previousOffset, blockSize - 1);
            if (r < 0.45)                         return 0;
            if (r < 0.65)                         return blockSize - 1;
            return random.between (0, blockSize - 1);
        }

        void addMidi (int i, int offset, std::initializer_list<int> bytes)
        {
            auto& action = add (ActionKind::midi, i, offset);

            for (const auto b : bytes)
                action.bytes[(size_t) action.numBytes++] = (uint8_t) b;
        }

        /** Collects an event of the block being made; they are sorted by time before they are added. */
        void queueMidi (int offset, std::initializer_list<int> bytes)
        {
            // Built apart from session.actions; instance is only set when the sorted events are
            // appended.
            Action action;
            action.kind = ActionKind::midi;
            action.integer = offset;

            for (const auto b : bytes)
                action.bytes[(size_t) action.numBytes++] = (uint8_t) b;

            blockEvents.push_back (action);
        }

        void noteOff (int offset, int channel, int note, bool asZeroVelocityNoteOn)
        {
            if (asZeroVelocityNoteOn)
                queueMidi (offset, { 0x90 | channel, note, 0 });
            else
                queueMidi (offset, { 0x80 | channel, note, random.between (0, 127) });
        }

        /** Follows a block's events in the order the processor sees them, by sample. */
        void trackKeys (int i, const Action& event, int blockSize)
        {
            auto& m = model (i);
            const auto status = event.bytes[0] & 0xf0;
            const auto note = (size_t) (event.bytes[1] & 0x7f);

            // Only three-byte messages are taken as note events here; shorter and longer ones
            // leave the counts alone.
            if (event.numBytes != 3)
                return;

            // A note-on with velocity 0 falls into the note-off branch. Counts are per note number
            // over all 16 channels and capped at 32767.
            if (status == 0x90 && event.bytes[2] > 0)
            {
                m.pressCount[note] = std::min (m.pressCount[note] + 1, 32767);
            }
            else if (status == 0x80 || status == 0x90)
            {
                // Only a note-off that surely reaches the key handling lowers the bound.
                if (event.integer < blockSize && ! m.bypassed && m.pressCount[note] > 0)
                    --m.pressCount[note];
            }
        }

        int randomHeldNote (int i)
        {
            const auto& counts = model (i).pressCount;
            // The scan starts at a random note and wraps, e.g. from 120 it checks 120..127 then
            // 0..119, so any held note can come out; -1 means no key is held.
            const auto first = random.between (0, 127);

            for (int n = 0; n < 128; ++n)
                if (counts[(size_t) ((first + n) & 127)] > 0)
                    return (first + n) & 127;

            return -1;
        }

        void addRandomMidiEvent (int i, int offset, int blockSize)
        {
            const auto channel = random.between (0, 15);
            // Out of 100: 30 note-ons, 25 note-offs of a held key (the last 5 as zero-velocity
            // note-ons), 4 of random keys, 6 for controller 64, 6 pitch bends, 3 for controller
            // 120 or 123, 6 other controllers, 4 with status 0xc0, 3 with 0xd0, 3 with 0xa0, 6
            // clock runs, 2 other system messages and 2 sysex.
            const auto r = random.between (0, 99);

            if (r < 30)
            {
                const auto note = random.chance (0.1) ? random.pick ({ 0, 127 }) : random.between (24, 108);
                const auto velocity = random.chance (0.1) ? random.pick ({ 1, 127 }) : random.between (1, 127);
                queueMidi (offset, { 0x90 | channel, note, velocity });
            }
            else if (r < 55)
            {
                const auto held = randomHeldNote (i);
                // With no key held, a random note is released instead. The note-off's channel is
                // drawn apart from the one that pressed the key.
                noteOff (offset, channel, held >= 0 ? held : random.between (0, 127), r >= 50);
            }
            else if (r < 59)
            {
                noteOff (offset, channel, random.between (0, 127), false);   // most likely unmatched
            }
            else if (r < 65)
            {
                queueMidi (offset, { 0xb0 | channel, 64, random.pick ({ 0, 63, 64, 127 }) });
            }
            else if (r < 71)
            {
                const auto bend = random.chance (0.7) ? random.pick ({ 0, 16383, 8192 }) : random.between (0, 16383);
                // The 14-bit value goes out low 7 bits first, e.g. 8192 gives data bytes 0x00 and
                // 0x40.
                queueMidi (offset, { 0xe0 | channel, bend & 0x7f, bend >> 7 });
            }
            else if (r < 74)
            {
                queueMidi (offset, { 0xb0 | channel, random.pick ({ 120, 123 }), 0 });
            }
            else if (r < 80)
            {
                const auto controller = random.chance (0.3) ? random.pick ({ 1, 7, 10, 11, 121, 122, 124, 125, 126, 127 })
                                                            : random.between (0, 119);
                queueMidi (offset, { 0xb0 | channel, controller, random.between (0, 127) });
            }
            else if (r < 84)
            {
                queueMidi (offset, { 0xc0 | channel, random.between (0, 127) });
            }
            else if (r < 87)
            {
                queueMidi (offset, { 0xd0 | channel, random.between (0, 127) });
            }
            else if (r < 90)
            {
                queueMidi (offset, { 0xa0 | channel, random.between (0, 127), random.between (0, 127) });
            }
            else if (r < 96)
            {
                // clock, mostly in a run as a sequencer sends it
                const auto ticks = random.chance (0.5) ? random.between (1, 24) : 1;

                for (int t = 0; t < ticks; ++t)
                    queueMidi (std::min (offset + t * 7, std::max (blockSize - 1, offset)), { 0xf8 });
            }
            else if (r < 98)
            {
                switch (random.between (0, 4))
                {
                    case 0:  queueMidi (offset, { 0xfa }); break;
                    case 1:  queueMidi (offset, { 0xfb }); break;
                    case 2:  queueMidi (offset, { 0xfc }); break;
                    case 3:  queueMidi (offset, { 0xfe }); break;
                    default: queueMidi (offset, { 0xf2, random.between (0, 127), random.between (0, 127) }); break;
                }
            }
            else
            {
                queueMidi (offset, { 0xf0, 0x7d, random.between (0, 127), random.between (0, 127), 0xf7 });
            }
        }

        void addMidiForBlock (int i, int blockSize)
        {
            const auto r = random.unit();
            // About 45% of blocks get no events, 52% get one to six and 3% get a burst of 20 to
            // 200.
            const auto count = r < 0.45 ? 0 : (r < 0.97 ? random.between (1, 6) : random.between (20, 200));
            auto previous = -1;
            blockEvents.clear();

            for (int n = 0; n < count; ++n)
            {
                // a burst lands mostly on one sample
                const auto offset = count >= 20 && previous >= 0 && random.chance (0.8) ? previous
                                                                                       : randomOffset (blockSize, previous);
                addRandomMidiEvent (i, offset, blockSize);
                previous = offset;
            }

            // The processor takes events by sample (in the order given within one sample), so the
            // key bound has to follow them in that order.
            std::stable_sort (blockEvents.begin(), blockEvents.end(),
                              [] (const Action& a, const Action& b) { return a.integer < b.integer; });

            // Keys are tracked in sorted order, and each event is appended straight to the
            // session, after the block's lifecycle and automation actions and before its runBlock.
            for (auto event : blockEvents)
            {
                trackKeys (i, event, blockSize);
                event.instance = i;
                session.actions.push_back (event);
            }
        }

        //==============================================================================
        void lifecycle (int i)
        {
            auto& m = model (i);

            // A release is always followed by a prepare at a fresh random rate, so no block runs
            // while released; layout changes, automation and saves may come in between.
            if (random.chance (0.004))
            {
                add (ActionKind::release, i);
                m.prepared = false;

                // A host may change things while the plug-in is inactive.
                if (random.chance (0.4))
                {
                    m.channels = 3 - m.channels;
                    add (ActionKind::setLayout, i, m.channels);
                }

                if (random.chance (0.3))
                    automate (i);

                if (random.chance (0.2))
                    add (ActionKind::saveState, i, random.between (0, numStateSlots - 1));

                prepare (i, random.pick (sampleRates));
            }

            if (random.chance (0.004))
                add (ActionKind::saveState, i, random.between (0, numStateSlots - 1));

            // A restore may read a slot that another instance saved or one never saved, which the
            // runner skips.
            if (random.chance (0.003))
                add (ActionKind::restoreState, i, random.between (0, numStateSlots - 1));

            if (options.inProcess && random.chance (0.003))
                add (ActionKind::requestReset, i);

            // Bypass ends fast once on (0.1 per block) but starts rarely (0.005 per block), so
            // bypassed stretches average about 10 blocks.
            if (m.bypassed ? random.chance (0.1) : random.chance (0.005))
            {
                m.bypassed = ! m.bypassed;
                add (ActionKind::setBypassed, i, m.bypassed ? 1 : 0);
            }

            if (random.chance (0.01))
                add (ActionKind::setTempo, i, 0, randomTempo());

            if (random.chance (0.01))
            {
                m.playing = ! m.playing;
                add (ActionKind::setPlaying, i, m.playing ? 1 : 0);
            }

            if (random.chance (0.002))
                add (ActionKind::attachPlayHead, i, random.chance (0.5) ? 1 : 0);

            if (random.chance (0.002))
                add (ActionKind::setProgram, i, options.inProcess ? random.pick ({ -1, 0, 1, 7 }) : 0);
        }

        int playOneBlock (int i)
        {
            lifecycle (i);
            automate (i);

            const auto blockSize = randomBlockSize();
            addMidiForBlock (i, blockSize);
            add (ActionKind::runBlock, i, blockSize);
            return blockSize;
        }

        void renderFor (int i, double seconds)
        {
            // Rounded up to whole samples, e.g. 10.5 s at 44100 Hz is 463050 samples, cut into
            // random pieces of 1 to maxBlock.
            auto remaining = (int64_t) std::ceil (seconds * model (i).sampleRate);

            while (remaining > 0)
            {
                const auto size = (int) std::min<int64_t> (remaining, random.between (1, maxBlock));
                add (ActionKind::runBlock, i, size);
                remaining -= size;
            }
        }

        /** Every key up, the tails left to run, then the effects cut and silence expected. */
        void windDown (int i)
        {
            auto& m = model (i);

            // Bypass is lifted first so the note-offs below are not lost to it, matching how
            // trackKeys treats bypassed note-offs.
            if (m.bypassed)
            {
                m.bypassed = false;
                add (ActionKind::setBypassed, i, 0);
            }

            // An instance left released is prepared again at its last rate.
            if (! m.prepared)
                prepare (i, m.sampleRate);

            // Controller 64 goes to 0 on every channel ahead of any note-off, all at offset 0 of
            // the next block.
            for (int channel = 0; channel < 16; ++channel)
                addMidi (i, 0, { 0xb0 | channel, 64, 0 });

            // Each counted press gets its own note-off with velocity 0, on channel n & 15 as n
            // counts down. pressCount is an upper bound, so some of these may match no key.
            for (int note = 0; note < 128; ++note)
                for (int n = m.pressCount[(size_t) note]; n > 0; --n)
                    addMidi (i, 0, { 0x80 | (n & 15), note, 0 });

            m.pressCount.fill (0);
            // This short block delivers all the queued wind-down events at its first sample.
            add (ActionKind::runBlock, i, random.between (1, 512));

            renderFor (i, options.tailSeconds);

            // The delay (feedback up to 0.88 over up to 4 s) and the reverb (tuned for 44.1 kHz
            // at every rate) can ring for minutes; switching them off clears them.
            add (ActionKind::setParameter, i, parameterIndex ("delayEnabled"), 0.0);
            add (ActionKind::setParameter, i, parameterIndex ("reverbEnabled"), 0.0);
            // A quarter second lets the switched-off effects settle before silence is demanded;
            // the last quarter second is then checked against it.
            renderFor (i, 0.25);
            add (ActionKind::expectSilence, i);
            renderFor (i, 0.25);
        }

        SessionOptions options;
        SoakRandom random;
        Session session;
        std::vector<InstanceModel> instances;
        std::vector<Action> blockEvents;
    };

    const char* kindName (ActionKind kind)
    {
        switch (kind)
        {
            case ActionKind::prepare:        return "prepare";
            case ActionKind::release:        return "release";
            case ActionKind::setLayout:      return "layout";
            case ActionKind::setParameter:   return "parameter";
            case ActionKind::setBypassed:    return "bypass";
            case ActionKind::midi:           return "midi";
            case ActionKind::setTempo:       return "tempo";
            case ActionKind::setPlaying:     return "playing";
            case ActionKind::attachPlayHead: return "play-head";
            case ActionKind::saveState:      return "save-state";
            case ActionKind::restoreState:   return "restore-state";
            case ActionKind::requestReset:   return "reset";
            case ActionKind::setProgram:     return "program";
            case ActionKind::runBlock:       return "block";
            case ActionKind::expectSilence:  return "expect-silence";
        }

        // Reached only for a value outside the listed kinds.
        return "?";
    }
}

Session generateSession (const SessionOptions& options)
{
    return Generator (options).generate();
}

std::string describe (const Action& action)
{
    char text[160];
    // length holds what snprintf reported it would write. Once it reaches the buffer size, later
    // appends are skipped, so a long line is cut short instead of running past text.
    auto length = std::snprintf (text, sizeof (text), "#%d %s", action.instance, kindName (action.kind));
    const auto append = [&] (const char* format, auto... values)
    {
        if (length >= 0 && length < (int) sizeof (text))
            length += std::snprintf (text + length, sizeof (text) - (size_t) length, format, values...);
    };

    switch (action.kind)
    {
        case ActionKind::prepare:       append (" %.0f Hz, largest block %d", action.number, action.integer); break;
        case ActionKind::setParameter:  append (" %s = %.9g", parameterIds[(size_t) action.integer], action.number); break;
        // A NaN tempo prints as "none", the encoding of a play head without a tempo.
        case ActionKind::setTempo:      std::isnan (action.number) ? append (" none") : append (" %.6g BPM", action.number); break;
        case ActionKind::midi:
            for (int b = 0; b < action.numBytes; ++b)
                append (" %02x", action.bytes[(size_t) b]);

            append (" at %d", action.integer);
            break;

        case ActionKind::setLayout:
        case ActionKind::setBypassed:
        case ActionKind::setPlaying:
        case ActionKind::attachPlayHead:
        case ActionKind::saveState:
        case ActionKind::restoreState:
        case ActionKind::setProgram:
        case ActionKind::runBlock:      append (" %d", action.integer); break;

        case ActionKind::release:
        case ActionKind::requestReset:
        case ActionKind::expectSilence: break;
    }

    return text;
}

} // namespace lyrandel::soak
