#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "platform/display/Surfaces.h"
#include "support/ProjectedVertex.h"
#include "support/RendererTest.h"

// The toolkit up as the program brings it up, then one Direct3DRenderer.
// Surfaces the renderer made are given back after it, since a device may
// still touch them while it goes.
class Direct3DTest : public RendererTest {
protected:
    std::unique_ptr<Direct3DRenderer> renderer;

    void TearDown() override
    {
        if (!renderer)
            return;
        std::vector<KelSurface*> surfaces{renderer->renderTarget, renderer->depthSurface};
        for (int i = 0; i < renderer->textureCount; ++i)
            surfaces.push_back(renderer->textures[i].surface);
        renderer.reset();
        for (KelSurface* s : surfaces)
            platform::ReleaseSurface(s);
    }

    Direct3DRenderer& StartRenderer()
    {
        StartVideo();
        renderer = std::make_unique<Direct3DRenderer>();
        renderer->Init();
        return *renderer;
    }
};

namespace d3dtest {

using ::MakeFace;

}  // namespace d3dtest
