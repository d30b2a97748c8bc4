// Frames drawn by Direct3DRenderer on the OpenGL device (Mesa's llvmpipe under
// a virtual X server), read back from the video object's back buffer.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Direct3DTestSupport.h"
#include "bench/support/StandardScene.h"
#include "support/KeptPictures.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "../software/GoldenImage.h"

using d3dtest::MakeFace;

namespace {

// The back buffer as the screen would show it, 5:6:5.
std::vector<std::uint16_t> BackBuffer()
{
    platform::SurfaceDesc desc;
    EXPECT_EQ(platform::LockSurface(kelVideo.backBuffer, &desc), 0);
    const auto* p = static_cast<const std::uint16_t*>(desc.bits);
    std::vector<std::uint16_t> frame(p, p + kelVideo.width * kelVideo.height);
    platform::UnlockSurface(kelVideo.backBuffer);
    return frame;
}

void Save(const std::string& name, const std::vector<std::uint16_t>& frame)
{
    KeepPicture("direct3d", name, platform::RgbFrom565(frame.data(), kelVideo.width, kelVideo.height));
}

int Red(std::uint16_t p) { return p >> 11; }
int Green(std::uint16_t p) { return (p >> 5) & 0x3F; }
int Blue(std::uint16_t p) { return p & 0x1F; }

class Direct3DPictureTest : public Direct3DTest {
protected:
    LightSet lights;
};

TEST_F(Direct3DPictureTest, BackgroundIsCopiedAndAdditiveFacesAddWithoutHidingWhatFollows)
{
    Direct3DRenderer& r = StartRenderer();
    // A background with every channel in use: a gradient by rows and columns.
    KelSurface* picture = kelVideo.CreateSurface(640, 480, nullptr);
    platform::SurfaceDesc desc;
    ASSERT_EQ(platform::LockSurface(picture, &desc), 0);
    auto* bg = static_cast<std::uint16_t*>(desc.bits);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            bg[y * 640 + x] = static_cast<std::uint16_t>(((x / 24) << 11) | ((y / 8) << 5) | ((x + y) / 40 % 32));
    const std::vector<std::uint16_t> background(bg, bg + 640 * 480);
    platform::UnlockSurface(picture);
    r.SetBackground(picture);

    r.BeginFrame();
    r.EndFrame();
    const std::vector<std::uint16_t> copied = BackBuffer();
    Save("background", copied);
    EXPECT_EQ(copied, background) << "the copy is pixel-exact";

    // An opaque square far away, then (additive) a nearer square over half of
    // it adding 0x30 to each 8-bit channel, then an opaque square behind the
    // additive one: the additive face writes no depth, so it hides nothing.
    Vertex v[12];
    auto square = [&](int i, int x0, int y0, int x1, int y1, double z) {
        v[i] = Projected(x0 - 320, y0 - 240, z);
        v[i + 1] = Projected(x1 - 320, y0 - 240, z);
        v[i + 2] = Projected(x1 - 320, y1 - 240, z);
        v[i + 3] = Projected(x0 - 320, y1 - 240, z);
    };
    square(0, 100, 100, 300, 300, 2000);  // opaque, far
    square(4, 200, 150, 400, 250, 500);   // additive, near
    square(8, 350, 100, 450, 300, 1000);  // opaque, drawn after, behind the additive one
    std::vector<Face> faces;
    for (int i : {0, 4, 8}) {
        faces.push_back(MakeFace(&v[i], &v[i + 1], &v[i + 2], 0, 0, 0));
        faces.push_back(MakeFace(&v[i], &v[i + 2], &v[i + 3], 0, 0, 0));
    }
    for (int i : {0, 1})
        faces[i].baseR = 200, faces[i].baseG = 40, faces[i].baseB = 40;
    for (int i : {2, 3})
        faces[i].baseR = faces[i].baseG = faces[i].baseB = 0x30;
    for (int i : {4, 5})
        faces[i].baseR = 20, faces[i].baseG = 40, faces[i].baseB = 200;
    Face* list[6];
    for (int i = 0; i < 6; ++i)
        list[i] = &faces[i];

    r.BeginFrame();
    r.DrawSolid(list, 2, &lights, MESH_SOLID, 1);
    r.BeginAdditive();
    r.DrawSolid(list + 2, 2, &lights, MESH_SOLID, 1);
    r.EndAdditive();
    r.DrawSolid(list + 4, 2, &lights, MESH_SOLID, 1);
    r.EndFrame();
    const std::vector<std::uint16_t> frame = BackBuffer();
    Save("additive", frame);

    // Measure: each 5:6:5 channel within one step of the exact sum, saturated.
    auto expectAdded = [&](int x, int y, std::uint16_t under) {
        const std::uint16_t p = frame[y * 640 + x];
        const int r8 = std::min(255, (Red(under) * 255 + 15) / 31 + 0x30);
        const int g8 = std::min(255, (Green(under) * 255 + 31) / 63 + 0x30);
        const int b8 = std::min(255, (Blue(under) * 255 + 15) / 31 + 0x30);
        EXPECT_NEAR(Red(p), r8 * 31 / 255.0, 1.0) << x << "," << y;
        EXPECT_NEAR(Green(p), g8 * 63 / 255.0, 1.0) << x << "," << y;
        EXPECT_NEAR(Blue(p), b8 * 31 / 255.0, 1.0) << x << "," << y;
    };
    const std::uint16_t far = static_cast<std::uint16_t>(((200 * 31 / 255) << 11) | ((40 * 63 / 255) << 5) | (40 * 31 / 255));
    for (int y : {160, 200, 240})
        for (int x : {210, 250, 290})
            expectAdded(x, y, frame[120 * 640 + 150]);  // over the far square
    for (int y : {160, 240})
        for (int x : {310, 340})
            expectAdded(x, y, background[y * 640 + x]);  // over the background
    // The opaque square drawn after the additive one, though farther, covers it.
    for (int y : {160, 240})
        EXPECT_EQ(frame[y * 640 + 390], frame[120 * 640 + 400]) << y;
    EXPECT_GT(Blue(frame[200 * 640 + 390]), 20);
    EXPECT_NEAR(Red(frame[120 * 640 + 150]), Red(far), 1);
    EXPECT_EQ(frame[50 * 640 + 50], background[50 * 640 + 50]);
    EXPECT_EQ(frame[400 * 640 + 600], background[400 * 640 + 600]);
    platform::ReleaseSurface(picture);
}

// A wall receding to the right: its left edge at depth 100, its right edge at
// 400, as a flat rectangle in front of the camera projects. The texture is
// black on its left half and white on its right half. Perspective-correct
// texturing puts the middle of the texture where 1/z is interpolated to
// rhwLeft / (rhwLeft + rhwRight) = 0.8 of the way across; affine texturing
// puts it half-way.
TEST_F(Direct3DPictureTest, PerspectiveCorrectTexturingDiffersVisiblyFromAffine)
{
    Direct3DRenderer& r = StartRenderer();
    const std::string name =
        WritePicture("halves", 64, 64, [](int x, int) { return x < 32 ? 0x000000u : 0xFFFFFFu; });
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
    // The edge from black to white along the middle row, in pixels from the
    // left edge (the first few pixels are left out: there bilinear filtering
    // reaches round to the texture's far, white column).
    auto edge = [&](const std::vector<std::uint16_t>& frame) {
        for (int x = 320 + left + 4; x < 320 + right; ++x)
            if (Green(frame[240 * 640 + x]) >= 32)
                return x - (320 + left);
        return -1;
    };
    const int span = right - left;

    r.BeginFrame();
    r.DrawTextured(list, 2, &lights, MESH_TEXTURED, 1);
    r.EndFrame();
    const std::vector<std::uint16_t> perspective = BackBuffer();
    Save("perspective", perspective);

    r.device->SetRenderState(platform::RenderState::TexturePerspective, 0);
    r.BeginFrame();
    r.DrawTextured(list, 2, &lights, MESH_TEXTURED, 1);
    r.EndFrame();
    const std::vector<std::uint16_t> affine = BackBuffer();
    Save("affine", affine);

    // Measure: the edge within 3 pixels of where each rule puts it (bilinear
    // filtering blurs it by about one texel, 1.6 pixels here).
    EXPECT_NEAR(edge(perspective), 0.8 * span, 3);
    EXPECT_NEAR(edge(affine), 0.5 * span, 3);
    int differing = 0;
    for (std::size_t i = 0; i < perspective.size(); ++i)
        differing += perspective[i] != affine[i];
    EXPECT_GT(differing, 10000);
}

TEST_F(Direct3DPictureTest, FillRectWithItsZeroReciprocalDepthIsStillDrawn)
{
    Direct3DRenderer& r = StartRenderer();
    r.BeginFrame();
    r.FillRect(100, 50, 300, 150, 0x00FF00);
    r.EndFrame();
    const std::vector<std::uint16_t> frame = BackBuffer();
    Save("fillrect", frame);
    EXPECT_EQ(frame[100 * 640 + 200], 0x07E0);
    EXPECT_EQ(frame[50 * 640 + 100], 0x07E0);
    EXPECT_EQ(frame[149 * 640 + 299], 0x07E0);
    EXPECT_EQ(frame[150 * 640 + 200], 0);
    EXPECT_EQ(frame[100 * 640 + 300], 0);
}

// The shared standard scene (eight lit, textured, back-face-culled spheres)
// over a stretched background picture, drawn by the software renderer and by
// Direct3DRenderer in one process. They differ by design: the software
// renderer works in 5:6:5 with 128 x 128 point-sampled textures and its own
// edge rules; the 3-D device in 8:8:8 with 256 x 256 bilinear textures.
TEST_F(Direct3DPictureTest, StandardSceneIsCloseToTheSoftwareRenderersPicture)
{
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ASSERT_TRUE(standard_scene::WriteCheckerPicture(std::string(standard_scene::TEXTURE_NAME) + ".bmp"));
    ASSERT_TRUE(standard_scene::WriteSkyPicture("sky.bmp"));
    StartVideo();
    kelVideo.LoadBitmap(kelVideo.screen1, "sky.bmp");

    std::vector<std::uint16_t> software;
    {
        SoftwareRenderer soft;
        standard_scene::StandardScene scene;
        scene.Build(&soft);
        scene.world.SetBackground(kelVideo.screen1);
        scene.Frame();
        software = BackBuffer();
        for (int i = 0; i < soft.textureCount; ++i)
            platform::ReleaseSurface(soft.textures[i].surface);
    }
    Save("scene_software", software);

    renderer = std::make_unique<Direct3DRenderer>();
    World::rendererBound = 0;  // a world binds one renderer per process; this test has two
    standard_scene::StandardScene scene;  // built after Init: colours from the 8:8:8 maxima
    scene.Build(renderer.get());
    scene.world.SetBackground(kelVideo.screen1);
    scene.Frame();
    const std::vector<std::uint16_t> hardware = BackBuffer();
    Save("scene_direct3d", hardware);

    // Measure, in two parts. Coverage: a pixel is covered when it is not the
    // background pixel (both renderers copy the background exactly, by the
    // same stretch); the two coverages may disagree on at most 2% of the
    // frame (edge rules and texel positions differ). Colour: over pixels both
    // cover, the mean per-channel difference in 8-bit levels stays below 64 (about 50 measured):
    // the software renderer averages texel and light ((c + t) / 2 in 5:6:5,
    // green on 5 of its 6 bits) where the device multiplies them (c x t in
    // 8:8:8), so a close match is not expected, but a wrong texture, lighting
    // or culling is far beyond it.
    std::vector<std::uint16_t> background;
    {
        renderer->BeginFrame();
        renderer->EndFrame();
        background = BackBuffer();
    }
    int disagree = 0, both = 0;
    double sum = 0;
    for (std::size_t i = 0; i < software.size(); ++i) {
        const std::uint16_t s = software[i], h = hardware[i];
        const bool softCovers = s != background[i], hardCovers = h != background[i];
        disagree += softCovers != hardCovers;
        if (!softCovers || !hardCovers)
            continue;
        ++both;
        sum += std::abs(Red(s) - Red(h)) * 255 / 31 + std::abs(Green(s) - Green(h)) * 255 / 63 +
               std::abs(Blue(s) - Blue(h)) * 255 / 31;
    }
    const double disagreeShare = double(disagree) / software.size();
    const double mean = sum / (3.0 * both);
    std::printf("standard scene: coverage differs on %.2f%% of pixels; %d pixels covered by both, mean "
                "difference %.1f levels\n", 100 * disagreeShare, both, mean);
    EXPECT_GT(both, 90000);
    EXPECT_LT(disagreeShare, 0.02);
    EXPECT_LT(mean, 64.0);
}

}  // namespace
