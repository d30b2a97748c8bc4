#pragma once
/// @file
/// The 3-D board's arithmetic, the same for every board back-end: screen
/// resolutions, texture sizes and the memory they take, the named colour
/// combine settings and the depth scale.
#include <cstdint>

#include "platform/glide/GlideTypes.h"

namespace platform {

/// The board's texture memory: 4 MiB on texture unit 0, from address 0.
constexpr std::uint32_t BOARD_TEXTURE_MEMORY = 4u << 20;
/// Each download starts on a multiple of this many bytes.
constexpr std::uint32_t BOARD_TEXTURE_ALIGNMENT = 8;

/// Width and height of a screen resolution; false for one the board lacks.
bool ResolutionSize(int resolution, int* width, int* height);
/// The resolution of a screen size, or GR_RESOLUTION_NONE.
int ResolutionOfSize(int width, int height);

/// Width and height in texels of one level of detail of a texture; false
/// when the level or the aspect is not one of the board's.
bool TextureLevelSize(int lod, int aspectRatio, int* width, int* height);
/// Bytes of the texture's levels, one after the other, as `data` holds them;
/// 0 for a description the board cannot read (a level, aspect or texel
/// format not its own, or the small level larger than the large one).
std::uint32_t TextureTexelBytes(const GrTexInfo& info);
/// The texture memory they take: the same rounded up to the alignment.
std::uint32_t TextureMemoryBytes(const GrTexInfo& info);

/// The colour combine of a named setting (GR_COLORCOMBINE_*) put into the
/// state; false, and the state untouched, for a name the board lacks.
bool NamedColourCombine(int setting, BoardState* state);

/// The w of a 16-bit depth value of w mode (the depth buffer in
/// GlideTypes.h): 1 for 0, about 65528 for GR_WDEPTHVALUE_FARTHEST.
double WOfDepthValue(std::uint16_t value);

}  // namespace platform
