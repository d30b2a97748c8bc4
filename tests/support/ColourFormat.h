#pragma once
// Puts the working colour format of the video object into one of its two
// states, and the screen size, for tests that run without a display.
#include "tools/Globals.h"

inline void UseColourFormat888(int width = 640, int height = 480)
{
    kelVideo.redShift = 16;
    kelVideo.greenShift = 8;
    kelVideo.blueShift = 0;
    kelVideo.redMask = 0xFF0000;
    kelVideo.greenMask = 0xFF00;
    kelVideo.blueMask = 0xFF;
    kelVideo.maxR = kelVideo.maxG = kelVideo.maxB = 255;
    kelVideo.width = width;
    kelVideo.height = height;
    kelVideo.clipMaxX = width - 1;
    kelVideo.clipMaxY = height - 1;
}

inline void UseColourFormat565(int width = 640, int height = 480)
{
    UseColourFormat888(width, height);
    kelVideo.redShift = 11;
    kelVideo.greenShift = 5;
    kelVideo.redMask = 0xF800;
    kelVideo.greenMask = 0x7E0;
    kelVideo.blueMask = 0x1F;
    kelVideo.maxR = kelVideo.maxG = kelVideo.maxB = 31;
    kelVideo.displayRedShift = 11;
    kelVideo.displayRedMask = 0xF800;
}
