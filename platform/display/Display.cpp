/*
 * Makes displays and surfaces and lists them for the life of the process. A display takes its
 * pixel format when it is made; a window and then a mode must be set before a primary can be
 * created, because the primary's size and format come from the display. Off-screen surfaces need
 * only the display and bring their own size. Both kinds are built by one allocator that zeroes and
 * lists them, and one function unlists and frees them.
 */
#include "platform/display/Display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/display/SurfaceImpl.h"

namespace platform {

namespace {

// At this limit a surface of 32 bits per pixel takes 16384 * 16384 * 4 = 2^30 bytes, which still
// fits a signed 32-bit int.
constexpr int MAX_SIDE = 16384;

// Surfaces and displays belong to whoever made them, and many are never
// released: the process end takes them. Listed here, they stay reachable
// until then (and the leak checker sees them as such).
std::vector<Surface*>& LiveSurfaces()
{
    // The vector is never destroyed, so code that runs in static destructors can still use the
    // list.
    static auto* live = new std::vector<Surface*>;
    return *live;
}

std::vector<Display*>& LiveDisplays()
{
    static auto* live = new std::vector<Display*>;
    return *live;
}
// Counts back buffers alone: with the primary a chain holds up to nine surfaces.
constexpr int MAX_BACK_BUFFERS = 8;

PixelFormat Rgb16(std::uint32_t redMask, std::uint32_t greenMask)
{
    PixelFormat f;
    f.flags = PIXEL_RGB;
    f.bitCount = 16;
    f.redMask = redMask;
    f.greenMask = greenMask;
    // Blue is the low five bits in both layouts, so callers pass only the masks that differ.
    f.blueMask = 0x001F;
    return f;
}

// 5:5:5 unless DISPLAY_FORMAT_VARIABLE asks for 5:6:5. The engine's colours
// have 31 steps in every channel, so only on 5:5:5 do they show as computed;
// 5:6:5 halves green, as the other kind of board did.
PixelFormat ChosenDisplayFormat()
{
    const char* asked = std::getenv(DISPLAY_FORMAT_VARIABLE);
    if (asked && std::strcmp(asked, "565") == 0)
        return Rgb16(0xF800, 0x07E0);
    if (asked && *asked && std::strcmp(asked, "555") != 0)
        std::fprintf(stderr, "%s=%s is neither 555 nor 565: the display is 555\n", DISPLAY_FORMAT_VARIABLE, asked);
    return Rgb16(0x7C00, 0x03E0);
}

bool UsableFormat(const PixelFormat& f)
{
    // Only the depth is checked; flags and masks are taken as the caller gave them. 8-bit surfaces
    // pass here, though GetSurfaceDC refuses them.
    return f.bitCount == 8 || f.bitCount == 16 || f.bitCount == 24 || f.bitCount == 32;
}

Surface* NewSurface(Display* display, int width, int height, const PixelFormat& format, std::uint32_t caps)
{
    auto* s = new (std::nothrow) Surface;
    if (!s)
        return nullptr;
    s->display = display;
    s->width = width;
    s->height = height;
    s->format = format;
    s->caps = caps;
    // ByteCount is asked only after size and format are set. The trailing () zeroes the pixels,
    // and nothrow turns a lack of memory into the null tested next.
    s->buffer.pixels.reset(new (std::nothrow) std::uint8_t[s->ByteCount()]());
    if (!s->buffer.pixels) {
        delete s;
        return nullptr;
    }
    // Listed last, when nothing can fail for want of pixels any more; that is why the path above
    // deletes the surface directly and does not call ForgetSurface.
    LiveSurfaces().push_back(s);
    return s;
}

int CreatePrimary(Display* display, const SurfaceDesc* desc, Surface** out)
{
    // SetDisplayMode stores only positive sizes, so a width above 0 means that a mode was set. Any
    // width and height in desc are ignored for a primary.
    if (!display->exclusive || display->width <= 0)
        return PLATFORM_FAILED;
    const bool flipping = (desc->caps.caps & CAPS_FLIP) != 0;
    int backBuffers = 0;
    if (flipping) {
        // A flipping primary must state its count, 1 to 8. Without CAPS_FLIP the count is not
        // looked at and no back buffer is made.
        if (!(desc->flags & DESC_BACKBUFFERCOUNT) || desc->backBufferCount < 1 ||
            desc->backBufferCount > MAX_BACK_BUFFERS)
            return PLATFORM_FAILED;
        backBuffers = desc->backBufferCount;
    }
    Surface* primary = NewSurface(display, display->width, display->height, display->format, desc->caps.caps);
    if (!primary)
        return PLATFORM_FAILED;
    // The primary is the first entry of its own chain: alone it has a chain of one, with two back
    // buffers a chain of three.
    primary->chain.push_back(primary);
    for (int i = 0; i < backBuffers; ++i) {
        Surface* back = NewSurface(display, display->width, display->height, display->format,
                                   CAPS_BACKBUFFER | CAPS_FLIP | CAPS_COMPLEX | CAPS_VIDEOMEMORY);
        if (!back) {
            for (Surface* s : primary->chain)
                detail::ForgetSurface(s);
            return PLATFORM_FAILED;
        }
        back->inChain = true;
        primary->chain.push_back(back);
    }
    *out = primary;
    return PLATFORM_OK;
}

}  // namespace

namespace detail {
void ForgetSurface(Surface* surface)
{
    // The pointer leaves the list before the surface is freed, so the list holds no dangling
    // entry. The search is linear in the number of live surfaces.
    auto& live = LiveSurfaces();
    live.erase(std::remove(live.begin(), live.end(), surface), live.end());
    delete surface;
}
}  // namespace detail

int EnumerateDrivers(DriverCallback callback, void* context)
{
    // One display driver: the window on the desktop.
    callback(nullptr, "Primary Display Driver", "display", context);
    // The callback's answer is not needed, as there is no second driver to stop before.
    return PLATFORM_OK;
}

int CreateDisplay(const DriverId* driver, Display** out)
{
    (void)driver;  // every driver is the desktop's
    *out = new Display;
    (*out)->format = ChosenDisplayFormat();
    LiveDisplays().push_back(*out);
    return PLATFORM_OK;
}

int QueryDisplay(Display* display, Display** out)
{
    if (!display)
        return PLATFORM_FAILED;
    // Both references name one object, so a window or mode set through one shows through the
    // other, and each needs its own ReleaseDisplay.
    ++display->references;
    *out = display;
    return PLATFORM_OK;
}

void ReleaseDisplay(Display* display)
{
    if (display && --display->references == 0) {
        // Surfaces made on it stay usable in memory until the process ends;
        // the display itself is only forgotten, never freed under them.
        display->exclusive = false;
        // Without exclusive use CreatePrimary and SetDisplayMode fail until SetExclusive is called
        // again. Size and format are kept.
        display->window = nullptr;
    }
}

int SetExclusive(Display* display, Window* window)
{
    if (!display || !IsWindowAlive(window))
        return PLATFORM_FAILED;
    // Stored only after the check, so a failed call leaves the earlier window in place.
    display->window = window;
    display->exclusive = true;
    return PLATFORM_OK;
}

int SetDisplayMode(Display* display, int width, int height, int bitsPerPixel)
{
    // Everything is checked before anything is stored, so a refused mode leaves the old one whole.
    if (!display || !display->exclusive || bitsPerPixel != 16 || width <= 0 || height <= 0 ||
        width > MAX_SIDE || height > MAX_SIDE)
        return PLATFORM_FAILED;
    // Surfaces made earlier keep the size they were created with. The pixel format is not touched
    // either: 5:5:5 or 5:6:5 was settled in CreateDisplay.
    display->width = width;
    display->height = height;
    display->bitsPerPixel = bitsPerPixel;
    return PLATFORM_OK;
}

int CreateSurface(Display* display, const SurfaceDesc* desc, Surface** out)
{
    // The caps decide which kind of surface is made, so a desc that does not mark them as filled
    // in is refused.
    if (!display || !desc || !out || !(desc->flags & DESC_CAPS))
        return PLATFORM_FAILED;
    // Must come before the size checks, which a primary's desc need not pass.
    if (desc->caps.caps & CAPS_PRIMARYSURFACE)
        return CreatePrimary(display, desc, out);
    if (!(desc->flags & DESC_WIDTH) || !(desc->flags & DESC_HEIGHT) || desc->width <= 0 || desc->height <= 0 ||
        desc->width > MAX_SIDE || desc->height > MAX_SIDE)
        return PLATFORM_FAILED;
    // A copy, so a format from desc applies to this surface alone and leaves the display's as it
    // was.
    PixelFormat format = display->format;
    if (desc->flags & DESC_PIXELFORMAT) {
        format = desc->pixelFormat;
        if (!UsableFormat(format))
            return PLATFORM_FAILED;
    }
    Surface* s = NewSurface(display, desc->width, desc->height, format, desc->caps.caps);
    if (!s)
        return PLATFORM_FAILED;
    *out = s;
    return PLATFORM_OK;
}

}  // namespace platform
