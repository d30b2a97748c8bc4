// The operations of the software renderer around its fills: face choice,
// points, lines, rectangles, textures and its two fatal failures.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "GoldenImage.h"
#include "SoftwareFrame.h"
#include "engine/scene/Lights.h"

// The memory failure test asks for an impossible allocation; the sanitizer
// must hand back null for it as a plain build does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using SoftwareOperations = SoftwareFrame;

// Colour 0 counts as untouched, so a face drawn in pure black would pass as blank too. An empty
// frame is also blank.
bool Blank(const std::vector<std::uint16_t>& frame)
{
    return std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; });
}

TEST_F(SoftwareOperations, InitSetsBoundsAndTextureConstants)
{
    EXPECT_EQ(renderer->centreX, W / 2);
    EXPECT_EQ(renderer->centreY, H / 2);
    EXPECT_EQ(renderer->GetNearZ(), 0);
    EXPECT_EQ(renderer->GetFarZ(), 4000);
    EXPECT_EQ(renderer->GetMinX(), 0);
    EXPECT_EQ(renderer->GetMaxX(), W);
    EXPECT_EQ(renderer->GetMinY(), 0);
    EXPECT_EQ(renderer->GetMaxY(), H);
    EXPECT_EQ(renderer->textureWidth, 128);
    // The three texture constants belong together: the mask 127 is 128 - 1 and wraps a coordinate
    // within a row, and the shift 7 multiplies a row number by 128.
    EXPECT_EQ(renderer->textureMaskU, 127);
    EXPECT_EQ(renderer->textureShift, 7);
    EXPECT_EQ(renderer->ReleaseTextures(0), 0);
    renderer->SetFarZ(16000);
    EXPECT_EQ(renderer->GetFarZ(), 16000);
    // The cleared depth has 16 fractional bits: 0x0F0F0F0F >> 16 is 3855. That is nearer than the
    // far distance of 4000, so a face can be accepted and still lose its farthest pixels.
    for (int i = 0; i < W * H; ++i) {
        ASSERT_EQ(renderer->depthBuffer[i], 0x0F0F0F0F);
        ASSERT_EQ(renderer->additiveMark[i], 0x0F0F0F0F);
    }
}

// A face is dropped only when its three corners are all behind the viewer or all at the far
// distance or beyond; one corner in between is enough to draw it. Culling is a separate test that
// needs its flag bit and has a tolerance, so faces turned slightly away are kept.
TEST_F(SoftwareOperations, FaceAcceptanceByDepthAndFacing)
{
    struct Case {
        const char* what;
        double za, zb, zc;
        double normalZ;
        // Multiplies the normal's z before the comparison with -0.2. With -1, a z of 0.21 becomes
        // -0.21 and is culled, while -0.21 becomes 0.21 and is kept.
        int oneSided;
        unsigned flags;
        bool drawn;
    };
    const Case cases[] = {
        {"all corners behind", -10, -20, -30, 1, 1, 0, false},
        {"one corner in front", -10, -20, 30, 1, 1, 0, true},
        {"all at the far distance", 4000, 4000, 4500, 1, 1, 0, false},
        {"from 100 to 5000", 100, 5000, 5000, 1, 1, 0, true},
        {"normal -0.2 is kept", 100, 100, 100, -0.2, 1, MESH_BACKFACE_CULL, true},
        {"normal -0.21 is culled", 100, 100, 100, -0.21, 1, MESH_BACKFACE_CULL, false},
        {"two-sided sign flips: 0.21 culled", 100, 100, 100, 0.21, -1, MESH_BACKFACE_CULL, false},
        {"two-sided sign flips: -0.21 kept", 100, 100, 100, -0.21, -1, MESH_BACKFACE_CULL, true},
        {"no cull bit, nothing culled", 100, 100, 100, -1.0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh frame for each case; pixels left by an earlier accepted face would make a
        // rejected one look drawn.
        Open(W, H);
        Face* f = F(V(0, 0, c.za), V(47, 0, c.zb), V(0, 39, c.zc));
        f->cameraNormal.z = c.normalZ;
        renderer->DrawSolid(&f, 1, nullptr, c.flags, c.oneSided);
        EXPECT_EQ(!Blank(frame), c.drawn);
    }
}

// The face is accepted because two corners lie at 100, so the depth comparison per pixel has to
// reject the far rows. At row 38 the depth is about 100 + 4900 * 38 / 39 = 4874, beyond the
// cleared 3855, although the pixel lies inside the triangle.
TEST_F(SoftwareOperations, PixelsBeyondTheClearedDepthFail)
{
    // From 100 at the top to 5000 at the bottom: rows past ~3855 stay empty.
    Face* f = F(V(0, 0, 100), V(47, 0, 100), V(0, 39, 5000));
    renderer->DrawSolid(&f, 1, nullptr, 0, 1);
    EXPECT_NE(At(1, 1), 0);
    EXPECT_EQ(At(0, 38), 0);
}

// Lighting flags pick the colour: flat takes the base colour times the light, smooth takes the
// corner colours, and neither takes the plain base colour, or the plain texel when textured. The
// additive mode then adds that result to the background instead of replacing it.
TEST_F(SoftwareOperations, ColourSourceAndRasterizerPerFlags)
{
    LightSet lights;
    OmniLight light;
    light.shadeDirection = Vector3(0, 0, 1);
    light.r = light.g = light.b = 1.0;
    lights.AddOmni(&light);
    std::vector<std::uint16_t> texels(128 * 128, Rgb(4, 8, 4));
    const int texture = AddTexture(texels);
    auto draw = [&](bool textured, unsigned flags, int additive) {
        Open(W, H);
        // The index was obtained before this Open, so the picture has to be loaded again for it to
        // name a texture in the reopened renderer.
        AddTexture(texels);
        // A background of 1 in each channel tells adding from replacing: a flat red of 5 reads 5
        // when opaque and 6 when additive.
        Fill(Rgb(1, 1, 1));
        renderer->additiveMode = additive;
        // The three corners share one colour, so interpolation gives 3, 6, 9 everywhere and the
        // expected value does not depend on the pixel sampled.
        Face* f = F(V(0, 0, 50, 3, 6, 9), V(47, 0, 50, 3, 6, 9), V(0, 39, 50, 3, 6, 9));
        f->baseR = 10;
        f->baseG = 20;
        f->baseB = 30;
        f->cameraNormal = Vector3(0, 0, 0.5);
        f->texture = texture;
        if (textured)
            renderer->DrawTextured(&f, 1, &lights, flags, 1);
        else
            renderer->DrawSolid(&f, 1, &lights, flags, 1);
        return At(2, 2);
    };
    // Face lit: base * 1.0 * 0.5.
    EXPECT_EQ(draw(false, MESH_FLAT_LIGHTING, 0), Rgb(5, 10, 15));
    EXPECT_EQ(draw(false, MESH_SMOOTH_LIGHTING, 0), Rgb(3, 6, 9));
    EXPECT_EQ(draw(false, 0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(draw(false, MESH_FLAT_LIGHTING, 1), Rgb(6, 11, 16));
    EXPECT_EQ(draw(false, MESH_SMOOTH_LIGHTING, 1), Rgb(4, 7, 10));
    EXPECT_EQ(draw(false, 0, 1), Rgb(11, 21, 31));
    // Flat light is added to the texel: 5 + 4, 10 + 8, 15 + 4.
    EXPECT_EQ(draw(true, MESH_FLAT_LIGHTING, 0), Rgb(9, 18, 19));
    // Smooth light is averaged with the texel, rounding down: 3, 7, 6. The additive case below
    // adds the background to this, giving 4, 8, 7.
    EXPECT_EQ(draw(true, MESH_SMOOTH_LIGHTING, 0), Rgb((3 + 4) / 2, (6 + 8) / 2, (9 + 4) / 2));
    EXPECT_EQ(draw(true, 0, 0), Rgb(4, 8, 4));
    EXPECT_EQ(draw(true, MESH_FLAT_LIGHTING, 1), Rgb(10, 19, 20));
    EXPECT_EQ(draw(true, MESH_SMOOTH_LIGHTING, 1), Rgb(4, 8, 7));
    EXPECT_EQ(draw(true, 0, 1), Rgb(5, 9, 5));
    // Flat lighting wins over smooth.
    EXPECT_EQ(draw(false, MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING, 0), Rgb(5, 10, 15));
}

TEST_F(SoftwareOperations, FaceWithoutLoadedTextureIsFilledLikeDrawSolid)
{
    LightSet lights;
    OmniLight light;
    light.shadeDirection = Vector3(0, 0, 1);
    lights.AddOmni(&light);
    // One texture is loaded, at index 0. These indices lie below the table, just past the loaded
    // entry, in the last of the 128 slots, and far outside the table.
    for (int index : {-1, 1, 127, 100000}) {
        for (unsigned flags : {0u, unsigned(MESH_FLAT_LIGHTING), unsigned(MESH_SMOOTH_LIGHTING)}) {
            SCOPED_TRACE(std::to_string(index) + " " + std::to_string(flags));
            Open(W, H);
            AddTexture(Bands());
            Face* f = F(V(2, 1, 50, 31, 0, 0), V(45, 8, 70, 0, 31, 0), V(6, 38, 90, 0, 0, 31));
            f->texture = index;
            f->cameraNormal = Vector3(0, 0, 1);
            renderer->DrawTextured(&f, 1, &lights, flags, 1);
            // A copy is needed because the second drawing reuses the same frame.
            const std::vector<std::uint16_t> textured = frame;
            Open(W, H);
            Face* g = F(V(2, 1, 50, 31, 0, 0), V(45, 8, 70, 0, 31, 0), V(6, 38, 90, 0, 0, 31));
            g->cameraNormal = Vector3(0, 0, 1);
            renderer->DrawSolid(&g, 1, &lights, flags, 1);
            EXPECT_EQ(textured, frame);
            // Two empty frames would also be equal, so the comparison counts only if something was
            // drawn.
            EXPECT_FALSE(Blank(frame));
        }
    }
}

// Names are compared with case, and a repeated name returns its first index without using another
// slot.
TEST_F(SoftwareOperations, LoadTextureGivesOneIndexPerName)
{
    EXPECT_EQ(renderer->LoadTexture("stone"), 0);
    EXPECT_EQ(renderer->LoadTexture("Stone"), 1);
    EXPECT_EQ(renderer->LoadTexture("stone"), 0);
    EXPECT_EQ(renderer->textureCount, 2);
    EXPECT_STREQ(renderer->textures[1].name, "Stone");
    // If a long name were shortened when stored but compared whole, the second call would not find
    // it and would return 3.
    const std::string longName(300, 'x');
    EXPECT_EQ(renderer->LoadTexture(longName.c_str()), 2);
    EXPECT_EQ(renderer->LoadTexture(longName.c_str()), 2);
}

TEST_F(SoftwareOperations, TheHundredAndTwentyNinthTextureEndsTheProcess)
{
    for (int i = 0; i < 128; ++i)
        renderer->LoadTexture(("t" + std::to_string(i)).c_str());
    // A full table still answers for a name it holds, so the search has to come before the check
    // for a free slot.
    EXPECT_EQ(renderer->LoadTexture("t5"), 5);
    // The exit happens in a child process, which lets the test program go on; both the exit code
    // and the message on standard error must match.
    EXPECT_EXIT(renderer->LoadTexture("one too many"), ::testing::ExitedWithCode(25), "Too many textures");
}

TEST_F(SoftwareOperations, InitWithoutMemoryEndsTheProcess)
{
    // This is 2^40 pixels, more than a 32-bit int can count. A depth cell holds at least 32 bits,
    // so one buffer would take 4 TiB.
    UseColourFormat565(1 << 20, 1 << 20);
    // Init takes no size argument, so a separate renderer picks up the huge size just set; the
    // fixture's own is already initialised.
    SoftwareRenderer big;
    EXPECT_EXIT(big.Init(), ::testing::ExitedWithCode(26), "Not enough memory for the depth buffers");
}

TEST_F(SoftwareOperations, PointsAtTheScreenEdges)
{
    Vertex* points[] = {V(0, 0, 10), V(W - 1, H - 1, 10), V(W, 5, 10), V(5, H, 10), V(-1, 5, 10),
                        V(7, -1, 10), V(9, 9, -10), V(11, 11, 10)};
    for (Vertex* p : points)
        p->litColour = WHITE565;
    // Red as base against white as lit colour shows which one is read: under the smooth flag this
    // point must come out white.
    points[7]->baseR = 31;  // base colour when unlit
    points[7]->baseG = 0;
    points[7]->baseB = 0;
    renderer->DrawPoints(points, 8, nullptr, MESH_SMOOTH_LIGHTING);
    int drawn = 0;
    for (std::uint16_t p : frame)
        drawn += p != 0;
    // Five points miss the screen by one pixel or lie behind the viewer. The first, the second and
    // the last remain.
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(At(0, 0), WHITE565);
    EXPECT_EQ(At(W - 1, H - 1), WHITE565);
    EXPECT_EQ(At(11, 11), WHITE565);
    // A nearer unlit point replaces it; a farther one does not.
    Vertex* nearer = V(11, 11, 5);
    nearer->baseR = 31;
    nearer->baseG = nearer->baseB = 0;
    renderer->DrawPoints(&nearer, 1, nullptr, 0);
    EXPECT_EQ(At(11, 11), Rgb(31, 0, 0));
    Vertex* farther = V(11, 11, 8);
    farther->litColour = Rgb(0, 0, 31);
    renderer->DrawPoints(&farther, 1, nullptr, MESH_FLAT_LIGHTING);
    EXPECT_EQ(At(11, 11), Rgb(31, 0, 0));
    // Additive points add and write no depth.
    renderer->BeginAdditive();
    Vertex* added = V(11, 11, 1);
    // Blue alone leaves the red visible, and the second add must not carry out of the blue bits:
    // 31 + 31 does not fit in five.
    added->litColour = Rgb(0, 0, 31);
    renderer->DrawPoints(&added, 1, nullptr, MESH_FLAT_LIGHTING);
    renderer->DrawPoints(&added, 1, nullptr, MESH_FLAT_LIGHTING);
    renderer->EndAdditive();
    EXPECT_EQ(At(11, 11), Rgb(31, 0, 31));
    // Still the depth 5 of the nearer opaque point, with 16 fractional bits. Had the additive
    // points at depth 1 written theirs, this would be 1 << 16.
    EXPECT_EQ(renderer->depthBuffer[11 + 11 * W], 5 << 16);
}

TEST_F(SoftwareOperations, LinesAtTheScreenEdgesMatchTheReference)
{
    // A patterned background makes added lines differ from replaced ones in the picture.
    Checker();
    const unsigned white = 0xFFFFFF;
    renderer->DrawLine(V(-10, 0, 10), V(60, 0, 10), white);
    renderer->DrawLine(V(W - 1, -5, 10), V(W - 1, 50, 10), Rgb(31, 0, 0));
    renderer->DrawLine(V(-20, -20, 10), V(70, 50, 10), Rgb(0, 63, 0));
    renderer->DrawLine(V(3, H - 1, 10), V(30, H + 40, 10), Rgb(0, 0, 31));
    renderer->DrawLine(V(10, 10, 10), V(12, 30, 10), white);  // steep
    renderer->DrawLine(V(40, 3, 10), V(40, 3, 10), white);    // one pixel
    renderer->AddLine(V(0, 20, 10), V(47, 25, 10), Rgb(20, 20, 20));
    // The ends are swapped, so the picture also shows whether both directions cover the same
    // pixels. The doubled 20 gives 40, past the limit of 31 in red and blue but within green's 63.
    renderer->AddLine(V(47, 25, 10), V(0, 20, 10), Rgb(20, 20, 20));  // twice: adds twice
    EXPECT_EQ(CompareWithGolden("lines_edges", frame.data(), W, H), "");
}

TEST_F(SoftwareOperations, LinesWithEndsBehindTheViewer)
{
    for (int additive : {0, 1}) {
        SCOPED_TRACE(additive);
        Open(W, H);
        renderer->additiveMode = additive;
        // The face serves only as a holder for three vertices behind the viewer; it is never drawn
        // itself.
        Face* both = F(V(2, 2, -10), V(40, 30, -20), V(2, 30, -30));
        auto line = [&](Vertex* a, Vertex* b) {
            additive ? renderer->AddLine(a, b, WHITE565) : renderer->DrawLine(a, b, WHITE565);
        };
        line(both->a, both->b);
        EXPECT_TRUE(Blank(frame));
        // One end behind the viewer does not shorten the line: both end pixels are set. On a black
        // frame, adding white equals writing it, so both modes share the expected values.
        line(V(2, 2, -10), V(40, 30, 20));
        EXPECT_EQ(At(2, 2), WHITE565);
        EXPECT_EQ(At(40, 30), WHITE565);
    }
}

TEST_F(SoftwareOperations, WireframeEdgesInBothModes)
{
    Face* f = F(V(2, 2, 50), V(40, 6, 50), V(10, 35, 50));
    f->baseR = 31;
    f->baseG = 0;
    f->baseB = 0;
    renderer->DrawWireframe(&f, 1, nullptr, 0, 1);
    EXPECT_EQ(At(2, 2), Rgb(31, 0, 0));
    EXPECT_EQ(At(40, 6), Rgb(31, 0, 0));
    EXPECT_EQ(At(10, 35), Rgb(31, 0, 0));
    // This point lies inside the triangle, so it would be red if the face were filled.
    EXPECT_EQ(At(20, 10), 0);
    // Additive: every edge adds, so the corners (on two edges) add twice.
    Fill(0);
    f->baseR = 4;
    renderer->BeginAdditive();
    renderer->DrawWireframe(&f, 1, nullptr, 0, 1);
    EXPECT_EQ(At(2, 2), Rgb(8, 0, 0));
    EXPECT_EQ(At(40, 6), Rgb(8, 0, 0));
}

TEST_F(SoftwareOperations, FillRectIsAlwaysAdditiveAndAddsOncePerFrame)
{
    Fill(Rgb(1, 2, 3));
    renderer->FillRect(4, 5, 40, 30, Rgb(2, 4, 6));
    // The second call must change nothing, because a pixel accepts this kind of adding once per
    // frame: 1 + 2 stays 3 instead of becoming 5.
    renderer->FillRect(4, 5, 40, 30, Rgb(2, 4, 6));
    // The right column 40 belongs to the rectangle, but the bottom row 30 does not.
    for (int y = 5; y <= 29; ++y)
        for (int x = 4; x <= 40; ++x)
            ASSERT_EQ(At(x, y), Rgb(3, 6, 9)) << x << "," << y;
    EXPECT_EQ(At(4, 5), Rgb(3, 6, 9));
    EXPECT_EQ(At(40, 29), Rgb(3, 6, 9));
    // The rectangle is filled as two triangles; a pixel counted in both would read 5, 10, 15.
    EXPECT_EQ(At(22, 17), Rgb(3, 6, 9));  // on the shared diagonal
    EXPECT_EQ(At(3, 5), Rgb(1, 2, 3));
    EXPECT_EQ(At(22, 30), Rgb(1, 2, 3));
    // Hidden where an opaque surface sits in front of depth 0.
    Open(W, H);
    // At (1, 1) this face has a depth of about -5 + 15 / 39 = -4.6, in front of the rectangle's 0.
    Face* near = F(V(0, 0, -5), V(47, 0, -5), V(0, 39, 10));
    renderer->FillFlat(near, Rgb(0, 1, 0));
    renderer->FillRect(0, 0, 10, 10, Rgb(2, 0, 0));
    EXPECT_EQ(At(1, 1), Rgb(0, 1, 0));
}

TEST_F(SoftwareOperations, DrawTextWithoutVideoIsSkipped)
{
    // The text colour is not zero, so a glyph pixel written to the frame would show in the check
    // below.
    renderer->DrawText(2, 2, "hello", 0xFFFFFF);
    EXPECT_TRUE(Blank(frame));
}

}  // namespace
