#pragma once
#include "platform/Surface.h"

using KelSurface = platform::Surface;

// The one global video object: display, standard surfaces, flip chain and the
// working colour format that the engine packs every colour with.
// (The display, surface and flip operations come with the platform layer.)
class KelVideo {
public:
    KelVideo();
    ~KelVideo();

    // Gives the display back and hides the window (error box and exit).
    void Restore();

    char className[256];
    char windowTitle[256];
    int videoDisabled = 0;
    int mode = 2;             // 2 DirectDraw-style software drawing, 4 Glide, 8 Direct3D
    int backBufferCount = 3;

    // Working colour format: (r << redShift) + (g << greenShift) + b.
    int redShift = 0, greenShift = 0, blueShift = 0;
    unsigned redMask = 0, greenMask = 0, blueMask = 0;
    int maxR = 0, maxG = 0, maxB = 0;
    int displayRedShift = 0;
    unsigned displayRedMask = 0;

    void* backBits = nullptr;
    void* screen1Bits = nullptr;
    void* screen2Bits = nullptr;
    int width = 0, height = 0;
    int clipMaxX = 0, clipMaxY = 0;
    int clipMinX = 0, clipMinY = 0;
    int frameBytes = 0;
};
