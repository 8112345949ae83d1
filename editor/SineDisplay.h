#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LyrandelAudioProcessor;

/** Two cycles of the voice's two sine oscillators on a grid, the second at its interval and
    detune, scrolling faster the louder the instrument plays.
*/
class SineDisplay : public juce::Component
{
public:
    /** What the oscillator settings give the picture. */
    struct OscillatorMix
    {
        bool secondEnabled = false;
        float ratio = 1.0f;         // frequency of the second oscillator over the first
        float mix1 = 1.0f;
        float mix2 = 0.0f;
    };

    /** Reads the oscillator settings and the output peak of the processor. */
    explicit SineDisplay (LyrandelAudioProcessor& processor);

    /** Moves the animation on by one timer tick. */
    void advancePhase();

    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The ratio and mix of the parameters' present values. */
    OscillatorMix readOscillatorMix() const;

    /** The caption over the first trace. */
    static juce::String firstCaption (const OscillatorMix& mix);

    /** The caption over the second trace. */
    static juce::String secondCaption (const OscillatorMix& mix);

    /** Animation phases of the two traces, radians in [0, 2 pi). */
    float getPhase() const noexcept             { return phase; }
    float getSecondPhase() const noexcept       { return secondPhase; }

private:
    void drawTrace (juce::Graphics&, juce::Rectangle<float> plot, float cycles, juce::Colour colour,
                    float alpha, float tracePhase) const;

    LyrandelAudioProcessor& audioProcessor;
    float phase = 0.0f;
    float secondPhase = 0.0f;     // runs at the ratio's speed, so it wraps on its own cycle

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SineDisplay)
};
