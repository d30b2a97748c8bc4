#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/MessageBox.h"
#include "tools/Globals.h"

// Tests bring the toolkit up as the program does; a window on the test's X
// server (or the off-screen driver without one). Death tests re-run the test
// program, because the GL driver's threads make a plain fork unsafe, and show
// no message boxes, which nobody would click away.
class VideoTest : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMessageBoxesEnabled(false);
    }

    static void StartVideo(int backBuffers = 3)
    {
        kelApp.Init(0, nullptr);
        kelVideo.SetBackBufferCount(backBuffers);
        kelVideo.SelectDriver(1);
        kelVideo.SetMode(640, 480);
    }

    static std::uint16_t* Pixels(void* bits) { return static_cast<std::uint16_t*>(bits); }
};
