#pragma once
// 16-bit pixels between memory and OpenGL, for the surfaces' GPU twins and
// the board's frame buffer locks.
#include <cstdint>

#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

// How 16-bit pixels of a layout travel between memory and OpenGL.
struct PixelTransfer {
    GLenum format = 0, type = 0;  // 0, 0: a layout OpenGL cannot take
};
// 5:6:5 (masks 0xF800, 0x07E0, 0x001F) and 5:5:5 (0x7C00, 0x03E0, 0x001F),
// whose top bit travels as alpha.
PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

}  // namespace platform::gl3d
