#pragma once
// The toolkit brought up as the program brings it up: the window, the primary
// display driver without a dialog, and the display mode. On the test's X
// server, or the off-screen driver where there is none.
#include "tools/Globals.h"

inline void StartToolkit(int width = 640, int height = 480, int backBuffers = 3)
{
    kelApp.Init(0, nullptr);
    kelVideo.SetBackBufferCount(backBuffers);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(width, height);
}
