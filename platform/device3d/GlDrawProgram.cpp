/*
 * Builds eight shader programs from one vertex and one fragment source, then the vertex array,
 * vertex buffer and sampler they share. Source puts a variant's switches ahead of the shader text,
 * BuildVariant links the pair and looks up its uniforms, and BuildDrawProgram repeats this for
 * each index. Shared objects are created only after every variant has linked, so a failed build
 * has nothing but programs to delete.
 */
#include "platform/device3d/GlDrawProgram.h"

#include <cstddef>
#include <string>

#include "platform/device3d/Device3DTypes.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

namespace {

// Both sources follow a version line and the three switches of the variant.
const char* VERTEX_SHADER = R"(
layout(location = 0) in vec4 position;   // sx, sy, sz, rhw
layout(location = 1) in vec4 diffuse;    // bytes B, G, R, A
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 texCoord;
uniform vec2 targetSize;
NOPERSPECTIVE out vec4 colour;
#if SPECULAR
NOPERSPECTIVE out vec3 highlight;
#endif
#if TEXTURED && PERSPECTIVE
smooth out vec2 uv;
#elif TEXTURED
NOPERSPECTIVE out vec2 uv;
#endif
void main() {
    gl_Position = ScreenToClip(position.xy, position.z, position.w, targetSize);
    colour = diffuse.zyxw;
#if SPECULAR
    highlight = specular.zyx;
#endif
#if TEXTURED
    uv = texCoord;
#endif
})";

// With a texture, alpha comes from the texel alone and the vertex's alpha is dropped. The
// highlight is added after the texture, so the texture does not darken it, and it leaves alpha as
// it was.
const char* FRAGMENT_SHADER = R"(
NOPERSPECTIVE in vec4 colour;
#if SPECULAR
NOPERSPECTIVE in vec3 highlight;
#endif
#if TEXTURED && PERSPECTIVE
smooth in vec2 uv;
#elif TEXTURED
NOPERSPECTIVE in vec2 uv;
#endif
uniform sampler2D picture;
out vec4 result;
void main() {
    vec4 c = colour;
#if TEXTURED
    vec4 t = texture(picture, uv);
    c = vec4(c.rgb * t.rgb, t.a);
#endif
#if SPECULAR
    c.rgb = min(c.rgb + highlight, vec3(1.0));
#endif
    result = c;
})";

// The bits must agree with the index that DrawProgram::Variant computes: variant 5 (1 + 4) is
// textured and specular, with PERSPECTIVE 0.
std::string Source(int variant, const char* prelude, const char* body)
{
    return std::string(gl::GLSL_PRELUDE) + "#define TEXTURED " + ((variant & 1) ? "1" : "0") +
           "\n#define PERSPECTIVE " + ((variant & 2) ? "1" : "0") + "\n#define SPECULAR " +
           ((variant & 4) ? "1" : "0") + "\n" + prelude + body;
}

bool BuildVariant(int index, DrawVariant* variant)
{
    const unsigned id = gl::BuildProgram(Source(index, SCREEN_TO_CLIP_GLSL, VERTEX_SHADER).c_str(),
                                       Source(index, "", FRAGMENT_SHADER).c_str());
    if (!id)
        return false;
    variant->id = id;
    variant->targetSize = gl::GetUniformLocation(id, "targetSize");
    variant->picture = gl::GetUniformLocation(id, "picture");
    return true;
}

}  // namespace

// The half pixel moves a whole coordinate to its pixel's centre: x = 0 on a target 640 wide gives
// 0.5 / 640 * 2 - 1, about -0.998. Multiplying by w cancels the later division by w, so only the
// interpolation changes, not the position.
const char* const SCREEN_TO_CLIP_GLSL = R"(
vec4 ScreenToClip(vec2 screen, float depth, float rhw, vec2 targetSize) {
    float w = rhw > 0.0 ? 1.0 / rhw : 1.0;
    vec2 ndc = (screen + 0.5) / targetSize * 2.0 - 1.0;
    return vec4(ndc * w, (depth * 2.0 - 1.0) * w, w);
}
)";

bool BuildDrawProgram(DrawProgram* program)
{
    for (int i = 0; i < 8; ++i) {
        if (!BuildVariant(i, &program->variants[i])) {
            // A variant that failed keeps id 0, so the ids tell which programs exist; the reset
            // then clears the deleted names.
            for (DrawVariant& built : program->variants)
                if (built.id)
                    gl::DeleteProgram(built.id);
            *program = DrawProgram{};
            return false;
        }
    }
    program->id = program->variants[0].id;

    gl::GenVertexArrays(1, &program->vertexArray);
    gl::BindVertexArray(program->vertexArray);
    gl::GenBuffers(1, &program->vertices.buffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, program->vertices.buffer);
    const GLsizei stride = sizeof(TLVertex);
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, sx)));
    // Normalised, so a byte of 255 reaches the shader as 1.0; the shader's swizzle puts B, G, R
    // into R, G, B order.
    gl::VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TLVertex, diffuse)));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TLVertex, specular)));
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, tu)));
    for (unsigned i = 0; i < 4; ++i)
        gl::EnableVertexAttribArray(i);
    gl::BindVertexArray(0);
    // The attribute pointers recorded this buffer when they were set, so unbinding it here does
    // not detach it.
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);

    gl::GenSamplers(1, &program->sampler);
    gl::SamplerParameteri(program->sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::SamplerParameteri(program->sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

}  // namespace platform::gl3d
