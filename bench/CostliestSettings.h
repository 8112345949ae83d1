#pragma once

#include "processor/SettingsSnapshot.h"

/** Settings that make each family do the most work: a pass of 64 steps, the longest
    chaos iterations, the largest arguments and the most terms. Shared by the benchmarks
    so they all measure the same dearest case.
*/
inline SettingsSnapshot costliestSettings (int32_t family, int32_t system)
{
    SettingsSnapshot s;
    s.mathFamily = family;
    s.steps = 64;

    s.waveFormula = system;
    s.waveFrequency = 12;
    s.waveModulation = 1.0f;

    s.geometryFormula = system;
    s.geometryOrder = 12;

    s.sequenceFormula = system;
    s.sequenceModulus = 64;
    s.sequenceSeed = 127;
    s.sequenceStride = 32;

    s.chaosFormula = system;
    s.chaosIterations = 64;

    s.bitwiseFormula = system;
    s.bitShiftA = 15;
    s.bitShiftB = 15;
    s.bitMask = 255;
    s.bitStride = 32;
    return s;
}
