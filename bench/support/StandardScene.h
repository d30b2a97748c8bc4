#pragma once
// The standard scene every renderer's benchmark draws, so that their figures
// can be set side by side: eight UV spheres of radius 60 (36 segments around,
// 36 from pole to pole: 2592 triangles each, 20736 in all) in two rows of four
// at x = -270, -90, 90, 270 and y = -85, 85, 420 units in front of a camera of
// focal 440 (a 72 degree view across 640 pixels); each sphere textured with
// one 128 x 128 picture, smoothly lit by one omni light, base colour half the
// maximum, back faces culled, no background.
//
// Header only, so that tests may build the same spheres without the
// benchmark library.
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "engine/world/World.h"
#include "tests/support/BmpFiles.h"
#include "tests/support/TempFolder.h"

namespace standard_scene {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SPHERE_COUNT = 8;
constexpr double SPHERE_RADIUS = 60.0;
constexpr int SEGMENTS_AROUND = 36;
constexpr int SEGMENTS_POLE_TO_POLE = 36;
constexpr int TRIANGLES_PER_SPHERE = SEGMENTS_AROUND * SEGMENTS_POLE_TO_POLE * 2;
constexpr double COLUMNS_X[4] = {-270.0, -90.0, 90.0, 270.0};
constexpr double ROWS_Y[2] = {-85.0, 85.0};
constexpr double SCENE_DEPTH = 420.0;
constexpr int CAMERA_FOCAL = 440;
constexpr int TEXTURE_SIDE = 128;
constexpr const char* TEXTURE_NAME = "standard_scene_texture";

// A 24-bit BMP of width x height pixels whose colours come from
// colour(x, y) -> 0xRRGGBB, top row first. False when it cannot be written.
template <class ColourAt>
bool WritePicture(const std::string& path, int width, int height, ColourAt colour)
{
    return WriteBytes(path, bmpfiles::Bmp24(width, height, colour));
}

// The texture of the scene: a checker of coloured squares, so that texture
// mapping shows.
inline bool WriteCheckerPicture(const std::string& path, int side = TEXTURE_SIDE)
{
    return WritePicture(path, side, side, [side](int x, int y) {
        const bool light = ((x * 8 / side) + (y * 8 / side)) & 1;
        const std::uint32_t r = light ? 120u + std::uint32_t(x + y) / 2 : 200u - std::uint32_t(x);
        const std::uint32_t g = light ? 220u : 60u + std::uint32_t(x);
        const std::uint32_t b = light ? 255u : 40u + std::uint32_t(y);
        return (r << 16) | (g << 8) | b;
    });
}

// The background picture of the scene pictures: a small gradient that the
// video object stretches onto the screen, so that no pixel of it is black.
inline bool WriteSkyPicture(const std::string& path)
{
    return WritePicture(path, 40, 30, [](int x, int y) {
        return (std::uint32_t(20 + y * 4) << 16) | (std::uint32_t(40 + y * 5) << 8) | std::uint32_t(120 + x * 3);
    });
}

// A UV sphere around its own origin: rings of vertices from pole to pole
// (each pole repeated once per segment, so every quad of the grid gives two
// triangles, the ones at the poles of zero area), texture coordinates
// running once around and once from pole to pole. Corners go round so that
// the face normal points into the sphere: the engine's facing convention
// keeps faces whose camera-space normal has a z not below -0.2.
inline std::unique_ptr<Mesh> BuildUvSphere(double radius, int around, int poleToPole, int texture)
{
    auto mesh = std::make_unique<Mesh>("sphere");
    const int columns = around + 1;  // the seam column is repeated for its texture coordinates
    std::vector<Vertex*> grid;
    for (int ring = 0; ring <= poleToPole; ++ring) {
        const double polar = std::numbers::pi * ring / poleToPole;
        for (int column = 0; column < columns; ++column) {
            const double azimuth = 2.0 * std::numbers::pi * column / around;
            Vertex v;
            v.x = radius * std::sin(polar) * std::cos(azimuth);
            v.y = -radius * std::cos(polar);
            v.z = radius * std::sin(polar) * std::sin(azimuth);
            v.u = double(column) / around;
            v.v = double(ring) / poleToPole;
            grid.push_back(mesh->AddVertexCopy(v));
        }
    }
    auto addFace = [&](Vertex* a, Vertex* b, Vertex* c) {
        Face* face = new Face(a, b, c);
        Vector3 ab(a->x - b->x, a->y - b->y, a->z - b->z);
        Vector3 cb(c->x - b->x, c->y - b->y, c->z - b->z);
        face->normal = ab.Cross(cb);
        face->normal.Normalize();
        for (int i = 0; i < 3; ++i) {
            const Vertex* corner = i == 0 ? a : (i == 1 ? b : c);
            face->u[i] = corner->u;
            face->v[i] = corner->v;
        }
        face->texture = texture;
        mesh->faces[mesh->faceCount++] = face;
    };
    for (int ring = 0; ring < poleToPole; ++ring)
        for (int column = 0; column < around; ++column) {
            Vertex* v00 = grid[std::size_t(ring * columns + column)];
            Vertex* v01 = grid[std::size_t(ring * columns + column + 1)];
            Vertex* v10 = grid[std::size_t((ring + 1) * columns + column)];
            Vertex* v11 = grid[std::size_t((ring + 1) * columns + column + 1)];
            addFace(v00, v10, v11);
            addFace(v00, v11, v01);
        }
    mesh->hasMapping = 1;
    return mesh;
}

// The meshes do not turn and the camera looks straight down +z, so a face's
// camera-space normal is its own normal. The pipeline recomputes face normals
// only for flat lighting; culling smoothly lit faces needs them set once.
inline void SetCameraNormalsOfStillMesh(Mesh& mesh)
{
    for (int i = 0; i < mesh.faceCount; ++i)
        mesh.faces[i]->cameraNormal = mesh.faces[i]->normal;
}

// The scene, ready to draw with World::Render once Build has run. The video
// object must have its 640 x 480 mode set (the renderer's Init reads it), and
// the texture picture must exist as TEXTURE_NAME + ".bmp" in the working
// directory when the renderer loads pictures.
struct StandardScene {
    Camera camera{0, CAMERA_FOCAL};
    OmniLight light;
    World world;
    std::vector<std::unique_ptr<Mesh>> spheres;

    void Build(Renderer* renderer)
    {
        world.SetRenderer(renderer);
        world.SetCamera(&camera);
        light.SetDirection(1, 1, 2);
        light.SetColour(2.0, 2.0, 2.0);
        world.AddOmni(&light);
        const int texture = world.LoadTexture(TEXTURE_NAME);
        for (double y : ROWS_Y)
            for (double x : COLUMNS_X) {
                auto sphere = BuildUvSphere(SPHERE_RADIUS, SEGMENTS_AROUND, SEGMENTS_POLE_TO_POLE, texture);
                sphere->SetFlags(MESH_TEXTURED | MESH_SMOOTH_LIGHTING | MESH_BACKFACE_CULL);
                sphere->position[0] = x;
                sphere->position[1] = y;
                sphere->position[2] = SCENE_DEPTH;
                SetCameraNormalsOfStillMesh(*sphere);
                world.AddMesh(sphere.get());
                spheres.push_back(std::move(sphere));
            }
    }

    // One frame through the whole pipeline and the bound renderer.
    void Frame() { world.Render(); }

    // The calls a frame hands to the renderer once the pipeline has run: for
    // timing a renderer alone.
    void Replay(Renderer* renderer)
    {
        renderer->BeginFrame();
        for (const auto& sphere : spheres)
            renderer->DrawTextured(sphere->faces, sphere->faceCount, &world.lights, sphere->flags, sphere->oneSided);
        renderer->EndFrame();
    }
};

}  // namespace standard_scene
