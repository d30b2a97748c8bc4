/*
 * Looks up each listed entry point by its "gl" name, carrying on after a miss so that the others
 * are still filled.
 */
#include "platform/GlFunctions.h"

#include "platform/GlContext.h"

namespace platform::gl {

bool LoadFunctions()
{
    bool complete = true;
#define KEL_GL_LOAD(name)                                                             \
    name = reinterpret_cast<decltype(name)>(GlProcAddress("gl" #name));               \
    complete = complete && name != nullptr;
    KEL_GL_FUNCTIONS(KEL_GL_LOAD)
#undef KEL_GL_LOAD
    return complete;
}

}  // namespace platform::gl
