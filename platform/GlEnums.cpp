/*
 * Translates device and board values into OpenGL's with stateless lookups. Unknown enum values
 * fall to a default instead of failing, while an unmatched 16-bit layout gives an empty pair that
 * the caller has to check for.
 */
#include "platform/GlEnums.h"

namespace platform::gl3d {

GLenum CompareFunction(std::uint32_t value)
{
    // Indexed by the value itself: 4 gives GL_LEQUAL, 0 shares GL_NEVER with 1, and 9 or more is
    // out of range.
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
    // Stencil decides before the bit count is looked at, so a 16-bit format with stencil still
    // gets 24 depth bits.
    if (format.flags & PIXEL_STENCILBUFFER)
        return GL_DEPTH24_STENCIL8;
    return format.bitCount <= 16 ? GL_DEPTH_COMPONENT16
           : format.bitCount <= 24 ? GL_DEPTH_COMPONENT24
                                   : GL_DEPTH_COMPONENT32F;
}

GLenum BoardDepthFunction(int function)
{
    // Depths w = 2 and w = 4 are kept as 0.5 and 0.25, so the order turns round and "less" becomes
    // GL_GREATER. Equality tests stay as they are.
    switch (function) {
    case GR_CMP_NEVER: return GL_NEVER;
    case GR_CMP_EQUAL: return GL_EQUAL;
    case GR_CMP_LEQUAL: return GL_GEQUAL;
    case GR_CMP_GREATER: return GL_LESS;
    case GR_CMP_NOTEQUAL: return GL_NOTEQUAL;
    case GR_CMP_GEQUAL: return GL_LEQUAL;
    case GR_CMP_ALWAYS: return GL_ALWAYS;
    default: return GL_GREATER;
    }
}

GLenum BoardBlendFactor(int factor) { return factor == GR_BLEND_ZERO ? GL_ZERO : GL_ONE; }

GLenum BoardTextureFilter(int filter) { return filter == GR_TEXTUREFILTER_BILINEAR ? GL_LINEAR : GL_NEAREST; }

GLenum BoardTextureClamp(int clamp) { return clamp == GR_TEXTURECLAMP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    if (redMask == 0xF800 && greenMask == 0x07E0 && blueMask == 0x001F)
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // The REV type puts the first component in the lowest bits, so BGRA order has blue in bits 0
    // to 4.
    if (redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F)
        return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    return {};
}

}  // namespace platform::gl3d
