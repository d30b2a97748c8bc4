// A whole frame through the real video object (under a virtual X server): a
// lit, textured sphere and cube over a stretched background picture, with a
// console-like backdrop and a line of text, compared with its reference.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "GoldenImage.h"
#include "SoftwareFrame.h"
#include "bench/support/StandardScene.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "support/TempFolder.h"
#include "support/ToolkitStart.h"
#include "tools/Globals.h"

namespace {

constexpr int SCREEN_W = 160;
constexpr int SCREEN_H = 120;

// A cube of side 2 × half around its origin, each face with the whole
// texture, corners turned so that normals point inwards as the sphere's do.
std::unique_ptr<Mesh> BuildCube(double half, const char* textureName, Renderer* renderer)
{
    auto mesh = std::make_unique<Mesh>("cube");
    for (int i = 0; i < 8; ++i)
        mesh->AddVertex((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const double us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (const auto& q : quads) {
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            const int index = mesh->AddFace(q[tri[0]], q[tri[1]], q[tri[2]], textureName, renderer);
            Face* face = mesh->faces[index];
            for (int k = 0; k < 3; ++k) {
                face->u[k] = us[tri[k]];
                face->v[k] = vs[tri[k]];
            }
            // The face centre points out of the cube; the normal must not.
            const Vertex* a = face->a;
            const Vertex* b = face->b;
            const Vertex* c = face->c;
            const Vector3 centre((a->x + b->x + c->x) / 3, (a->y + b->y + c->y) / 3, (a->z + b->z + c->z) / 3);
            if (centre.Dot(face->normal) > 0) {
                std::swap(face->b, face->c);
                std::swap(face->u[1], face->u[2]);
                std::swap(face->v[1], face->v[2]);
                face->normal = Vector3(-face->normal.x, -face->normal.y, -face->normal.z);
            }
        }
    }
    mesh->hasMapping = 1;
    return mesh;
}

TEST(SoftwareScene, LitTexturedSphereAndCubeOverBackground)
{
    platform::SetMessageBoxesEnabled(false);
    TempFolder folder{"kel-scene"};
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ASSERT_TRUE(standard_scene::WriteCheckerPicture("checker.bmp", 64));
    ASSERT_TRUE(standard_scene::WriteSkyPicture("sky.bmp"));

    // A 5:6:5 display, as the reference was drawn on.
    setenv(platform::DISPLAY_FORMAT_VARIABLE, "565", 1);
    StartToolkit(SCREEN_W, SCREEN_H);
    ASSERT_EQ(kelVideo.redMask, 0xF800u);

    SoftwareRenderer renderer;
    World world;
    Camera camera(-300, 220);
    OmniLight light;
    world.SetRenderer(&renderer);
    world.SetCamera(&camera);
    light.SetDirection(1, 1, 2);
    light.SetColour(2.0, 2.0, 2.0);
    world.AddOmni(&light);
    kelVideo.LoadBitmap(kelVideo.screen1, "sky.bmp");
    world.SetBackground(kelVideo.screen1);

    auto sphere = standard_scene::BuildUvSphere(45, 16, 12, world.LoadTexture("checker"));
    sphere->SetFlags(MESH_TEXTURED | MESH_SMOOTH_LIGHTING);
    sphere->position[0] = -48;
    sphere->angles[1] = 0.4;
    world.AddMesh(sphere.get());
    auto cube = BuildCube(28, "checker", &renderer);
    cube->SetFlags(MESH_TEXTURED | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
    cube->position[0] = 50;
    cube->position[2] = -20;
    cube->angles[0] = 0.5;
    cube->angles[1] = 0.7;
    world.AddMesh(cube.get());
    ASSERT_EQ(renderer.textureCount, 1);

    world.Render();
    renderer.FillRect(0, SCREEN_H - 18, SCREEN_W - 1, SCREEN_H - 1, 0x0008);
    renderer.DrawText(4, SCREEN_H - 17, "Kel3D 0.7 >", 0x0000FFFF);

    kelVideo.LockBackBuffer();
    const auto* pixels = static_cast<const std::uint16_t*>(kelVideo.backBits);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(CompareWithGolden("scene_sphere_cube", pixels, SCREEN_W, SCREEN_H), "");
    kelVideo.UnlockBackBuffer();
}

// The scene the renderers' benchmarks draw, whole, at 640 x 480: eight
// thousand-face spheres of few-pixel triangles, the fills' usual work.
using StandardSceneFrame = SoftwareFrame;

TEST_F(StandardSceneFrame, MatchesItsReference)
{
    Open(standard_scene::SCREEN_WIDTH, standard_scene::SCREEN_HEIGHT);
    standard_scene::StandardScene scene;
    scene.Build(renderer.get());
    // Video is off, so no picture was read: the scene's checker goes in by hand.
    std::vector<std::uint16_t> texels(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texels[std::size_t(y) * 128 + x] = Rgb((x * 8 / 128 + y * 8 / 128) & 1 ? 20 : 6, x / 2, y / 4);
    ASSERT_EQ(renderer->textureCount, 1);
    renderer->textures[0].pixels = texels.data();
    scene.Frame();
    EXPECT_EQ(CompareWithGolden("standard_scene", frame.data(), Width(), Height()), "");
}

}  // namespace
