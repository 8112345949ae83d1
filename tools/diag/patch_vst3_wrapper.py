#!/usr/bin/env python3
"""Writes a copy of JUCE's VST3 client wrapper that records every call the host makes into the
plug-in through lyrandelHostCallLog (tools/diag/HostCallLog.cpp). Used only by the diagnostic
build (LYRANDEL_HOST_CALL_LOG=ON); the product build compiles JUCE's wrapper untouched.
    usage: patch_vst3_wrapper.py <juce wrapper .cpp> <output .cpp>"""
import sys

source, target = sys.argv[1], sys.argv[2]
lines = open(source).read().split("\n")

declaration = '''
extern "C" void lyrandelHostCallLog (const void* who, const char* what, double a, double b, double c, double d);
namespace lyrandel_diag
{
    template <typename Buffer>
    static double peakOf (const Buffer& b)
    {
        double peak = 0.0;
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                peak = std::max (peak, (double) std::abs (b.getSample (c, i)));
        return peak;
    }

    static double firstNoteOn (const juce::MidiBuffer& m)
    {
        for (const auto e : m)
            if (e.numBytes == 3 && (e.data[0] & 0xf0) == 0x90 && e.data[2] > 0)
                return e.data[1] + 1000.0 * e.samplePosition;
        return -1.0;
    }

    static double countOf (const juce::MidiBuffer& m, int status)
    {
        int n = 0;
        for (const auto e : m)
            if ((e.data[0] & 0xf0) == status && (status != 0x90 || (e.numBytes == 3 && e.data[2] > 0)))
                ++n;
        return n;
    }
}
#define LYR_LOG(what, a, b, c, d) lyrandelHostCallLog (this, what, (double) (a), (double) (b), (double) (c), (double) (d))
'''

# (signature fragment, statement placed first in the body)
entries = [
    ("tresult PLUGIN_API initialize (FUnknown* hostContext) override", 'LYR_LOG ("component.initialize", 0, 0, 0, 0);', 2700),
    ("tresult PLUGIN_API terminate() override", 'LYR_LOG ("component.terminate", 0, 0, 0, 0);', 2700),
    ("tresult PLUGIN_API setActive (TBool state) override", 'LYR_LOG ("setActive", state, processSetup.sampleRate, processSetup.maxSamplesPerBlock, 0);', 0),
    ("tresult PLUGIN_API setState (IBStream* state) override", 'LYR_LOG ("component.setState", 0, 0, 0, 0);', 2700),
    ("tresult PLUGIN_API activateBus (Vst::MediaType type,", 'LYR_LOG ("activateBus", type, dir, index, state);', 0),
    ("tresult PLUGIN_API setBusArrangements (Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,", 'LYR_LOG ("setBusArrangements", numIns, numOuts, numOuts > 0 ? (double) outputs[0] : -1.0, active);', 0),
    ("tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& newSetup) override", 'LYR_LOG ("setupProcessing", newSetup.sampleRate, newSetup.maxSamplesPerBlock, newSetup.processMode, newSetup.symbolicSampleSize);', 0),
    ("tresult PLUGIN_API setProcessing (TBool state) override", 'LYR_LOG ("setProcessing", state, active, 0, 0);', 0),
    ("tresult PLUGIN_API process (Vst::ProcessData& data) override",
     'LYR_LOG ("process", data.numSamples, data.inputEvents != nullptr ? data.inputEvents->getEventCount() : -1, '
     'data.processContext != nullptr ? (double) data.processContext->state : -1.0, '
     'data.processContext != nullptr ? (double) data.processContext->projectTimeSamples : -1.0); '
     'LYR_LOG ("process.more", active, isMidiInputBusEnabled + 2 * isMidiOutputBusEnabled, data.processMode, data.numOutputs > 0 ? (double) data.outputs[0].numChannels : -1.0);', 0),
]

out = []
done = set()
i = 0
inserted_decl = False
while i < len(lines):
    line = lines[i]
    out.append(line)
    if not inserted_decl and line.startswith("#include <juce_audio_processors/format_types/juce_VST3Common.h>"):
        out.append(declaration)
        inserted_decl = True
    for n, (sig, stmt, minLine) in enumerate(entries):
        if n not in done and sig in line and i >= minLine:
            j = i + 1
            while lines[j].strip() != "{":
                out.append(lines[j]); j += 1
            out.append(lines[j]); out.append("        " + stmt)
            i = j
            done.add(n)
            break
    i += 1

text = "\n".join(out)
old = "            if (pluginInstance->isSuspended())\n"
new = ('            const auto lyrIn = midiBuffer.getNumEvents(); const auto lyrFirst = lyrandel_diag::firstNoteOn (midiBuffer);\n'
       '            LYR_LOG ("block.in", buffer.getNumSamples(), lyrIn, lyrFirst, lyrandel_diag::countOf (midiBuffer, 0x80) + 1000 * pluginInstance->isSuspended());\n'
       + old)
assert text.count(old) == 1
text = text.replace(old, new)
old = "           #if JUCE_DEBUG && (! JucePlugin_ProducesMidiOutput)\n            /*  This assertion"
new = ('            LYR_LOG ("block.out", lyrandel_diag::peakOf (buffer), midiBuffer.getNumEvents(), lyrandel_diag::firstNoteOn (midiBuffer), '
       'comPluginInstance->getBypassParameter()->getValue());\n' + old)
assert text.count(old) == 1
text = text.replace(old, new)
missing = [entries[n][0] for n in range(len(entries)) if n not in done]
assert not missing and inserted_decl, missing
open(target, "w").write(text)
