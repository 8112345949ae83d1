/*
 * Loads a plug-in through the test host, sets its parameters and checks each one reads back as
 * asked, then renders stretches of audio in blocks. Only the host's render calls are timed, by
 * this thread's CPU clock and a steady wall clock. The calls are expected in the order load,
 * apply, prepare, play, then run as often as needed. play sets nextPress and nextRelease, and
 * queueKeyEventsBefore moves them forward block by block, so a key cycle carries on from one run
 * to the next. After each block, outside the clocks, the output is checked for values that are not
 * finite and for its peak.
 */
#include "TimedPlugin.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace lyrandel::comparison
{

namespace
{
    /** Reads a clock through a POSIX clock function, whatever its reading's type is called. */
    template <typename Reading>
    double readClock (int (*read) (clockid_t, Reading*), clockid_t clock) noexcept
    {
        Reading now {};
        read (clock, &now);
        // Joins whole seconds and nanoseconds into one double: tv_sec 2 and tv_nsec 500000000 give
        // 2.5.
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    double threadCpuSeconds() noexcept
    {
        // This clock counts only the calling thread's CPU time, so work the plug-in hands to other
        // threads is not included.
        return readClock (clock_gettime, CLOCK_THREAD_CPUTIME_ID);
    }

    bool isPlainNumber (const juce::String& text)
    {
        // Only digits, '.', '+' and '-' count, so "24 dB", "on" and "1e3" are all compared as
        // words.
        return text.isNotEmpty() && text.containsOnly ("0123456789.-+");
    }
}

std::unique_ptr<TimedPlugin> TimedPlugin::load (const juce::File& bundle, juce::String& error)
{
    auto pluginHost = host::PluginHost::load (bundle, error);

    if (pluginHost == nullptr)
        return nullptr;

    // The host would otherwise keep every rendered sample, inside the timed calls.
    pluginHost->setCollectingAudio (false);
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<TimedPlugin> (new TimedPlugin (std::move (pluginHost)));
}

TimedPlugin::TimedPlugin (std::unique_ptr<host::PluginHost> pluginHost)
    : host (std::move (pluginHost))
{
}

juce::String TimedPlugin::getName() const
{
    return host->getDescription().name;
}

juce::Result TimedPlugin::apply (const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
    {
        const juce::String wanted (setting.value);

        // Stops at the first refused setting; the settings before it stay applied.
        if (auto result = host->setParameter (setting.id, wanted); result.failed())
            return result;

        // A number must come back as itself up to the text's rounding; a word exactly.
        const auto readBack = host->getParameterText (setting.id).trim();
        // The tolerance is 0.1% of the wanted value, but never less than 0.001. For "900" that is
        // 0.9, so "900.4" matches and "901" does not. For "0.5" it is 0.001. Words are compared
        // ignoring case, so "On" matches "on".
        const auto matches = isPlainNumber (wanted)
                               ? std::abs (readBack.getDoubleValue() - wanted.getDoubleValue())
                                     <= 1.0e-3 * juce::jmax (1.0, std::abs (wanted.getDoubleValue()))
                               : readBack.equalsIgnoreCase (wanted);

        if (! matches)
            return juce::Result::fail (juce::String (setting.id) + " reads back as " + readBack.quoted()
                                       + ", not " + wanted.quoted());
    }

    return juce::Result::ok();
}

juce::String TimedPlugin::readBack (const std::vector<Setting>& settings) const
{
    juce::StringArray values;

    for (const auto& setting : settings)
        values.add (juce::String (setting.id) + " " + host->getParameterText (setting.id).trim());

    return values.joinIntoString (", ");
}

juce::Result TimedPlugin::prepare (double sampleRate, int newBlockSize)
{
    // run cuts stretches into blocks of this size, so prepare must come before run.
    blockSize = newBlockSize;
    return host->prepare (sampleRate, blockSize);
}

void TimedPlugin::play (const KeySchedule& newSchedule)
{
    // The repress delay must be shorter than the cycle, so each press lands before the next
    // release.
    jassert (newSchedule.cycleSamples <= 0 || newSchedule.repressDelaySamples < newSchedule.cycleSamples);

    schedule = newSchedule;
    // Event times are absolute host sample positions, so the schedule starts at the first sample
    // of the next rendered block.
    nextPress = host->getSamplePosition();
    // A cycle of 0 leaves nextRelease at never, so the keys are pressed once and held.
    nextRelease = schedule.cycleSamples > 0 ? nextPress + schedule.cycleSamples : never;
}

void TimedPlugin::queueKeyEventsBefore (juce::int64 end)
{
    for (;;)
    {
        // A release goes first only if it is not later than a pending press. With cycle 48000,
        // delay 480 and start 0, the events run: press 0, release 48000, press 48480, release
        // 96000.
        if (nextRelease < end && nextRelease <= nextPress)
        {
            for (const auto note : schedule.notes)
                host->noteOff (nextRelease, note);

            nextPress = nextRelease + schedule.repressDelaySamples;
            nextRelease += schedule.cycleSamples;
        }
        else if (nextPress < end)
        {
            for (const auto note : schedule.notes)
                host->noteOn (nextPress, note, schedule.velocity);

            // The press is used up; only the next release schedules another one.
            nextPress = never;
        }
        else
        {
            return;
        }
    }
}

StretchTiming TimedPlugin::run (juce::int64 numSamples)
{
    StretchTiming timing;
    host->clearRenderedOutput();

    while (timing.numSamples < numSamples)
    {
        // The last block may be shorter: 1000 samples at blockSize 512 become 512 and then 488.
        const auto size = (int) juce::jmin ((juce::int64) blockSize, numSamples - timing.numSamples);
        // Events are queued before the clocks start, with the end set to this block's end, so they
        // land inside the block about to run.
        queueKeyEventsBefore (host->getSamplePosition() + size);

        // The wall-clock reads sit inside the CPU reads, so each clock brackets only runBlock and
        // the other clock's reads.
        const auto cpuStart = threadCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const auto result = host->runBlock (size);
        const auto wallEnd = std::chrono::steady_clock::now();
        const auto cpuEnd = threadCpuSeconds();

        timing.cpuSeconds += cpuEnd - cpuStart;
        timing.wallSeconds += std::chrono::duration<double> (wallEnd - wallStart).count();
        // The samples of a refused block are still counted before the loop stops.
        timing.numSamples += size;

        if (result.failed())
        {
            timing.failed = true;
            break;
        }

        const auto& block = host->getLastBlock();

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            const auto* samples = block.getReadPointer (channel);

            for (int i = 0; i < size; ++i)
            {
                // A non-finite sample marks the stretch failed but does not stop it, and it is
                // kept out of the peak.
                if (! std::isfinite (samples[i]))
                    timing.failed = true;
                else
                    timing.peak = juce::jmax (timing.peak, std::abs (samples[i]));
            }
        }
    }

    return timing;
}

} // namespace lyrandel::comparison
