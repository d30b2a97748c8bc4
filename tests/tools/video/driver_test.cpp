/*
 * Checks which driver SelectDriver(0) leaves set, and the exit status of the quit command.
 */
#include "VideoTestSupport.h"
#include "tools/DriverDialog.h"

TEST_F(VideoTest, DriverDialogTakesThePreselectedPrimaryDriverWhereNoBoxCanShow)
{
    kelApp.Init(0, nullptr);
    platform::DriverId someDriver{};
    // Starts non-null, so the null below must come from SelectDriver.
    kelVideo.SetDriver(&someDriver);
    kelVideo.SelectDriver(0);
    EXPECT_EQ(kelVideo.driver, nullptr);  // the primary display has no identifier
    EXPECT_NE(kelVideo.directDraw4, nullptr);
}

TEST_F(VideoTest, DriverDialogQuitEndsWithMinusOne)
{
    // An exit status keeps eight bits, so -1 reads as 255.
    EXPECT_EXIT(DriverDialogCommand(kelVideo, DRIVER_DIALOG_QUIT, 0), testing::ExitedWithCode(255), "");
}
