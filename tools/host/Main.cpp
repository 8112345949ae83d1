#include "SessionScript.h"

#include <juce_events/juce_events.h>

#include <iostream>

/** lyrandel-host: loads the Lyrandel VST3 bundle as a DAW does and runs a scripted session. */
int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.isEmpty() || arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << lyrandel::host::getSessionUsage();
        return arguments.isEmpty() ? 2 : 0;
    }

    // This thread becomes the message thread, where VST3 wants loading, activation and state.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    lyrandel::host::SessionScript session (juce::File (LYRANDEL_DEFAULT_BUNDLE), std::cout);
    const auto result = session.run (lyrandel::host::parseCommandLine (arguments));

    if (result.failed())
    {
        std::cerr << "lyrandel-host: " << result.getErrorMessage() << std::endl;
        return 1;
    }

    return 0;
}
