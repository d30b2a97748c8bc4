// The player's screen on the toolkit: a window closed by Escape ends the show
// at the pump that closed it, before another step is taken (and counted as
// late).
#include <gtest/gtest.h>

#include "demo/PlayerHost.h"
#include "platform/window/Window.h"
#include "tests/support/ToolkitStart.h"
#include "tools/Globals.h"

TEST(ToolkitScreen, APumpThatClosesTheWindowEndsTheShow)
{
    StartToolkit();
    ASSERT_NE(kelVideo.window, nullptr);
    ToolkitScreen screen;
    EXPECT_TRUE(screen.Pump());
    platform::PostMessage(kelVideo.window, platform::MSG_KEYDOWN, platform::KEY_ESCAPE, 0);
    bool goesOn = true;
    for (int pump = 0; pump < 5 && goesOn; ++pump)
        goesOn = screen.Pump();
    EXPECT_FALSE(goesOn);
    EXPECT_FALSE(platform::IsWindowAlive(kelVideo.window));
}
