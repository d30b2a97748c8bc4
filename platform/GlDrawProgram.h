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

// Compiles and links the program in the current context and lays out the
// device's vertex format for it. False when the shaders do not build.
bool BuildDrawProgram(DrawProgram* program);

}  // namespace platform::gl3d
