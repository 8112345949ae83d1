#include "processor/voices/Voice.h"

#include <gtest/gtest.h>

#include <random>

// The voices step their envelopes eight at a time, so they keep their own copy of the
// framework's ADSR; it must stay the same envelope, sample for sample.
TEST (VoiceEnvelope, FollowsTheFrameworkEnvelopeBitForBit)
{
    std::mt19937 rng (1216);
    std::uniform_real_distribution<float> time (0.0f, 0.05f), level (0.0f, 1.0f);

    for (int round = 0; round < 200; ++round)
    {
        juce::ADSR reference;
        VoiceEnvelope envelope;
        const double rate = round % 3 == 0 ? 44100.0 : round % 3 == 1 ? 48000.0 : 8000.0;
        reference.setSampleRate (rate);
        envelope.setSampleRate (rate);

        for (int event = 0; event < 40; ++event)
        {
            switch (rng() % 5)
            {
                case 0: reference.noteOn();  envelope.noteOn();  break;
                case 1: reference.noteOff(); envelope.noteOff(); break;
                case 2: reference.reset();   envelope.reset();   break;
                default:
                {
                    // zero times included: the envelope then skips the stage
                    const juce::ADSR::Parameters p { rng() % 4 == 0 ? 0.0f : time (rng), rng() % 4 == 0 ? 0.0f : time (rng),
                                                     level (rng), rng() % 4 == 0 ? 0.0f : time (rng) };
                    reference.setParameters (p);
                    envelope.setParameters (p);
                }
            }

            const auto samples = (int) (rng() % 800);
            for (int i = 0; i < samples; ++i)
            {
                const auto expected = reference.getNextSample();
                ASSERT_EQ (envelope.getNextSample(), expected) << "round " << round << " event " << event << " sample " << i;
                ASSERT_EQ (envelope.isActive(), reference.isActive());
            }
        }
    }
}
