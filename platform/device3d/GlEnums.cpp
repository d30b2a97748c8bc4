/*
 * Maps the device's numeric state values and depth formats to OpenGL enums, by table, switch or
 * comparison, with a result for every input.
 */
#include "platform/device3d/GlEnums.h"

namespace platform::gl3d {

GLenum CompareFunction(std::uint32_t value)
{
    // Indexed by the value itself: 4 gives GL_LEQUAL, while 9 is past the end and takes the
    // fallback.
    static const GLenum table[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value < sizeof table / sizeof table[0] ? table[value] : GL_LESS;
}

GLenum BlendFactor(std::uint32_t value)
{
    switch (value) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum TextureFilter(std::uint32_t value) { return value == FILTER_LINEAR ? GL_LINEAR : GL_NEAREST; }

GLenum DepthStorage(const PixelFormat& format)
{
    // Tested first, so a stencil format gets this storage whatever its bitCount.
    if (format.flags & PIXEL_STENCILBUFFER)
        return GL_DEPTH24_STENCIL8;
    // Rounds up to the next size: 16 stays 16, 17 to 24 take 24, and more takes 32-bit float.
    return format.bitCount <= 16 ? GL_DEPTH_COMPONENT16
           : format.bitCount <= 24 ? GL_DEPTH_COMPONENT24
                                   : GL_DEPTH_COMPONENT32F;
}

}  // namespace platform::gl3d
