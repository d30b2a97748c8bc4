#pragma once
// The board's values in OpenGL's terms.
#include "platform/glide/GlideTypes.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

// The board's values (GlideTypes.h). Its depth is w, which the board's
// OpenGL target keeps as 1 / w: a comparison of w is the opposite one of
// what is kept. Unknown values act as GR_CMP_LESS, GR_BLEND_ONE, point
// sampling and wrapping.
GLenum BoardDepthFunction(int function);
GLenum BoardBlendFactor(int factor);
GLenum BoardTextureFilter(int filter);
GLenum BoardTextureClamp(int clamp);

}  // namespace platform::gl3d
