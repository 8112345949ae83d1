#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using lyrandel::test::ScratchFolder;

// Tests in processes side by side each need a folder no other can take, gone afterwards
// even when the test locked part of it.
TEST (ScratchFolder, EachIsNewAndGoesWithAllItHolds)
{
    juce::File first, second;

    {
        ScratchFolder a, b;
        first = a.folder;
        second = b.folder;

        ASSERT_TRUE (first.isDirectory());
        ASSERT_TRUE (second.isDirectory());
        EXPECT_NE (first, second);
        EXPECT_EQ (first.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
        EXPECT_EQ (first.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        const auto locked = first.getChildFile ("locked");
        ASSERT_TRUE (locked.createDirectory().wasOk());
        ASSERT_TRUE (locked.getChildFile ("file").replaceWithText ("x"));
        ASSERT_TRUE (locked.setReadOnly (true, false));
    }

    EXPECT_FALSE (first.exists());
    EXPECT_FALSE (second.exists());
}
