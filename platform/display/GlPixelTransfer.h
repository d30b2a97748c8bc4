#pragma once
/// @file
/// 16-bit pixels between memory and OpenGL, for the surfaces' GPU twins and
/// the board's frame buffer locks.
#include <cstdint>

#include "platform/window/GlFunctions.h"

/// The OpenGL 3.3 back-ends of the display's surfaces, the 3-D device and the
/// board, and what they share: render targets, vertex streams, draw programs,
/// the translation of their values into OpenGL's.
namespace platform::gl3d {

/// How 16-bit pixels of a layout travel between memory and OpenGL.
struct PixelTransfer {
    /// The `format` and `type` arguments of glTexSubImage2D and glReadPixels;
    /// 0, 0: a layout OpenGL cannot take.
    ///@{
    GLenum format = 0, type = 0;
    ///@}
    int greenBits = 0;  ///< 5 or 6: the layout, 5:5:5 or 5:6:5
};

/// An 8-bit channel cut to `bits`, rounded to the nearest as OpenGL rounds
/// when it reads a frame into fewer bits.
inline std::uint16_t NarrowChannel(std::uint32_t value, int bits)
{
    const std::uint32_t top = (1u << bits) - 1;
    return static_cast<std::uint16_t>((value * top + 127) / 255);
}

/// glTexImage2D (`make`, into storage of `internalFormat`) or glTexSubImage2D
/// of the whole bound texture from `width` x `height` 16-bit pixels, rows
/// tight, in the transfer's layout. OpenGL ES takes 8-bit channels alone:
/// there the pixels are widened first, as desktop GL widens them, into RGBA8
/// storage whatever `internalFormat` says.
void SendPixels16(const PixelTransfer& transfer, GLint internalFormat, int width, int height, const void* pixels,
                  bool make);

/// glReadPixels of the bound read framebuffer into 16-bit pixels of the
/// transfer's layout, rows tight; on OpenGL ES read as RGBA8 and narrowed as
/// desktop GL narrows them.
void ReadPixels16(const PixelTransfer& transfer, int width, int height, void* pixels);
/// The transfer of 16-bit pixels with these masks: 5:6:5 (masks 0xF800, 0x07E0,
/// 0x001F) and 5:5:5 (0x7C00, 0x03E0, 0x001F), whose top bit travels as alpha;
/// 0, 0 for any other.
PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

}  // namespace platform::gl3d
