/*
 * Runs the soak from the command line: it reads the options, sets up JUCE on this thread, then
 * generates one session per seed until the requested seconds of audio are covered. Each session is
 * either printed action by action, or run against the bundle through the host and reported. With
 * replay, the same session runs a second time and its fingerprint must match the first. The exit
 * code is 0 when nothing failed, 1 when a session failed, and 2 for bad arguments.
 */
#include "HostSoakTarget.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace
{
    const char* usage =
        "lyrandel-soak: randomised sessions against the Lyrandel VST3 bundle through the test host\n"
        "\n"
        "  --seconds S         audio to render in all, in seconds (default 60)\n"
        "  --seed N            first seed (default 1); session k uses seed N + k\n"
        "  --session-seconds S audio per session before its wind-down (default 60)\n"
        "  --instances I       instances side by side in each session (default 3)\n"
        "  --replay            run every session twice and demand bit-identical output\n"
        "  --list              print each session's actions, numbered as failures quote them, and run nothing\n"
        "  --in-process        with --list: the sessions of the in-process tests (which also request resets)\n"
        "  --finite-parameters never send parameter values that are not numbers\n"
        "  --plugin PATH       the bundle (default: the one this build made)\n"
        "\n"
        "Exits 0 when every session passes. A failure names its seed and action; rerun that seed\n"
        "with the same --session-seconds and --instances to reproduce it.\n";
}

/** lyrandel-soak: long soak runs on demand, beside the short ones CI runs as tests. */
int main (int argc, char* argv[])
{
    double totalSeconds = 60.0, sessionSeconds = 60.0;
    unsigned long long firstSeed = 1;
    int instances = 3;
    bool replay = false, finiteParameters = false, list = false, inProcess = false;
    juce::File bundle (LYRANDEL_DEFAULT_BUNDLE);

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Takes the argument after the current one and moves i past it, so the loop does not read
        // the value as an option; a missing value ends the program with code 2.
        const auto value = [&]() -> const char*
        {
            if (i + 1 >= argc)
            {
                std::cerr << "lyrandel-soak: " << argument << " needs a value\n";
                std::exit (2);
            }

            return argv[++i];
        };

        // atof and atoi give 0 for text they cannot read, so a bad --seconds, --session-seconds or
        // --instances is caught by the check below; a bad --seed becomes seed 0 and is accepted.
        if (argument == "--seconds")                 totalSeconds = std::atof (value());
        else if (argument == "--seed")               firstSeed = std::strtoull (value(), nullptr, 10);
        else if (argument == "--session-seconds")    sessionSeconds = std::atof (value());
        else if (argument == "--instances")          instances = std::atoi (value());
        else if (argument == "--replay")             replay = true;
        else if (argument == "--list")               list = true;
        else if (argument == "--in-process")         inProcess = true;
        else if (argument == "--finite-parameters")  finiteParameters = true;
        else if (argument == "--plugin")             bundle = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else
        {
            // Any unknown argument prints the usage; only --help and -h count as success.
            std::cout << usage;
            return argument == "--help" || argument == "-h" ? 0 : 2;
        }
    }

    // Written as not-greater-than-zero so that a NaN from atof is rejected along with zero and
    // negatives.
    if (! (totalSeconds > 0.0) || ! (sessionSeconds > 0.0) || instances < 1)
    {
        std::cerr << "lyrandel-soak: seconds and instances must be above 0\n";
        return 2;
    }

    // This thread becomes the message thread, where VST3 wants loading, activation and state.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    auto failed = 0;
    auto rendered = 0.0;

    // The last session is cut short so the total comes out exact: --seconds 150 with
    // --session-seconds 60 gives seeds 1, 2 and 3 with 60, 60 and 30 seconds.
    for (auto seed = firstSeed; rendered < totalSeconds; ++seed)
    {
        lyrandel::soak::SessionOptions options;
        options.seed = seed;
        options.audioSeconds = std::min (sessionSeconds, totalSeconds - rendered);
        options.numInstances = instances;
        options.nonFiniteParameterValues = ! finiteParameters;
        // The in-process variant is only generated for listing, because every session run here
        // goes through the host.
        options.inProcess = inProcess && list;

        const auto session = lyrandel::soak::generateSession (options);

        if (list)
        {
            for (size_t a = 0; a < session.actions.size(); ++a)
                std::cout << a << " " << lyrandel::soak::describe (session.actions[a]) << "\n";

            rendered += options.audioSeconds;
            continue;
        }

        const auto report = lyrandel::soak::runSessionThroughHost (bundle, session);
        std::cout << report.toString() << std::endl;

        if (! report.passed())
            ++failed;

        // The replay runs the same session on new instances, so any state that lingers between
        // runs, or any nondeterminism, shows up as a different fingerprint.
        if (replay)
        {
            const auto again = lyrandel::soak::runSessionThroughHost (bundle, session);

            if (again.fingerprint != report.fingerprint)
            {
                std::cout << "  seed " << seed << ": the replay differs (fingerprint " << std::hex << again.fingerprint
                          << std::dec << ")" << std::endl;
                // A replay mismatch counts as its own failure, so one seed can add two to the
                // count.
                ++failed;
            }
        }

        rendered += options.audioSeconds;
    }

    std::cout << (failed == 0 ? "lyrandel-soak: all sessions passed" : "lyrandel-soak: sessions failed: " + std::to_string (failed))
              << std::endl;
    return failed == 0 ? 0 : 1;
}
