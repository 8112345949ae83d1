#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

/** Runs the tests with JUCE initialised on this thread, as a host's message thread would be. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
