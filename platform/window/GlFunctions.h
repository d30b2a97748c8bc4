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
#include <SDL_opengl.h>

/// Calls X(name) for every GL entry point the layer uses, `name` without its
/// `gl` prefix: the one list from which the table is declared and loaded.
#define KEL_GL_FUNCTIONS(X) \
    X(GetError) X(Finish) X(Viewport) X(ClearColor) X(Clear) X(Enable) X(Disable) \
    X(PixelStorei) X(ReadPixels) X(DrawArrays) X(DrawElementsBaseVertex) \
    X(GenTextures) X(DeleteTextures) X(BindTexture) X(ActiveTexture) X(TexImage2D) \
    X(TexSubImage2D) X(TexParameteri) \
    X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D) \
    X(CheckFramebufferStatus) X(BlitFramebuffer) \
    X(GenVertexArrays) X(BindVertexArray) \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(DeleteShader) \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(UseProgram) \
    X(GetUniformLocation) X(Uniform1i) \
    X(GetString) X(DepthFunc) X(DepthMask) X(BlendFunc) X(CullFace) X(FrontFace) X(Scissor) \
    X(ClearDepth) X(ColorMask) X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) X(BufferSubData) \
    X(VertexAttribPointer) X(EnableVertexAttribArray) X(DeleteVertexArrays) X(DeleteProgram) \
    X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorage) \
    X(FramebufferRenderbuffer) X(GenSamplers) X(DeleteSamplers) X(BindSampler) X(SamplerParameteri) \
    X(Uniform2f) X(Uniform3f) X(GetShaderInfoLog) X(GetProgramInfoLog) X(BindAttribLocation) X(BindFragDataLocation)

/// The GL entry points of the window's context as pointers named without their
/// `gl` prefix (gl::Clear for glClear), and the shader building that goes with them.
namespace platform::gl {

/// Declares the table's pointer to one entry point, null until LoadFunctions
/// fills it; undefined again once the table is declared.
#define KEL_GL_DECLARE(name) inline decltype(&::gl##name) name = nullptr;
KEL_GL_FUNCTIONS(KEL_GL_DECLARE)
#undef KEL_GL_DECLARE

/// Fills the table from the current context; false when an entry is missing.
bool LoadFunctions();

/// A linked program of one vertex and one fragment shader; 0 when either does
/// not compile or the two do not link.
unsigned BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace platform::gl
