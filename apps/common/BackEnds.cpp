/*
 * Keeps the table of drawing back-ends and picks one by name or by whether an OpenGL context
 * exists. The lookup, the names for the usage text and the default all walk that one table, so its
 * order decides both the listing and the default. MakeBackEnd ties them together and creates the
 * renderer.
 */
#include "apps/common/BackEnds.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/render/glide/GlideRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/window/GlContext.h"

namespace {

// Gives each renderer class a function of the same type, so the table can hold plain pointers and
// nothing is built until one is called.
template <class R>
Renderer* Make()
{
    return new R;
}

// The first entry is the default where it can run.
constexpr RendererOption BACK_ENDS[] = {
    {"direct3d", true, Make<Direct3DRenderer>},
    {"software", false, Make<SoftwareRenderer>},
    {"glide", true, Make<GlideRenderer>},
};

}  // namespace

const RendererOption* FindBackEnd(const std::string& name)
{
    for (const RendererOption& backEnd : BACK_ENDS)
        if (name == backEnd.name)
            return &backEnd;
    return nullptr;
}

std::string BackEndNames()
{
    std::string names;
    for (const RendererOption& backEnd : BACK_ENDS)
        names += (names.empty() ? "" : "|") + std::string(backEnd.name);
    return names;
}

const RendererOption& DefaultBackEnd(bool haveOpenGl)
{
    // With OpenGL the first entry, direct3d, wins; without it direct3d is passed over and software
    // is returned.
    for (const RendererOption& backEnd : BACK_ENDS)
        if (haveOpenGl || !backEnd.needsOpenGl)
            return backEnd;
    return BACK_ENDS[0];
}

Renderer* MakeBackEnd(const std::string& asked, const char* program, const char* drawn)
{
    const bool haveOpenGl = platform::HasGlContext();
    const RendererOption* backEnd = asked.empty() ? &DefaultBackEnd(haveOpenGl) : FindBackEnd(asked);
    if (!backEnd || (backEnd->needsOpenGl && !haveOpenGl)) {
        std::fprintf(stderr, "%s: the %s renderer needs an OpenGL context, and none can be had here\n", program,
                     asked.c_str());
        std::exit(1);
    }
    if (asked.empty() && !haveOpenGl)
        std::fprintf(stderr, "%s: no OpenGL context here: the software renderer draws %s\n", program, drawn);
    return backEnd->make();
}
