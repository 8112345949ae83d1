#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace lyrandel::host
{

/** One parameter as the host sees it. */
struct ParameterReport
{
    int index = 0;              ///< position in the host's parameter order
    juce::String id;            ///< the host's ID; for a VST3 plug-in its numeric ParamID as text
    juce::String name;
    juce::String unit;          ///< the unit label the plug-in reports, e.g. " Hz"
    float defaultValue = 0.0f;  ///< normalised 0..1
    juce::String defaultText;   ///< the default as the plug-in writes it
    int numSteps = 0;
    bool isDiscrete = false;
    bool isBoolean = false;
    bool isAutomatable = false;
    bool isBypass = false;
};

/** One audio bus as the host sees it. */
struct BusReport
{
    juce::String name;
    juce::AudioChannelSet layout;   ///< the layout the bus currently has
    bool enabled = false;
};

/** A candidate layout for the main output and whether the plug-in accepts it. */
struct LayoutReport
{
    juce::AudioChannelSet layout;
    bool accepted = false;
};

/** Everything the host learns about the plug-in before playing it. */
struct PluginReport
{
    juce::String name, vendor, version, category, format, file;
    bool isInstrument = false;
    bool acceptsMidi = false;
    bool producesMidi = false;
    double tailSeconds = 0.0;
    std::vector<BusReport> inputBuses, outputBuses;
    std::vector<LayoutReport> outputLayouts;
    juce::StringArray programNames;
    std::vector<ParameterReport> parameters;

    /** The parameters a host offers for automation (hidden ones, such as MIDI-CC stand-ins, are not). */
    std::vector<ParameterReport> automatableParameters() const;

    /** A readable listing; hidden parameters are summarised by count unless asked for. */
    juce::String toText (bool listHiddenParameters = false) const;
};

} // namespace lyrandel::host
