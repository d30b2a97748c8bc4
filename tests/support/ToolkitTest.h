#pragma once
// Tests of what stands on the toolkit. Death tests re-run the test program,
// because the GL driver's threads make a plain fork unsafe, and show no
// message boxes, which nobody would click away.
#include <gtest/gtest.h>

#include "platform/window/MessageBox.h"
#include "support/ToolkitStart.h"

class ToolkitTest : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMessageBoxesEnabled(false);
    }

    static void StartVideo(int backBuffers = 3) { StartToolkit(640, 480, backBuffers); }
};
