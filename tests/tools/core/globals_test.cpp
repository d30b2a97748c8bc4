/*
 * Checks the values kelVideo and kelMusic hold before anything initialises them, and that
 * FatalError prints "title: message" to stderr and exits with the code it was given.
 */
#include <gtest/gtest.h>

#include "tools/ErrorBox.h"
#include "tools/Globals.h"

TEST(Globals, VideoStartsWithNamesAndDefaults)
{
    EXPECT_STREQ(kelVideo.className, "Quorin!");
    EXPECT_STREQ(kelVideo.windowTitle, "Quorin");
    EXPECT_EQ(kelVideo.mode, VideoMode::DirectDraw);
    EXPECT_EQ(kelVideo.backBufferCount, 3);
    EXPECT_EQ(kelMusic.syncCount.load(), 0u);
}

TEST(ErrorBox, FatalErrorShowsTitleAndMessageAndExitsWithItsCode)
{
    EXPECT_EXIT(FatalError("Kel3D Error", "Something broke", 42),
                testing::ExitedWithCode(42), "Kel3D Error: Something broke");
}
