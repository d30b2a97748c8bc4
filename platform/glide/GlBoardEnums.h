#pragma once
/// @file
/// The board's values in OpenGL's terms.
#include "platform/glide/GlideTypes.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

/// @name The board's values in OpenGL's terms
/// The board's values (GlideTypes.h). Its depth is w, which the board's
/// OpenGL target keeps as 1 / w: a comparison of w is the opposite one of
/// what is kept. Unknown values act as GR_CMP_LESS, GR_BLEND_ONE, point
/// sampling and wrapping.
///@{

/// GR_CMP_* of w to the depth function that compares the 1 / w kept.
GLenum BoardDepthFunction(int function);
/// GR_BLEND_* to a blend factor.
GLenum BoardBlendFactor(int factor);
/// GR_TEXTUREFILTER_* to a texture filter.
GLenum BoardTextureFilter(int filter);
/// GR_TEXTURECLAMP_* to a texture wrap mode.
GLenum BoardTextureClamp(int clamp);
///@}

}  // namespace platform::gl3d
