#pragma once
// A software renderer drawing into a frame of the test's own, with video off:
// the video object's lock then leaves `backBits` where the test put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "platform/window/MessageBox.h"
#include "support/ColourFormat.h"
#include "support/ProjectedVertex.h"
#include "tools/Globals.h"

// 5:6:5 helpers.
constexpr std::uint16_t Rgb(int r, int g, int b) { return std::uint16_t((r << 11) | (g << 5) | b); }
constexpr std::uint16_t WHITE565 = 0xFFFF;

class SoftwareFrame : public ::testing::Test {
protected:
    static constexpr int W = 48;
    static constexpr int H = 40;

    void SetUp() override
    {
        platform::SetMessageBoxesEnabled(false);
        Open(W, H);
    }
    void TearDown() override
    {
        kelVideo.backBits = nullptr;
        kelVideo.videoDisabled = 0;
    }

    void Open(int width, int height)
    {
        kelVideo.videoDisabled = 1;
        kelVideo.mode = VideoMode::DirectDraw;
        UseColourFormat565(width, height);
        frame.assign(std::size_t(width) * height, 0);
        kelVideo.backBits = frame.data();
        renderer = std::make_unique<SoftwareRenderer>();
        renderer->Init();
        renderer->BeginFrame();
    }

    int Width() const { return kelVideo.width; }
    int Height() const { return kelVideo.height; }

    std::uint16_t& At(int x, int y) { return frame[std::size_t(y) * Width() + x]; }

    void Fill(std::uint16_t colour) { std::fill(frame.begin(), frame.end(), colour); }

    // A backdrop with something in every channel, so that additive rules show.
    void Checker()
    {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                At(x, y) = ((x / 4 + y / 4) & 1) ? Rgb(6, 12, 6) : Rgb(2, 40, 20);
    }

    // A vertex at absolute screen position (x, y) and camera depth z.
    Vertex* V(int x, int y, double z, int r = 0, int g = 0, int b = 0)
    {
        Vertex& v = vertices.emplace_back(Projected(x - renderer->centreX, y - renderer->centreY, z));
        v.litR = r;
        v.litG = g;
        v.litB = b;
        v.litColour = unsigned((r << 11) + (g << 5) + b);
        return &v;
    }

    Face* F(Vertex* a, Vertex* b, Vertex* c)
    {
        Face& f = faces.emplace_back(a, b, c);
        f.texture = -1;
        return &f;
    }

    // A 128 x 128 texture made by the test, put into slot `textureCount`
    // (video is off, so no picture file is read).
    int AddTexture(std::vector<std::uint16_t> texels)
    {
        textureMemory.push_back(std::move(texels));
        const int index = renderer->LoadTexture(("texture" + std::to_string(renderer->textureCount)).c_str());
        renderer->textures[index].pixels = textureMemory.back().data();
        return index;
    }

    // Colour bands across u and a gradient down v: every texel tells its place.
    static std::vector<std::uint16_t> Bands()
    {
        std::vector<std::uint16_t> t(128 * 128);
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u)
                t[u + v * 128] = Rgb((u / 16) * 4, v / 2, ((u / 8) & 1) ? 31 : 4);
        return t;
    }

    std::vector<std::uint16_t> frame;
    std::unique_ptr<SoftwareRenderer> renderer;
    std::deque<Vertex> vertices;
    std::deque<Face> faces;
    std::deque<std::vector<std::uint16_t>> textureMemory;
};
