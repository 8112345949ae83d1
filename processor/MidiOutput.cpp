#include "LyrandelAudioProcessor.h"

// MIDI output: filled in by its own issue.

void LyrandelAudioProcessor::handleOutputRouteSwitch()
{
}
