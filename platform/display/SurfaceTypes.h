#pragma once
#include <cstdint>

#include "platform/display/Surface.h"

// The records that describe and drive surfaces of the platform layer. They
// play the part of the old display interface's work records: the video object
// keeps one of each and hands it to every surface call.
namespace platform {

// Pixel format flags.
constexpr std::uint32_t PIXEL_RGB = 0x40;
constexpr std::uint32_t PIXEL_PALETTE8 = 0x20;
constexpr std::uint32_t PIXEL_ALPHA = 0x1;
constexpr std::uint32_t PIXEL_ZBUFFER = 0x400;

// 32 bytes, so that a depth format can be handed around and copied whole.
struct PixelFormat {
    std::uint32_t size = sizeof(PixelFormat);
    std::uint32_t flags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;  // bits per pixel (depth bits for a depth format)
    std::uint32_t redMask = 0;   // depth mask for a depth format
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
};
static_assert(sizeof(PixelFormat) == 32);

// Which fields of a SurfaceDesc are meaningful.
constexpr std::uint32_t DESC_CAPS = 0x1;
constexpr std::uint32_t DESC_HEIGHT = 0x2;
constexpr std::uint32_t DESC_WIDTH = 0x4;
constexpr std::uint32_t DESC_BACKBUFFERCOUNT = 0x20;
constexpr std::uint32_t DESC_PIXELFORMAT = 0x1000;

// Surface capabilities.
constexpr std::uint32_t CAPS_BACKBUFFER = 0x4;
constexpr std::uint32_t CAPS_COMPLEX = 0x8;
constexpr std::uint32_t CAPS_FLIP = 0x10;
constexpr std::uint32_t CAPS_OFFSCREENPLAIN = 0x40;
constexpr std::uint32_t CAPS_PRIMARYSURFACE = 0x200;
constexpr std::uint32_t CAPS_3DDEVICE = 0x2000;
constexpr std::uint32_t CAPS_TEXTURE = 0x1000;
constexpr std::uint32_t CAPS_SYSTEMMEMORY = 0x800;
constexpr std::uint32_t CAPS_VIDEOMEMORY = 0x4000;
constexpr std::uint32_t CAPS_ZBUFFER = 0x20000;

struct SurfaceCaps {
    std::uint32_t caps = 0;
};

// Describes a surface to create, or receives what a surface is (and, after a
// lock, where its memory is). Rows are always exactly `width` pixels: the
// layer keeps no pitch.
struct SurfaceDesc {
    std::uint32_t size = sizeof(SurfaceDesc);
    std::uint32_t flags = 0;
    int width = 0;
    int height = 0;
    int backBufferCount = 0;
    SurfaceCaps caps;
    PixelFormat pixelFormat;
    void* bits = nullptr;  // memory of the surface after LockSurface
};

// Colour fill of a whole surface.
struct BlitFx {
    std::uint32_t size = sizeof(BlitFx);
    std::uint32_t fillColour = 0;  // the packed pixel value
};

// Right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Identifies a display driver; none (a null pointer) is the primary display.
struct DriverId {
    unsigned char bytes[16];
};

// Results of the surface and display calls: 0 is success, negative failure.
constexpr int PLATFORM_OK = 0;
constexpr int PLATFORM_FAILED = -1;

}  // namespace platform
