#pragma once

#include <array>
#include <cstdint>

/** Stage of a voice's amplitude envelope, as the envelope view draws it. */
enum class EnvelopeStage : int32_t
{
    none = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

/** What the editor needs to draw one sounding voice. */
struct VoiceDisplayState
{
    bool active = false;
    int32_t note = -1;
    float level = 0.0f;
    EnvelopeStage stage = EnvelopeStage::none;
    float progress = 0.0f;
};

/** The editor's copy of the mathematics on display: a preview of one pass, the notes of
    its steps, and the point now sounding.
*/
struct MathScopeSnapshot
{
    static constexpr int scopeLength = 128;

    std::array<float, scopeLength> previewValues {};
    std::array<float, scopeLength> previewGates {};
    std::array<float, scopeLength> previewVelocities {};
    std::array<int32_t, scopeLength> stepNotes {};
    std::array<float, scopeLength> stepVelocities {};
    float currentX = 0.0f;
    float currentY = 0.0f;
    int32_t currentNote = -1;
    uint64_t generation = 0;
    int32_t playhead = -1;
    int32_t currentStep = -1;
    int32_t pointCount = 0;
    int32_t baseNote = 60;
    int32_t family = 0;
    int32_t system = 0;
    double rateBeats = 0.25;
    float gateLength = 0.72f;
    bool ready = false;
};

/** The 64-bit change-detection hash shared by the processor and the editor. */
constexpr uint64_t hashSeed = 0x14650fb0739d0383ull;

constexpr uint64_t hashCombine (uint64_t h, uint64_t v) noexcept
{
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
