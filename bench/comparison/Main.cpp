/*
 * Loads Lyrandel and JUCE's demo synth as VST3 plug-ins through TimedPlugin, and measures the CPU
 * time of each for the same scenarios on this thread. setUp loads, configures, prepares and
 * schedules keys for each plug-in, and runRounds warms them up and then runs them in rotating
 * order. runComparison prints median real-time factors and cost ratios per scenario, runSweep
 * prints Lyrandel's cost per voice count, and every run records its loudest sample. main parses
 * options, runs the selected parts and ends with a sound check that sets the exit code.
 */
#include "TimedPlugin.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
    using lyrandel::comparison::KeySchedule;
    using lyrandel::comparison::Setting;
    using lyrandel::comparison::StretchTiming;
    using lyrandel::comparison::TimedPlugin;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // The demo's key schedules are capped at this many notes.
    constexpr int demoVoices = 8;

    const char* usage =
        "lyrandel_cost_comparison: Lyrandel's cost against JUCE's AudioPluginDemo synth, both as VST3\n"
        "through the test host, run interleaved on this thread at 48 kHz in blocks of 512 samples\n"
        "\n"
        "  --rounds N          timed rounds per plug-in and scenario (default 10); the median is reported\n"
        "  --round-seconds S   audio per round (default 1.5)\n"
        "  --warm-up S         audio rendered untimed before the rounds (default 1)\n"
        "  --no-sweep          leave out Lyrandel's sweep over the number of voices\n"
        "  --sweep-only        run only that sweep\n"
        "  --lyrandel PATH     Lyrandel's bundle (default: the one this build made)\n"
        "  --demo PATH         the demo's bundle (default: the one this build made)\n"
        "\n"
        "Cost is the thread's CPU time inside the host's runBlock calls. A real-time factor is audio\n"
        "seconds per CPU second; the ratio is the demo's cost over Lyrandel's, taken per round (the two\n"
        "run back to back, in alternating order) and its median printed: above 1, Lyrandel is cheaper.\n"
        "Exits 1 when a plug-in fails to load or play, or the sound check fails.\n";

    struct Options
    {
        int rounds = 10;
        double roundSeconds = 1.5;
        double warmUpSeconds = 1.0;
        // compare is cleared by --sweep-only and sweep by --no-sweep, so both run by default.
        bool compare = true, sweep = true;
        juce::File lyrandelBundle { LYRANDEL_DEFAULT_BUNDLE };
        juce::File demoBundle { JUCE_DEMO_DEFAULT_BUNDLE };
    };

    // Rounds to the nearest sample: 1.5 s gives 72000.
    juce::int64 toSamples (double seconds)   { return (juce::int64) std::llround (seconds * sampleRate); }

    /** Both oscillators, the 24 dB filter with a moving envelope, drive, delay and reverb:
        the same patch as the in-process engine benchmark's, with the math engine off so
        that each held key is one voice.
    */
    const std::vector<Setting> everythingOn {
        { "mathEnabled", "off" },
        { "osc2Enabled", "on" }, { "osc2Interval", "+5th" }, { "osc2Detune", "6" }, { "oscBalance", "0.4" },
        { "attack", "0.01" }, { "decay", "0.5" }, { "sustain", "0.7" }, { "release", "0.5" },
        { "filterEnabled", "on" }, { "filterSlope", "24 dB" }, { "filterMode", "Low Pass" }, { "filterCutoff", "900" },
        { "filterResonance", "0.4" }, { "filterEnvAmount", "36" }, { "filterKeyTrack", "0.5" }, { "filterDrive", "6" },
        { "filterAttack", "0.3" }, { "filterDecay", "1.6" }, { "filterSustain", "0.1" },
        { "delayEnabled", "on" }, { "delayPingPong", "on" }, { "delayFeedback", "0.5" }, { "delayMix", "0.3" },
        { "reverbEnabled", "on" }, { "reverbMix", "0.3" },
    };

    // The idle scenario: delay and reverb switched on, no keys.
    const std::vector<Setting> effectsOn { { "delayEnabled", "on" }, { "reverbEnabled", "on" } };

    // Reads the release time from everythingOn's own text, "0.5", giving 0.5 s.
    double everythingOnRelease()
    {
        const auto found = std::find_if (everythingOn.begin(), everythingOn.end(),
                                         [] (const Setting& s) { return std::string (s.id) == "release"; });
        return std::atof (found->value);
    }

    /** `count` keys, released every two seconds and pressed again after `repressDelay` seconds. */
    KeySchedule restartedKeys (int count, double repressDelay)
    {
        // Keys use the in-process benchmark's note rule, 36 + (v × 7) % 48. The cycle is 96000
        // samples, and a repress delay of 0.5 s is 24000 samples.
        KeySchedule keys;

        for (int v = 0; v < count; ++v)
            keys.notes.push_back (36 + (v * 7) % 48);

        keys.cycleSamples = toSamples (2.0);
        keys.repressDelaySamples = toSamples (repressDelay);
        return keys;
    }

    // Each plug-in presses its keys again as its released voices end, so that exactly N voices
    // sound throughout: Lyrandel after the patch's release, the demo at once (its new notes take
    // over the voices that are tailing off).
    KeySchedule lyrandelVoices (int count)  { return restartedKeys (count, everythingOnRelease()); }
    // Asking for 24 voices gives the demo 8 keys.
    KeySchedule demoVoicesHeld (int count)  { return restartedKeys (std::min (count, demoVoices), 0.0); }

    KeySchedule oneKey()
    {
        KeySchedule keys;
        keys.notes = { 60 };
        return keys;
    }

    //==============================================================================
    /** A plug-in set up for one scenario. */
    std::unique_ptr<TimedPlugin> setUp (const juce::File& bundle, const std::vector<Setting>& settings,
                                        const KeySchedule& keys, juce::String& error)
    {
        // Settings are applied before prepare, and keys are scheduled last. Any failure writes the
        // plug-in's name and message into error and returns null.
        auto plugin = TimedPlugin::load (bundle, error);

        if (plugin == nullptr)
            return nullptr;

        if (auto result = plugin->apply (settings); result.failed())
        {
            error = plugin->getName() + ": " + result.getErrorMessage();
            return nullptr;
        }

        if (auto result = plugin->prepare (sampleRate, blockSize); result.failed())
        {
            error = plugin->getName() + ": " + result.getErrorMessage();
            return nullptr;
        }

        plugin->play (keys);
        return plugin;
    }

    /** Every round of every plug-in, plus the loudest sample each produced while timed. */
    struct Rounds
    {
        std::vector<std::vector<StretchTiming>> timings;   // [plug-in][round]
        std::vector<float> peaks;
        bool failed = false;
    };

    /** Warms the plug-ins up, then runs them round by round, each round starting with the next
        plug-in in turn, so that a busy spell of the machine falls on all of them alike.
    */
    Rounds runRounds (const std::vector<TimedPlugin*>& plugins, const Options& options)
    {
        const auto count = plugins.size();
        Rounds rounds;
        rounds.timings.resize (count);
        rounds.peaks.assign (count, 0.0f);

        // Warm-up runs each plug-in in turn, untimed; a failure there still marks the whole run
        // failed.
        for (auto* plugin : plugins)
            rounds.failed |= plugin->run (toSamples (options.warmUpSeconds)).failed;

        for (int round = 0; round < options.rounds; ++round)
        {
            for (size_t k = 0; k < count; ++k)
            {
                // The starting plug-in rotates: with two plug-ins, round 0 runs 0 then 1, and
                // round 1 runs 1 then 0. Results are stored by plug-in index, not by running
                // order.
                const auto index = (k + (size_t) round) % count;
                const auto timing = plugins[index]->run (toSamples (options.roundSeconds));
                rounds.timings[index].push_back (timing);
                rounds.peaks[index] = std::max (rounds.peaks[index], timing.peak);
                rounds.failed |= timing.failed;
            }
        }

        return rounds;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto n = values.size();
        // {3, 1, 2} gives 2, {1, 2, 3, 4} gives 2.5, and an empty list gives 0.
        return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
    }

    template <typename Measure>
    std::vector<double> perRound (const std::vector<StretchTiming>& timings, Measure measure)
    {
        std::vector<double> values;

        for (const auto& timing : timings)
            values.push_back (measure (timing));

        return values;
    }

    // 72000 samples in 0.05 CPU seconds give 1.5 / 0.05 = 30 here, and 0.05 × 1e9 / 72000 ≈ 694 ns
    // per sample below. A zero denominator yields 0.
    double realTimeFactor (const StretchTiming& t)   { return t.cpuSeconds > 0.0 ? (double) t.numSamples / sampleRate / t.cpuSeconds : 0.0; }
    double nsPerSample (const StretchTiming& t)      { return t.numSamples > 0 ? t.cpuSeconds * 1.0e9 / (double) t.numSamples : 0.0; }

    /** The demo's cost over Lyrandel's, round by round (the pair ran back to back). */
    std::vector<double> costRatios (const Rounds& rounds, bool wallClock)
    {
        std::vector<double> ratios;

        // Index 0 is Lyrandel and 1 the demo, in the order runComparison passes them. The same r
        // pairs two runs made back to back in one round.
        for (size_t r = 0; r < rounds.timings[0].size(); ++r)
        {
            const auto& lyrandel = rounds.timings[0][r];
            const auto& demo = rounds.timings[1][r];
            const auto lyrandelCost = wallClock ? lyrandel.wallSeconds : lyrandel.cpuSeconds;
            const auto demoCost = wallClock ? demo.wallSeconds : demo.cpuSeconds;
            ratios.push_back (lyrandelCost > 0.0 ? demoCost / lyrandelCost : 0.0);
        }

        return ratios;
    }

    //==============================================================================
    /** What to run for one line of the comparison, and what the output must show. */
    struct Scenario
    {
        const char* name;
        std::vector<Setting> lyrandelSettings;
        KeySchedule lyrandelKeys, demoKeys;
        bool sounds;
    };

    struct CheckLine
    {
        std::string text;
        bool ok;
    };

    CheckLine checkPeak (const std::string& scenario, const char* plugin, float peak, bool shouldSound)
    {
        // A sounding scenario needs any nonzero peak; a silent one needs a peak of exactly zero.
        const auto ok = shouldSound ? peak > 0.0f : peak == 0.0f;
        char line[200];
        std::snprintf (line, sizeof (line), "  %-32s %-9s peak %.4f  %-16s %s", scenario.c_str(), plugin, (double) peak,
                       shouldSound ? "must sound" : "must be silent", ok ? "ok" : "FAILED");
        return { line, ok };
    }

    bool runComparison (const Options& options, std::vector<CheckLine>& checks)
    {
        // The demo always gets its default settings, since setUp receives an empty list for it.
        // The idle scenario gives neither plug-in any keys.
        const std::vector<Scenario> scenarios {
            { "idle (Lyrandel delay+reverb on)", effectsOn, {}, {}, false },
            { "one key, default patches", {}, oneKey(), oneKey(), true },
            { "8 voices, everything on", everythingOn, lyrandelVoices (8), demoVoicesHeld (8), true },
            { "24 voices vs demo's 8", everythingOn, lyrandelVoices (24), demoVoicesHeld (24), true },
        };

        std::printf ("\n%-32s %12s %12s %10s %16s %10s\n", "scenario", "Lyrandel xRT", "demo xRT",
                     "ratio", "ratio range", "wall ratio");
        std::printf ("%s\n", std::string (97, '-').c_str());

        for (const auto& scenario : scenarios)
        {
            juce::String error;
            auto lyrandel = setUp (options.lyrandelBundle, scenario.lyrandelSettings, scenario.lyrandelKeys, error);
            // The demo is loaded only when Lyrandel loaded, so a null demo covers either failure,
            // with error naming the one that failed.
            auto demo = lyrandel != nullptr ? setUp (options.demoBundle, {}, scenario.demoKeys, error) : nullptr;

            if (demo == nullptr)
            {
                std::cerr << "lyrandel_cost_comparison: " << error << "\n";
                return false;
            }

            // Each scenario loads fresh instances, which are destroyed at the end of its loop
            // pass.
            const auto rounds = runRounds ({ lyrandel.get(), demo.get() }, options);

            if (rounds.failed)
            {
                std::cerr << "lyrandel_cost_comparison: a block failed or produced a non-finite sample in \""
                          << scenario.name << "\"\n";
                return false;
            }

            const auto ratios = costRatios (rounds, false);
            char range[40];
            // ratios holds one entry per round, and main guarantees at least one round.
            std::snprintf (range, sizeof (range), "%.2f .. %.2f", *std::min_element (ratios.begin(), ratios.end()),
                           *std::max_element (ratios.begin(), ratios.end()));
            std::printf ("%-32s %12.1f %12.1f %10.2f %16s %10.2f\n", scenario.name,
                         median (perRound (rounds.timings[0], realTimeFactor)),
                         median (perRound (rounds.timings[1], realTimeFactor)),
                         median (ratios), range, median (costRatios (rounds, true)));
            std::fflush (stdout);

            checks.push_back (checkPeak (scenario.name, "Lyrandel", rounds.peaks[0], scenario.sounds));
            checks.push_back (checkPeak (scenario.name, "demo", rounds.peaks[1], scenario.sounds));
        }

        return true;
    }

    // All seven instances are loaded before any timing, then interleaved like the comparison's
    // pairs.
    bool runSweep (const Options& options, std::vector<CheckLine>& checks)
    {
        const int voiceCounts[] = { 0, 1, 2, 4, 8, 16, 24 };
        std::vector<std::unique_ptr<TimedPlugin>> plugins;

        for (const auto voices : voiceCounts)
        {
            juce::String error;
            plugins.push_back (setUp (options.lyrandelBundle, everythingOn, lyrandelVoices (voices), error));

            if (plugins.back() == nullptr)
            {
                std::cerr << "lyrandel_cost_comparison: " << error << "\n";
                return false;
            }
        }

        std::vector<TimedPlugin*> running;

        for (auto& plugin : plugins)
            running.push_back (plugin.get());

        // One instance per voice count, interleaved as the comparison's pairs are.
        const auto rounds = runRounds (running, options);

        if (rounds.failed)
        {
            std::cerr << "lyrandel_cost_comparison: a block failed or produced a non-finite sample in the sweep\n";
            return false;
        }

        std::printf ("\nLyrandel, everything on, math engine off\n");
        std::printf ("%8s %12s %12s %28s\n", "voices", "ns/sample", "xRT", "ns/sample per voice added");
        std::printf ("%s\n", std::string (63, '-').c_str());

        auto previous = 0.0;

        for (size_t i = 0; i < plugins.size(); ++i)
        {
            const auto voices = voiceCounts[i];
            const auto ns = median (perRound (rounds.timings[i], nsPerSample));
            std::printf ("%8d %12.1f %12.1f", voices, ns, median (perRound (rounds.timings[i], realTimeFactor)));

            // the growth from the row above, per voice: constant when the cost is linear in the voices
            if (i > 0)
                std::printf (" %28.1f", (ns - previous) / (voices - voiceCounts[i - 1]));

            std::printf ("\n");
            previous = ns;
            // The 0-voice instance must be exactly silent, even with delay and reverb on.
            checks.push_back (checkPeak ("sweep, " + std::to_string (voices) + " voices", "Lyrandel", rounds.peaks[i], voices > 0));
        }

        std::fflush (stdout);
        return true;
    }
}

/** lyrandel_cost_comparison: Lyrandel against JUCE's demo synth, interleaved in one run. */
int main (int argc, char* argv[])
{
    Options options;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Consumes the following argument as this option's value, exiting with 2 when none is
        // left.
        const auto value = [&]() -> const char*
        {
            if (i + 1 >= argc)
            {
                std::cerr << "lyrandel_cost_comparison: " << argument << " needs a value\n";
                std::exit (2);
            }

            return argv[++i];
        };

        // atoi and atof give 0 for non-numeric text, and the range check below then rejects the
        // rounds and round seconds.
        if (argument == "--rounds")              options.rounds = std::atoi (value());
        else if (argument == "--round-seconds")  options.roundSeconds = std::atof (value());
        else if (argument == "--warm-up")        options.warmUpSeconds = std::atof (value());
        else if (argument == "--no-sweep")       options.sweep = false;
        else if (argument == "--sweep-only")     options.compare = false;
        else if (argument == "--lyrandel")       options.lyrandelBundle = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else if (argument == "--demo")           options.demoBundle = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else
        {
            // An unknown argument prints the usage text; --help and -h exit 0, anything else exits
            // 2.
            std::cout << usage;
            return argument == "--help" || argument == "-h" ? 0 : 2;
        }
    }

    // ! (x > 0.0) also rejects a NaN round length.
    if (options.rounds < 1 || ! (options.roundSeconds > 0.0) || options.warmUpSeconds < 0.0)
    {
        std::cerr << "lyrandel_cost_comparison: rounds and round seconds must be above 0\n";
        return 2;
    }

    // This thread becomes the message thread, where VST3 wants loading and activation; the
    // blocks run on it too.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    std::printf ("48 kHz, blocks of %d samples, %d rounds of %.2f s per plug-in (after %.2f s of warm-up)\n",
                 blockSize, options.rounds, options.roundSeconds, options.warmUpSeconds);
    std::printf ("Lyrandel: %s\ndemo:     %s\n", options.lyrandelBundle.getFullPathName().toRawUTF8(),
                 options.demoBundle.getFullPathName().toRawUTF8());
    std::printf ("xRT: audio seconds per CPU second (median over rounds); ratio: the demo's cost over\n"
                 "Lyrandel's (median over rounds; above 1, Lyrandel is cheaper). Keys restart every 2 s;\n"
                 "each plug-in presses them again as its released voices end, so N voices sound throughout.\n");

    {
        juce::String error;
        // A separate instance, used only to print the patch as the plug-in reads it back, and
        // destroyed before any timing.
        auto patched = setUp (options.lyrandelBundle, everythingOn, {}, error);

        if (patched == nullptr)
        {
            std::cerr << "lyrandel_cost_comparison: " << error << "\n";
            return 1;
        }

        std::printf ("Lyrandel's everything-on patch as set and read back:\n  %s\n",
                     patched->readBack (everythingOn).toRawUTF8());
    }

    std::vector<CheckLine> checks;

    if (options.compare && ! runComparison (options, checks))
        return 1;

    if (options.sweep && ! runSweep (options, checks))
        return 1;

    std::printf ("\nsound check\n");
    auto allOk = true;

    // Every check line is printed even after a failure; a single failed one makes the exit code 1.
    for (const auto& check : checks)
    {
        std::printf ("%s\n", check.text.c_str());
        allOk = allOk && check.ok;
    }

    return allOk ? 0 : 1;
}
