#pragma once
#include <cstdint>

#include "platform/display/Surface.h"

/// @file
/// The records that describe and drive surfaces of the platform layer. They
/// play the part of the old display interface's work records: the video object
/// keeps one of each and hands it to every surface call.
namespace platform {

/// @name Pixel format flags
/// Pixel format flags (PixelFormat::flags).
///@{
constexpr std::uint32_t PIXEL_RGB = 0x40;       ///< red, green and blue at the masks of the format
constexpr std::uint32_t PIXEL_PALETTE8 = 0x20;  ///< 8-bit indices into a palette of 256 colours
constexpr std::uint32_t PIXEL_ALPHA = 0x1;      ///< alphaMask holds an alpha channel
constexpr std::uint32_t PIXEL_ZBUFFER = 0x400;  ///< a depth format: bitCount the depth bits, redMask the depth mask
///@}

/// How the pixels of a surface are laid out.
/// 32 bytes, so that a depth format can be handed around and copied whole.
struct PixelFormat {
    std::uint32_t size = sizeof(PixelFormat);  ///< bytes of the record
    std::uint32_t flags = 0;                   ///< PIXEL_*
    std::uint32_t fourCC = 0;                  ///< code of a packed layout of another kind; always 0 here
    std::uint32_t bitCount = 0;  ///< bits per pixel (depth bits for a depth format)
    std::uint32_t redMask = 0;   ///< depth mask for a depth format
    std::uint32_t greenMask = 0; ///< bits of green in a pixel
    std::uint32_t blueMask = 0;  ///< bits of blue in a pixel
    std::uint32_t alphaMask = 0; ///< bits of alpha in a pixel, with PIXEL_ALPHA
};
static_assert(sizeof(PixelFormat) == 32);

/// @name Surface description fields
/// Which fields of a SurfaceDesc are meaningful (SurfaceDesc::flags).
///@{
constexpr std::uint32_t DESC_CAPS = 0x1;              ///< `caps`
constexpr std::uint32_t DESC_HEIGHT = 0x2;            ///< `height`
constexpr std::uint32_t DESC_WIDTH = 0x4;             ///< `width`
constexpr std::uint32_t DESC_BACKBUFFERCOUNT = 0x20;  ///< `backBufferCount`
constexpr std::uint32_t DESC_PIXELFORMAT = 0x1000;    ///< `pixelFormat`
///@}

/// @name Surface capabilities
/// Surface capabilities (SurfaceCaps::caps): what a surface is and what it is for.
///@{
constexpr std::uint32_t CAPS_BACKBUFFER = 0x4;         ///< a back buffer of a flip chain
constexpr std::uint32_t CAPS_COMPLEX = 0x8;            ///< made together with others: the primary and its back buffers
constexpr std::uint32_t CAPS_FLIP = 0x10;              ///< part of a flip chain; asked of a primary, it brings back buffers
constexpr std::uint32_t CAPS_OFFSCREENPLAIN = 0x40;    ///< an off-screen surface for pictures and blits
constexpr std::uint32_t CAPS_PRIMARYSURFACE = 0x200;   ///< the primary: the frame the window shows
constexpr std::uint32_t CAPS_3DDEVICE = 0x2000;        ///< a render target the 3-D device can draw into
constexpr std::uint32_t CAPS_TEXTURE = 0x1000;         ///< a texture surface the 3-D device can draw with
constexpr std::uint32_t CAPS_SYSTEMMEMORY = 0x800;     ///< asked for in memory; kept, as every surface is in memory
constexpr std::uint32_t CAPS_VIDEOMEMORY = 0x4000;     ///< asked for in video memory; kept only as a mark
constexpr std::uint32_t CAPS_ZBUFFER = 0x20000;        ///< a depth surface, to attach to a render target
///@}

/// The capabilities of a surface, asked for or found.
struct SurfaceCaps {
    std::uint32_t caps = 0;  ///< CAPS_*
};

/// Describes a surface to create, or receives what a surface is (and, after a
/// lock, where its memory is). Rows are always exactly `width` pixels: the
/// layer keeps no pitch.
struct SurfaceDesc {
    std::uint32_t size = sizeof(SurfaceDesc);  ///< bytes of the record
    std::uint32_t flags = 0;                   ///< DESC_*: which of the fields below count
    int width = 0;                             ///< in pixels
    int height = 0;                            ///< in pixels
    int backBufferCount = 0;                   ///< back buffers of a primary's flip chain
    SurfaceCaps caps;                          ///< what the surface is
    PixelFormat pixelFormat;                   ///< how its pixels are laid out
    void* bits = nullptr;  ///< memory of the surface after LockSurface
};

/// Colour fill of a whole surface.
struct BlitFx {
    std::uint32_t size = sizeof(BlitFx);  ///< bytes of the record
    std::uint32_t fillColour = 0;  ///< the packed pixel value
};

/// A rectangle of pixels, right and bottom exclusive.
struct Rect {
    /// Edges in pixels, left and top inclusive, right and bottom exclusive.
    ///@{
    int left = 0, top = 0, right = 0, bottom = 0;
    ///@}
};

/// Identifies a display driver; none (a null pointer) is the primary display.
struct DriverId {
    unsigned char bytes[16];  ///< the driver's identifier, compared whole
};

/// @name Results
/// Results of the surface and display calls: 0 is success, negative failure.
///@{
constexpr int PLATFORM_OK = 0;       ///< the call did what it was asked
constexpr int PLATFORM_FAILED = -1;  ///< a failure; callers test for any negative result, not for this value
///@}

}  // namespace platform
