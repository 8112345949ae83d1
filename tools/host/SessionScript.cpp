/*
 * Parses host commands from command-line words or script text and runs them in order against a
 * PluginHost that is loaded on first need. Each command is checked against commandForms for its
 * name and argument count, then execute dispatches it by name. The session keeps the bundle,
 * sample rate, block sizes and largest block size itself and applies them when rendering, so these
 * settings may come before the plug-in is loaded. The first failing command stops the run, and its
 * error is prefixed with where that command came from.
 */
#include "SessionScript.h"

#include "OutputFiles.h"

#include <algorithm>
#include <regex>

namespace lyrandel::host
{

namespace
{
    // One row of the command table: run checks the argument count against minArgs and maxArgs
    // before execute sees the command, and getSessionUsage prints the argument and help texts.
    struct CommandForm
    {
        const char* name;
        int minArgs;
        int maxArgs;
        const char* arguments;
        const char* help;
    };

    // Every name here needs a branch in execute; a name without one falls through to the assertion
    // at its end. The order of the rows is the order of the usage text.
    const CommandForm commandForms[] {
        { "plugin",         1, 1, "PATH",                    "load this .vst3 bundle (default: the one built with this host)" },
        { "describe",       0, 1, "[all]",                   "print name, vendor, buses, layouts, programs and parameters (all: also hidden ones)" },
        { "sample-rate",    1, 1, "HZ",                      "sample rate of the renders that follow (default 44100)" },
        { "blocks",         1, 1, "N[,N...]",                "block sizes, used in turn (0 allowed; default 512)" },
        { "max-block",      1, 1, "N",                       "largest block size announced to the plug-in (default: the largest block)" },
        { "layout",         1, 1, "mono|stereo|5.1|...",     "main output layout" },
        { "prepare",        0, 0, "",                        "activate the plug-in now (renders do it when needed)" },
        { "release",        0, 0, "",                        "deactivate the plug-in" },
        { "tempo",          1, 1, "BPM",                     "host tempo (default 120)" },
        { "no-tempo",       0, 0, "",                        "the play head reports no tempo" },
        { "playhead",       1, 1, "on|off",                  "off: the plug-in gets no play head at all" },
        { "play",           0, 0, "",                        "start the transport" },
        { "stop",           0, 0, "",                        "stop the transport" },
        { "locate",         1, 1, "POS",                     "move the transport to a position" },
        { "set",            2, 2, "ID VALUE",                "set a parameter in its own units (\"1800\", \"Major\", \"on\")" },
        { "set-normalised", 2, 2, "ID 0..1",                 "set a parameter's normalised value" },
        { "get",            1, 1, "ID",                      "print a parameter's value" },
        { "bypass",         1, 1, "on|off",                  "bypass through the plug-in's bypass parameter" },
        { "note-on",        3, 4, "POS NOTE VELOCITY [CH]",  "queue a note-on" },
        { "note-off",       2, 3, "POS NOTE [CH]",           "queue a note-off" },
        { "cc",             3, 4, "POS NUMBER VALUE [CH]",   "queue a controller change" },
        { "pitch-bend",     2, 3, "POS 0..16383 [CH]",       "queue a pitch bend (8192 is the centre)" },
        { "all-notes-off",  1, 2, "POS [CH]",                "queue controller 123" },
        { "render",         1, 1, "LENGTH",                  "render this many samples (or seconds with an 's' suffix)" },
        { "clear",          0, 0, "",                        "forget the audio and MIDI rendered so far" },
        { "wav",            1, 2, "FILE [BITS]",             "write the rendered audio (32-bit float unless 16 or 24 is given)" },
        { "midi-text",      1, 1, "FILE",                    "write the MIDI output as a listing (\"-\" prints it)" },
        { "mid",            1, 1, "FILE",                    "write the MIDI output as a Standard MIDI File" },
        { "stats",          0, 0, "",                        "print samples, blocks, peak and non-finite samples rendered" },
        { "save-state",     1, 1, "FILE",                    "save the plug-in's state as the host stores it" },
        { "restore-state",  1, 1, "FILE",                    "restore a state saved by save-state" },
        { "open-editor",    0, 0, "",                        "open the plug-in's editor in a window of the host's and print its size and limits" },
        { "resize-editor",  1, 1, "WxH",                     "resize the editor's window as a drag of its edge would; prints the size that results" },
        { "show-editor",    1, 1, "SECONDS[s]",              "keep the editor on screen, running the message loop (ends early if it is closed)" },
        { "capture-editor", 1, 1, "FILE.png",                "write the editor's window as it is on screen" },
        { "close-editor",   0, 0, "",                        "close the editor's window" },
        { "script",         1, 1, "FILE",                    "run the commands in a script file" }
    };

    // Linear search by exact, case-sensitive name; returns nullptr for names not in the table,
    // which run reports as an unknown command.
    const CommandForm* findForm (const juce::String& name)
    {
        for (const auto& form : commandForms)
            if (name == form.name)
                return &form;

        return nullptr;
    }

    // After trimming, accepts only an optional sign followed by digits, so "12abc", "1.5" and an
    // empty string fail instead of being read as a number prefix.
    bool parseWholeNumber (const juce::String& text, juce::int64& value)
    {
        const auto t = text.trim();

        if (! std::regex_match (t.toStdString(), std::regex ("[+-]?[0-9]+")))
            return false;

        value = t.getLargeIntValue();
        return true;
    }

    // Accepts forms such as "3", "3.", ".5" and "-2.5e3", while a bare ".", "e3" or "1.5x" fails.
    // The regex gates the text before getDoubleValue reads it.
    bool parseDecimal (const juce::String& text, double& value)
    {
        const auto t = text.trim();

        if (! std::regex_match (t.toStdString(), std::regex (R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)")))
            return false;

        value = t.getDoubleValue();
        return true;
    }

    // The range is inclusive and is checked on the 64-bit value before narrowing, so "99999999999"
    // fails instead of wrapping. For example, "17" for a channel from 1 to 16 gives "the channel
    // must be a whole number from 1 to 16, not "17"". value is left unchanged on failure.
    juce::Result parseIntInRange (const juce::String& text, int low, int high, const char* what, int& value)
    {
        juce::int64 v = 0;

        if (! parseWholeNumber (text, v) || v < low || v > high)
            return juce::Result::fail (juce::String (what) + " must be a whole number from " + juce::String (low)
                                       + " to " + juce::String (high) + ", not " + text.quoted());

        value = (int) v;
        return juce::Result::ok();
    }

    // Case-sensitive: only lowercase "on" and "off" are accepted, and value is left unchanged on
    // failure.
    juce::Result parseOnOff (const juce::String& text, bool& value)
    {
        if (text == "on")  { value = true;  return juce::Result::ok(); }
        if (text == "off") { value = false; return juce::Result::ok(); }
        return juce::Result::fail ("expected on or off, not " + text.quoted());
    }

    // The layout names the layout command accepts; any other name gives nullopt, which execute
    // reports as an unknown layout.
    std::optional<juce::AudioChannelSet> parseLayout (const juce::String& name)
    {
        if (name == "mono")    return juce::AudioChannelSet::mono();
        if (name == "stereo")  return juce::AudioChannelSet::stereo();
        if (name == "lcr")     return juce::AudioChannelSet::createLCR();
        if (name == "quad")    return juce::AudioChannelSet::quadraphonic();
        if (name == "5.1")     return juce::AudioChannelSet::create5point1();
        if (name == "7.1")     return juce::AudioChannelSet::create7point1();
        return std::nullopt;
    }

    /** How long the message loop runs after each editor command, so the window can follow. */
    constexpr int editorSettleMilliseconds = 100;

    // Lowercases first so "1000X700" passes too. Each side has one to five digits, so neither can
    // exceed 99999. "0x700" matches the pattern but is refused by the check below.
    juce::Result parseEditorSize (const juce::String& text, int& width, int& height)
    {
        const auto t = text.trim().toLowerCase();

        if (! std::regex_match (t.toStdString(), std::regex ("[0-9]{1,5}x[0-9]{1,5}")))
            return juce::Result::fail ("expected a size such as 1000x700, not " + text.quoted());

        width = t.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        height = t.fromFirstOccurrenceOf ("x", false, false).getIntValue();

        if (width < 1 || height < 1)
            return juce::Result::fail ("a size needs a width and a height of at least 1");

        return juce::Result::ok();
    }

    // Relative paths are taken from the current working directory; an absolute path is returned as
    // it is.
    juce::File resolvePath (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

//==============================================================================
std::vector<SessionCommand> parseCommandLine (const juce::StringArray& arguments)
{
    std::vector<SessionCommand> commands;

    // Each "--word" starts a new command named without its dashes, and the words after it become
    // its arguments. The very first word starts a command even without dashes, so "describe all"
    // gives describe with the argument "all". The origin records the 1-based argument number, e.g.
    // "argument 3 (--render)".
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& word = arguments[i];

        // Negative numbers are arguments; only "--word" starts a command.
        if (word.startsWith ("--") || commands.empty())
            commands.push_back ({ word.startsWith ("--") ? word.substring (2) : word,
                                  {}, "argument " + juce::String (i + 1) + " (" + word + ")" });
        else
            commands.back().args.add (word);
    }

    return commands;
}

std::vector<SessionCommand> parseScript (const juce::String& text, const juce::String& scriptName)
{
    std::vector<SessionCommand> commands;
    juce::StringArray lines;
    lines.addLines (text);

    for (int i = 0; i < lines.size(); ++i)
    {
        // Everything after '#' is dropped, even inside quotes, so an argument cannot contain '#'.
        // The origin gives the file name and the 1-based line number, e.g. "song.txt:4".
        const auto line = lines[i].upToFirstOccurrenceOf ("#", false, false).trim();

        if (line.isEmpty())
            continue;

        juce::StringArray words;
        // Splits on spaces and tabs but keeps quoted runs together, so set rate "1/8 dotted"
        // yields three words; their quotes are stripped in the loop below.
        words.addTokens (line, " \t", "\"");
        words.removeEmptyStrings();

        for (auto& w : words)
            w = w.unquoted();

        // words[0] is never empty here, because blank and comment-only lines were skipped and
        // empty tokens removed; addArray from index 1 takes the remaining words as arguments.
        SessionCommand command { words[0], {}, scriptName + ":" + juce::String (i + 1) };
        command.args.addArray (words, 1);
        commands.push_back (std::move (command));
    }

    return commands;
}

juce::String getSessionUsage()
{
    juce::String text;
    text << "usage: lyrandel-host [--COMMAND [ARGUMENTS]]..." << juce::newLine
         << "       lyrandel-host --script FILE" << juce::newLine
         << juce::newLine
         << "Loads the Lyrandel VST3 bundle the way a DAW does and runs the commands in order." << juce::newLine
         << "In a script, write one command per line without the dashes; '#' starts a comment." << juce::newLine
         << "POS is an absolute sample position, or seconds with an 's' suffix (\"0.5s\");" << juce::newLine
         << "a leading '+' counts from the current render position. IDs are parameter IDs" << juce::newLine
         << "(\"filterCutoff\") or the numeric VST3 IDs that --describe prints." << juce::newLine
         << juce::newLine;

    // Each row pads the name and its arguments to 36 columns before the help text. The --help row
    // pads an empty string to 32 columns after its six characters, so its help lines up with the
    // others.
    for (const auto& form : commandForms)
        text << "  --" << (juce::String (form.name) + " " + form.arguments).paddedRight (' ', 36) << form.help << juce::newLine;

    text << "  --help" << juce::String().paddedRight (' ', 32) << "print this text" << juce::newLine
         << juce::newLine
         << "example: lyrandel-host --sample-rate 48000 --tempo 128 --play --set rate 1/8" << juce::newLine
         << "           --note-on 0 60 100 --note-off 1s 60 --render 2s --wav out.wav --mid out.mid" << juce::newLine;
    return text;
}

//==============================================================================
SessionScript::SessionScript (juce::File defaultBundle, std::ostream& output)
    : bundle (std::move (defaultBundle)), out (output)
{
}

juce::Result SessionScript::run (const std::vector<SessionCommand>& commands)
{
    // Stops at the first bad command, and the commands before it have already taken effect. A
    // script command re-enters run through execute, so an inner failure's message carries both
    // origins, the outer one first.
    for (const auto& command : commands)
    {
        const auto* form = findForm (command.name);

        if (form == nullptr)
            return juce::Result::fail (command.origin + ": unknown command " + command.name.quoted());

        // Checking the count here lets execute and queueMidi index args up to minArgs - 1 without
        // further checks.
        if (command.args.size() < form->minArgs || command.args.size() > form->maxArgs)
            return juce::Result::fail (command.origin + ": " + command.name + " takes " + juce::String (form->arguments).quoted()
                                       + ", got " + juce::String (command.args.size()) + " argument(s)");

        if (auto result = execute (command); result.failed())
            return juce::Result::fail (command.origin + ": " + command.name + ": " + result.getErrorMessage());
    }

    return juce::Result::ok();
}

juce::Result SessionScript::ensureLoaded()
{
    // Loads lazily and only once; a failed load leaves host null, so the next command that needs
    // the plug-in tries again.
    if (host != nullptr)
        return juce::Result::ok();

    juce::String error;
    host = PluginHost::load (bundle, error);
    return host != nullptr ? juce::Result::ok() : juce::Result::fail (error);
}

juce::Result SessionScript::ensurePrepared()
{
    // A maxBlockSize of 0 means the largest listed block size is used, but at least 1; e.g. blocks
    // 0,256,1024 gives 1024. max_element is dereferenced, so blockSizes must not be empty; the
    // blocks command never stores an empty or all-zero list.
    const auto wantedMaxBlock = maxBlockSize > 0 ? maxBlockSize
                                                 : juce::jmax (1, *std::max_element (blockSizes.begin(), blockSizes.end()));

    // Prepares again only when the sample rate or the largest block size has changed, so
    // consecutive renders keep the plug-in active and its state intact.
    if (host->isPrepared() && host->getSampleRate() == sampleRate && host->getMaxBlockSize() == wantedMaxBlock)
        return juce::Result::ok();

    return host->prepare (sampleRate, wantedMaxBlock);
}

juce::Result SessionScript::parseSampleCount (const juce::String& text, juce::int64& count) const
{
    double seconds = 0.0;

    // A trailing 's' means seconds, rounded to the nearest sample at the session's sample rate;
    // e.g. "0.5s" at 48000 Hz gives 24000. When the seconds form does not parse, the text falls
    // through to the whole-number check, which rejects it because of the 's'. Negative counts are
    // refused either way.
    if (text.endsWithChar ('s') && parseDecimal (text.dropLastCharacters (1), seconds) && seconds >= 0.0)
        count = (juce::int64) std::llround (seconds * sampleRate);
    else if (! parseWholeNumber (text, count) || count < 0)
        return juce::Result::fail ("expected a number of samples or seconds (\"1.5s\"), not " + text.quoted());

    return juce::Result::ok();
}

juce::Result SessionScript::parsePosition (const juce::String& text, juce::int64& position) const
{
    // A leading '+' counts from the host's next unrendered sample; e.g. "+1s" at 44100 Hz after
    // 22050 rendered samples gives 66150. host must be loaded, which execute ensures before any
    // command that reaches this.
    const auto relative = text.startsWithChar ('+');

    if (auto result = parseSampleCount (relative ? text.substring (1) : text, position); result.failed())
        return result;

    if (relative)
        position += host->getSamplePosition();

    return juce::Result::ok();
}

juce::Result SessionScript::queueMidi (const SessionCommand& command)
{
    const auto& name = command.name;
    const auto& args = command.args;

    juce::int64 position = 0;

    if (auto result = parsePosition (args[0], position); result.failed())
        return result;

    // numFixed is the number of arguments before the optional channel: 3 for note-on and cc, 1 for
    // all-notes-off, 2 for note-off and pitch-bend. So "note-off 0 60 2" reads channel 2 from
    // args[2].
    const auto numFixed = name == "note-on" || name == "cc" ? 3 : name == "all-notes-off" ? 1 : 2;
    int channel = 1;

    if (args.size() > numFixed)
        if (auto result = parseIntInRange (args[numFixed], 1, 16, "the channel", channel); result.failed())
            return result;

    int a = 0, b = 0;

    // The velocity range starts at 1, which matches the 1..127 that noteOn expects.
    if (name == "note-on" || name == "note-off")
    {
        if (auto result = parseIntInRange (args[1], 0, 127, "the note", a); result.failed())
            return result;

        if (name == "note-off")
        {
            host->noteOff (position, a, channel);
            return juce::Result::ok();
        }

        if (auto result = parseIntInRange (args[2], 1, 127, "the velocity", b); result.failed())
            return result;

        host->noteOn (position, a, b, channel);
        return juce::Result::ok();
    }

    if (name == "cc")
    {
        if (auto result = parseIntInRange (args[1], 0, 127, "the controller", a); result.failed())
            return result;

        if (auto result = parseIntInRange (args[2], 0, 127, "the value", b); result.failed())
            return result;

        host->addMidiEvent (juce::MidiMessage::controllerEvent (channel, a, b), position);
        return juce::Result::ok();
    }

    if (name == "pitch-bend")
    {
        // The bend is the 14-bit wheel value, with 8192 as the centre, as the usage text says.
        if (auto result = parseIntInRange (args[1], 0, 16383, "the bend", a); result.failed())
            return result;

        host->addMidiEvent (juce::MidiMessage::pitchWheel (channel, a), position);
        return juce::Result::ok();
    }

    // Only all-notes-off reaches this line, because execute routes just these five names here and
    // the other four return above.
    host->addMidiEvent (juce::MidiMessage::allNotesOff (channel), position);
    return juce::Result::ok();
}

juce::Result SessionScript::execute (const SessionCommand& command)
{
    const auto& name = command.name;
    const auto& args = command.args;

    // Switching bundles deletes the old instance first. The new one loads at once, so a bad path
    // fails here rather than at a later command. The session's sample rate and block settings
    // carry over to the new instance.
    if (name == "plugin")
    {
        bundle = resolvePath (args[0]);
        host.reset();
        return ensureLoaded();
    }

    // Only stored here; the host takes it up at the next ensurePrepared, so a change after a
    // render re-prepares the plug-in at the next render.
    if (name == "sample-rate")
    {
        double rate = 0.0;

        if (! parseDecimal (args[0], rate) || rate < 8000.0 || rate > 768000.0)
            return juce::Result::fail ("expected a sample rate from 8000 to 768000 Hz, not " + args[0].quoted());

        sampleRate = rate;
        return juce::Result::ok();
    }

    if (name == "blocks")
    {
        std::vector<int> sizes;

        for (const auto& word : juce::StringArray::fromTokens (args[0], ",", ""))
        {
            int size = 0;

            if (auto result = parseIntInRange (word, 0, 1 << 20, "a block size", size); result.failed())
                return result;

            sizes.push_back (size);
        }

        // The list must hold at least one positive size; zeros mixed with positive sizes are kept
        // and run as 0-sample blocks. An empty argument gives no sizes and is refused here as
        // well, since all_of over nothing is true.
        if (std::all_of (sizes.begin(), sizes.end(), [] (int s) { return s == 0; }))
            return juce::Result::fail ("at least one block size must be above 0");

        blockSizes = sizes;
        return juce::Result::ok();
    }

    // A set value replaces the one ensurePrepared would derive from the block sizes.
    if (name == "max-block")
        return parseIntInRange (args[0], 1, 1 << 20, "the largest block size", maxBlockSize);

    if (name == "script")
    {
        // The depth limit stops a script that includes itself, directly or through others, from
        // recursing without end.
        if (scriptDepth > 8)
            return juce::Result::fail ("scripts nest too deeply");

        // A nested script's path is resolved against the working directory, not against the folder
        // of the script that names it.
        const auto file = resolvePath (args[0]);

        if (! file.existsAsFile())
            return juce::Result::fail ("no script " + file.getFullPathName());

        const auto commands = parseScript (file.loadFileAsString(), file.getFileName());

        ++scriptDepth;
        const auto result = run (commands);
        --scriptDepth;
        return result;
    }

    // Everything below needs the plug-in.
    if (auto result = ensureLoaded(); result.failed())
        return result;

    if (name == "describe")
    {
        // "all" also lists the hidden parameters; any other single argument is refused.
        if (args.size() == 1 && args[0] != "all")
            return juce::Result::fail ("expected \"all\" or nothing, not " + args[0].quoted());

        out << host->describe().toText (args.size() == 1) << std::flush;
        return juce::Result::ok();
    }

    if (name == "layout")
    {
        const auto layout = parseLayout (args[0]);

        if (! layout.has_value())
            return juce::Result::fail ("unknown layout " + args[0].quoted());

        return host->setOutputLayout (*layout);
    }

    if (name == "prepare")
    {
        // Releasing first forces a fresh activation even when the settings are unchanged, since
        // ensurePrepared would otherwise leave an already prepared plug-in alone.
        host->release();
        return ensurePrepared();
    }

    if (name == "release")
    {
        host->release();
        return juce::Result::ok();
    }

    if (name == "tempo")
    {
        double bpm = 0.0;

        // The tempo must be above 0 and at most 10000 BPM.
        if (! parseDecimal (args[0], bpm) || bpm <= 0.0 || bpm > 10000.0)
            return juce::Result::fail ("expected a tempo in BPM, not " + args[0].quoted());

        host->getPlayHead().setTempo (bpm);
        return juce::Result::ok();
    }

    if (name == "no-tempo")
    {
        host->getPlayHead().setTempo (std::nullopt);
        return juce::Result::ok();
    }

    if (name == "playhead")
    {
        bool on = true;

        if (auto result = parseOnOff (args[0], on); result.failed())
            return result;

        host->setPlayHeadAttached (on);
        return juce::Result::ok();
    }

    if (name == "play" || name == "stop")
    {
        host->getPlayHead().setPlaying (name == "play");
        return juce::Result::ok();
    }

    if (name == "locate")
    {
        juce::int64 position = 0;

        if (auto result = parsePosition (args[0], position); result.failed())
            return result;

        host->getPlayHead().setPositionInSamples (position);
        return juce::Result::ok();
    }

    // Turning the text into a value, and clamping or refusing it, is left to
    // PluginHost::setParameter.
    if (name == "set")
        return host->setParameter (args[0], args[1]);

    if (name == "set-normalised")
    {
        double value = 0.0;

        // Only the number's form is checked here; whether it lies within 0..1 is left to
        // setParameterNormalised.
        if (! parseDecimal (args[1], value))
            return juce::Result::fail ("expected a number from 0 to 1, not " + args[1].quoted());

        return host->setParameterNormalised (args[0], (float) value);
    }

    if (name == "get")
    {
        auto* parameter = host->findParameter (args[0]);

        if (parameter == nullptr)
            return juce::Result::fail ("no parameter " + args[0].quoted());

        // Prints the value text with the parameter's unit label, then the normalised value in
        // brackets, e.g. "cutoff = 1800 Hz (0.42)".
        out << args[0] << " = " << (parameter->getCurrentValueAsText() + parameter->getLabel()) << " ("
            << parameter->getValue() << ")" << std::endl;
        return juce::Result::ok();
    }

    if (name == "bypass")
    {
        bool on = false;

        if (auto result = parseOnOff (args[0], on); result.failed())
            return result;

        return host->setBypassed (on);
    }

    if (name == "note-on" || name == "note-off" || name == "cc" || name == "pitch-bend" || name == "all-notes-off")
        return queueMidi (command);

    if (name == "render")
    {
        juce::int64 count = 0;

        if (auto result = parseSampleCount (args[0], count); result.failed())
            return result;

        if (auto result = ensurePrepared(); result.failed())
            return result;

        return host->render (count, blockSizes);
    }

    if (name == "clear")
    {
        host->clearRenderedOutput();
        return juce::Result::ok();
    }

    if (name == "wav")
    {
        int bits = 32;

        if (args.size() == 2)
        {
            // The range 16..32 is checked first, then narrowed to the three supported depths, so
            // "20" fails with the second message.
            if (auto result = parseIntInRange (args[1], 16, 32, "the bit depth", bits); result.failed())
                return result;

            if (bits != 16 && bits != 24 && bits != 32)
                return juce::Result::fail ("the bit depth must be 16, 24 or 32");
        }

        // Writes whatever audio is kept at the time; after clear, or while collecting is off, that
        // can be no audio at all.
        return writeWavFile (resolvePath (args[0]), host->getRenderedAudio(), host->getSampleRate(), bits);
    }

    if (name == "midi-text")
    {
        if (args[0] == "-")
        {
            out << formatMidiListing (host->getMidiOutput(), host->getSampleRate()) << std::flush;
            return juce::Result::ok();
        }

        return writeMidiListing (resolvePath (args[0]), host->getMidiOutput(), host->getSampleRate());
    }

    // The file's tempo is the play head's, or 120 BPM when the play head reports none.
    if (name == "mid")
        return writeMidiFile (resolvePath (args[0]), host->getMidiOutput(), host->getSampleRate(),
                              host->getPlayHead().getTempo().value_or (120.0));

    if (name == "stats")
    {
        const auto& stats = host->getRenderStats();
        out << "samples: " << stats.numSamples << ", blocks: " << stats.numBlocks << ", peak: " << stats.peak
            << ", non-finite samples: " << stats.nonFiniteSamples << ", MIDI out: " << host->getMidiOutput().size()
            << std::endl;
        return juce::Result::ok();
    }

    if (name == "save-state")
    {
        const auto state = host->saveState();
        const auto file = resolvePath (args[0]);
        // Creates the parent folder so that a path into a new directory can be written.
        file.getParentDirectory().createDirectory();
        return file.replaceWithData (state.getData(), state.getSize())
                 ? juce::Result::ok()
                 : juce::Result::fail ("cannot write " + file.getFullPathName());
    }

    if (name == "restore-state")
    {
        juce::MemoryBlock state;

        // The error names the path as it was given, not the resolved one.
        if (! resolvePath (args[0]).loadFileAsData (state))
            return juce::Result::fail ("cannot read " + args[0]);

        host->restoreState (state);
        return juce::Result::ok();
    }

    if (name == "open-editor" || name == "close-editor")
    {
        if (name == "open-editor")
        {
            if (auto result = host->openEditor(); result.failed())
                return result;
        }
        else
        {
            host->closeEditor();
        }

        // Runs the loop briefly so the window has opened or closed before its state is read for
        // the report.
        PluginHost::runMessageLoop (editorSettleMilliseconds);
        out << "editor: " << host->getEditorReport().toText() << std::endl;
        return juce::Result::ok();
    }

    if (name == "resize-editor")
    {
        int width = 0, height = 0;

        if (auto result = parseEditorSize (args[0], width, height); result.failed())
            return result;

        if (auto result = host->resizeEditor (width, height); result.failed())
            return result;

        PluginHost::runMessageLoop (editorSettleMilliseconds);
        const auto report = host->getEditorReport();
        // Prints both the asked and the resulting size, since the view's size constraint may
        // change or keep the size.
        out << "editor: asked " << width << " x " << height << ", got " << report.width << " x " << report.height
            << std::endl;
        return juce::Result::ok();
    }

    if (name == "show-editor")
    {
        double seconds = 0.0;
        const auto text = args[0].endsWithChar ('s') ? args[0].dropLastCharacters (1) : args[0];

        if (! parseDecimal (text, seconds) || seconds < 0.0 || seconds > 86400.0)
            return juce::Result::fail ("expected a time in seconds, not " + args[0].quoted());

        if (! host->isEditorOpen())
            return juce::Result::fail ("the editor is not open");

        // The deadline is on the high-resolution millisecond counter. The loop runs the message
        // loop in 20 ms slices and ends early once the window is closed, for example from its own
        // close button.
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        while (host->isEditorOpen() && juce::Time::getMillisecondCounterHiRes() < end)
            PluginHost::runMessageLoop (20);

        if (! host->isEditorOpen())
            out << "editor: closed" << std::endl;

        return juce::Result::ok();
    }

    if (name == "capture-editor")
    {
        if (! host->isEditorOpen())
            return juce::Result::fail ("the editor is not open");

        const auto image = host->captureEditorWindow();

        if (! image.isValid())
            return juce::Result::fail ("the window's pixels cannot be read on this display");

        const auto file = resolvePath (args[0]);
        file.getParentDirectory().createDirectory();
        // Deletes any existing file first, because FileOutputStream appends to a file that already
        // exists.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        return stream.openedOk() && png.writeImageToStream (image, stream)
                 ? juce::Result::ok()
                 : juce::Result::fail ("cannot write " + file.getFullPathName());
    }

    // Reached only by a name that is in the table but has no branch above; debug builds stop here.
    jassertfalse; // a command in the table without a case here
    return juce::Result::fail ("not implemented");
}

} // namespace lyrandel::host
