#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "platform/Display.h"
#include "platform/Surfaces.h"
#include "support/BmpFiles.h"
#include "support/ProjectedVertex.h"
#include "support/TempFolder.h"
#include "support/ToolkitTest.h"

// Brings the toolkit up as the program does (window, default driver,
// 640 x 480), then owns one Direct3DRenderer. Surfaces the renderer made are
// given back after it, since a device may still touch them while it goes.
class Direct3DTest : public ToolkitTest {
protected:
    std::unique_ptr<Direct3DRenderer> renderer;
    // Pictures the test loads as textures.
    TempFolder folder{"kel3d"};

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

    // On a 5:6:5 display: the pictures these tests check are measured in its steps.
    static void StartVideo(int backBuffers = 3)
    {
        setenv(platform::DISPLAY_FORMAT_VARIABLE, "565", 1);
        ToolkitTest::StartVideo(backBuffers);
    }

    Direct3DRenderer& StartRenderer()
    {
        StartVideo();
        renderer = std::make_unique<Direct3DRenderer>();
        renderer->Init();
        return *renderer;
    }

    // A 24-bit picture `name`.bmp in the test's folder; pixel(x, y) gives
    // 0x00RRGGBB with y = 0 the top row. Returns the name LoadTexture takes.
    template <typename Pixel>
    std::string WritePicture(const std::string& name, int width, int height, Pixel pixel)
    {
        folder.Write(name + ".bmp", bmpfiles::Bmp24(width, height, pixel));
        return folder.File(name);
    }
};

namespace d3dtest {

inline Face MakeFace(Vertex* a, Vertex* b, Vertex* c, int r, int g, int bl)
{
    Face f(a, b, c);
    f.baseR = r;
    f.baseG = g;
    f.baseB = bl;
    return f;
}

}  // namespace d3dtest
