/*
 * Translates board constants into OpenGL enums through pure lookups that hold no state.
 */
#include "platform/glide/GlBoardEnums.h"

namespace platform::gl3d {

GLenum BoardDepthFunction(int function)
{
    switch (function) {
    case GR_CMP_NEVER: return GL_NEVER;
    case GR_CMP_EQUAL: return GL_EQUAL;
    // The reciprocal turns the order round: w of at most 4 means a kept 1 / w of at least 0.25, so
    // less-or-equal becomes GL_GEQUAL.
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

}  // namespace platform::gl3d
