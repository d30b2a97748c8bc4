#pragma once
/// @file
/// The shader programs the board draws with: its combine unit (colour
/// combine of iterated colour, constant colour and texel), the texture unit
/// with its texel-sized coordinates, the chroma key, and w as depth.
#include <cstdint>
#include <map>

#include "platform/device3d/GlRasterState.h"
#include "platform/device3d/GlRenderTarget.h"
#include "platform/device3d/GlVertexStream.h"
#include "platform/glide/GlideTypes.h"

namespace platform::gl3d {

/// A corner as the program takes it: the GrVertex fields the board reads,
/// and the constant colour at the time of the draw, so that drawing in many
/// constant colours still goes in one draw.
struct BoardVertex {
    /// Screen position in pixels, and the reciprocal of the camera depth.
    ///@{
    float x, y, oow;
    ///@}
    /// The iterated colour, 0 to 255 a channel.
    ///@{
    float r, g, b, a;
    ///@}
    /// The texture coordinates times the texture unit's oow, and that oow.
    ///@{
    float sow, tow, tmuOow;
    ///@}
    std::uint32_t constantColour;  ///< 0xAARRGGBB
};

/// One linked program of the board's shaders and its uniforms' locations
/// (-1 for those it does not have).
struct BoardShader {
    unsigned id = 0;  ///< the linked program; 0 when it is not built, or did not build
    /// Where the target's size, the texturing switch, the texel scale and the
    /// texture unit go.
    ///@{
    int targetSize = -1, textured = -1, texelScale = -1, texels = -1;
    ///@}
    /// Where the colour combine's five values go; -1 in a program that has
    /// them built in.
    ///@{
    int combineFunction = -1, combineFactor = -1, combineLocal = -1, combineOther = -1, combineInvert = -1;
    ///@}
    /// Where the chroma key's switch, its colour and the texel format's steps
    /// per channel go.
    ///@{
    int chromakeyOn = -1, chromakey = -1, texelSteps = -1;
    ///@}
};

/// The general program takes the combine unit's settings as uniforms; a
/// program built for one combination (whether it reads a texel, uses the chroma
/// key, and the colour combine's five values) has them built in, which a
/// software driver draws much faster than the branches on uniforms. The
/// programs for combinations are built when first drawn with.
struct BoardProgram {
    unsigned id = 0;  ///< the general program's: non-zero once built
    BoardShader general;  ///< the program for any combination
    /// Programs for one combination each, by the combination packed into a
    /// key; one that did not build is kept with id 0.
    std::map<std::uint32_t, BoardShader> fixed;
    /// The vertex array laying out BoardVertex, and the sampler of texture unit 0.
    ///@{
    unsigned vertexArray = 0, sampler = 0;
    ///@}
    /// The buffers the vertex array reads, streamed into by every draw.
    ///@{
    VertexStream vertices, indices;
    ///@}
};

/// Compiles and links the program in the current context and lays out
/// BoardVertex for it. False when the shaders do not build.
bool BuildBoardProgram(BoardProgram* program);
/// Deletes every program, the vertex array, the streams and the sampler (the
/// context must be current), leaving the program as if never built.
void ReleaseBoardProgram(BoardProgram* program);

/// The texture a draw reads: its OpenGL name (0: none, texels read as white),
/// its size in texels at the largest level of detail, the side of that
/// level, and its texel format.
struct BoardTexture {
    unsigned name = 0;  ///< the OpenGL texture; 0 for none
    /// Width and height in texels at the largest level, and the larger of the two.
    ///@{
    int width = 0, height = 0, side = 0;
    ///@}
    int format = GR_TEXFMT_RGB_565;  ///< GR_TEXFMT_*
};

/// Sets the context for drawing into the bound target with the board's state.
void ApplyBoardState(BoardProgram& program, const RenderTarget& target, const BoardState& state,
                     const BoardTexture& texture);

/// The winding a board cull mode leaves out.
ScreenWinding CulledWinding(int cullMode);

}  // namespace platform::gl3d
