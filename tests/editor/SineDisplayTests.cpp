/*
 * Tests three parts of SineDisplay: the captions built from oscillator 2's settings and the
 * balance, the per-tick phase advance of both traces, and whether the second trace is painted at
 * all. Each SineRig holds its own processor and view, so parameter changes in one case do not
 * reach the next. stepBetween measures one tick's advance across the wrap at 2π, so phases kept in
 * 0 to 2π can be compared tick by tick.
 */
#include "editor/SineDisplay.h"
#include "editor/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ViewTestSupport;

namespace
{
    // 2π as a float, the wrap point of both phases.
    constexpr float twoPi = 6.2831855f;

    // The processor is declared first, so it exists before the view built from it and outlives it.
    struct SineRig
    {
        LyrandelAudioProcessor processor;
        SineDisplay view { processor };
    };

    /** Advance of a phase over one tick, across its wrap. */
    float stepBetween (float before, float after)
    {
        const auto d = after - before;
        // A phase that wrapped reads smaller after the tick, and adding 2π restores the advance:
        // 6.27 to 0.005 gives -6.265 + 6.283 = 0.018.
        return d < 0.0f ? d + twoPi : d;
    }
}

TEST (SineTexts, RatiosAndMixes)
{
    struct Case { bool on; int interval; float detune, balance; const char* first; const char* second; };
    // Intervals 0, 2, 3 and 4 give ratios 0.25, 1, 1.498 and 2. Detune shifts the ratio in cents:
    // 25 above the octave gives 2 × 2^(25/1200) ≈ 2.029. The balance is oscillator 2's share, so
    // 0.3 gives 70% and 30%. With oscillator 2 off, oscillator 1 shows 100% whatever the balance.
    const Case cases[] {
        { false, 2, 0.0f, 0.3f, "OSC 1   1.000x   MIX 100%", "OSC 2   OFF" },
        { true, 2, 0.0f, 0.3f, "OSC 1   1.000x   MIX 70%", "OSC 2   1.000x   MIX 30%" },
        { true, 4, 0.0f, 0.3f, "OSC 1   1.000x   MIX 70%", "OSC 2   2.000x   MIX 30%" },
        { true, 4, 25.0f, 0.3f, "OSC 1   1.000x   MIX 70%", "OSC 2   2.029x   MIX 30%" },
        { true, 0, 0.0f, 1.0f, "OSC 1   1.000x   MIX 0%", "OSC 2   0.250x   MIX 100%" },
        { true, 5, -25.0f, 0.0f, "OSC 1   1.000x   MIX 100%", "OSC 2   2.954x   MIX 0%" },
        { true, 3, 0.0f, 0.5f, "OSC 1   1.000x   MIX 50%", "OSC 2   1.498x   MIX 50%" },
    };

    for (const auto& c : cases)
    {
        SineRig rig;
        setPlain (rig.processor, "osc2Enabled", c.on ? 1.0f : 0.0f);
        setPlain (rig.processor, "osc2Interval", (float) c.interval);
        setPlain (rig.processor, "osc2Detune", c.detune);
        setPlain (rig.processor, "oscBalance", c.balance);

        const auto mix = rig.view.readOscillatorMix();
        EXPECT_EQ (SineDisplay::firstCaption (mix), juce::String (c.first));
        EXPECT_EQ (SineDisplay::secondCaption (mix), juce::String (c.second));
        // The two mixes sum to one in every case, with oscillator 2 off as well.
        EXPECT_FLOAT_EQ (mix.mix1 + mix.mix2, 1.0f);
    }
}

TEST (SinePhase, AdvancesFromThePeakAndTheSecondTraceNeverJumps)
{
    SineRig rig;

    // silence: 0.018 radian a tick
    rig.view.advancePhase();
    // Both phases start at zero, so one silent tick leaves each at exactly 0.018.
    EXPECT_FLOAT_EQ (rig.view.getPhase(), 0.018f);
    EXPECT_FLOAT_EQ (rig.view.getSecondPhase(), 0.018f);

    // at unison the two traces stay together, wraps included
    for (int i = 0; i < 1000; ++i)
        rig.view.advancePhase();

    // 1000 silent ticks at unison cover 18 radians, nearly three wraps, and the two phases must
    // still be equal and below 2π.
    EXPECT_EQ (rig.view.getPhase(), rig.view.getSecondPhase());
    EXPECT_LT (rig.view.getPhase(), twoPi);

    // at a fifth the second trace moves 1.498 times as fast on every tick, across both phases' wraps
    setPlain (rig.processor, "osc2Interval", 3.0f);
    // The fifth's ratio, 2^(7/12) ≈ 1.498, the same one interval 3 shows in the caption test.
    const auto ratio = std::pow (2.0f, 7.0f / 12.0f);
    int wrapsOfFirst = 0;

    // Each tick is checked on its own, so a jump at either phase's wrap fails at the tick it
    // happens; 1000 ticks of 0.018 wrap the first phase at least twice.
    for (int i = 0; i < 1000; ++i)
    {
        const auto first = rig.view.getPhase(), second = rig.view.getSecondPhase();
        rig.view.advancePhase();
        wrapsOfFirst += rig.view.getPhase() < first ? 1 : 0;
        ASSERT_NEAR (stepBetween (first, rig.view.getPhase()), 0.018f, 1.0e-4f);
        ASSERT_NEAR (stepBetween (second, rig.view.getSecondPhase()), ratio * 0.018f, 1.0e-4f) << "tick " << i;
        ASSERT_GE (rig.view.getSecondPhase(), 0.0f);
        ASSERT_LT (rig.view.getSecondPhase(), twoPi);
    }

    EXPECT_GE (wrapsOfFirst, 2);

    // sound makes it run faster
    rig.processor.prepareToPlay (48000.0, 512);
    // Twenty blocks of middle C give a non-zero output peak; one tick then adds 0.028 per unit of
    // peak on top of the silent 0.018.
    runBlocks (rig.processor, 20, 512, noteOn (60));
    const auto peak = rig.processor.getOutputPeak();
    ASSERT_GT (peak, 0.0f);
    const auto before = rig.view.getPhase();
    rig.view.advancePhase();
    EXPECT_NEAR (stepBetween (before, rig.view.getPhase()), 0.018f + 0.028f * peak, 1.0e-5f);
}

TEST (SineRendering, SecondTraceOnlyWhenEnabled)
{
    // Both traces are counted only inside this plot box.
    const juce::Rectangle<int> plot (54, 66, 510, 120);     // at 618 x 252

    for (const bool on : { false, true })
    {
        SineRig rig;
        setPlain (rig.processor, "osc2Enabled", on ? 1.0f : 0.0f);
        // Interval 4 is the octave, so an enabled second trace runs at twice the first one's rate.
        setPlain (rig.processor, "osc2Interval", 4.0f);
        for (int i = 0; i < 10; ++i)
            rig.view.advancePhase();

        const auto image = render (rig.view, 618, 252, on ? "sine-osc2-octave" : "sine-osc2-off");
        // The first trace's colour must show up, with 50 passed as the tolerance, whether or not
        // oscillator 2 is on.
        EXPECT_GT (countNear (image, plot, juce::Colour (0xff4ccaff), 50), 200);
        // the second trace's magenta, however faint: red and blue well above green
        const auto pink = countWhere (image, plot, [] (juce::Colour c)
        {
            return c.getRed() > c.getGreen() + 40 && c.getBlue() > c.getGreen() + 40;
        });

        // Enabled means more than 200 magenta pixels; disabled means none at all, since even a
        // faint second trace would pass the colour test.
        EXPECT_EQ (pink > 200, on) << pink;
        EXPECT_EQ (pink == 0, ! on) << pink;
    }

    SineRig rig;
    render (rig.view, 20, 10);      // smaller than the box: flat traces, nothing fails
}
