// A frame with the console open, as each renderer draws it: a lit sphere, a
// small one in the additive list, the grey box and lines of every colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../render/software/GoldenImage.h"
#include "ConsoleTyping.h"
#include "bench/support/StandardScene.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/world/World.h"
#include "platform/display/Surfaces.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr int W = 640, H = 480;

// The scene and the typing, the same for every renderer.
class ConsoleScene {
public:
    explicit ConsoleScene(Renderer* renderer) : camera(-500, 400)
    {
        world.SetRenderer(renderer);
        world.SetCamera(&camera);
        light.SetDirection(-1, -1, 2);
        light.SetColour(1.2, 1.2, 1.2);
        world.AddOmni(&light);
        // Colours in the working format's range, which the renderer just set.
        planet = standard_scene::BuildUvSphere(140, 24, 16, 0);
        planet->SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING);
        planet->SetColour(kelVideo.maxR * 3 / 10, kelVideo.maxG * 6 / 10, kelVideo.maxB);
        planet->angles[0] = 0.3;
        world.AddMesh(planet.get());
        glow = standard_scene::BuildUvSphere(50, 12, 8, 0);
        glow->SetFlags(MESH_SOLID);
        glow->SetColour(kelVideo.maxR * 6 / 10, kelVideo.maxG * 3 / 10, 0);
        glow->position[0] = 170;
        glow->position[1] = -110;
        glow->position[2] = -150;
        world.AddMesh(glow.get());
        world.AddAdditive(glow.get());
    }

    // Three lines typed over three frames: an answer, an error and a line in
    // progress; the fourth frame shows them all.
    void DrawWithConsole()
    {
        StartTypingByHand();
        world.OpenConsole();
        for (const char* strokes : {"set a asname sphere\n", "teleport\n", "move a to 1", ""}) {
            TypeThisFrame(strokes);
            world.Render();
        }
    }

    World world;
    Camera camera;
    OmniLight light;
    std::unique_ptr<Mesh> planet;
    std::unique_ptr<Mesh> glow;
};

void StartVideo()
{
    platform::SetMessageBoxesEnabled(false);
    kelApp.Init(0, nullptr);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(W, H);
}

// The back buffer as the screen would show it, in the display's own layout.
platform::RgbImage BackBuffer()
{
    platform::RgbImage frame = platform::SurfacePicture(kelVideo.backBuffer);
    EXPECT_EQ(frame.width, W);
    return frame;
}

TEST(ConsolePictures, SoftwareRendererMatchesItsReferenceExactly)
{
    StartVideo();
    SoftwareRenderer renderer;
    ConsoleScene scene(&renderer);
    scene.DrawWithConsole();
    EXPECT_EQ(CompareWithGolden("console_open", BackBuffer()), "");
}

// The demo's renderer on Mesa under the virtual X server, against a picture
// of its own: a GPU rasteriser may move edges and round colours differently
// from one driver version to the next, so up to 1% of the pixels may differ,
// each by at most 4 levels of 255 per channel, beyond which a pixel counts
// as wrong: at most 0.1% of those.
TEST(ConsolePictures, DemosRendererIsCloseToItsReference)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartVideo();
    auto renderer = std::make_unique<Direct3DRenderer>();
    {
        ConsoleScene scene(renderer.get());
        scene.DrawWithConsole();
    }
    const platform::RgbImage actual = BackBuffer();
    const std::string reference = std::string(KEL_SOURCE_DIR) + "/tests/engine/console/reference/console_direct3d.png";
    const char* update = std::getenv("KEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(platform::WritePng(reference, actual));
        return;
    }
    const std::string actualPath = std::string(KEL_BINARY_DIR) + "/console_direct3d_actual.png";
    platform::RgbImage expected;
    ASSERT_TRUE(platform::ReadPng(reference, &expected)) << reference;
    ASSERT_EQ(expected.rgb.size(), actual.rgb.size());
    int near = 0, wrong = 0;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.rgb[i + c]) - int(expected.rgb[i + c])));
        near += worst > 0 && worst <= 4;
        wrong += worst > 4;
    }
    // Written only when it fails, for a person to look at.
    if (near + wrong > W * H / 100 || wrong > W * H / 1000)
        platform::WritePng(actualPath, actual);
    EXPECT_LE(near + wrong, W * H / 100) << "frame in " << actualPath;
    EXPECT_LE(wrong, W * H / 1000) << "frame in " << actualPath;

    std::vector<KelSurface*> surfaces{renderer->renderTarget, renderer->depthSurface};
    renderer.reset();
    for (KelSurface* s : surfaces)
        platform::ReleaseSurface(s);
}

}  // namespace
