/*
 * Builds the one program and the objects used with it. BuildDrawProgram joins the version line,
 * the ScreenToClip source and the vertex shader body, builds them with the fragment shader, then
 * records the uniform locations, a vertex array laid out for TLVertex and a sampler. It needs a
 * current context with its entry points loaded.
 */
#include "platform/GlDrawProgram.h"

#include <cstddef>
#include <string>

#include "platform/Device3DTypes.h"
#include "platform/GlFunctions.h"

namespace platform::gl3d {

namespace {

// Has no version line, since GLSL wants that first and ScreenToClip must be defined before main.
// The texture coordinate goes out twice because an interpolation qualifier is fixed at compile
// time, while the choice between the two is a uniform.
const char* VERTEX_SHADER = R"(
layout(location = 0) in vec4 position;   // sx, sy, sz, rhw
layout(location = 1) in vec4 diffuse;    // bytes B, G, R, A
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 texCoord;
uniform vec2 targetSize;
noperspective out vec4 colour;
noperspective out vec3 highlight;
smooth out vec2 uvPerspective;
noperspective out vec2 uvAffine;
void main() {
    gl_Position = ScreenToClip(position.xy, position.z, position.w, targetSize);
    colour = diffuse.zyxw;
    highlight = specular.zyx;
    uvPerspective = texCoord;
    uvAffine = texCoord;
})";

// With a texture, alpha comes from the texel alone and the diffuse alpha is dropped; without one,
// the diffuse alpha stays.
const char* FRAGMENT_SHADER = R"(#version 330 core
noperspective in vec4 colour;
noperspective in vec3 highlight;
smooth in vec2 uvPerspective;
noperspective in vec2 uvAffine;
uniform sampler2D picture;
uniform int textured;
uniform int perspective;
uniform int specularOn;
out vec4 result;
void main() {
    vec4 c = colour;
    if (textured != 0) {
        vec4 t = texture(picture, perspective != 0 ? uvPerspective : uvAffine);
        c = vec4(c.rgb * t.rgb, t.a);
    }
    if (specularOn != 0)
        c.rgb = min(c.rgb + highlight, vec3(1.0));
    result = c;
})";

}  // namespace

// Multiplying by w cancels OpenGL's later division by it. On a target 640 wide, x = 0 gives 0.5 /
// 640 * 2 - 1 = -0.9984, the centre of the first column.
const char* const SCREEN_TO_CLIP_GLSL = R"(
vec4 ScreenToClip(vec2 screen, float depth, float rhw, vec2 targetSize) {
    float w = rhw > 0.0 ? 1.0 / rhw : 1.0;
    vec2 ndc = (screen + 0.5) / targetSize * 2.0 - 1.0;
    return vec4(ndc * w, (depth * 2.0 - 1.0) * w, w);
}
)";

bool BuildDrawProgram(DrawProgram* program)
{
    const std::string vertexShader = std::string("#version 330 core\n") + SCREEN_TO_CLIP_GLSL + VERTEX_SHADER;
    const unsigned id = gl::BuildProgram(vertexShader.c_str(), FRAGMENT_SHADER);
    if (!id)
        return false;
    // Reached only after a successful build, so a failure leaves the caller's struct untouched.
    program->id = id;
    program->targetSize = gl::GetUniformLocation(id, "targetSize");
    program->textured = gl::GetUniformLocation(id, "textured");
    program->perspective = gl::GetUniformLocation(id, "perspective");
    program->specularOn = gl::GetUniformLocation(id, "specularOn");
    program->picture = gl::GetUniformLocation(id, "picture");

    gl::GenVertexArrays(1, &program->vertexArray);
    gl::BindVertexArray(program->vertexArray);
    gl::GenBuffers(1, &program->vertexBuffer);
    // Must be bound before the pointers are set: each one records the buffer bound at that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, program->vertexBuffer);
    const GLsizei stride = sizeof(TLVertex);
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, sx)));
    // GL_TRUE scales the bytes to 0..1, so 255 arrives as 1.0.
    gl::VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TLVertex, diffuse)));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TLVertex, specular)));
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, tu)));
    for (unsigned i = 0; i < 4; ++i)
        gl::EnableVertexAttribArray(i);
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);

    // While bound, a sampler's settings replace those of the texture itself.
    gl::GenSamplers(1, &program->sampler);
    gl::SamplerParameteri(program->sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::SamplerParameteri(program->sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

}  // namespace platform::gl3d
