#pragma once
/// @file
/// The shader programs every 3-D device draws with: pre-transformed, lit
/// vertices, an optional texture times the diffuse colour, perspective-correct
/// or affine, and an optional specular highlight added. One program per
/// combination of the three, so that a rasteriser running on the processor
/// shades each pixel with only the work its draw asks for.
#include "platform/device3d/GlVertexStream.h"

namespace platform::gl3d {

/// One combination, and where its uniforms are.
struct DrawVariant {
    unsigned id = 0;  ///< the linked program; 0 until built
    /// Locations of the uniforms: the target's size in pixels, and the
    /// texture unit of the picture; -1 where the program has none.
    ///@{
    int targetSize = -1, picture = -1;
    ///@}
};

/// Every program a 3-D device draws with, and the vertex layout they share.
struct DrawProgram {
    unsigned id = 0;  ///< the first variant's: non-zero once every variant is built
    DrawVariant variants[8];  ///< indexed as Variant picks them
    /// The vertex array laying out TLVertex, and the sampler of texture unit 0
    /// (its filters set per draw, wrapping always).
    ///@{
    unsigned vertexArray = 0, sampler = 0;
    ///@}
    /// The buffers the vertex array reads, streamed into by every draw.
    ///@{
    VertexStream vertices, indices;
    ///@}

    /// The variant that draws with a texture or without, perspective-correct
    /// or affine, with the specular colour added or not.
    const DrawVariant& Variant(bool textured, bool perspective, bool specular) const
    {
        // Perspective only changes what a texture is read with.
        return variants[(textured ? 1 : 0) | (textured && perspective ? 2 : 0) | (specular ? 4 : 0)];
    }
};

/// GLSL of every vertex shader that takes screen positions: ScreenToClip
/// gives the clip position of a screen position (pixel centres on whole
/// coordinates, row 0 the target's top row), a window depth from 0 (near) to 1
/// and a reciprocal of the camera depth, which makes the interpolation across
/// a triangle perspective-correct (0 or below would put the vertex at
/// infinity, and counts as 1).
extern const char* const SCREEN_TO_CLIP_GLSL;

/// Compiles and links the programs in the current context and lays out the
/// device's vertex format for them. False when the shaders do not build.
bool BuildDrawProgram(DrawProgram* program);

}  // namespace platform::gl3d
