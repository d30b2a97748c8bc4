/*
 * One constant table describes the renderers, and the lookups walk it from the top, so the order
 * of its entries decides both which back-end is the default and how the names are listed.
 */
#include "apps/kelview/BackEnds.h"

#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/render/glide/GlideRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace {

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
    // Without OpenGL the direct3d entry is passed over and software is returned.
    for (const RendererOption& backEnd : BACK_ENDS)
        if (haveOpenGl || !backEnd.needsOpenGl)
            return backEnd;
    // Not reached while one entry works without OpenGL.
    return BACK_ENDS[0];
}
