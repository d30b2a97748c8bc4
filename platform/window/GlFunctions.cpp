/*
 * Fills the table of GL pointers, asks the driver once whether it draws in software, and builds
 * shader programs. The last two call through the table, so LoadFunctions has to run before them,
 * with the context current. A failed build deletes what it made and returns 0.
 */
#include "platform/window/GlFunctions.h"

#include <string>

#include "platform/window/GlContext.h"

namespace platform {

bool GlRasterisesOnProcessor()
{
    // One context for the whole process: its driver does not change.
    static const bool onProcessor = [] {
        // The first answer is kept for good, so the first call needs the context current.
        const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
               renderer.find("Software Rasterizer") != std::string::npos;
    }();
    return onProcessor;
}

}  // namespace platform

namespace platform::gl {

bool LoadFunctions()
{
    bool complete = true;
#if KEL_GL_ES
    // WebGL's entry points are linked in, not looked up.
#define KEL_GL_LOAD(name) name = &::gl##name;
#else
// Clear is looked up as "glClear"; one null makes the result false, but the rest are still loaded.
#define KEL_GL_LOAD(name)                                                             \
    name = reinterpret_cast<decltype(name)>(GlProcAddress("gl" #name));               \
    complete = complete && name != nullptr;
#endif
    KEL_GL_ALL_FUNCTIONS(KEL_GL_LOAD)
#undef KEL_GL_LOAD
    return complete;
}

namespace {

unsigned CompileOne(GLenum type, const char* source)
{
    const unsigned shader = CreateShader(type);
    ShaderSource(shader, 1, &source, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned BuildProgram(const char* vertexSource, const char* fragmentSource)
{
    const unsigned vs = CompileOne(GL_VERTEX_SHADER, vertexSource);
    const unsigned fs = CompileOne(GL_FRAGMENT_SHADER, fragmentSource);
    // One stage may have compiled though the other failed.
    if (!vs || !fs) {
        if (vs)
            DeleteShader(vs);
        if (fs)
            DeleteShader(fs);
        return 0;
    }
    const unsigned program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    LinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them with the program.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint linked = 0;
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform::gl
