/*
 * Opens a 16-bit exclusive display and does the 2-D work on it: locking, filling, flipping and
 * copying surfaces. The steps build on one another: Init makes the window, SelectDriver opens the
 * display for that window, and SetMode creates the flip chain and the two screens that the drawing
 * calls then use. Surface creation and locking share one surfaceDesc, and the fills share one
 * bltFx, so what a call leaves there lasts only until the next one. The mode field steers Flip,
 * Cls, LockBackBuffer and Restore once a 3-D mode has taken over the drawing.
 */
#include "tools/KelVideo.h"

#include <climits>
#include <cstring>

#include "platform/display/Display.h"
#include "platform/display/Surfaces.h"
#include "platform/glide/GlideBoard.h"
#include "platform/window/Window.h"
#include "tools/DriverDialog.h"
#include "tools/ErrorBox.h"
#include "tools/KelApp.h"

namespace {

constexpr const char* VIDEO_ERROR = "KelVideo Error";

// Only negative results count as failure; zero and positive ones pass.
bool Failed(int result) { return result < 0; }

// Zero bits below the lowest set bit, stopping at 16 (so a mask of 0 gives 16).
int ShiftOf(unsigned mask)
{
    // The 5:6:5 red mask 0xF800 loses eleven zero bits and gives 11; green's 0x07E0 gives 5. The
    // limit of 16 is what ends the loop for a mask of 0, which has no set bit to stop at.
    int count = 0;
    while (count < 16 && (mask & 1u) == 0) {
        mask >>= 1;
        ++count;
    }
    return count;
}

}  // namespace

KelVideo::KelVideo()
{
    // The copies are unchecked, so both strings must stay under the 256 bytes of their arrays.
    std::strcpy(className, "Quorin!");
    std::strcpy(windowTitle, "Quorin");
}

KelVideo::~KelVideo() { Restore(); }

void KelVideo::Init(int disabled, platform::Instance* moduleInstance)
{
    videoDisabled = disabled;
    instance = moduleInstance;
    // Only the exact value 1 disables video, here and in the later tests; any other value creates
    // the window.
    if (videoDisabled != 1)
        CreateMainWindow();
}

void KelVideo::CreateMainWindow()
{
    // The class name has no use of its own here: one window, one procedure.
    window = platform::CreateMainWindow(windowTitle, MainWindowProc);
    if (!window)
        FatalError(VIDEO_ERROR, "Couldn't create the window", 2);
    platform::ShowWindow(window, true);
}

void KelVideo::SelectDriver(int useDefault)
{
    if (videoDisabled == 1)
        return;
    // Any non-zero value clears driver, so a choice made earlier with SetDriver is dropped.
    if (useDefault == 0)
        RunDriverDialog(*this);
    else
        driver = nullptr;
    if (Failed(platform::CreateDisplay(driver, &directDraw)))
        FatalError(VIDEO_ERROR, "Couldn't create DirectDraw object", 3);
    if (Failed(platform::QueryDisplay(directDraw, &directDraw4)))
        FatalError(VIDEO_ERROR, "Couldn't query the interface", 4);
    // DirectDraw ties exclusive use to a window and wants it before a flipping primary surface is
    // made, so Init has to come earlier and SetMode later.
    if (Failed(platform::SetExclusive(directDraw4, window)))
        FatalError(VIDEO_ERROR, "Couldn't set cooperative level", 5);
}

void KelVideo::SetDriver(const platform::DriverId* id) { driver = id; }

// Set this before SetMode: the chain is built there, but Flip and ClearAll read the count on each
// call, so it must go on matching the chain.
void KelVideo::SetBackBufferCount(int n) { backBufferCount = n < 0 ? 0 : n; }

void KelVideo::SetMode(int w, int h)
{
    // Sizes and limits are stored before the disabled test, so code that only calculates with them
    // works without a display.
    width = w;
    height = h;
    // The limits are inclusive: a width of 640 gives columns 0 to 639.
    clipMaxX = w - 1;
    clipMaxY = h - 1;
    clipMinX = clipMinY = 0;
    maxR = maxG = maxB = 31;
    frameBytes = w * h * 2;
    if (videoDisabled == 1)
        return;
    if (Failed(platform::SetDisplayMode(directDraw4, w, h, 16)))
        FatalError(VIDEO_ERROR, "Couldn't set the mode", 6);

    // A fresh description drops whatever an earlier call left behind; flags then tells which of
    // the fields count.
    surfaceDesc = platform::SurfaceDesc{};
    // A chain is created as one complex surface that brings its back buffers along, while a lone
    // primary needs no flip capability.
    if (backBufferCount == 0) {
        surfaceDesc.flags = platform::DESC_CAPS;
        surfaceDesc.caps.caps = platform::CAPS_PRIMARYSURFACE | platform::CAPS_VIDEOMEMORY;
    } else {
        surfaceDesc.flags = platform::DESC_CAPS | platform::DESC_BACKBUFFERCOUNT;
        surfaceDesc.backBufferCount = backBufferCount;
        surfaceDesc.caps.caps = platform::CAPS_PRIMARYSURFACE | platform::CAPS_FLIP | platform::CAPS_COMPLEX;
    }
    if (Failed(platform::CreateSurface(directDraw4, &surfaceDesc, &primary)))
        FatalError(VIDEO_ERROR, "Couldn't create Primary Surface", 7);

    // The display decides where the colour bits lie, so the masks are read back from the primary
    // surface just made.
    surfaceDesc = platform::SurfaceDesc{};
    platform::GetSurfaceDesc(primary, &surfaceDesc);
    redMask = surfaceDesc.pixelFormat.redMask;
    greenMask = surfaceDesc.pixelFormat.greenMask;
    blueMask = surfaceDesc.pixelFormat.blueMask;
    blueShift = 0;
    redShift = ShiftOf(redMask);
    displayRedShift = redShift;
    displayRedMask = redMask;
    greenShift = ShiftOf(greenMask);

    // The back buffer already exists as part of the chain and is only looked up. DirectDraw
    // exchanges the memory behind the surfaces on a flip, so this pointer goes on naming the
    // buffer to draw next.
    if (backBufferCount != 0) {
        attachCaps.caps = platform::CAPS_BACKBUFFER;
        if (Failed(platform::GetAttachedSurface(primary, &attachCaps, &backBuffer)))
            FatalError(VIDEO_ERROR, "Couldn't get back buffer", 8);
    } else {
        // Both names now mean one surface, so drawing is visible at once and Flip has nothing to
        // exchange.
        backBuffer = primary;
    }

    // This description serves both screens, so nothing may refill it between the two creations.
    surfaceDesc = platform::SurfaceDesc{};
    surfaceDesc.flags = platform::DESC_CAPS | platform::DESC_HEIGHT | platform::DESC_WIDTH;
    surfaceDesc.caps.caps = platform::CAPS_OFFSCREENPLAIN | platform::CAPS_SYSTEMMEMORY;
    surfaceDesc.height = h;
    surfaceDesc.width = w;
    if (Failed(platform::CreateSurface(directDraw4, &surfaceDesc, &screen1)))
        FatalError(VIDEO_ERROR, "Couldn't create Screen1", 18);
    if (Failed(platform::CreateSurface(directDraw4, &surfaceDesc, &screen2)))
        FatalError(VIDEO_ERROR, "Couldn't create Screen2", 19);

    // One round more than there are back buffers: with 3 of them the chain has four surfaces, and
    // i runs from 0 to 3 to reach each.
    for (int i = 0; i <= backBufferCount; ++i) {
        Cls(0);
        Flip();
        Cls(0);
    }
    // These pairs are run for their side effect: they record the addresses in screen1Bits and
    // screen2Bits, which ClearAll later writes through without a lock.
    LockScreen1();
    UnlockScreen1();
    LockScreen2();
    UnlockScreen2();
}

void KelVideo::Restore()
{
    if (mode == VideoMode::DirectDraw && directDraw4) {
        platform::ReleaseDisplay(directDraw4);
        // Cleared so that a second Restore, such as the destructor's after an explicit call, does
        // not release the display again.
        directDraw4 = nullptr;
    }
    CloseGlide();  // the board in Glide mode, and the window in every mode
}

KelSurface* KelVideo::CreateSurface(int w, int h, void** bits)
{
    if (videoDisabled == 1)
        return nullptr;
    surfaceDesc = platform::SurfaceDesc{};
    surfaceDesc.flags = platform::DESC_CAPS | platform::DESC_HEIGHT | platform::DESC_WIDTH;
    surfaceDesc.caps.caps = platform::CAPS_OFFSCREENPLAIN | platform::CAPS_SYSTEMMEMORY;
    surfaceDesc.width = w;
    surfaceDesc.height = h;
    KelSurface* surface = nullptr;
    if (Failed(platform::CreateSurface(directDraw4, &surfaceDesc, &surface)))
        FatalError(VIDEO_ERROR, "Couldn't create Surface", 28);
    void* memory = nullptr;
    // Locked only to learn the address. This overwrites the creation request in surfaceDesc, which
    // is no longer needed.
    Lock(surface, &memory, "Couldn't lock surface", 61);
    if (bits)
        *bits = memory;
    Unlock(surface, "Couldn't unlock surface", 62);
    return surface;
}

void* KelVideo::GetSurfacePointer(KelSurface* surface)
{
    if (videoDisabled == 1)
        return nullptr;
    void* memory = nullptr;
    Lock(surface, &memory, "Couldn't lock given Surface", 21);
    Unlock(surface, "Couldn't unlock given Surface", 22);
    return memory;
}

// The shared path of the lock calls: the caller names where the address goes and how a failure is
// reported. The address is copied out because the next call reuses surfaceDesc.
void KelVideo::Lock(KelSurface* surface, void** keep, const char* message, int code)
{
    // DirectDraw checks the size field before it accepts a description.
    surfaceDesc.size = sizeof(surfaceDesc);
    if (Failed(platform::LockSurface(surface, &surfaceDesc)))
        FatalError(VIDEO_ERROR, message, code);
    *keep = surfaceDesc.bits;
}

void KelVideo::Unlock(KelSurface* surface, const char* message, int code)
{
    if (Failed(platform::UnlockSurface(surface)))
        FatalError(VIDEO_ERROR, message, code);
}

void KelVideo::LockBackBuffer()
{
    if (videoDisabled == 1 || mode != VideoMode::DirectDraw)
        return;
    // Lock again for each frame, since a flip puts other memory behind backBuffer and makes the
    // old address stale.
    Lock(backBuffer, &backBits, "Couldn't lock back buffer", 9);
}

void KelVideo::UnlockBackBuffer()
{
    if (videoDisabled == 1)
        return;
    Unlock(backBuffer, "Couldn't unlock back buffer", 10);
}

void KelVideo::LockScreen1()
{
    if (videoDisabled != 1)
        Lock(screen1, &screen1Bits, "Couldn't lock Screen1", 21);
}

void KelVideo::UnlockScreen1()
{
    if (videoDisabled != 1)
        Unlock(screen1, "Couldn't unlock Screen1", 22);
}

void KelVideo::LockScreen2()
{
    if (videoDisabled != 1)
        Lock(screen2, &screen2Bits, "Couldn't lock Screen2", 21);
}

void KelVideo::UnlockScreen2()
{
    if (videoDisabled != 1)
        Unlock(screen2, "Couldn't unlock Screen2", 22);
}

void KelVideo::Flip()
{
    if (videoDisabled == 1)
        return;
    if (mode == VideoMode::Glide) {
        platform::grBufferSwap(1);  // at the next vertical retrace
        return;
    }
    // The count is tested first, so a primary without back buffers is never asked to flip.
    // Direct3D mode takes this path too.
    if (backBufferCount != 0 && Failed(platform::FlipSurface(primary)))
        FatalError(VIDEO_ERROR, "Couldn't flip buffers", 11);
}

void KelVideo::Clear(KelSurface* surface, unsigned colour)
{
    if (videoDisabled == 1)
        return;
    bltFx.size = sizeof(bltFx);
    // The colour is passed on as raw pixel bits, not converted: in a 5:6:5 surface 0xF800 fills
    // with pure red.
    bltFx.fillColour = colour;
    if (Failed(platform::FillSurface(surface, &bltFx)))
        FatalError(VIDEO_ERROR, "Couldn't blt surface for Clear", 122);
}

void KelVideo::Cls(unsigned colour)
{
    if (videoDisabled == 1 || mode != VideoMode::DirectDraw)
        return;
    bltFx.size = sizeof(bltFx);
    bltFx.fillColour = colour;
    if (Failed(platform::FillSurface(backBuffer, &bltFx)))
        FatalError(VIDEO_ERROR, "Couldn't blt back buffer for Cls", 12);
}

void KelVideo::ClearAll()
{
    if (videoDisabled == 1)
        return;
    for (int i = 0; i <= backBufferCount; ++i) {
        Cls(0);
        Flip();
        Cls(0);
    }
    // A null address means the screen has not been locked yet, so there is nothing to wipe.
    if (screen1Bits)
        std::memset(screen1Bits, 0, static_cast<std::size_t>(frameBytes));
    if (screen2Bits)
        std::memset(screen2Bits, 0, static_cast<std::size_t>(frameBytes));
}

void KelVideo::Blit(KelSurface* dest, KelSurface* source)
{
    if (videoDisabled != 1)
        platform::BlitSurface(dest, nullptr, source);
}

void KelVideo::BlitAt(KelSurface* dest, KelSurface* source, int x, int y, int w, int h)
{
    if (videoDisabled == 1)
        return;
    // A rectangle whose far edges do not even fit an int lies outside every surface.
    const long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
    // The 64-bit sums cannot overflow: x = 2147483000 with w = 1000 gives 2147484000, above
    // INT_MAX, and nothing is drawn. The lower bounds matter only for a negative w or h.
    if (right > INT_MAX || bottom > INT_MAX || right < INT_MIN || bottom < INT_MIN)
        return;
    // Right and bottom lie one past the last pixel: x = 10 with w = 20 gives 30 and covers columns
    // 10 to 29.
    const platform::Rect rect{x, y, static_cast<int>(right), static_cast<int>(bottom)};
    platform::BlitSurface(dest, &rect, source);
}
