#pragma once
// The 3-D device's values in OpenGL's terms.
#include <cstdint>

#include "platform/Device3DTypes.h"
#include "platform/GlFunctions.h"
#include "platform/GlideTypes.h"

namespace platform::gl3d {

// CMP_* to a depth function; an unknown value is GL_LESS.
GLenum CompareFunction(std::uint32_t value);
// BLEND_* to a blend factor; an unknown value is GL_ONE.
GLenum BlendFactor(std::uint32_t value);
// FILTER_LINEAR is linear; everything else takes the nearest texel.
GLenum TextureFilter(std::uint32_t value);
// Line strips are sent as their segments, so they batch with line lists.
// Inline: every draw asks it.
inline GLenum DrawMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip: return GL_LINES;
    default: return GL_TRIANGLES;
    }
}
// Renderbuffer storage for a depth format: its bits, and its stencil.
GLenum DepthStorage(const PixelFormat& format);

// The board's values (GlideTypes.h). Its depth is w, which the board's
// OpenGL target keeps as 1 / w: a comparison of w is the opposite one of
// what is kept. Unknown values act as GR_CMP_LESS, GR_BLEND_ONE, point
// sampling and wrapping.
GLenum BoardDepthFunction(int function);
GLenum BoardBlendFactor(int factor);
GLenum BoardTextureFilter(int filter);
GLenum BoardTextureClamp(int clamp);

// How 16-bit pixels of a layout travel between memory and OpenGL.
struct PixelTransfer {
    GLenum format = 0, type = 0;  // 0, 0: a layout OpenGL cannot take
};
// 5:6:5 (masks 0xF800, 0x07E0, 0x001F) and 5:5:5 (0x7C00, 0x03E0, 0x001F),
// whose top bit travels as alpha.
PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

}  // namespace platform::gl3d
