#pragma once
/// @file
/// OpenGL entry points of the window's context, fetched at run time. For the
/// platform layer and the hardware renderer back-ends only: the engine never
/// includes this header.
#ifndef GL_GLEXT_PROTOTYPES
/// Makes SDL's GL header declare the entry points' prototypes, whose types
/// the table below takes its own from.
#define GL_GLEXT_PROTOTYPES 1
#endif
#if defined(__EMSCRIPTEN__)
/// The browser's WebGL 2 is OpenGL ES 3.0: the same calls but a few, and
/// shaders in GLSL ES 3.00.
#define KEL_GL_ES 1
#include <GLES3/gl3.h>
#else
#include <SDL_opengl.h>
#endif

/// Calls X(name) for every GL entry point the layer uses, `name` without its
/// `gl` prefix: the one list from which the table is declared and loaded.
/// The entries OpenGL ES lacks are in KEL_GL_DESKTOP_FUNCTIONS, its own in
/// KEL_GL_ES_FUNCTIONS; KEL_GL_ALL_FUNCTIONS is the platform's list.
#define KEL_GL_FUNCTIONS(X) \
    X(GetError) X(Finish) X(Viewport) X(ClearColor) X(Clear) X(Enable) X(Disable) \
    X(PixelStorei) X(ReadPixels) X(DrawArrays) X(DrawElements) \
    X(GenTextures) X(DeleteTextures) X(BindTexture) X(ActiveTexture) X(TexImage2D) \
    X(TexSubImage2D) X(TexParameteri) \
    X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D) \
    X(CheckFramebufferStatus) X(BlitFramebuffer) \
    X(GenVertexArrays) X(BindVertexArray) \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(DeleteShader) \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(UseProgram) \
    X(GetUniformLocation) X(Uniform1i) \
    X(GetString) X(DepthFunc) X(DepthMask) X(BlendFunc) X(CullFace) X(FrontFace) X(Scissor) \
    X(ColorMask) X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) X(BufferSubData) \
    X(VertexAttribPointer) X(EnableVertexAttribArray) X(DeleteVertexArrays) X(DeleteProgram) \
    X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorage) \
    X(FramebufferRenderbuffer) X(GenSamplers) X(DeleteSamplers) X(BindSampler) X(SamplerParameteri) \
    X(Uniform2f) X(Uniform3f) X(GetShaderInfoLog) X(GetProgramInfoLog) X(BindAttribLocation)
/// The entry points of desktop OpenGL that OpenGL ES lacks.
#define KEL_GL_DESKTOP_FUNCTIONS(X) X(DrawElementsBaseVertex) X(ClearDepth)
/// The entry points of OpenGL ES that stand in for them.
#define KEL_GL_ES_FUNCTIONS(X) X(ClearDepthf)
#if KEL_GL_ES
#define KEL_GL_ALL_FUNCTIONS(X) KEL_GL_FUNCTIONS(X) KEL_GL_ES_FUNCTIONS(X)
#else
/// Every entry point of the platform's OpenGL: the common ones and its own.
#define KEL_GL_ALL_FUNCTIONS(X) KEL_GL_FUNCTIONS(X) KEL_GL_DESKTOP_FUNCTIONS(X)
#endif

/// The GL entry points of the window's context as pointers named without their
/// `gl` prefix (gl::Clear for glClear), and the shader building that goes with them.
namespace platform::gl {

/// Declares the table's pointer to one entry point, null until LoadFunctions
/// fills it; undefined again once the table is declared.
#define KEL_GL_DECLARE(name) inline decltype(&::gl##name) name = nullptr;
KEL_GL_ALL_FUNCTIONS(KEL_GL_DECLARE)
#undef KEL_GL_DECLARE

/// Fills the table from the current context; false when an entry is missing.
bool LoadFunctions();

/// The lines every shader starts with: the language's version (GLSL 3.30
/// core, or GLSL ES 3.00 with its precisions) and NOPERSPECTIVE, the
/// qualifier of values interpolated straight across the screen where the
/// language has one (ES interpolates them with perspective, close enough for
/// colours over a face).
#if KEL_GL_ES
inline constexpr const char* GLSL_PRELUDE =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define NOPERSPECTIVE\n";
#else
inline constexpr const char* GLSL_PRELUDE = "#version 330 core\n#define NOPERSPECTIVE noperspective\n";
#endif

/// A linked program of one vertex and one fragment shader; 0 when either does
/// not compile or the two do not link.
unsigned BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace platform::gl
