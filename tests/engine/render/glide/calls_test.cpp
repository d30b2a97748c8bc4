// What GlideRenderer asks of the 3-D board, call by call, seen through the
// recording board.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GlideTestSupport.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/Surfaces.h"
#include "support/ManyFaces.h"
#include "support/RecordingGlideBoard.h"
#include "tools/Globals.h"

using namespace platform;

namespace {

using Args = std::vector<std::int64_t>;

// The fixture puts a recorder where the renderer expects the 3-D board, so a test runs the
// renderer and compares board.calls with what it expects. The usual order is StartRenderer, any
// loading, Forget, the operation under test, then the checks; without Forget the calls of start-up
// and loading would be counted too.
class GlideCallsTest : public GlideTest {
protected:
    RecordingGlideBoard board;
    // No test here puts a light in the set, and the flat-lit cases depend on that: they expect a
    // constant colour of 0.
    LightSet lights;

    void SetUp() override
    {
        GlideTest::SetUp();
        // The recorder must be in place before the test body runs, because the first board calls
        // already come from Init inside StartRenderer.
        SetGlideBoard(&board);
    }
    void TearDown() override
    {
        GlideTest::TearDown();
        // The renderer belongs to the base class and so is destroyed after board, a member of this
        // one. The pointer to board therefore has to be withdrawn here, before either goes.
        SetGlideBoard(nullptr);
    }

    // The calls from now on.
    void Forget() { board.calls.clear(); }

    // Keeps only the arguments, so that all calls of one operation can be compared in a single
    // check. An operation that was not called gives an empty list.
    std::vector<Args> ArgsOf(const std::string& op) const
    {
        std::vector<Args> found;
        for (const BoardCall& call : board.CallsOf(op))
            found.push_back(call.args);
        return found;
    }

    // The calls that set the colour path, in order, without their draws.
    std::vector<std::string> CombineCalls() const
    {
        // Each call becomes its name and its arguments parted by spaces, such as
        // "guTexCombineFunction 0 1". Texture source, cull and triangle calls are passed over, so
        // the expected lists hold nothing but the colour path.
        std::vector<std::string> found;
        for (const BoardCall& call : board.calls) {
            if (call.op != "guColorCombineFunction" && call.op != "grColorCombine" && call.op != "guTexCombineFunction" &&
                call.op != "grConstantColorValue")
                continue;
            std::string text = call.op;
            for (std::int64_t a : call.args)
                text += " " + std::to_string(a);
            found.push_back(text);
        }
        return found;
    }
};

TEST_F(GlideCallsTest, InitOpensTheBoardThenSetsDepthAndTextureStateInOrder)
{
    GlideRenderer& r = StartRenderer();
    // The argument checks below go by position in this list, so a call added to Init moves the
    // index of each one after it.
    const std::vector<std::string> expected{
        "grGlideInit",      "grSstQueryHardware", "grSstSelect",     "grSstWinOpen",
        "grClipWindow",     "grDepthBufferMode",  "grDepthBufferFunction", "grDepthMask",
        "grBufferClear",    "grTexFilterMode",    "grTexClampMode",  "grTexMipMapMode"};
    EXPECT_EQ(board.Ops(), expected);
    EXPECT_EQ(board.calls[2].args, Args{0});
    // 640 x 480 is resolution 7, at 60 Hz, ARGB, upper-left origin, two colour buffers and no auxiliary one.
    EXPECT_EQ(board.calls[3].args, (Args{7, 0, 0, 0, 2, 0}));
    EXPECT_EQ(board.calls[3].object, kelVideo.primary);
    // The clip window takes the size less one, 639 and 479, while GetMaxX and GetMaxY below give
    // the full 640 and 480.
    EXPECT_EQ(board.calls[4].args, (Args{0, 0, 639, 479}));
    EXPECT_EQ(board.calls[5].args, Args{GR_DEPTHBUFFER_WBUFFER});
    // With GR_CMP_LESS the smaller depth wins, which is why the clear below fills the depth buffer
    // with 0xFFFF, the largest 16-bit value: whatever is drawn first at a smaller depth then
    // passes.
    EXPECT_EQ(board.calls[6].args, Args{GR_CMP_LESS});
    EXPECT_EQ(board.calls[7].args, Args{FXTRUE});
    EXPECT_EQ(board.calls[8].args, (Args{0, 0, 0xFFFF}));
    EXPECT_EQ(board.calls[9].args, (Args{GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR}));
    EXPECT_EQ(board.calls[10].args, (Args{GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP}));
    EXPECT_EQ(board.calls[11].args, (Args{GR_TMU0, GR_MIPMAP_DISABLE, FXFALSE}));

    EXPECT_EQ(r.centreX, 320);
    EXPECT_EQ(r.centreY, 240);
    EXPECT_EQ(r.GetMaxX(), 640);
    EXPECT_EQ(r.GetMaxY(), 480);
    EXPECT_EQ(r.GetFarZ(), 10000);
    EXPECT_EQ(r.GetMinX() + r.GetMinY() + r.GetNearZ(), 0);
    // No texture has the index -1, so the first textured face finds a difference and sets its
    // source.
    EXPECT_EQ(r.currentTexture, -1);
    EXPECT_EQ(kelVideo.mode, VideoMode::Glide);
    // The renderer's colours are 8:8:8, with red from bit 16 and a maximum of 255. The display's
    // pixels are 5:6:5, with red from bit 11, and displayRedShift describes those.
    EXPECT_EQ(kelVideo.redShift, 16);
    EXPECT_EQ(kelVideo.maxB, 255);
    EXPECT_EQ(kelVideo.displayRedShift, 11);

    // The video object shows the frame with the board's swap, and closes it.
    Forget();
    kelVideo.Flip();
    kelVideo.Restore();
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grBufferSwap", "grGlideShutdown"}));
    // The argument is the swap interval: the swap waits for one vertical retrace.
    EXPECT_EQ(board.calls[0].args, Args{1});
}

TEST_F(GlideCallsTest, FramesClearColourAndFarthestDepthAndEndWithNothing)
{
    GlideRenderer& r = StartRenderer();
    Forget();
    r.BeginFrame();
    r.EndFrame();
    // The one clear belongs to BeginFrame. EndFrame adds no call, since showing the frame is left
    // to kelVideo.Flip.
    EXPECT_EQ(board.Ops(), std::vector<std::string>{"grBufferClear"});
    EXPECT_EQ(board.calls[0].args, (Args{0, 0, 0xFFFF}));
}

// The texture's side is the bitmap's width up to a power of two, whatever
// its height, and sets the level of detail of both ends.
TEST_F(GlideCallsTest, TextureSizeAndLevelOfDetailComeFromTheBitmapsWidthAlone)
{
    GlideRenderer& r = StartRenderer();
    // The level of detail is 8 less the power of two of the side: 256 gives 0, 32 gives 8 - 5 = 3
    // and 1 gives 8. A width of 129 goes up to 256 and an exact 256 stays, but 300 gives 256 as
    // well, because the side is capped there.
    struct Case {
        int width, height, side, lod;
    } cases[] = {{100, 7, 128, 1}, {300, 40, 256, 0}, {256, 256, 256, 0}, {129, 1, 256, 0}, {65, 65, 128, 1},
                 {33, 2, 64, 2},   {17, 3, 32, 3},   {9, 90, 16, 4},    {5, 5, 8, 5},      {3, 3, 4, 6},
                 {2, 9, 2, 7},     {1, 5, 1, 8}};
    int index = 0;
    for (const Case& k : cases) {
        // The name holds only the width, so the widths in the table must differ. A repeated one
        // would count as already loaded and give its old index instead of the next.
        const std::string name = WriteGreyPicture("w" + std::to_string(k.width), k.width, k.height);
        Forget();
        ASSERT_EQ(r.LoadTexture(name.c_str()), index) << k.width;
        const GlideTexture& t = r.textures[index++];
        EXPECT_EQ(t.size, k.side) << k.width;
        EXPECT_EQ(t.info.smallLod, k.lod) << k.width;
        EXPECT_EQ(t.info.largeLod, k.lod) << k.width;
        EXPECT_EQ(t.info.aspectRatio, GR_ASPECT_1x1);
        EXPECT_EQ(t.surface->width, k.side);
        EXPECT_EQ(t.surface->height, k.side);
        const auto downloads = board.CallsOf("grTexDownloadMipMap");
        ASSERT_EQ(downloads.size(), 1u);
        // The address downloaded to equals t.address because this test leaves the board's lowest
        // address alone. The packing test below sets one and finds it added.
        EXPECT_EQ(downloads[0].args, (Args{GR_TMU0, t.address, 3, k.lod, k.lod, GR_ASPECT_1x1, GR_TEXFMT_RGB_565}));
        EXPECT_EQ(downloads[0].object, t.pixels);
        // Two bytes a texel, on 8-byte steps.
        EXPECT_EQ(t.memorySize, std::max(8, k.side * k.side * 2)) << k.width;
    }
}

// 5:5:5 texels for a display red shift of 10, 5:6:5 for 11 and for any
// other (a layout the platform lacks, set over the display's).
struct TexelCase {
    const char* layout;
    // 0 keeps the shift that start-up derived from the layout.
    int redShift;
    int format;
};

class GlideTexelFormatTest : public GlideCallsTest, public testing::WithParamInterface<TexelCase> {};

TEST_P(GlideTexelFormatTest, FollowsTheDisplaysRedShift)
{
    const TexelCase k = GetParam();
    GlideRenderer& r = StartRenderer(k.layout);
    // The override goes in after start-up has set the display's own shift and before LoadTexture
    // picks the format. Layout 555 with shift 16 gives 5:6:5 texels, which shows that the shift
    // decides and not the layout.
    if (k.redShift)
        kelVideo.displayRedShift = k.redShift;
    const int index = r.LoadTexture(WriteGreyPicture("texels", 16).c_str());
    EXPECT_EQ(r.textures[index].info.format, k.format);
}

INSTANTIATE_TEST_SUITE_P(Displays, GlideTexelFormatTest,
                         testing::Values(TexelCase{"555", 0, GR_TEXFMT_ARGB_1555}, TexelCase{"565", 0, GR_TEXFMT_RGB_565},
                                         TexelCase{"555", 16, GR_TEXFMT_RGB_565}),
                         [](const testing::TestParamInfo<TexelCase>& info) {
                             // Names must be unique within the suite and may not hold spaces or
                             // signs. The layout alone would not do, as 555 comes twice, so the
                             // shift is added: "Display555RedShift16".
                             return std::string("Display") + info.param.layout + "RedShift" +
                                    std::to_string(info.param.redShift);
                         });

TEST_F(GlideCallsTest, TexturesArePackedFromTheLowestAddressAndEachNameIsDownloadedOnce)
{
    // A lowest address other than 0 tells the two kinds of address apart: textures[n].address
    // counts from 0, while the download goes to the board's lowest address plus that offset.
    board.textureMinAddress = 0x10000;
    GlideRenderer& r = StartRenderer();
    const std::string big = WriteGreyPicture("big", 200);
    const std::string small = WriteGreyPicture("small", 16);
    Forget();
    EXPECT_EQ(r.LoadTexture(big.c_str()), 0);
    EXPECT_EQ(r.LoadTexture(small.c_str()), 1);
    std::remove((big + ".bmp").c_str());  // a second load would now fail
    // The name is found in the table, so the same index comes back and only the reference count
    // rises. The download count below stays at two for three loads.
    EXPECT_EQ(r.LoadTexture(big.c_str()), 0);
    EXPECT_EQ(r.textures[0].refCount, 2);
    EXPECT_EQ(r.textures[1].refCount, 1);
    EXPECT_EQ(r.textureCount, 2);
    EXPECT_STREQ(r.textures[1].name, small.c_str());

    EXPECT_EQ(r.textures[0].address, 0);
    // A width of 200 gives side 256, so the first texture takes 256 x 256 x 2 = 131072 bytes and
    // the second starts right behind it. Its own 16 x 16 x 2 = 512 bytes bring the next free
    // address to 131584.
    EXPECT_EQ(r.textures[1].address, 256 * 256 * 2);
    EXPECT_EQ(r.nextTextureAddress, 256 * 256 * 2 + 16 * 16 * 2);
    const auto downloads = board.CallsOf("grTexDownloadMipMap");
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].args[1], 0x10000);
    EXPECT_EQ(downloads[1].args[1], 0x10000 + 256 * 256 * 2);

    // The texels went to the surface in the display's layout, scaled to the side.
    EXPECT_EQ(static_cast<const std::uint16_t*>(r.textures[1].pixels)[15 * 16 + 15],
              static_cast<std::uint16_t>((0x80 >> 3) << 11 | (0x80 >> 2) << 5 | (0x80 >> 3)));
}

TEST_F(GlideCallsTest, ReleaseTexturesWithAnyIndexEmptiesTheTableAndMemory)
{
    GlideRenderer& r = StartRenderer();
    const std::string first = WriteGreyPicture("first", 256);
    const std::string second = WriteGreyPicture("second", 32);
    r.LoadTexture(first.c_str());
    r.LoadTexture(second.c_str());
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Face face = MakeFace(&a, &b, &c, 1, 2, 3);
    face.texture = 0;
    Face* list[] = {&face};
    // Drawing makes index 0 the current texture. If the release left that in place, the new
    // texture 0 loaded later would look as if it were already set, and the last draw would make no
    // grTexSource call.
    r.DrawTextured(list, 1, &lights, MESH_TEXTURED, 1);
    EXPECT_EQ(r.currentTexture, 0);

    // 57 is no index in a table of two, and the table is emptied all the same.
    EXPECT_EQ(r.ReleaseTextures(57), 1);
    EXPECT_EQ(r.textureCount, 0);
    EXPECT_EQ(r.nextTextureAddress, 0);
    Forget();
    EXPECT_EQ(r.LoadTexture(second.c_str()), 0);
    EXPECT_EQ(ArgsOf("grTexDownloadMipMap")[0][1], 0) << "the lowest address again";
    EXPECT_EQ(r.textures[0].refCount, 1);

    // Index 0 is now another texture at the same address, with another size:
    // its first face sets it as the source.
    Forget();
    r.DrawTextured(list, 1, &lights, MESH_TEXTURED, 1);
    const auto sources = ArgsOf("grTexSource");
    ASSERT_EQ(sources.size(), 1u);
    // After the address 0, the last two of the three 3s are the levels of detail. The second
    // picture is 32 wide, so they are 8 - 5 = 3; the first, 256 wide, would have given 0.
    EXPECT_EQ(sources[0], (Args{GR_TMU0, 0, 3, 3, 3, GR_ASPECT_1x1, GR_TEXFMT_RGB_565}));
}

TEST_F(GlideCallsTest, TheTextureSourceChangesOnlyForVisibleFacesOfAnotherTexture)
{
    board.textureMinAddress = 0x100;
    GlideRenderer& r = StartRenderer();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(r.LoadTexture(WriteGreyPicture("t" + std::to_string(i), 64).c_str()), i);
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Vertex far1 = Projected(0, 0, 20000), far2 = Projected(9, 0, 20000), far3 = Projected(0, 9, 20000);
    Face f1 = MakeFace(&a, &b, &c, 1, 2, 3), f2 = f1, hidden = MakeFace(&far1, &far2, &far3, 1, 2, 3), f4 = f1;
    f1.texture = 1;
    f2.texture = 1;
    hidden.texture = 2;  // beyond farZ: neither drawn nor made the source
    f4.texture = 0;
    Face* list[] = {&f1, &f2, &hidden, &f4};
    Forget();
    r.DrawTextured(list, 4, &lights, MESH_TEXTURED, 1);
    const auto sources = ArgsOf("grTexSource");
    // f1 sets texture 1, f2 shares it, hidden is skipped and f4 sets texture 0. That makes two
    // source calls for three triangles. Had the hidden face counted, texture 2 would have come
    // between them.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0][1], 0x100 + r.textures[1].address);
    EXPECT_EQ(sources[1][1], 0x100 + r.textures[0].address);
    EXPECT_EQ(board.CallsOf("guDrawTriangleWithClip").size(), 3u);
    EXPECT_EQ(r.currentTexture, 0) << "kept after the call";

    // The next call starting on the same texture sets nothing.
    Forget();
    Face* same[] = {&f4};
    r.DrawTextured(same, 1, &lights, MESH_TEXTURED, 1);
    EXPECT_TRUE(board.CallsOf("grTexSource").empty());
}

TEST_F(GlideCallsTest, AnOperationOfManyFacesMakesTheCallsItsFacesMakeOneByOne)
{
    // Enough faces for the helper thread to read some ahead: the board must
    // still see every face's calls in face order. The texture source carries
    // over from one operation to the next, so one face at a time gives the
    // same texture, colour and triangle calls.
    GlideRenderer& r = StartRenderer();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(r.LoadTexture(WriteGreyPicture("t" + std::to_string(i), 64).c_str()), i);
    ManyFaces many(700, 20000);
    std::vector<Face*>& list = many.list;
    // The texture, colour and triangle calls, each as a line.
    auto made = [this] {
        std::vector<std::string> lines;
        for (const BoardCall& call : board.calls) {
            // Calls made once per operation, such as grCullMode, are left out. Drawing face by
            // face repeats them for each face while one big operation makes them once, so the full
            // lists would differ even when the faces are drawn alike.
            if (call.op != "grTexSource" && call.op != "grConstantColorValue" && call.op != "guDrawTriangleWithClip")
                continue;
            std::string line = call.op;
            for (std::int64_t a : call.args)
                line += " " + std::to_string(a);
            // The corners go into the line too, so that triangles drawn in the wrong order give
            // different lists.
            for (const GrVertex& v : call.vertices)
                line += " " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.ooz) + "," +
                        std::to_string(v.r) + "," + std::to_string(v.tmuvtx[0].sow);
            lines.push_back(line);
        }
        return lines;
    };
    for (unsigned flags : {MESH_TEXTURED | MESH_FLAT_LIGHTING, MESH_TEXTURED | MESH_SMOOTH_LIGHTING, MESH_TEXTURED,
                           MESH_SOLID | MESH_FLAT_LIGHTING, MESH_SOLID}) {
        const bool textured = flags & MESH_TEXTURED;
        auto draw = [&](Face** first, int count) {
            textured ? r.DrawTextured(first, count, &lights, flags, 1) : r.DrawSolid(first, count, &lights, flags, 1);
        };
        // Both runs start with no current texture. Otherwise the second would begin with the
        // source that the first one left and could skip its first grTexSource call.
        r.currentTexture = -1;
        Forget();
        for (Face*& face : list)
            draw(&face, 1);
        const std::vector<std::string> oneByOne = made();
        // The number of triangles is checked before the lists are compared, since two empty lists
        // would be equal as well.
        ASSERT_EQ(std::count_if(oneByOne.begin(), oneByOne.end(),
                                [](const std::string& line) { return line.starts_with("guDrawTriangleWithClip"); }),
                  many.VisibleCount())
            << flags;
        r.currentTexture = -1;
        Forget();
        draw(list.data(), many.Count());
        // Comparing inside EXPECT_TRUE makes a failure name the flags without printing the two
        // long lists.
        EXPECT_TRUE(made() == oneByOne) << flags;
    }
}

TEST_F(GlideCallsTest, TexturedCornersCarryPositionDepthColourAndTexelCoordinates)
{
    GlideRenderer& r = StartRenderer();
    r.LoadTexture(WriteGreyPicture("corners", 64).c_str());
    // The first two numbers are offsets from the screen's centre at (320, 240), so a lands at
    // (310, 220), b at (350, 240) and c at (320, 280). The third is the depth.
    Vertex a = Projected(-10, -20, 100), b = Projected(30, 0, 200), c = Projected(0, 40, 400);
    // With MESH_SMOOTH_LIGHTING each corner takes its colour from its own vertex, so the lit
    // values are set by hand. Those of b are not checked.
    a.litR = 10, a.litG = 20, a.litB = 30;
    c.litR = 255, c.litG = 128, c.litB = 0;
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    f.texture = 0;
    f.u[0] = 0.25;
    f.v[0] = 0.5;
    f.u[2] = 1.0;
    f.v[2] = 0.75;
    Face* list[] = {&f};
    Forget();
    r.DrawTextured(list, 1, &lights, MESH_TEXTURED | MESH_SMOOTH_LIGHTING, 1);
    const auto triangles = board.CallsOf("guDrawTriangleWithClip");
    ASSERT_EQ(triangles.size(), 1u);
    const std::vector<GrVertex>& v = triangles[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 310.0f);
    EXPECT_FLOAT_EQ(v[0].y, 220.0f);
    EXPECT_FLOAT_EQ(v[1].x, 350.0f);
    EXPECT_FLOAT_EQ(v[2].y, 280.0f);
    // ooz takes the depth itself, 100 and not 1/100, while oow takes the reciprocal, 1/100 = 0.01
    // and 1/400 = 0.0025.
    EXPECT_FLOAT_EQ(v[0].ooz, 100.0f);
    EXPECT_FLOAT_EQ(v[2].ooz, 400.0f);
    EXPECT_FLOAT_EQ(v[0].oow, 0.01f);
    EXPECT_FLOAT_EQ(v[2].oow, 0.0025f);
    EXPECT_EQ(v[0].r, 10.0f);
    EXPECT_EQ(v[0].b, 30.0f);
    EXPECT_EQ(v[2].r, 255.0f);
    EXPECT_EQ(v[2].g, 128.0f);
    // Texture coordinates are scaled to 0..255 whatever the texture's side, which is 64 here, and
    // then multiplied by oow so that the board can correct for perspective: 0.25 x 255 x 0.01 =
    // 0.6375.
    EXPECT_FLOAT_EQ(v[0].tmuvtx[0].sow, static_cast<float>(0.25 * 255 * 0.01));
    EXPECT_FLOAT_EQ(v[0].tmuvtx[0].tow, static_cast<float>(0.5 * 255 * 0.01));
    EXPECT_FLOAT_EQ(v[0].tmuvtx[0].oow, 0.01f);
    EXPECT_FLOAT_EQ(v[2].tmuvtx[0].sow, static_cast<float>(255 * 0.0025));
    EXPECT_FLOAT_EQ(v[2].tmuvtx[0].tow, static_cast<float>(0.75 * 255 * 0.0025));
}

// Each shading of each face operation and the colour path it sets, with the
// constant colour of each face where it has one. Flat lighting with no light
// at all gives black faces.
TEST_F(GlideCallsTest, EachColourCombineSettingFollowsTheFlags)
{
    GlideRenderer& r = StartRenderer();
    r.LoadTexture(WriteGreyPicture("combine", 8).c_str());
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    f.texture = 0;
    Face* list[] = {&f};
    // The last three arguments of MakeFace are the red, green and blue of the base colour, packed
    // here as 8:8:8: 65536 + 512 + 3 = 66051.
    const std::string base = std::to_string((1 << 16) + (2 << 8) + 3);
    const std::string scaled = "grColorCombine 3 1 ";  // texture x local
    struct Case {
        bool textured;
        unsigned lighting;
        // The calls expected for one face, in order. Smooth lighting sets no constant colour,
        // because the corners carry the colours, and an unlit textured face needs none either.
        // When a solid face has both lighting flags, flat lighting wins and gives the same calls
        // as it does alone.
        std::vector<std::string> calls;
    } cases[] = {
        {false, 0, {"guColorCombineFunction 1", "grConstantColorValue " + base}},
        {false, MESH_FLAT_LIGHTING, {"guColorCombineFunction 1", "grConstantColorValue 0"}},
        {false, MESH_SMOOTH_LIGHTING, {"guColorCombineFunction 2"}},
        {false, MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING, {"guColorCombineFunction 1", "grConstantColorValue 0"}},
        {true, 0, {"guColorCombineFunction 4", "guTexCombineFunction 0 1", "grColorCombine 3 8 1 1 0"}},
        {true, MESH_FLAT_LIGHTING,
         {"guColorCombineFunction 4", "guTexCombineFunction 0 1", scaled + "1 1 0", "grConstantColorValue 0"}},
        {true, MESH_SMOOTH_LIGHTING, {"guColorCombineFunction 4", "guTexCombineFunction 0 1", scaled + "0 1 0"}},
    };
    for (const Case& k : cases) {
        Forget();
        if (k.textured)
            r.DrawTextured(list, 1, &lights, MESH_TEXTURED | k.lighting, 1);
        else
            r.DrawSolid(list, 1, &lights, MESH_SOLID | k.lighting, 1);
        EXPECT_EQ(CombineCalls(), k.calls) << k.textured << " " << k.lighting;
        EXPECT_EQ(board.CallsOf("guDrawTriangleWithClip").size(), 1u);
    }

    // Points, lines, wireframes and rectangles are drawn in the constant
    // colour; an unlit point in its base colour, half the 8:8:8 maxima.
    Vertex* points[] = {&a};
    // The smooth-lit call must take this colour and the unlit one after it must ignore it. The
    // unlit point gives 255 / 2 rounded down, 127 or 0x7F, in each channel.
    a.litColour = 0xABCDEF;
    Forget();
    r.DrawPoints(points, 1, &lights, MESH_POINTS | MESH_SMOOTH_LIGHTING);
    r.DrawPoints(points, 1, &lights, MESH_POINTS);
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME, 1);
    r.DrawLine(&a, &b, 0xFFFFFF);
    r.FillRect(0, 0, 5, 5, 0x404040);
    // Nothing is forgotten between the five operations, so the list shows that each one sets both
    // the combine function and the colour anew instead of relying on the one before.
    EXPECT_EQ(CombineCalls(),
              (std::vector<std::string>{"guColorCombineFunction 1", "grConstantColorValue " + std::to_string(0xABCDEF),
                                        "guColorCombineFunction 1", "grConstantColorValue " + std::to_string(0x7F7F7F),
                                        "guColorCombineFunction 1", "grConstantColorValue " + base,
                                        "guColorCombineFunction 1", "grConstantColorValue " + std::to_string(0xFFFFFF),
                                        "guColorCombineFunction 1", "grConstantColorValue " + std::to_string(0x404040)}));
}

TEST_F(GlideCallsTest, CullModesFollowTheFlagsAndStaySetAfterTheAdditivePhase)
{
    GlideRenderer& r = StartRenderer();
    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    f.cameraNormal = Vector3(0, 0, -1);  // the board culls, not the renderer
    Face* list[] = {&f};
    struct Case {
        unsigned flags;
        // Picks the winding that the board rejects: 1 gives GR_CULL_POSITIVE and -1 gives
        // GR_CULL_NEGATIVE. Without MESH_BACKFACE_CULL it makes no difference.
        int oneSided;
        std::int64_t mode;
    } cases[] = {{0, 1, GR_CULL_DISABLE},
                 {0, -1, GR_CULL_DISABLE},
                 {MESH_BACKFACE_CULL, 1, GR_CULL_POSITIVE},
                 {MESH_BACKFACE_CULL, -1, GR_CULL_NEGATIVE}};
    for (const Case& k : cases)
        for (bool textured : {false, true}) {
            Forget();
            if (textured)
                r.DrawTextured(list, 1, &lights, MESH_TEXTURED | k.flags, k.oneSided);
            else
                r.DrawSolid(list, 1, &lights, MESH_SOLID | k.flags, k.oneSided);
            // One call is expected even when the mode is GR_CULL_DISABLE. The board keeps its mode
            // from one operation to the next, so an operation without culling has to switch off
            // whatever the last one set.
            EXPECT_EQ(ArgsOf("grCullMode"), std::vector<Args>{{k.mode}}) << k.flags << " " << k.oneSided;
            EXPECT_EQ(board.CallsOf("guDrawTriangleWithClip").size(), 1u);
        }

    // The additive phase turns culling off; its end leaves the mode alone,
    // so that the last face operation's mode is still in force.
    r.DrawSolid(list, 1, &lights, MESH_SOLID | MESH_BACKFACE_CULL, -1);
    Forget();
    r.BeginAdditive();
    r.EndAdditive();
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grDepthMask", "grAlphaBlendFunction", "grCullMode",
                                                     "grDepthMask", "grAlphaBlendFunction"}));
    // Depth writes stop for the phase, so additive faces leave the depths of the scene as they are
    // and do not hide one another.
    EXPECT_EQ(board.calls[0].args, Args{FXFALSE});
    // ONE and ONE add the drawn colour to what the frame holds. EndAdditive goes back to ONE and
    // ZERO, which replace it.
    EXPECT_EQ(board.calls[1].args, (Args{GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO}));
    EXPECT_EQ(board.calls[2].args, Args{GR_CULL_DISABLE});
    EXPECT_EQ(board.calls[3].args, Args{FXTRUE});
    EXPECT_EQ(board.calls[4].args, (Args{GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO}));
    // Without a BeginAdditive, the last mode set is still the one of DrawSolid.
    Forget();
    r.DrawSolid(list, 1, &lights, MESH_SOLID | MESH_BACKFACE_CULL, -1);
    r.EndAdditive();
    r.FillRect(0, 0, 9, 9, 0);
    // The single entry comes from DrawSolid; neither EndAdditive nor FillRect sets a mode.
    EXPECT_EQ(ArgsOf("grCullMode"), std::vector<Args>{{GR_CULL_NEGATIVE}});
}

TEST_F(GlideCallsTest, FacesWhollyBehindTheViewerOrBeyondFarZAreSkipped)
{
    GlideRenderer& r = StartRenderer();
    struct Case {
        // A face is skipped when all three depths are 0 or less, or all three are 10000 or more;
        // the limits themselves count as outside. So (-5, -5, 1) is drawn for its third corner,
        // and (10000, 12000, 9999) for its third as well.
        double z1, z2, z3;
        bool drawn;
    } cases[] = {{100, 100, 100, true},        {-5, -5, 0, false},          {-5, -5, 1, true},
                 {10000, 10000, 10000, false}, {10000, 12000, 9999, true}, {0, 0, 0, false}};
    for (const Case& k : cases) {
        Vertex a = Projected(0, 0, k.z1), b = Projected(9, 0, k.z2), c = Projected(0, 9, k.z3);
        Face f = MakeFace(&a, &b, &c, 1, 2, 3);
        Face* list[] = {&f};
        Forget();
        r.DrawSolid(list, 1, &lights, MESH_SOLID, 1);
        r.DrawTextured(list, 1, &lights, MESH_TEXTURED, 1);
        r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME, 1);
        // DrawSolid and DrawTextured give one triangle each, so both must judge the depths alike.
        EXPECT_EQ(board.CallsOf("guDrawTriangleWithClip").size(), k.drawn ? 2u : 0u) << k.z1 << " " << k.z3;
        // With depths (-5, -5, 1) the edge between the first two corners has both ends behind the
        // viewer and is still drawn. The wireframe judges the whole face, whereas DrawLine judges
        // the two ends of its line.
        EXPECT_EQ(board.CallsOf("grDrawLine").size(), k.drawn ? 3u : 0u) << k.z1 << " " << k.z3;
    }
}

TEST_F(GlideCallsTest, FillRectIsTwoTrianglesAtZeroDepthInTheConstantColour)
{
    GlideRenderer& r = StartRenderer();
    Forget();
    r.FillRect(10, 20, 110, 70, 0x404040);
    const auto triangles = board.CallsOf("guDrawTriangleWithClip");
    ASSERT_EQ(triangles.size(), 2u);
    // The rectangle is split along the diagonal from (10, 20) to (110, 70). Both triangles run the
    // same way round, so a cull mode still in force treats the two halves alike.
    const float expected[2][3][2] = {{{10, 20}, {110, 20}, {110, 70}}, {{10, 70}, {10, 20}, {110, 70}}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) {
            const GrVertex& v = triangles[t].vertices[k];
            EXPECT_EQ(v.x, expected[t][k][0]);
            EXPECT_EQ(v.y, expected[t][k][1]);
            EXPECT_EQ(v.ooz, 0.0f);
            EXPECT_EQ(v.oow, 0.0f);
        }
    EXPECT_TRUE(board.CallsOf("grCullMode").empty()) << "the cull mode in force stays";
}

TEST_F(GlideCallsTest, LinesAreClippedToTheScreenAndDrawnUnlessBothEndsAreBehind)
{
    GlideRenderer& r = StartRenderer();
    // On the screen front is at (220, 190) and behind at (720, 340), which is past the right edge.
    // Its negative depth does not change its position, as Projected sets that directly.
    Vertex front = Projected(-100, -50, 200), behind = Projected(400, 100, -300), behindToo = Projected(1, 1, -10);
    Forget();
    r.DrawLine(&front, &behind, 0xFFFFFF);
    auto lines = board.CallsOf("grDrawLine");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<GrVertex>& v = lines[0].vertices;
    EXPECT_EQ(v[0].x, 220.0f);
    EXPECT_EQ(v[0].y, 190.0f);
    EXPECT_EQ(v[1].x, 639.0f) << "clipped at the right edge";
    // The line falls 150 rows over 500 columns, so at column 639 it is at 190 + 419 x 0.3 = 315.7.
    // The tolerance of 1 leaves room for rounding to a whole pixel.
    EXPECT_NEAR(v[1].y, 190 + (639 - 220) * 150.0 / 500.0, 1.0);
    // Each end keeps its own vertex's depths.
    EXPECT_FLOAT_EQ(v[0].oow, 1.0f / 200);
    // The depth is -300, and oow is the reciprocal of its size without the sign, while ooz below
    // keeps the sign. Clipping moved this end of the line but did not work out a new depth for it.
    EXPECT_FLOAT_EQ(v[1].oow, 1.0f / 300);
    EXPECT_FLOAT_EQ(v[1].ooz, -300.0f);

    Forget();
    r.DrawLine(&behind, &behindToo, 0xFFFFFF);
    // The colour is set before the ends are tested, so a line that is not drawn still leaves these
    // two calls.
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"guColorCombineFunction", "grConstantColorValue"}));
    // Both ends are in front of the viewer, so the depth test lets the line through. At (-180,
    // -60) and (-80, -50) it is the clipping that drops it.
    Vertex off1 = Projected(-500, -300, 100), off2 = Projected(-400, -290, 100);
    Forget();
    r.DrawLine(&off1, &off2, 0xFFFFFF);
    EXPECT_TRUE(board.CallsOf("grDrawLine").empty()) << "wholly off the screen";
}

TEST_F(GlideCallsTest, WireframeIsCulledByTheRendererAndDrawsThreeEdges)
{
    GlideRenderer& r = StartRenderer();
    Vertex a = Projected(-10, -20, 100), b = Projected(30, 0, 200), c = Projected(0, 40, 400);
    Face f = MakeFace(&a, &b, &c, 1, 2, 3);
    Face* list[] = {&f};
    f.cameraNormal = Vector3(0, 0, -0.21);
    Forget();
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_BACKFACE_CULL, 1);
    EXPECT_TRUE(board.CallsOf("grDrawLine").empty());
    // The same normal is culled with 1 and drawn with -1, so oneSided turns the test round.
    // Nothing is forgotten in between: the first call drew no line, so all three below come from
    // this one.
    r.DrawWireframe(list, 1, &lights, MESH_WIREFRAME | MESH_BACKFACE_CULL, -1);
    const auto lines = board.CallsOf("grDrawLine");
    ASSERT_EQ(lines.size(), 3u);
    // The board culls triangles, not lines, so the renderer decides from cameraNormal and has no
    // mode to set.
    EXPECT_TRUE(board.CallsOf("grCullMode").empty());
    // The x of each edge's two ends, with a at 310, b at 350 and c at 320: the edges run a to b, b
    // to c and c back to a.
    const float ends[3][2] = {{310, 350}, {350, 320}, {320, 310}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].vertices[0].x, ends[i][0]);
        EXPECT_EQ(lines[i].vertices[1].x, ends[i][1]);
    }
}

TEST_F(GlideCallsTest, PointsBehindTheViewerAreSkipped)
{
    GlideRenderer& r = StartRenderer();
    Vertex front = Projected(5, 6, 100), behind = Projected(1, 1, -100), far = Projected(-5, -6, 50000);
    Vertex* list[] = {&front, &behind, &far};
    Forget();
    r.DrawPoints(list, 3, &lights, MESH_POINTS);
    const auto points = board.CallsOf("grDrawPoint");
    // The point at depth 50000 is drawn although farZ is 10000 and a face there would be skipped.
    // The one behind is dropped without ending the list.
    ASSERT_EQ(points.size(), 2u) << "no far test";
    EXPECT_EQ(points[0].vertices[0].x, 325.0f);
    EXPECT_EQ(points[0].vertices[0].y, 246.0f);
    EXPECT_FLOAT_EQ(points[0].vertices[0].oow, 0.01f);
    EXPECT_EQ(points[1].vertices[0].x, 315.0f);
}

TEST_F(GlideCallsTest, ColourKeyTextAndBackgroundOfNone)
{
    GlideRenderer& r = StartRenderer();
    Forget();
    r.SetColorKey(-1);
    r.SetColorKey(0x123456);
    r.DrawText(5, 5, "Kel3D", 0xFFFFFF);
    r.SetBackground(nullptr);
    r.BeginFrame();
    // A key of -1 makes one call, which disables keying; a colour makes two, enabling it and then
    // setting the value. DrawText adds no call, and with no background BeginFrame clears without
    // locking the frame.
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grChromakeyMode", "grChromakeyMode", "grChromakeyValue",
                                                     "grBufferClear"}));
    EXPECT_EQ(board.calls[0].args, Args{GR_CHROMAKEY_DISABLE});
    EXPECT_EQ(board.calls[1].args, Args{GR_CHROMAKEY_ENABLE});
    EXPECT_EQ(board.calls[2].args, Args{0x123456});
}

// A screen-sized picture whose pixel at (x, y) is x + 640 y (mod 2^16).
class GlideBackgroundTest : public GlideCallsTest {
protected:
    KelSurface* picture = nullptr;

    void MakePicture(int width, int height)
    {
        void* bits = nullptr;
        // The surface comes from kelVideo, so StartRenderer has to run before this.
        picture = kelVideo.CreateSurface(width, height, &bits);
        auto* p = static_cast<std::uint16_t*>(bits);
        // The index runs on from row to row without padding, so a pixel holds x + width x y, cut
        // to 16 bits. In a picture 640 wide, (0, 103) holds 65920 - 65536 = 384.
        for (int i = 0; i < width * height; ++i)
            p[i] = static_cast<std::uint16_t>(i);
    }
    void TearDown() override
    {
        // The picture is released before the base classes tear down, since kelVideo made it.
        ReleaseSurface(picture);
        GlideCallsTest::TearDown();
    }
};

TEST_F(GlideBackgroundTest, IsCopiedThroughALockWithTheStateSavedAndLeavesTheLastRowAndColumn)
{
    GlideRenderer& r = StartRenderer("555");
    MakePicture(640, 480);
    r.SetBackground(picture);
    // A pixel that still holds 0xBEEF afterwards was not written. The frame has 1024 pixels to a
    // row and the picture 640, so a copy that used one stride for both would put every row after
    // the first in the wrong place.
    board.frame.assign(480 * 1024, 0xBEEF);  // what the frame held before
    Forget();
    r.BeginFrame();
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grBufferClear", "grGlideGetState", "grLfbLock", "grLfbUnlock",
                                                     "grGlideSetState"}));
    EXPECT_EQ(board.calls[2].args,
              (Args{GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_555, GR_ORIGIN_UPPER_LEFT, FXFALSE}));
    EXPECT_EQ(board.calls[3].args, (Args{GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER}));
    EXPECT_EQ(board.calls[4].object, board.calls[1].object) << "the state saved is the state restored";
    // Rows of 1024 pixels in the lock, of 640 in the picture.
    for (int y : {0, 1, 240, 478})
        for (int x : {0, 1, 320, 638})
            EXPECT_EQ(board.FramePixel(x, y), static_cast<std::uint16_t>(x + 640 * y)) << x << "," << y;
    // The copy ends at column 638 and row 478, the last ones checked above.
    for (int y : {0, 240, 479})
        EXPECT_EQ(board.FramePixel(639, y), 0xBEEF) << y;
    for (int x : {0, 320, 639})
        EXPECT_EQ(board.FramePixel(x, 479), 0xBEEF) << x;
    EXPECT_EQ(board.FramePixel(640, 0), 0xBEEF) << "nothing past the row";
}

TEST_F(GlideBackgroundTest, UsesTheDisplaysWriteModeAndSkipsTheCopyWhenTheLockFails)
{
    GlideRenderer& r = StartRenderer("565");
    MakePicture(640, 480);
    r.SetBackground(picture);
    // Makes the lock report failure, so there is no frame memory to write to. The calls stay the
    // same as for a good lock: the unlock and the return of the saved state still follow.
    board.failing.insert("grLfbLock");
    board.frame.assign(480 * 1024, 0xBEEF);
    Forget();
    r.BeginFrame();
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grBufferClear", "grGlideGetState", "grLfbLock", "grLfbUnlock",
                                                     "grGlideSetState"}));
    EXPECT_EQ(board.calls[2].args[2], GR_LFBWRITEMODE_565);
    EXPECT_EQ(board.FramePixel(1, 1), 0xBEEF);
}

TEST_F(GlideBackgroundTest, APictureSmallerThanTheScreenGivesItsOwnRowsAndNoMore)
{
    GlideRenderer& r = StartRenderer();
    MakePicture(100, 50);
    r.SetBackground(picture);
    board.frame.assign(480 * 1024, 0xBEEF);
    r.BeginFrame();
    // This is the picture's last pixel, 99 + 4900 = 4999. Its last row and column are copied here,
    // because they lie well inside the 639 x 479 pixels that a full-sized picture fills.
    EXPECT_EQ(board.FramePixel(99, 49), 99 + 100 * 49);
    EXPECT_EQ(board.FramePixel(100, 0), 0xBEEF);
    EXPECT_EQ(board.FramePixel(0, 50), 0xBEEF);
}

// A full table, or a full texture memory, loads nothing: LoadTexture gives
// -1, and the faces naming it are drawn as DrawSolid draws them, between
// textured faces drawn as usual.
TEST_F(GlideCallsTest, TexturesThatDoNotFitAreDrawnUntextured)
{
    GlideRenderer& r = StartRenderer();
    const std::string name = WriteGreyPicture("fits", 64);
    // Room for exactly three textures of side 64, at 64 x 64 x 2 = 8192 bytes each. The fourth has
    // nowhere to go, and neither has one of side 8, which needs 128 bytes.
    board.textureMemory = 3 * 64 * 64 * 2;
    ASSERT_EQ(r.LoadTexture(name.c_str()), 0);
    ASSERT_EQ(r.LoadTexture(WriteGreyPicture("fits2", 64).c_str()), 1);
    ASSERT_EQ(r.LoadTexture(WriteGreyPicture("fits3", 64).c_str()), 2);
    Forget();
    EXPECT_EQ(r.LoadTexture(WriteGreyPicture("over", 64).c_str()), -1);
    EXPECT_TRUE(board.CallsOf("grTexDownloadMipMap").empty());
    EXPECT_EQ(r.textureCount, 3);
    EXPECT_EQ(r.LoadTexture(WriteGreyPicture("small", 8).c_str()), -1) << "not even a small one";

    // With the memory back to its full size, the table becomes the limit. Textures of side 2 take
    // 8 bytes each, so the remaining entries fill up long before the memory does.
    board.textureMemory = BOARD_TEXTURE_MEMORY;
    for (int i = 3; i < RENDERER_MAX_TEXTURES; ++i)
        ASSERT_EQ(r.LoadTexture(WriteGreyPicture("n" + std::to_string(i), 2).c_str()), i);
    Forget();
    EXPECT_EQ(r.LoadTexture("no such picture, never read"), -1);
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(r.LoadTexture(name.c_str()), 0) << "names loaded still are";

    Vertex a = Projected(0, 0, 100), b = Projected(50, 0, 100), c = Projected(0, 50, 100);
    Face textured = MakeFace(&a, &b, &c, 1, 2, 3), untextured = textured, textured2 = textured;
    textured.texture = 0;
    // -1 is what LoadTexture gives for a picture that does not fit, so a face can carry that
    // result as it is.
    untextured.texture = -1;
    textured2.texture = 0;
    Face* list[] = {&textured, &untextured, &textured2};
    Forget();
    r.DrawTextured(list, 3, &lights, MESH_TEXTURED, 1);
    const std::string base = "grConstantColorValue " + std::to_string((1 << 16) + (2 << 8) + 3);
    // The textured path takes three calls, the plain one two, and the third face sets the textured
    // path again, because the face before it changed the combine state.
    EXPECT_EQ(CombineCalls(), (std::vector<std::string>{"guColorCombineFunction 4", "guTexCombineFunction 0 1",
                                                        "grColorCombine 3 8 1 1 0", "guColorCombineFunction 1",
                                                        base, "guColorCombineFunction 4", "guTexCombineFunction 0 1",
                                                        "grColorCombine 3 8 1 1 0"}));
    const auto triangles = board.CallsOf("guDrawTriangleWithClip");
    ASSERT_EQ(triangles.size(), 3u);
    // The untextured face leaves the current texture alone, so the third face finds texture 0
    // still set as the source.
    EXPECT_EQ(board.CallsOf("grTexSource").size(), 1u);
}

}  // namespace
