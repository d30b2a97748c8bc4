#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/Surfaces.h"
#include "tools/Globals.h"

// Brings the toolkit up as the program does (window, default driver,
// 640 x 480), then owns one Direct3DRenderer. Surfaces the renderer made are
// given back after it, since a device may still touch them while it goes.
class Direct3DTest : public testing::Test {
protected:
    std::unique_ptr<Direct3DRenderer> renderer;

    void SetUp() override
    {
        // Death tests re-run the program: GL driver threads make a fork unsafe.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMessageBoxesEnabled(false);
    }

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

    // On a 5:6:5 display: the pictures below are measured in its steps.
    static void StartVideo()
    {
        setenv(platform::DISPLAY_FORMAT_VARIABLE, "565", 1);
        kelApp.Init(0, nullptr);
        kelVideo.SelectDriver(1);
        kelVideo.SetMode(640, 480);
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

inline std::string TempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/kel3d_" + std::to_string(::getpid()) + "_" + name;
}

// A 24-bit BMP file named base + ".bmp"; pixel(x, y) gives 0x00RRGGBB with
// y = 0 the top row. Returns base, the name LoadTexture takes.
template <typename Pixel>
std::string WriteBmp24(const std::string& base, int width, int height, Pixel pixel)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> b(54 + static_cast<std::size_t>(rowBytes) * height, 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            unsigned char* p = &b[54 + static_cast<std::size_t>(height - 1 - y) * rowBytes + x * 3];
            p[0] = static_cast<unsigned char>(c);
            p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c >> 16);
        }
    std::FILE* f = std::fopen((base + ".bmp").c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return base;
}

// A projected vertex as the pipeline leaves it: screen position relative to
// the centre, camera depth and its reciprocal.
inline Vertex Projected(int sx, int sy, double cz)
{
    Vertex v;
    v.sx = sx;
    v.sy = sy;
    v.cz = cz;
    v.invZ = cz != 0 ? 1.0 / (cz < 0 ? -cz : cz) : 0;
    v.behind = cz < 0;
    return v;
}

inline Face MakeFace(Vertex* a, Vertex* b, Vertex* c, int r, int g, int bl)
{
    Face f(a, b, c);
    f.baseR = r;
    f.baseG = g;
    f.baseB = bl;
    return f;
}

}  // namespace d3dtest
