#pragma once
#include "platform/display/SurfaceTypes.h"
#include "tools/KelSurface.h"

namespace platform {
struct Display;
struct Window;
struct Instance;
class Direct3D;
}  // namespace platform

// What the video object draws with, under the mode numbers it keeps.
enum class VideoMode : int {
    DirectDraw = 2,  // the renderer draws every pixel into the display's surfaces
    Glide = 4,
    Direct3D = 8,
};

// The one global video object: display, standard surfaces, flip chain and the
// working colour format that the engine packs every colour with. When
// `videoDisabled` is 1 every operation returns at once (those with a surface
// or pointer result return none).
class KelVideo {
public:
    KelVideo();
    ~KelVideo();

    // Set-up.
    void Init(int videoDisabled, platform::Instance* instance);
    void CreateMainWindow();
    void SelectDriver(int useDefault);
    void SetDriver(const platform::DriverId* driver);
    void SetBackBufferCount(int n);
    void SetMode(int width, int height);
    // Gives the display back and hides the window (error box and exit).
    void Restore();
    // Closes the 3-D board (in Glide mode) and hides the window.
    void CloseGlide();

    // Surfaces. Memory pointers of system-memory surfaces stay valid after
    // their lock is released, until the surface itself is.
    KelSurface* CreateSurface(int w, int h, void** bits);
    void* GetSurfacePointer(KelSurface* surface);

    // 3-D mode (tools/KelVideo3D.cpp): the 8:8:8 colour format and the 3-D
    // interface, then the surfaces a 3-D device draws with.
    void StartDirect3D(platform::Direct3D** out);
    KelSurface* Create3DSurface(int w, int h, int videoMemory);
    KelSurface* CreateZBuffer(const platform::PixelFormat* format, int videoMemory);
    KelSurface* CreateTextureSurface(int w, int h, int videoMemory);
    // Glide mode (tools/KelVideoGlide.cpp): the 8:8:8 colour format and the
    // 3-D board opened on the display, which then shows the frames.
    void StartGlide();

    // Drawing support.
    void LockBackBuffer();
    void UnlockBackBuffer();
    void LockScreen1();
    void UnlockScreen1();
    void LockScreen2();
    void UnlockScreen2();
    void Flip();
    void Clear(KelSurface* surface, unsigned colour);
    void Cls(unsigned colour);
    void ClearAll();
    void Blit(KelSurface* dest, KelSurface* source);
    void BlitAt(KelSurface* dest, KelSurface* source, int x, int y, int w, int h);

    // Pictures and 2-D lines.
    void LoadBitmap(KelSurface* surface, const char* fileName);
    void Load8BitPicture(unsigned char* dest, const char* fileName);
    void Load8BitPalette(unsigned* dest, const char* fileName);
    void GetBitmapSize(const char* fileName, int* width, int* height);
    int OutCode(int x, int y);
    int ClipLine(int* x1, int* y1, int* x2, int* y2);
    void PlotLine(int x1, int y1, int x2, int y2, unsigned short colour);

    char className[256];
    char windowTitle[256];
    int videoDisabled = 0;
    VideoMode mode = VideoMode::DirectDraw;
    int backBufferCount = 3;
    platform::Instance* instance = nullptr;
    const platform::DriverId* driver = nullptr;  // none = the primary display
    platform::Display* directDraw = nullptr;
    platform::Display* directDraw4 = nullptr;    // used for every later display call
    platform::SurfaceDesc surfaceDesc;            // after a lock: the locked memory in `bits`
    platform::SurfaceCaps attachCaps;
    platform::BlitFx bltFx;
    platform::Window* window = nullptr;
    KelSurface* primary = nullptr;
    KelSurface* backBuffer = nullptr;
    KelSurface* screen1 = nullptr;
    KelSurface* screen2 = nullptr;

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

private:
    // The colour format both 3-D modes draw in (8:8:8).
    void Use3DColourFormat();
    void Lock(KelSurface* surface, void** keep, const char* message, int code);
    void Unlock(KelSurface* surface, const char* message, int code);
};
