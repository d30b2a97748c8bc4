/*
 * Drives the global kelApp and kelVideo through start-up, the message pump and the error path.
 * Init comes first in each test, since it creates the window that later posts and checks refer to.
 * Keys are posted to that window and handled by calls to PumpMessage, after which the tests ask
 * whether the window still lives. Cases that end the process run inside EXPECT_EXIT, so the exit
 * happens in a child and the test program carries on.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tools/ErrorBox.h"
#include "tools/Globals.h"

class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program afresh for each death test instead of
        // continuing from a bare fork, which matters once a library may have started threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMessageBoxesEnabled(false);
    }

    static bool MessageWaiting()
    {
        platform::Message m;
        return platform::PeekMessage(&m);
    }
};

TEST_F(AppTest, PumpReturnsAtOnceWithNothingWaiting)
{
    kelApp.Init(0, nullptr);
    ASSERT_NE(kelVideo.window, nullptr);
    kelApp.PumpMessage();
    while (MessageWaiting())  // whatever the desktop sent at start-up
        kelApp.PumpMessage();
    kelApp.PumpMessage();
    EXPECT_TRUE(platform::IsWindowAlive(kelVideo.window));
}

TEST_F(AppTest, EscapeClosesTheWindowAndTheNextPumpEndsWithZero)
{
    // The exit code tells which step went wrong: 3 if the window died on the first pump, 4 if it
    // outlived the close, 5 if the quit did not end the process.
    EXPECT_EXIT(
        {
            kelApp.Init(0, nullptr);
            platform::PostMessage(kelVideo.window, platform::MSG_KEYDOWN, platform::KEY_ESCAPE, 0);
            platform::PostMessage(kelVideo.window, platform::MSG_KEYDOWN, 'A', 0);
            kelApp.PumpMessage();  // Escape: a close request is queued, nothing more
            if (!platform::IsWindowAlive(kelVideo.window))
                std::exit(3);
            kelApp.PumpMessage();  // 'A': ignored
            kelApp.PumpMessage();  // the close: window destroyed, quit posted
            if (platform::IsWindowAlive(kelVideo.window))
                std::exit(4);
            kelApp.PumpMessage();  // the quit: the process ends here
            std::exit(5);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AppTest, OtherKeysAreIgnored)
{
    kelApp.Init(0, nullptr);
    while (MessageWaiting())
        kelApp.PumpMessage();
    for (unsigned key : {65u, 32u, 13u, 0u})
        platform::PostMessage(kelVideo.window, platform::MSG_KEYDOWN, key, 0);
    // One pump for each of the four posted keys, so the queue must be empty afterwards.
    for (int i = 0; i < 4; ++i)
        kelApp.PumpMessage();
    EXPECT_FALSE(MessageWaiting());
    EXPECT_TRUE(platform::IsWindowAlive(kelVideo.window));
}

TEST_F(AppTest, WithVideoDisabledThereIsNoWindow)
{
    kelApp.Init(1, nullptr);
    EXPECT_EQ(kelVideo.window, nullptr);
    EXPECT_EQ(kelVideo.videoDisabled, 1);
    kelApp.PumpMessage();
}

TEST_F(AppTest, NoWindowEndsWithCode2)
{
    // The bad driver name is set in the child only, so later tests keep their own environment.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            kelApp.Init(0, nullptr);
        },
        testing::ExitedWithCode(2), "KelVideo Error: Couldn't create the window");
}

TEST_F(AppTest, ErrorBoxGivesTheDisplayBackOnlyOnce)
{
    kelApp.Init(0, nullptr);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
    ASSERT_NE(kelVideo.directDraw4, nullptr);
    testing::internal::CaptureStderr();
    ErrorBox("KelVideo Error", "first");
    ErrorBox("KelVideo Error", "second");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kelVideo.directDraw4, nullptr);
    EXPECT_EQ(said, "KelVideo Error: first\nKelVideo Error: second\n");
}
