#pragma once

#include <cstdint>

/** One MIDI key as the held-key table sees it. A zeroed entry is an idle key. */
struct KeyState
{
    bool held = false;          // pressed, or released while the pedal is down
    bool sustained = false;     // released while the pedal was down
    int32_t pressCount = 0;     // note-ons minus note-offs, at most 32767
    float velocity = 0.0f;      // last note-on velocity, 0..1
    uint64_t pressStamp = 0;    // press order
};
