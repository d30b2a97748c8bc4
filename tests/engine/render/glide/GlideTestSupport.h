/*
 * Gives renderer tests a started GlideRenderer and small bitmaps to load. A test calls
 * StartRenderer first, since it brings the video up before Init, and then passes the names from
 * WriteGreyPicture to LoadTexture.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/render/glide/GlideRenderer.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "support/ProjectedVertex.h"
#include "support/RendererTest.h"

// The toolkit up as the program brings it up, then one GlideRenderer.
class GlideTest : public RendererTest {
protected:
    std::unique_ptr<GlideRenderer> renderer;

    GlideRenderer& StartRenderer(const char* layout = "565")
    {
        StartVideo(layout);
        renderer = std::make_unique<GlideRenderer>();
        renderer->Init();
        return *renderer;
    }

    std::string WriteGreyPicture(const std::string& name, int width, int height = 4)
    {
        return WritePicture(name, width, height, [](int, int) { return 0x808080u; });
    }
};
