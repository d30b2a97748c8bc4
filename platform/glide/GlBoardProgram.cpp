/*
 * Draws the board's triangles through GLSL that computes its colour combine. BuildBoardProgram
 * comes first and makes the general program, the vertex layout and the sampler. Before a draw,
 * ApplyBoardState turns a BoardState into context state, picks a program through ShaderFor and
 * fills in its uniforms; binding the vertex array and streaming vertices are left to the caller.
 * Programs for single combinations come from the same shader source with constants put in front,
 * and are cached in BoardProgram until ReleaseBoardProgram.
 */
#include "platform/glide/GlBoardProgram.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/device3d/GlDrawProgram.h"
#include "platform/device3d/GlRasterState.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/glide/GlBoardEnums.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

namespace {

// Colours are iterated, and texture coordinates divided by their own oow,
// linearly across the screen, as the board does; only depth comes from
// the vertex's oow through the clip position.
const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;     // x, y, oow
layout(location = 1) in vec4 iterated;     // 0 to 255
layout(location = 2) in vec3 texturePoint; // sow, tow, oow of the texture unit
layout(location = 3) in vec4 constant;     // bytes B, G, R, A
uniform vec2 targetSize;
NOPERSPECTIVE out vec4 iteratedColour;
NOPERSPECTIVE out vec3 textureIterated;
flat out vec4 constantColour;
void main() {
    // The depth kept is the clamped oow: nearer is more.
    float nearness = position.z > 0.0 ? position.z : 1.0;
    gl_Position = ScreenToClip(position.xy, nearness, position.z, targetSize);
    iteratedColour = iterated / 255.0;
    textureIterated = texturePoint;
    constantColour = constant.zyxw;
})";

// Coordinates arrive multiplied by oow, so dividing by the interpolated oow gives
// perspective-correct texturing. The chroma key is compared in whole steps of the texel format: a
// sampled red of 16/31 times 31 rounds to 16, and a difference under 0.5 means equal. It discards
// only where the texture is the combine's other input, and it sees the texel after filtering. A
// function or factor that is not handled yields black or zero before the inversion, and the alpha
// written is 1.
const char* FRAGMENT_SHADER = R"(
NOPERSPECTIVE in vec4 iteratedColour;
NOPERSPECTIVE in vec3 textureIterated;
flat in vec4 constantColour;
uniform sampler2D texels;
uniform vec2 texelScale;
#ifdef FIXED_COMBINE
// One combination built in: the branches that it does not take are gone.
const int textured = FIXED_TEXTURED, chromakeyOn = FIXED_CHROMAKEY_ON;
const int combineFunction = FIXED_FUNCTION, combineFactor = FIXED_FACTOR, combineLocal = FIXED_LOCAL;
const int combineOther = FIXED_OTHER, combineInvert = FIXED_INVERT;
#else
uniform int textured;
uniform int combineFunction, combineFactor, combineLocal, combineOther, combineInvert;
uniform int chromakeyOn;
#endif
uniform vec3 chromakey;   // in the texel format's steps
uniform vec3 texelSteps;
out vec4 result;
void main() {
    vec3 iterated = clamp(iteratedColour.rgb, 0.0, 1.0);
    vec3 texel = vec3(1.0);
    if (textured != 0) {
        float oow = textureIterated.z != 0.0 ? textureIterated.z : 1.0;
        texel = texture(texels, textureIterated.xy / oow * texelScale).rgb;
        if (chromakeyOn != 0 && combineOther == OTHER_TEXTURE &&
            all(lessThan(abs(floor(texel * texelSteps + 0.5) - chromakey), vec3(0.5))))
            discard;
    }
    vec3 local = combineLocal == LOCAL_CONSTANT ? constantColour.rgb : iterated;
    vec3 other = combineOther == OTHER_TEXTURE ? texel : (combineOther == OTHER_CONSTANT ? constantColour.rgb : iterated);
    vec3 factor = combineFactor == FACTOR_LOCAL ? local : (combineFactor == FACTOR_ONE ? vec3(1.0) : vec3(0.0));
    vec3 c = combineFunction == FUNCTION_LOCAL ? local : (combineFunction == FUNCTION_SCALE_OTHER ? factor * other : vec3(0.0));
    if (combineInvert != 0)
        c = vec3(1.0) - c;
    result = vec4(c, 1.0);
})";

// The board's values as the shaders name them.
std::string Defines()
{
    // The prelude leads because GLSL wants any #version ahead of other code.
    std::string text = gl::GLSL_PRELUDE;
    auto define = [&text](const char* name, int value) {
        text += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    // Taking the numbers from the C++ constants keeps the shader's comparisons in step with the
    // values that ApplyBoardState and FixedDefines pass in.
    define("FUNCTION_LOCAL", GR_COMBINE_FUNCTION_LOCAL);
    define("FUNCTION_SCALE_OTHER", GR_COMBINE_FUNCTION_SCALE_OTHER);
    define("FACTOR_LOCAL", GR_COMBINE_FACTOR_LOCAL);
    define("FACTOR_ONE", GR_COMBINE_FACTOR_ONE);
    define("LOCAL_CONSTANT", GR_COMBINE_LOCAL_CONSTANT);
    define("OTHER_TEXTURE", GR_COMBINE_OTHER_TEXTURE);
    define("OTHER_CONSTANT", GR_COMBINE_OTHER_CONSTANT);
    return text;
}

// The key colour (0x00RRGGBB) as a texel of the format holds it, each
// channel cut to its bits as pictures are.
void SetChromakey(const BoardShader& shader, std::uint32_t key, int format)
{
    // Formats other than 565 count as having 5 bits of green. For key 0x00FF8040 in 565, red is
    // 255 >> 3 = 31, green 128 >> 2 = 32 and blue 64 >> 3 = 8, against steps of 31, 63 and 31;
    // with 5-bit green, 128 >> 3 gives 16.
    const int greenBits = format == GR_TEXFMT_RGB_565 ? 6 : 5;
    gl::Uniform3f(shader.texelSteps, 31.0f, static_cast<float>((1 << greenBits) - 1), 31.0f);
    gl::Uniform3f(shader.chromakey, static_cast<float>((key >> 16 & 0xFF) >> 3),
                  static_cast<float>((key >> 8 & 0xFF) >> (8 - greenBits)), static_cast<float>((key & 0xFF) >> 3));
}

// The program's shaders with `fixed` (a combination's #defines, or nothing
// for the general one) after the board's values; false when they do not build.
bool BuildShader(const std::string& fixed, BoardShader* shader)
{
    // The fixed defines must precede the fragment source, whose #ifdef FIXED_COMBINE chooses
    // between constants and uniforms.
    const std::string defines = Defines() + fixed;
    const std::string vertexShader = defines + SCREEN_TO_CLIP_GLSL + VERTEX_SHADER;
    const std::string fragmentShader = defines + FRAGMENT_SHADER;
    const unsigned id = gl::BuildProgram(vertexShader.c_str(), fragmentShader.c_str());
    if (!id)
        return false;
    shader->id = id;
    // GL answers -1 for a name that the linked program lacks, including a uniform the linker
    // dropped as unused, so a missing one is no error here.
    auto uniform = [id](const char* name) { return gl::GetUniformLocation(id, name); };
    shader->targetSize = uniform("targetSize");
    shader->textured = uniform("textured");
    shader->texelScale = uniform("texelScale");
    shader->texels = uniform("texels");
    shader->combineFunction = uniform("combineFunction");
    shader->combineFactor = uniform("combineFactor");
    shader->combineLocal = uniform("combineLocal");
    shader->combineOther = uniform("combineOther");
    shader->combineInvert = uniform("combineInvert");
    shader->chromakeyOn = uniform("chromakeyOn");
    shader->chromakey = uniform("chromakey");
    shader->texelSteps = uniform("texelSteps");
    return true;
}

// The combination a draw needs, as a key: its seven values, each below 16.
// False for values a key cannot hold; the general shader draws those.
bool CombinationKey(const BoardState& s, bool textured, std::uint32_t* key)
{
    // Bits 0 to 2 hold the three switches, and four bits each from bit 4 up hold function, factor,
    // local and other. Textured with function 3, factor 8, local 0 and other 1, without key or
    // inversion, packs to 0x10831.
    const int values[4] = {s.combineFunction, s.combineFactor, s.combineLocal, s.combineOther};
    std::uint32_t packed = (textured ? 1u : 0u) | (s.chromakeyMode == GR_CHROMAKEY_ENABLE ? 2u : 0u) |
                           (s.combineInvert ? 4u : 0u);
    for (int i = 0; i < 4; ++i) {
        // A larger value would spill into its neighbour's four bits and make two combinations
        // share one program.
        if (values[i] < 0 || values[i] > 15)
            return false;
        packed |= static_cast<std::uint32_t>(values[i]) << (4 + 4 * i);
    }
    *key = packed;
    return true;
}

// Unpacks what CombinationKey packed, so the two bit layouts must change together: 0x10831 gives
// FIXED_FUNCTION 3, FIXED_FACTOR 8, FIXED_LOCAL 0 and FIXED_OTHER 1.
std::string FixedDefines(std::uint32_t key)
{
    std::string text = "#define FIXED_COMBINE 1\n";
    auto define = [&text](const char* name, std::uint32_t value) {
        text += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    define("FIXED_TEXTURED", key & 1);
    define("FIXED_CHROMAKEY_ON", key >> 1 & 1);
    define("FIXED_INVERT", key >> 2 & 1);
    define("FIXED_FUNCTION", key >> 4 & 15);
    define("FIXED_FACTOR", key >> 8 & 15);
    define("FIXED_LOCAL", key >> 12 & 15);
    define("FIXED_OTHER", key >> 16 & 15);
    return text;
}

// Programs built for combinations, at most this many; later combinations
// are drawn by the general program.
constexpr std::size_t MAX_FIXED_SHADERS = 32;

// The shader for the draw: the one built for its combination (built now if
// need be), else the general one.
const BoardShader& ShaderFor(BoardProgram& program, const BoardState& s, bool textured)
{
    std::uint32_t key = 0;
    if (!CombinationKey(s, textured, &key))
        return program.general;
    // An entry with id 0 is a combination that failed to build; answering with the general program
    // here avoids compiling it again at every draw.
    if (const auto found = program.fixed.find(key); found != program.fixed.end())
        return found->second.id ? found->second : program.general;
    // Checked after the lookup, so combinations already cached stay in use once the map is full.
    // Failed entries count towards the limit too.
    if (program.fixed.size() >= MAX_FIXED_SHADERS)
        return program.general;
    // A std::map keeps its elements in place when others are added, so the reference returned
    // stays valid until the program is released.
    BoardShader& built = program.fixed[key];
    // One that does not build is remembered as such (id 0).
    if (!BuildShader(FixedDefines(key), &built))
        built = BoardShader{};
    return built.id ? built : program.general;
}

}  // namespace

bool BuildBoardProgram(BoardProgram* program)
{
    // Built before any other object, so a failure returns with nothing to clean up and with the id
    // still 0.
    if (!BuildShader("", &program->general))
        return false;
    program->id = program->general.id;

    gl::GenVertexArrays(1, &program->vertexArray);
    gl::BindVertexArray(program->vertexArray);
    gl::GenBuffers(1, &program->vertices.buffer);
    // The vertex array records the buffer bound at each VertexAttribPointer call, so the vertex
    // buffer has to exist and be bound before the layout is described.
    gl::BindBuffer(GL_ARRAY_BUFFER, program->vertices.buffer);
    const GLsizei stride = sizeof(BoardVertex);
    // Attribute numbers match the layout locations in VERTEX_SHADER; a change to BoardVertex has
    // to be carried into both.
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BoardVertex, x)));
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BoardVertex, r)));
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BoardVertex, sow)));
    // On a little-endian machine the constant 0xFF204060 lies in memory as 60 40 20 FF. Normalised
    // to 0 to 1 and reordered by the vertex shader's zyxw, it comes out as red 20, green 40, blue
    // 60, alpha FF.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(BoardVertex, constantColour)));
    for (unsigned i = 0; i < 4; ++i)
        gl::EnableVertexAttribArray(i);
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    gl::GenSamplers(1, &program->sampler);
    return true;
}

void ReleaseBoardProgram(BoardProgram* program)
{
    // The id is set only once the general program has built, so releasing an unbuilt or already
    // released program makes no GL calls.
    if (program->id) {
        gl::DeleteProgram(program->general.id);
        for (const auto& [key, shader] : program->fixed)
            if (shader.id)
                gl::DeleteProgram(shader.id);
        gl::DeleteVertexArrays(1, &program->vertexArray);
        CloseStream(&program->vertices);
        CloseStream(&program->indices);
        gl::DeleteSamplers(1, &program->sampler);
    }
    *program = BoardProgram{};
}

void ApplyBoardState(BoardProgram& program, const RenderTarget& target, const BoardState& s,
                     const BoardTexture& texture)
{
    // Turning the depth test off also stops depth writes in GL, whatever the depth mask set below
    // says.
    if (s.depthMode == GR_DEPTHBUFFER_WBUFFER && target.depthBuffer) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(BoardDepthFunction(s.depthFunction));
        // Nothing is too near or too far to draw: w below 1 counts as 1.
#if !KEL_GL_ES
        gl::Enable(GL_DEPTH_CLAMP);
#endif
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // One times the source plus zero times the target is plain replacement, so blending can be off
    // with the same result.
    if (s.rgbSourceBlend == GR_BLEND_ONE && s.rgbDestBlend == GR_BLEND_ZERO) {
        gl::Disable(GL_BLEND);
    } else {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(BoardBlendFactor(s.rgbSourceBlend), BoardBlendFactor(s.rgbDestBlend));
    }
    CullScreenWinding(CulledWinding(s.cullMode));
    gl::Enable(GL_SCISSOR_TEST);
    // The clip window's maxima are inclusive: 0 to 639 gives a width of 640. A window turned
    // inside out, such as 10 to 5, would give -4, which GL rejects; held at 0, it draws nothing.
    gl::Scissor(s.clipMinX, s.clipMinY, std::max(0, s.clipMaxX - s.clipMinX + 1), std::max(0, s.clipMaxY - s.clipMinY + 1));

    // The choice rests on the same texture name that is bound below, so a program that samples is
    // picked only when there is a texture.
    const BoardShader& shader = ShaderFor(program, s, texture.name != 0);
    // Uniform calls act on the current program, so this comes before them. Each program keeps its
    // own uniform values, which is why they are all sent again at every call.
    gl::UseProgram(shader.id);
    gl::Uniform2f(shader.targetSize, static_cast<float>(target.target->width),
                  static_cast<float>(target.target->height));
    // A built-in combination has none of these (location -1): GL passes them over.
    gl::Uniform1i(shader.combineFunction, s.combineFunction);
    gl::Uniform1i(shader.combineFactor, s.combineFactor);
    gl::Uniform1i(shader.combineLocal, s.combineLocal);
    gl::Uniform1i(shader.combineOther, s.combineOther);
    gl::Uniform1i(shader.combineInvert, s.combineInvert ? 1 : 0);
    gl::Uniform1i(shader.textured, texture.name ? 1 : 0);
    gl::Uniform1i(shader.chromakeyOn, s.chromakeyMode == GR_CHROMAKEY_ENABLE ? 1 : 0);
    gl::Uniform1i(shader.texels, 0);
    // For a 128 by 64 texture with side 128, s is scaled by 128 / (256 * 128) = 1/256 and t by 128
    // / (256 * 64) = 1/128, so t reaches the far edge at 128. Without a texture the sizes may be
    // 0, and the division is skipped.
    if (texture.name) {
        // Coordinates run to 256 across the larger side at every level of detail.
        gl::Uniform2f(shader.texelScale, static_cast<float>(texture.side) / (256.0f * static_cast<float>(texture.width)),
                      static_cast<float>(texture.side) / (256.0f * static_cast<float>(texture.height)));
        SetChromakey(shader, s.chromakeyValue, texture.format);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture.name);
    // A sampler object overrides the texture's own filter and wrap settings, so one texture can be
    // drawn in different modes without being changed. Neither minifying filter uses mipmaps, so
    // only the texture's base level is sampled.
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MIN_FILTER, BoardTextureFilter(s.minFilter));
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MAG_FILTER, BoardTextureFilter(s.magFilter));
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_WRAP_S, BoardTextureClamp(s.sClamp));
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_WRAP_T, BoardTextureClamp(s.tClamp));
    gl::BindSampler(0, program.sampler);
}

ScreenWinding CulledWinding(int cullMode)
{
    if (cullMode == GR_CULL_POSITIVE)
        return ScreenWinding::Clockwise;
    if (cullMode == GR_CULL_NEGATIVE)
        return ScreenWinding::CounterClockwise;
    // A mode that is neither positive nor negative culls nothing, so both windings are drawn.
    return ScreenWinding::None;
}

}  // namespace platform::gl3d
