/*
 * Turns a PluginReport into a readable listing and picks out its automatable parameters. toText
 * writes one labelled line per scalar field, then the input and output buses, the candidate main
 * output layouts with accepted or refused, the numbered program names, and a parameter count split
 * into automatable and hidden. Each listed parameter becomes one fixed-width row through
 * describeParameter.
 */
#include "PluginReport.h"

namespace lyrandel::host
{

namespace
{
    juce::String yesNo (bool value)  { return value ? "yes" : "no"; }

    // Builds one aligned row: the index padded to 4 columns, the ID to 11, the quoted name to 24,
    // and the quoted default text with its unit to 18. Then come the normalised default with 6
    // decimals and any flags in brackets, or nothing when there are none. A boolean parameter gets
    // "bool" rather than a step count, because the else-if skips isDiscrete once isBoolean is set.
    juce::String describeParameter (const ParameterReport& p)
    {
        juce::StringArray flags;

        if (p.isBypass)      flags.add ("bypass");
        if (p.isBoolean)     flags.add ("bool");
        else if (p.isDiscrete) flags.add ("steps " + juce::String (p.numSteps));
        if (! p.isAutomatable) flags.add ("hidden");

        return juce::String (p.index).paddedLeft (' ', 4)
             + "  " + p.id.paddedRight (' ', 11)
             + "  " + p.name.quoted().paddedRight (' ', 24)
             + "  default " + (p.defaultText + p.unit).quoted().paddedRight (' ', 18)
             + " (" + juce::String (p.defaultValue, 6) + ")"
             + (flags.isEmpty() ? juce::String() : "  [" + flags.joinIntoString (", ") + "]");
    }
}

// Returns copies of the matching entries, in the same order as parameters.
std::vector<ParameterReport> PluginReport::automatableParameters() const
{
    std::vector<ParameterReport> result;

    for (const auto& p : parameters)
        if (p.isAutomatable)
            result.push_back (p);

    return result;
}

juce::String PluginReport::toText (bool listHiddenParameters) const
{
    juce::String text;
    auto line = [&text] (const juce::String& s) { text << s << juce::newLine; };

    line ("name:        " + name);
    line ("vendor:      " + vendor);
    line ("version:     " + version);
    line ("category:    " + category);
    line ("format:      " + format);
    line ("file:        " + file);
    line ("instrument:  " + yesNo (isInstrument));
    line ("MIDI in:     " + yesNo (acceptsMidi));
    line ("MIDI out:    " + yesNo (producesMidi));
    line ("tail:        " + juce::String (tailSeconds) + " s");

    line ("input buses: " + juce::String ((int) inputBuses.size()));
    for (const auto& bus : inputBuses)
        line ("  " + bus.name.quoted() + " " + bus.layout.getDescription() + (bus.enabled ? "" : " (disabled)"));

    line ("output buses: " + juce::String ((int) outputBuses.size()));
    for (const auto& bus : outputBuses)
        line ("  " + bus.name.quoted() + " " + bus.layout.getDescription() + (bus.enabled ? "" : " (disabled)"));

    line ("main output layouts:");
    for (const auto& l : outputLayouts)
        line ("  " + l.layout.getDescription().paddedRight (' ', 16) + (l.accepted ? "accepted" : "refused"));

    line ("programs: " + juce::String (programNames.size()));
    for (int i = 0; i < programNames.size(); ++i)
        line ("  " + juce::String (i) + "  " + programNames[i].quoted());

    const auto automatable = automatableParameters();
    // The hidden count is the total minus the automatable ones, so it counts every parameter whose
    // isAutomatable is false, whether or not it is listed below.
    line ("parameters: " + juce::String ((int) parameters.size()) + " (" + juce::String ((int) automatable.size())
          + " automatable, " + juce::String ((int) (parameters.size() - automatable.size())) + " hidden)");

    for (const auto& p : parameters)
        if (p.isAutomatable || listHiddenParameters)
            line (describeParameter (p));

    return text;
}

} // namespace lyrandel::host
