#pragma once
/// @file
/// The 3-D device's values in OpenGL's terms.
#include <cstdint>

#include "platform/device3d/Device3DTypes.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

/// CMP_* to a depth function; an unknown value is GL_LESS.
GLenum CompareFunction(std::uint32_t value);
/// BLEND_* to a blend factor; an unknown value is GL_ONE.
GLenum BlendFactor(std::uint32_t value);
/// FILTER_LINEAR is linear; everything else takes the nearest texel.
GLenum TextureFilter(std::uint32_t value);
/// The OpenGL primitive a PrimitiveType is drawn as. Line strips are sent as
/// their segments, so they batch with line lists.
/// Inline: every draw asks it.
inline GLenum DrawMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip: return GL_LINES;
    default: return GL_TRIANGLES;
    }
}
/// Renderbuffer storage for a depth format: its bits, and its stencil.
GLenum DepthStorage(const PixelFormat& format);

}  // namespace platform::gl3d
