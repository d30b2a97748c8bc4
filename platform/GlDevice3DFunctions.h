#pragma once
// OpenGL entry points that the 3-D device needs beyond the platform's common
// table (platform/GlFunctions.h), fetched from the same context.
#include "platform/GlFunctions.h"

#define KEL_GL3D_FUNCTIONS(X) \
    X(GetString) X(DepthFunc) X(DepthMask) X(BlendFunc) X(CullFace) X(FrontFace) X(Scissor) \
    X(ClearDepth) X(ColorMask) X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) \
    X(VertexAttribPointer) X(EnableVertexAttribArray) X(DeleteVertexArrays) X(DeleteProgram) \
    X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorage) \
    X(FramebufferRenderbuffer) X(GenSamplers) X(DeleteSamplers) X(BindSampler) X(SamplerParameteri) \
    X(Uniform2f) X(GetShaderInfoLog) X(GetProgramInfoLog) X(BindAttribLocation) X(BindFragDataLocation)

namespace platform::gl3d {

#define KEL_GL3D_DECLARE(name) inline decltype(&::gl##name) name = nullptr;
KEL_GL3D_FUNCTIONS(KEL_GL3D_DECLARE)
#undef KEL_GL3D_DECLARE

// Fills both tables from the current context; false when an entry is missing.
bool LoadFunctions();

}  // namespace platform::gl3d
