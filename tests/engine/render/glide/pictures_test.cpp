// Frames drawn by GlideRenderer on the OpenGL board (Mesa's llvmpipe under a
// virtual X server, or headless through EGL), read back from the video
// object's back buffer, which the board draws into.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../console/ConsoleTyping.h"
#include "GlideTestSupport.h"
#include "bench/support/StandardScene.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/world/World.h"
#include "platform/display/PngFile.h"
#include "platform/display/Surfaces.h"
#include "support/FrameDifference.h"
#include "support/KeptPictures.h"
#include "tools/Globals.h"

namespace {

// The back buffer as the screen would show it, in the display's 16-bit layout.
std::vector<std::uint16_t> BackBuffer()
{
    platform::SurfaceDesc desc;
    EXPECT_EQ(platform::LockSurface(kelVideo.backBuffer, &desc), 0);
    const auto* p = static_cast<const std::uint16_t*>(desc.bits);
    std::vector<std::uint16_t> frame(p, p + kelVideo.width * kelVideo.height);
    platform::UnlockSurface(kelVideo.backBuffer);
    return frame;
}

platform::RgbImage Saved(const std::string& name)
{
    platform::RgbImage picture = platform::SurfacePicture(kelVideo.backBuffer);
    KeepPicture("glide", name, picture);
    return picture;
}

int Green(std::uint16_t p) { return (p >> 5) & 0x3F; }

std::uint16_t Rgb565(int r8, int g8, int b8)
{
    return static_cast<std::uint16_t>((r8 * 31 + 127) / 255 << 11 | (g8 * 63 + 127) / 255 << 5 | (b8 * 31 + 127) / 255);
}

// The pictures under the virtual X server, and again through EGL without one.
class GlidePictureTest : public GlideTest, public testing::WithParamInterface<const char*> {
protected:
    LightSet lights;

    void SetUp() override
    {
        GlideTest::SetUp();
        if (std::string(GetParam()) == "Headless")
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

// Four corners of a rectangle on the screen (absolute pixels) at depth z.
struct Quad {
    Vertex v[4];
    Quad(int x0, int y0, int x1, int y1, double z)
    {
        v[0] = Projected(x0 - 320, y0 - 240, z);
        v[1] = Projected(x1 - 320, y0 - 240, z);
        v[2] = Projected(x1 - 320, y1 - 240, z);
        v[3] = Projected(x0 - 320, y1 - 240, z);
    }
    // Two faces of the base colour, corners clockwise on the screen.
    std::vector<Face> Faces(int r, int g, int b)
    {
        return {MakeFace(&v[0], &v[1], &v[2], r, g, b), MakeFace(&v[0], &v[2], &v[3], r, g, b)};
    }
};

TEST_P(GlidePictureTest, TheBackgroundCopyLeavesTheLastRowAndColumnBlack)
{
    GlideRenderer& r = StartRenderer();
    // Every channel in use, and no pixel black.
    KelSurface* picture = kelVideo.CreateSurface(640, 480, nullptr);
    platform::SurfaceDesc desc;
    ASSERT_EQ(platform::LockSurface(picture, &desc), 0);
    auto* bg = static_cast<std::uint16_t*>(desc.bits);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            bg[y * 640 + x] = static_cast<std::uint16_t>(((x / 24) << 11) | ((y / 8 + 1) << 5) | ((x + y) / 40 % 32));
    const std::vector<std::uint16_t> background(bg, bg + 640 * 480);
    platform::UnlockSurface(picture);
    r.SetBackground(picture);

    r.BeginFrame();
    // Drawing after the copy goes on with the state the renderer set.
    Quad quad(100, 100, 200, 150, 500);
    std::vector<Face> faces = quad.Faces(255, 0, 0);
    Face* list[] = {&faces[0], &faces[1]};
    r.DrawSolid(list, 2, &lights, MESH_SOLID | MESH_BACKFACE_CULL, -1);
    r.EndFrame();
    const std::vector<std::uint16_t> frame = BackBuffer();
    Saved(std::string("background_") + GetParam());

    int copied = 0;
    for (int y = 0; y < 479; ++y)
        for (int x = 0; x < 639; ++x) {
            const bool underQuad = x >= 100 && x < 200 && y >= 100 && y < 150;
            if (!underQuad)
                copied += frame[y * 640 + x] == background[y * 640 + x];
        }
    EXPECT_EQ(copied, 479 * 639 - 100 * 50) << "pixel-exact";
    for (int x = 0; x < 640; ++x)
        EXPECT_EQ(frame[479 * 640 + x], 0) << x;
    for (int y = 0; y < 480; ++y)
        EXPECT_EQ(frame[y * 640 + 639], 0) << y;
    EXPECT_EQ(frame[120 * 640 + 150], 0xF800);
    platform::ReleaseSurface(picture);
}

// The board's depth is w: what is nearer hides what is farther whatever
// the order; an additive face adds its colour and writes no depth, so that
// an opaque face drawn after it, though farther, covers it; texels of the
// key colour are not drawn.
TEST_P(GlidePictureTest, DepthIsWAndAdditiveFacesAddWithoutHidingWhatFollows)
{
    GlideRenderer& r = StartRenderer();
    Quad near(60, 60, 160, 160, 300), far(110, 110, 210, 210, 3000);
    Quad farBox(300, 100, 500, 300, 2000), glow(350, 150, 550, 250, 500), after(450, 100, 520, 300, 1000);
    std::vector<Face> nearFaces = near.Faces(0, 200, 0), farFaces = far.Faces(200, 0, 0);
    std::vector<Face> boxFaces = farBox.Faces(200, 40, 40), glowFaces = glow.Faces(0x30, 0x30, 0x30),
                      afterFaces = after.Faces(20, 40, 200);
    auto draw = [&](std::vector<Face>& faces) {
        Face* list[] = {&faces[0], &faces[1]};
        r.DrawSolid(list, 2, &lights, MESH_SOLID, 1);
    };
    r.BeginFrame();
    draw(nearFaces);  // the nearer first
    draw(farFaces);
    draw(boxFaces);
    r.BeginAdditive();
    draw(glowFaces);
    r.EndAdditive();
    draw(afterFaces);
    r.EndFrame();
    const std::vector<std::uint16_t> frame = BackBuffer();
    Saved(std::string("depth_additive_") + GetParam());

    EXPECT_EQ(frame[130 * 640 + 130], Rgb565(0, 200, 0)) << "the nearer square, drawn first, stays in front";
    EXPECT_EQ(frame[190 * 640 + 190], Rgb565(200, 0, 0));
    EXPECT_EQ(frame[200 * 640 + 320], Rgb565(200, 40, 40));
    // Over the far box and over black: each 8-bit channel plus 0x30.
    EXPECT_EQ(frame[200 * 640 + 400], Rgb565(200 + 0x30, 40 + 0x30, 40 + 0x30));
    EXPECT_EQ(frame[200 * 640 + 540], Rgb565(0x30, 0x30, 0x30));
    EXPECT_EQ(frame[200 * 640 + 480], Rgb565(20, 40, 200)) << "drawn after, though farther, it covers the glow";
    EXPECT_EQ(frame[50 * 640 + 50], 0);
}

// A wall receding to the right, its left edge at depth 100 and its right
// edge at 400, textured black on its left half and white on its right half.
// Perspective-correct interpolation puts the middle of the texture 0.8 of
// the way across (rhwLeft / (rhwLeft + rhwRight)); halfway would be affine.
// With the key on black, the black half is not drawn: the red wall behind
// it shows.
TEST_P(GlidePictureTest, TexturesArePerspectiveCorrectAndTheKeyColourIsNotDrawn)
{
    GlideRenderer& r = StartRenderer();
    const std::string name = WritePicture("halves", 64, 64, [](int x, int) { return x < 32 ? 0x000000u : 0xFFFFFFu; });
    const int texture = r.LoadTexture(name.c_str());
    const int left = -200, right = 200;
    Vertex a = Projected(left, -160, 100), b = Projected(right, -40, 400), c = Projected(right, 40, 400),
           d = Projected(left, 160, 100);
    Face upper = MakeFace(&a, &b, &c, 255, 255, 255), lower = MakeFace(&a, &c, &d, 255, 255, 255);
    const double us[2][3] = {{0, 1, 1}, {0, 1, 0}}, vs[2][3] = {{0, 0, 1}, {0, 1, 1}};
    Face* list[] = {&upper, &lower};
    for (int f = 0; f < 2; ++f) {
        list[f]->texture = texture;
        for (int k = 0; k < 3; ++k) {
            list[f]->u[k] = us[f][k];
            list[f]->v[k] = vs[f][k];
        }
    }
    Quad wall(0, 0, 640, 480, 5000);
    std::vector<Face> wallFaces = wall.Faces(255, 0, 0);
    Face* behind[] = {&wallFaces[0], &wallFaces[1]};
    // The edge from black (or red) to white along the middle row, in pixels
    // from the wall's left edge, past the first few, where bilinear
    // filtering wraps round to the texture's far, white column.
    auto edge = [&](const std::vector<std::uint16_t>& frame) {
        for (int x = 320 + left + 4; x < 320 + right; ++x)
            if (Green(frame[240 * 640 + x]) >= 32)
                return x - (320 + left);
        return -1;
    };

    r.BeginFrame();
    r.DrawSolid(behind, 2, &lights, MESH_SOLID, 1);
    r.DrawTextured(list, 2, &lights, MESH_TEXTURED, 1);
    r.EndFrame();
    const std::vector<std::uint16_t> plain = BackBuffer();
    Saved(std::string("perspective_") + GetParam());
    // Measure: within 3 pixels of the rule (bilinear filtering blurs the edge
    // over about one texel, 1.6 pixels here).
    EXPECT_NEAR(edge(plain), 0.8 * (right - left), 3);
    EXPECT_EQ(plain[240 * 640 + 140], 0) << "black texels drawn";

    r.SetColorKey(0x000000);
    r.BeginFrame();
    r.DrawSolid(behind, 2, &lights, MESH_SOLID, 1);
    r.DrawTextured(list, 2, &lights, MESH_TEXTURED, 1);
    r.EndFrame();
    const std::vector<std::uint16_t> keyed = BackBuffer();
    Saved(std::string("chromakey_") + GetParam());
    EXPECT_EQ(keyed[240 * 640 + 140], 0xF800) << "the wall behind shows through";
    EXPECT_EQ(keyed[240 * 640 + 500], 0xFFFF) << "white texels drawn";
    EXPECT_NEAR(edge(keyed), 0.8 * (right - left), 3);
}

// After ReleaseTextures the next texture is downloaded over the first one's
// bytes, at index 0 again: the board draws the new texels, not the old.
TEST_P(GlidePictureTest, ATextureLoadedAfterReleaseIsDrawnWithItsOwnTexels)
{
    GlideRenderer& r = StartRenderer();
    Quad quad(200, 140, 440, 340, 500);
    std::vector<Face> faces = quad.Faces(255, 255, 255);
    const double us[2][3] = {{0, 1, 1}, {0, 1, 0}}, vs[2][3] = {{0, 0, 1}, {0, 1, 1}};
    Face* list[] = {&faces[0], &faces[1]};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            list[f]->u[k] = us[f][k];
            list[f]->v[k] = vs[f][k];
        }
    auto frameWith = [&](const char* name, int side, std::uint32_t colour) {
        const int texture = r.LoadTexture(WritePicture(name, side, side, [colour](int, int) { return colour; }).c_str());
        EXPECT_EQ(texture, 0);
        list[0]->texture = list[1]->texture = texture;
        r.BeginFrame();
        r.DrawTextured(list, 2, &lights, MESH_TEXTURED, 1);
        r.EndFrame();
        return BackBuffer();
    };
    EXPECT_EQ(frameWith("white", 64, 0xFFFFFF)[240 * 640 + 320], 0xFFFF);
    r.ReleaseTextures(0);
    const std::vector<std::uint16_t> frame = frameWith("red", 32, 0xFF0000);
    Saved(std::string("reloaded_") + GetParam());
    EXPECT_EQ(frame[240 * 640 + 320], 0xF800);
}

// The standard scene (eight lit, textured, back-face-culled spheres) over a
// stretched background picture, drawn by Direct3DRenderer and by
// GlideRenderer in one process. Both multiply texel by light in 8:8:8; they
// differ in texture size (256 against the picture's own 128), in texture
// coordinates (the board's run to 255 of 256), in the background's last row
// and column (black on the board) and in where a depth or edge rule puts a
// pixel on a rim.
TEST_P(GlidePictureTest, TheStandardSceneAgreesWithTheDemosRenderer)
{
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ASSERT_TRUE(standard_scene::WriteCheckerPicture(std::string(standard_scene::TEXTURE_NAME) + ".bmp"));
    ASSERT_TRUE(standard_scene::WriteSkyPicture("sky.bmp"));
    StartVideo();
    kelVideo.LoadBitmap(kelVideo.screen1, "sky.bmp");

    platform::RgbImage direct3DFrame;
    auto direct3D = std::make_unique<Direct3DRenderer>();
    {
        standard_scene::StandardScene scene;
        scene.Build(direct3D.get());
        scene.world.SetBackground(kelVideo.screen1);
        scene.Frame();
        direct3DFrame = Saved(std::string("scene_direct3d_") + GetParam());
    }

    World::rendererBound = 0;  // a world binds one renderer per process; this test has two
    renderer = std::make_unique<GlideRenderer>();
    standard_scene::StandardScene scene;
    scene.Build(renderer.get());
    scene.world.SetBackground(kelVideo.screen1);
    scene.Frame();
    const platform::RgbImage glideFrame = Saved(std::string("scene_glide_") + GetParam());

    const FrameDifference d = CompareFrames(direct3DFrame, glideFrame);
    std::printf("standard scene, Glide against Direct3D: mean difference %.2f levels, %.2f%% of pixels far apart\n",
                d.meanLevels, 100 * d.farShare);
    EXPECT_LT(d.meanLevels, GLIDE_MEAN_LEVELS);
    EXPECT_LT(d.farShare, GLIDE_FAR_SHARE);
}

INSTANTIATE_TEST_SUITE_P(Displays, GlidePictureTest, testing::Values("XServer", "Headless"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The console's frame on the board: its backdrop, and no text, where the
// demo's renderer writes its lines.
class GlideConsoleTest : public GlideTest {};

TEST_F(GlideConsoleTest, TheConsoleShowsItsBackdropWithoutText)
{
    StartVideo();
    auto frameWithConsole = [](Renderer* renderer, const std::string& name) {
        World world;
        Camera camera(-500, 400);
        world.SetRenderer(renderer);
        world.SetCamera(&camera);
        // An additive mesh, so that the console is drawn, out of the box's way.
        std::unique_ptr<Mesh> glow = standard_scene::BuildUvSphere(20, 12, 8, 0);
        glow->SetFlags(MESH_SOLID);
        glow->position[0] = 368;
        glow->position[1] = 268;
        world.AddMesh(glow.get());
        world.AddAdditive(glow.get());
        StartTypingByHand();
        world.OpenConsole();
        for (const char* strokes : {"set a asname sphere\n", "teleport\n", "move a to 1", ""}) {
            TypeThisFrame(strokes);
            world.Render();
        }
        return Saved(name);
    };
    auto direct3D = std::make_unique<Direct3DRenderer>();
    const platform::RgbImage withText = frameWithConsole(direct3D.get(), "console_direct3d");
    World::rendererBound = 0;
    renderer = std::make_unique<GlideRenderer>();
    const platform::RgbImage backdrop = frameWithConsole(renderer.get(), "console_glide");

    // Inside the box, where the lines are: the box's grey (0x888888 added to
    // black) on every pixel of the board's frame; text on the other.
    auto pixel = [](const platform::RgbImage& image, int x, int y) {
        const std::size_t at = (std::size_t(y) * image.width + x) * 3;
        return std::uint32_t(image.rgb[at]) << 16 | std::uint32_t(image.rgb[at + 1]) << 8 | image.rgb[at + 2];
    };
    const std::uint32_t grey = pixel(backdrop, 300, 300);
    EXPECT_NEAR(int(grey >> 16), 0x88, 4);
    int notGrey = 0, text = 0;
    for (int y = 60; y < 420; ++y)
        for (int x = 60; x < 580; ++x) {
            notGrey += pixel(backdrop, x, y) != grey;
            text += pixel(withText, x, y) != grey;
        }
    EXPECT_EQ(notGrey, 0);
    EXPECT_GT(text, 300) << "the demo's renderer writes the lines there";
    EXPECT_EQ(pixel(backdrop, 20, 240), 0u) << "outside the box";
    EXPECT_NE(pixel(backdrop, 615, 455) | pixel(backdrop, 615, 25), 0u) << "the glow";
}

}  // namespace
