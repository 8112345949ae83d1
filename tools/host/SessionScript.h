#pragma once

#include "PluginHost.h"

#include <iostream>

namespace lyrandel::host
{

/** One command of a session: its word, its arguments and where it came from (for messages). */
struct SessionCommand
{
    juce::String name;
    juce::StringArray args;
    juce::String origin;
};

/** Turns a command line ("--set rate 1/8 --render 48000") into commands. */
std::vector<SessionCommand> parseCommandLine (const juce::StringArray& arguments);

/** Turns a script (one command per line, the same words without "--", '#' starts a comment) into commands. */
std::vector<SessionCommand> parseScript (const juce::String& text, const juce::String& scriptName);

/** The usage text: every command with its arguments. */
juce::String getSessionUsage();

/** Runs commands against one plug-in instance, loading it on first use. Settings such as the
    sample rate and block sizes apply to the renders that follow them.
*/
class SessionScript
{
public:
    SessionScript (juce::File defaultBundle, std::ostream& output);

    /** Runs the commands in order; stops at the first that fails and returns its error. */
    juce::Result run (const std::vector<SessionCommand>& commands);

private:
    juce::Result execute (const SessionCommand& command);
    juce::Result ensureLoaded();
    juce::Result ensurePrepared();
    juce::Result parsePosition (const juce::String& text, juce::int64& position) const;
    juce::Result parseSampleCount (const juce::String& text, juce::int64& count) const;
    juce::Result queueMidi (const SessionCommand& command);

    juce::File bundle;
    std::ostream& out;
    std::unique_ptr<PluginHost> host;

    double sampleRate = 44100.0;
    std::vector<int> blockSizes { 512 };
    int maxBlockSize = 0;   // 0: the largest of the block sizes
    int scriptDepth = 0;

    JUCE_DECLARE_NON_COPYABLE (SessionScript)
};

} // namespace lyrandel::host
