// The video object's 3-D mode: the switch to the 8:8:8 colour format, the
// display's 3-D interface and the three kinds of surface a 3-D device needs.
#include "platform/device3d/Device3D.h"
#include "platform/display/Display.h"
#include "tools/ErrorBox.h"
#include "tools/KelVideo.h"

namespace {

constexpr const char* VIDEO_ERROR = "KelVideo Error";

// Creates a surface from the description the video object has just filled.
KelSurface* CreateDescribed(KelVideo& video, const char* message, int code)
{
    // Takes video.surfaceDesc as it stands, so nothing may lock or create another surface between
    // Describe and this call.
    KelSurface* surface = nullptr;
    if (platform::CreateSurface(video.directDraw4, &video.surfaceDesc, &surface) < 0)
        FatalError(VIDEO_ERROR, message, code);
    return surface;
}

// Starts again from a default description, so no capability or pixel format of the previous
// surface carries over. The caller's flags must name each field that is to count.
void Describe(KelVideo& video, std::uint32_t flags, std::uint32_t caps, int w, int h)
{
    video.surfaceDesc = platform::SurfaceDesc{};
    video.surfaceDesc.flags = flags;
    video.surfaceDesc.caps.caps = caps;
    video.surfaceDesc.width = w;
    video.surfaceDesc.height = h;
}

}  // namespace

void KelVideo::Use3DColourFormat()
{
    // Colours packed from now on use this layout: r = 255, g = 128, b = 0 gives 0xFF8000. The
    // displayRed fields are left alone, as the display itself stays at 16 bits.
    redShift = 16;
    greenShift = 8;
    blueShift = 0;
    redMask = 0xFF0000;
    greenMask = 0xFF00;
    blueMask = 0xFF;
    maxR = maxG = maxB = 255;
}

void KelVideo::StartDirect3D(platform::Direct3D** out)
{
    // Format and mode change even with video disabled; only the query needs a display, and without
    // one `*out` is left untouched.
    Use3DColourFormat();
    mode = VideoMode::Direct3D;
    if (videoDisabled == 1)
        return;
    if (platform::QueryDirect3D(directDraw4, out) < 0)
        FatalError(VIDEO_ERROR, "Couldn't start Direct3D mode", -6);
}

KelSurface* KelVideo::Create3DSurface(int w, int h, int videoMemory)
{
    if (videoDisabled == 1)
        return nullptr;
    // A non-zero videoMemory adds no memory flag, which leaves the placement to DirectDraw.
    const std::uint32_t memory = videoMemory == 0 ? platform::CAPS_SYSTEMMEMORY : 0;
    Describe(*this, platform::DESC_CAPS | platform::DESC_HEIGHT | platform::DESC_WIDTH,
             platform::CAPS_3DDEVICE | platform::CAPS_OFFSCREENPLAIN | memory, w, h);
    return CreateDescribed(*this, "Couldn't create 3DSurface", 28);
}

KelSurface* KelVideo::CreateZBuffer(const platform::PixelFormat* format, int videoMemory)
{
    if (videoDisabled == 1)
        return nullptr;
    const std::uint32_t memory = videoMemory != 0 ? platform::CAPS_VIDEOMEMORY : platform::CAPS_SYSTEMMEMORY;
    // The size comes from width and height, so SetMode has to run first.
    Describe(*this, platform::DESC_CAPS | platform::DESC_HEIGHT | platform::DESC_WIDTH | platform::DESC_PIXELFORMAT,
             platform::CAPS_ZBUFFER | memory, width, height);
    // Filled in after Describe, which would otherwise wipe it.
    if (format)
        surfaceDesc.pixelFormat = *format;
    return CreateDescribed(*this, "Couldn't create ZBuffer Surface", 29);
}

KelSurface* KelVideo::CreateTextureSurface(int w, int h, int videoMemory)
{
    if (videoDisabled == 1)
        return nullptr;
    const std::uint32_t memory = videoMemory != 0 ? platform::CAPS_VIDEOMEMORY : platform::CAPS_SYSTEMMEMORY;
    // No pixel format is requested, so the display picks the texture's.
    Describe(*this, platform::DESC_CAPS | platform::DESC_HEIGHT | platform::DESC_WIDTH,
             platform::CAPS_TEXTURE | memory, w, h);
    return CreateDescribed(*this, "Couldn't create Texture Surface", 30);
}
