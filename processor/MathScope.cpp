#include "LyrandelAudioProcessor.h"

// Math scope and display snapshots: filled in by their own issue.

void LyrandelAudioProcessor::buildMathScope (int)
{
}
