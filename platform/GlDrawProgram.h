#pragma once
// The one shader program every 3-D device draws with: pre-transformed, lit
// vertices, an optional texture times the diffuse colour, perspective-correct
// or affine, and an optional specular highlight added.
namespace platform::gl3d {

struct DrawProgram {
    unsigned id = 0;
    int targetSize = -1, textured = -1, perspective = -1, specularOn = -1, picture = -1;
    unsigned vertexArray = 0, vertexBuffer = 0, sampler = 0;
};

// GLSL of every vertex shader that takes screen positions: ScreenToClip
// gives the clip position of a screen position (pixel centres on whole
// coordinates, row 0 the target's top row), a window depth from 0 (near) to 1
// and a reciprocal of the camera depth, which makes the interpolation across
// a triangle perspective-correct (0 or below would put the vertex at
// infinity, and counts as 1).
extern const char* const SCREEN_TO_CLIP_GLSL;

// Compiles and links the program in the current context and lays out the
// device's vertex format for it. False when the shaders do not build.
bool BuildDrawProgram(DrawProgram* program);

}  // namespace platform::gl3d
