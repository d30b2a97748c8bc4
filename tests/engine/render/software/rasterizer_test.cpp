// The eight triangle fills, pixel for pixel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "GoldenImage.h"
#include "engine/scene/Lights.h"
#include "SoftwareFrame.h"

namespace {

using Rasterizer = std::function<void(SoftwareRenderer&, Face*)>;

// One fill with its flat colour, if it takes one, already bound, so that tests can run all eight
// through the same call. `name` also ends the reference's file name, as in variant_FillFlat.
struct Variant {
    const char* name;
    bool textured;
    Rasterizer fill;
};

// The order and the colours are part of the random reference pictures: MatchTheirReference picks
// an entry by a random index, so moving a row or changing a colour changes those frames.
const std::array<Variant, 8> VARIANTS = {{
    {"FillFlat", false, [](SoftwareRenderer& r, Face* f) { r.FillFlat(f, Rgb(25, 10, 5)); }},
    {"FillGouraud", false, [](SoftwareRenderer& r, Face* f) { r.FillGouraud(f); }},
    {"FillTextured", true, [](SoftwareRenderer& r, Face* f) { r.FillTextured(f, Rgb(8, 4, 2)); }},
    {"FillTexturedGouraud", true, [](SoftwareRenderer& r, Face* f) { r.FillTexturedGouraud(f); }},
    {"AddFlat", false, [](SoftwareRenderer& r, Face* f) { r.AddFlat(f, Rgb(12, 20, 6)); }},
    {"AddGouraud", false, [](SoftwareRenderer& r, Face* f) { r.AddGouraud(f); }},
    {"AddTextured", true, [](SoftwareRenderer& r, Face* f) { r.AddTextured(f, Rgb(3, 3, 3)); }},
    {"AddTexturedGouraud", true, [](SoftwareRenderer& r, Face* f) { r.AddTexturedGouraud(f); }},
}};

class Rasterizers : public SoftwareFrame {
protected:
    // A triangle with texture coordinates over the whole texture, and with
    // distinct colours and depths at its corners.
    Face* Sample(Vertex* a, Vertex* b, Vertex* c, int texture)
    {
        Face* f = F(a, b, c);
        const double u[3] = {0.0, 1.0, 0.1}, v[3] = {0.0, 0.2, 1.0};
        std::copy(u, u + 3, f->u);
        std::copy(v, v + 3, f->v);
        // F leaves the face at texture -1, so the slot has to be set after it.
        f->texture = texture;
        return f;
    }

    // Takes the size from the video object, so it fits whichever frame Open made last.
    std::string Check(const std::string& name) { return CompareWithGolden(name, frame.data(), Width(), Height()); }
};

TEST_F(Rasterizers, EachVariantMatchesItsReference)
{
    for (const Variant& variant : VARIANTS) {
        SCOPED_TRACE(variant.name);
        // Open puts a new renderer in place, so depth, additive marks and texture slots start
        // afresh for each variant. The texture therefore has to be added again after it.
        Open(W, H);
        Checker();
        const int texture = AddTexture(Bands());
        // The second triangle crosses the first: nearer on one side, farther
        // on the other, so both depth rules show.
        Face* first = Sample(V(3, 2, 100, 31, 0, 0), V(45, 9, 300, 0, 31, 0), V(10, 37, 200, 0, 0, 31), texture);
        // By linear interpolation the first triangle's plane is at about depth 280 near (44, 1),
        // where this one is at 150, and at about 138 near (1, 26), where this one is at 220.
        Face* second = Sample(V(44, 1, 150, 31, 31, 31), V(40, 38, 250, 4, 4, 4), V(1, 26, 220, 20, 10, 0), texture);
        variant.fill(*renderer, first);
        variant.fill(*renderer, second);
        EXPECT_EQ(Check(std::string("variant_") + variant.name), "");
    }
}

TEST_F(Rasterizers, TrianglesStraddlingEachScreenEdge)
{
    Checker();
    const int texture = AddTexture(Bands());
    // The four fills take the edges in turn: left (x down to -15), right (x 60 of 48 columns), top
    // (y -20) and bottom (y 70 of 40 rows).
    renderer->FillTexturedGouraud(Sample(V(-15, 5, 100, 31, 0, 0), V(12, 12, 100, 0, 31, 0), V(-4, 30, 100, 0, 0, 31), texture));
    renderer->FillGouraud(F(V(35, 3, 100, 31, 31, 0), V(60, 18, 100, 0, 31, 31), V(40, 22, 100, 31, 0, 31)));
    // A colour of 0 adds nothing, so the texels arrive unchanged.
    renderer->FillTextured(Sample(V(18, -20, 100), V(30, 8, 100), V(14, 6, 100), texture), 0);
    renderer->FillGouraud(F(V(20, 30, 100, 31, 0, 0), V(36, 34, 100, 0, 31, 0), V(28, 70, 100, 0, 0, 31)));
    EXPECT_EQ(Check("edges_straddling"), "");
}

TEST_F(Rasterizers, ClippedLeftEdgeKeepsTheValuesOfTheWholeSpan)
{
    // The same triangle drawn 20 columns further right on a wider frame.
    auto draw = [this](int shift) {
        const int texture = AddTexture(Bands());
        renderer->FillTexturedGouraud(Sample(V(-18 + shift, 4, 120, 31, 0, 3), V(30 + shift, 14, 340, 2, 31, 0),
                                             V(-6 + shift, 36, 900, 5, 9, 31), texture));
    };
    // With shift 0 the corners at x -18 and -6 lie off the screen, so spans that begin there must
    // carry colour, texture place and depth forward over the skipped columns.
    draw(0);
    // Both copies must be taken before the next Open, which refills `frame` and replaces the
    // renderer whose depth buffer is read here.
    const std::vector<std::uint16_t> clipped = frame;
    const std::vector<int> clippedDepth(renderer->depthBuffer, renderer->depthBuffer + W * H);
    Open(W + 20, H);
    // Shifted by 20 the triangle runs from column 2 to column 50 of 68, so no span is cut at
    // either side and its values can serve as the truth.
    draw(20);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(clipped[y * W + x], At(x + 20, y)) << x << "," << y;
            // The wider frame has rows of 68, so column x of the clipped frame is found at y * 68
            // + x + 20. Equality is exact, in depth as well as in colour.
            ASSERT_EQ(clippedDepth[y * W + x], renderer->depthBuffer[y * (W + 20) + x + 20]) << x << "," << y;
        }
}

TEST_F(Rasterizers, FlatTopAndFlatBottom)
{
    // The first two triangles have a flat top at row 4, the last two a flat bottom at row 36.
    // Within each pair the level corners come once left to right and once right to left, so the
    // choice of the left edge is met both ways.
    renderer->FillGouraud(F(V(2, 4, 100, 31, 0, 0), V(20, 4, 100, 0, 31, 0), V(8, 18, 100, 0, 0, 31)));
    renderer->FillGouraud(F(V(40, 4, 100, 31, 0, 0), V(24, 4, 100, 0, 31, 0), V(44, 18, 100, 0, 0, 31)));
    renderer->FillGouraud(F(V(10, 22, 100, 31, 31, 0), V(2, 36, 100, 0, 31, 31), V(21, 36, 100, 31, 0, 31)));
    renderer->FillGouraud(F(V(30, 22, 100, 31, 31, 0), V(45, 36, 100, 0, 31, 31), V(26, 36, 100, 31, 0, 31)));
    EXPECT_EQ(Check("flat_top_bottom"), "");
}

TEST_F(Rasterizers, CornerOrderDoesNotChangeThePixels)
{
    const std::array<std::array<int, 3>, 6> orders = {
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    // A general triangle, a flat top and a flat bottom.
    const std::array<std::array<std::array<int, 3>, 3>, 3> shapes = {{
        {{{3, 2, 100}, {45, 15, 300}, {12, 37, 700}}},
        {{{3, 5, 100}, {40, 5, 300}, {20, 35, 700}}},
        {{{20, 3, 100}, {3, 33, 300}, {44, 33, 700}}},
    }};
    for (const auto& shape : shapes) {
        std::vector<std::uint16_t> first;
        std::vector<int> firstDepth;
        // The first order's frame and depth become the yardstick for the other five. Exact
        // equality holds only if the fill steps along the same edges from the same ends whatever
        // order the corners come in.
        for (const auto& order : orders) {
            Open(W, H);
            const int texture = AddTexture(Bands());
            Vertex* corners[3];
            const int colours[3][3] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}};
            const double us[3] = {0.0, 1.0, 0.3}, vs[3] = {0.0, 0.4, 1.0};
            for (int i = 0; i < 3; ++i)
                corners[i] = V(shape[i][0], shape[i][1], shape[i][2], colours[i][0], colours[i][1], colours[i][2]);
            // Colour and depth travel with the vertices, but u and v belong to the face, so they
            // are permuted by the same order. For {2, 0, 1} the face gets u = {0.3, 0.0, 1.0}.
            Face* f = F(corners[order[0]], corners[order[1]], corners[order[2]]);
            for (int i = 0; i < 3; ++i) {
                f->u[i] = us[order[i]];
                f->v[i] = vs[order[i]];
            }
            f->texture = texture;
            renderer->FillTexturedGouraud(f);
            const std::vector<int> depth(renderer->depthBuffer, renderer->depthBuffer + W * H);
            // A copied frame always holds W * H pixels, so `first` is empty on the first order
            // alone.
            if (first.empty()) {
                first = frame;
                firstDepth = depth;
            } else {
                EXPECT_EQ(frame, first) << order[0] << order[1] << order[2];
                EXPECT_EQ(depth, firstDepth) << order[0] << order[1] << order[2];
            }
        }
    }
}

TEST_F(Rasterizers, RowLimits)
{
    struct Case {
        const char* what;
        std::array<int, 6> corners;  // x, y of three corners
        int firstRow, lastRow;       // -1, -1: nothing drawn
    };
    // The rule behind the rows: the top corner's row is drawn and the bottom corner's is not,
    // after which the range is cut to the screen. Corners from row -30 to row 12 thus give rows 0
    // to 11, and a triangle whose bottom is row 0 gives none.
    const Case cases[] = {
        {"rows 10, 10, 11 draw row 10", {5, 10, 30, 10, 12, 11}, 10, 10},
        {"one shared row draws nothing", {5, 10, 30, 10, 12, 10}, -1, -1},
        {"top row below the screen", {5, H, 30, H + 4, 12, H + 9}, -1, -1},
        {"bottom row at 0", {5, -9, 30, -3, 12, 0}, -1, -1},
        {"reaching below the screen", {5, 30, 30, 35, 12, H + 20}, 30, H - 1},
        {"starting above the screen", {5, -30, 30, 5, 12, 12}, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(W, H);
        renderer->FillFlat(F(V(c.corners[0], c.corners[1], 50), V(c.corners[2], c.corners[3], 50),
                             V(c.corners[4], c.corners[5], 50)),
                           WHITE565);
        // The frame starts black and the fill is white, so a nonzero pixel marks a drawn row. Both
        // stay -1 when nothing was drawn, which matches the -1, -1 cases.
        int first = -1, last = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y)) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        EXPECT_EQ(first, c.firstRow);
        EXPECT_EQ(last, c.lastRow);
    }
}

TEST_F(Rasterizers, BothEndColumnsAreDrawn)
{
    // Rows 5 to 14 of a right triangle: columns 10 to 10 + (row - 5) * 2.
    renderer->FillFlat(F(V(10, 5, 50), V(10, 15, 50), V(30, 15, 50)), WHITE565);
    // The right edge gains 20 columns over 10 rows. Row 5 is the single pixel at column 10; row 7
    // fills columns 10 to 14 and leaves 9 and 15 black.
    for (int y = 5; y < 15; ++y) {
        EXPECT_EQ(At(9, y), 0) << y;
        EXPECT_EQ(At(10, y), WHITE565) << y;
        EXPECT_EQ(At(10 + (y - 5) * 2, y), WHITE565) << y;
        EXPECT_EQ(At(11 + (y - 5) * 2, y), 0) << y;
    }
    // Two corners lie on row 15, yet it stays empty because the bottom row is excluded.
    EXPECT_EQ(At(10, 15), 0);
}

TEST_F(Rasterizers, AtEqualDepthTheFirstTriangleStays)
{
    renderer->FillFlat(F(V(2, 2, 300), V(40, 2, 300), V(2, 30, 300)), Rgb(31, 0, 0));
    // Blue shares the edge from (40, 2) to (2, 30) with red. Since spans include both end columns,
    // the two overlap along it, and only a test for strictly nearer keeps red there.
    renderer->FillFlat(F(V(40, 2, 300), V(40, 30, 300), V(2, 30, 300)), Rgb(0, 0, 31));
    renderer->FillFlat(F(V(0, 0, 300), V(47, 0, 300), V(0, 39, 300)), Rgb(0, 63, 0));
    // The diagonal shared by the first two stays red; no green anywhere the
    // first two drew.
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x <= 40; ++x)
            EXPECT_NE(At(x, y), Rgb(0, 63, 0)) << x << "," << y;
    EXPECT_EQ(At(2, 29), Rgb(31, 0, 0));
    EXPECT_EQ(At(39, 2), Rgb(31, 0, 0));
}

TEST_F(Rasterizers, AdditiveGuardOnSharedEdges)
{
    // A quad of two additive triangles at one depth over black: the shared
    // diagonal gets the colour once, like every other pixel.
    const std::uint16_t colour = Rgb(5, 9, 3);
    Vertex* a = V(3, 3, 200);
    Vertex* b = V(40, 5, 200);
    Vertex* c = V(42, 36, 200);
    Vertex* d = V(2, 34, 200);
    renderer->AddFlat(F(a, b, c), colour);
    renderer->AddFlat(F(a, c, d), colour);
    int drawn = 0;
    for (std::uint16_t p : frame) {
        // A pixel of the diagonal that was added to twice would hold Rgb(10, 18, 6) and fail here.
        EXPECT_TRUE(p == 0 || p == colour) << std::hex << p;
        drawn += p == colour;
    }
    // The quad covers roughly 1190 pixels. Without this limit a frame left black would pass the
    // loop above.
    EXPECT_GT(drawn, 1000);
    // At another integer depth the same triangle adds again; at the same one not.
    const std::uint16_t before = At(20, 20);
    renderer->AddFlat(F(V(3, 3, 200), V(40, 5, 200), V(42, 36, 200)), colour);
    EXPECT_EQ(At(20, 20), before);
    // 201 is farther than what was drawn at 200 and still adds, so the earlier additive fills
    // neither wrote depth nor left a mark that holds back another depth.
    renderer->AddFlat(F(V(3, 3, 201), V(40, 5, 201), V(42, 36, 201)), colour);
    EXPECT_EQ(At(30, 15), Rgb(10, 18, 6));
    // Additive fills never hide what follows them.
    renderer->FillFlat(F(V(0, 0, 250), V(47, 0, 250), V(0, 39, 250)), Rgb(1, 1, 1));
    // 250 is farther than both 200 and 201, so this fill gets through only because the additive
    // fills left the depth buffer alone.
    EXPECT_EQ(At(20, 20), Rgb(1, 1, 1));
}

TEST_F(Rasterizers, SaturationStaysInsideEachChannel)
{
    struct Case {
        const char* what;
        std::uint16_t pixel, colour, expected;
    };
    // A plain 16-bit sum would carry between channels: blue 30 + 5 = 35 would leave 3 in blue and
    // add 1 to green. Each channel must stop at its own maximum instead, 31 for red and blue and
    // 63 for green, as in 40 + 31 = 71 giving 63.
    const Case cases[] = {
        {"white on white", WHITE565, WHITE565, WHITE565},
        {"green 31 onto green 40", Rgb(0, 40, 0), Rgb(0, 31, 0), Rgb(0, 63, 0)},
        {"blue full, no carry into green", Rgb(0, 0, 30), Rgb(0, 0, 5), Rgb(0, 0, 31)},
        {"red full, nothing lost", Rgb(20, 1, 1), Rgb(20, 1, 1), Rgb(31, 2, 2)},
        {"over black the colour itself", 0, Rgb(7, 8, 9), Rgb(7, 8, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(W, H);
        Fill(c.pixel);
        renderer->AddFlat(F(V(0, 0, 10), V(47, 0, 10), V(0, 39, 10)), c.colour);
        EXPECT_EQ(At(3, 3), c.expected);
    }
    // The textured fill saturates the same way and copies texels with colour 0.
    Open(W, H);
    const int texture = AddTexture(std::vector<std::uint16_t>(128 * 128, Rgb(20, 50, 10)));
    Face* f = F(V(0, 0, 10), V(47, 0, 10), V(0, 39, 10));
    f->texture = texture;
    renderer->FillTextured(f, 0);
    EXPECT_EQ(At(3, 3), Rgb(20, 50, 10));
    // Depth 5 is nearer than the 10 of `f`; at an equal depth this face would not be drawn.
    Face* g = F(V(0, 0, 5), V(47, 0, 5), V(0, 39, 5));
    g->texture = texture;
    // Texel plus colour, channel by channel: 20 + 15 = 35 stops at 31, 50 + 10 = 60 fits, 10 + 30
    // = 40 stops at 31.
    renderer->FillTextured(g, Rgb(15, 10, 30));
    EXPECT_EQ(At(3, 3), Rgb(31, 60, 31));
}

TEST_F(Rasterizers, TextureCoordinatesAreClampedNotWrapped)
{
    // Every texel holds its own column in red (column / 4) and row in green.
    std::vector<std::uint16_t> texels(128 * 128);
    // Blue keeps the two low bits of the column that red drops, so red and blue together name one
    // column exactly.
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 128; ++u)
            texels[u + v * 128] = Rgb(u / 4, v / 2, u & 3);
    const int texture = AddTexture(texels);
    Face* f = F(V(0, 0, 10), V(47, 0, 10), V(0, 39, 10));
    // u = 1.0 is column 128, clamped to 127, and v = -0.5 is row -64, clamped to 0. The texel read
    // is Rgb(31, 0, 3); wrapping would have read column 0 and row 64.
    const double u[3] = {1.0, 1.0, 1.0}, v[3] = {-0.5, -0.5, -0.5};
    std::copy(u, u + 3, f->u);
    std::copy(v, v + 3, f->v);
    f->texture = texture;
    renderer->FillTextured(f, 0);
    EXPECT_EQ(At(5, 5), Rgb(127 / 4, 0, 3));
    Face* g = F(V(0, 0, 5), V(47, 0, 5), V(0, 39, 5));
    const double u2[3] = {-0.5, -0.5, -0.5}, v2[3] = {1.0, 1.0, 1.0};
    std::copy(u2, u2 + 3, g->u);
    std::copy(v2, v2 + 3, g->v);
    g->texture = texture;
    renderer->FillTextured(g, 0);
    // The other way round: column 0 and row 127 give Rgb(0, 63, 0), where wrapping would have
    // given column 64, with red at 16, and row 0.
    EXPECT_EQ(At(5, 5), Rgb(0, 127 / 2, 0));
}

TEST_F(Rasterizers, DepthClearLimit)
{
    // 0x0F0F0F0F is about 3855.06 units: 3855 passes, 3856 never does.
    renderer->FillFlat(F(V(0, 0, 3855), V(20, 0, 3855), V(0, 20, 3855)), WHITE565);
    renderer->FillFlat(F(V(24, 0, 3856), V(47, 0, 3856), V(24, 20, 3856)), WHITE565);
    EXPECT_EQ(At(2, 2), WHITE565);
    EXPECT_EQ(At(26, 2), 0);
    // Depth is kept in 16.16 form. 3855 << 16 is 0x0F0F0000, just below the clear value, while
    // 3856 << 16 is 0x0F100000, just above it.
    EXPECT_EQ(renderer->depthBuffer[0], 3855 << 16);
    // Column 26 of row 2 lies inside the refused triangle, so it still holds the clear value.
    EXPECT_EQ(renderer->depthBuffer[26 + 2 * W], 0x0F0F0F0F);
    EXPECT_EQ(renderer->additiveMark[26 + 2 * W], 0x0F0F0F0F);
}

TEST_F(Rasterizers, GeometryBeyondTheFixedPointRangeIsSkipped)
{
    // Each would overflow a 16.16 value or difference; none may write.
    struct Case {
        const char* what;
        int ax, ay;
        double az;
        int bx, by;
        double bz;
    };
    // A signed 16.16 value holds whole parts from -32768 to 32767. Corners at -16384 and 16384
    // each fit, but their difference of 32768 does not, and neither does the 40000 between depths
    // 20000 and -20000.
    const Case cases[] = {
        {"x far right", 40000, 10, 100, 10, 30, 100},
        {"x spread of 32768", -16384, 10, 100, 16384, 30, 100},
        {"depth 32768", 40, 10, 32768, 10, 30, 100},
        {"depth spread", 40, 10, 20000, 10, 30, -20000},
        {"near the int limits", 2147483000, -2147483000, 1e300, -2147483000, 2147483000, -1e300},
        {"rows near the int limits", 20, -2147483000, 100, 30, 2147483000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(W, H);
        const int texture = AddTexture(Bands());
        // The eight fills share one frame without a new Open, since each must leave it black; the
        // single check after the loop then covers them all.
        for (const Variant& variant : VARIANTS) {
            Face* f = F(V(c.ax, c.ay, c.az, 31, 31, 31), V(c.bx, c.by, c.bz, 31, 31, 31), V(5, 35, 100, 31, 31, 31));
            f->texture = variant.textured ? texture : -1;
            f->u[1] = 1.0;
            variant.fill(*renderer, f);
        }
        EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; }));
    }
    // Just inside: a spread of 32767 columns, and a depth of 16000, draw.
    Open(W, H);
    // 16384 - (-16383) = 32767, the largest spread that still fits.
    renderer->FillFlat(F(V(-16383, 10, 100), V(16384, 10, 100), V(10, 30, 100)), WHITE565);
    EXPECT_EQ(At(10, 20), WHITE565);
    renderer->FillFlat(F(V(0, 0, 90), V(47, 0, 90), V(0, 39, 16000)), Rgb(1, 2, 3));
    // Depth climbs from 90 at row 0 to 16000 at row 39, so it is about 906 at row 2 and passes the
    // clear value. Rows far enough down go beyond 3855 and would not.
    EXPECT_EQ(At(2, 2), Rgb(1, 2, 3));
}

// Coordinates a little outside the texture are clamped, but one with no fixed-point form drops the
// whole face, so not even the part with usable coordinates is drawn.
TEST_F(Rasterizers, TextureCoordinatesBeyondTheRangeSkipTheFace)
{
    const int texture = AddTexture(Bands());
    Face* f = F(V(0, 0, 10), V(47, 0, 10), V(0, 39, 10));
    f->u[1] = 300.0;  // 38400 texels: no 16.16 form
    f->texture = texture;
    renderer->FillTextured(f, 0);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; }));
}

}  // namespace

namespace {

constexpr std::uint16_t Rgb555(int r, int g, int b) { return std::uint16_t((r << 10) | (g << 5) | b); }

// The fills follow whatever masks the display reports, not only 5:6:5.
TEST_F(Rasterizers, FiveFiveFiveLayout)
{
    // The layout changes after SetUp has already called Init and BeginFrame, so the fills must
    // follow the masks in force when they draw. Blue needs no change, as it has the low five bits
    // in both layouts.
    kelVideo.redShift = 10;
    kelVideo.redMask = 0x7C00;
    kelVideo.greenMask = 0x3E0;
    const int texture = AddTexture(std::vector<std::uint16_t>(128 * 128, Rgb555(10, 20, 30)));
    // Covers the pixel at (3, 3) at depth z. The calls below go nearer step by step, from 100 to
    // 40, so that each one passes the depth test and no additive fill meets its own mark.
    auto whole = [&](double z) {
        Face* f = F(V(0, 0, z, 30, 2, 8), V(47, 0, z, 30, 2, 8), V(0, 39, z, 30, 2, 8));
        f->texture = texture;
        return f;
    };
    renderer->FillGouraud(whole(100));
    EXPECT_EQ(At(3, 3), Rgb555(30, 2, 8));
    renderer->FillTexturedGouraud(whole(90));
    // Texture and light are averaged, not added: (10 + 30) / 2 = 20, (20 + 2) / 2 = 11 and (30 +
    // 8) / 2 = 19.
    EXPECT_EQ(At(3, 3), Rgb555(20, 11, 19));
    renderer->FillTextured(whole(80), Rgb555(25, 15, 1));
    // Here the colour is added and green stops at 31 as well: 10 + 25 and 20 + 15 both give 35,
    // cut to 31, and 30 + 1 is 31.
    EXPECT_EQ(At(3, 3), Rgb555(31, 31, 31));
    // Fill changes pixels but not depth, so 80 still stands in the depth buffer and the next fill
    // has to be nearer than that.
    Fill(Rgb555(3, 25, 4));
    renderer->AddFlat(whole(70), Rgb555(1, 20, 2));
    EXPECT_EQ(At(3, 3), Rgb555(4, 31, 6));
    renderer->AddGouraud(whole(60));
    // Added to the (4, 31, 6) left by the line before: 34 and 33 are cut to 31, and 6 + 8 = 14.
    EXPECT_EQ(At(3, 3), Rgb555(31, 31, 14));
    Fill(0);
    renderer->AddTextured(whole(50), Rgb555(0, 0, 1));
    EXPECT_EQ(At(3, 3), Rgb555(10, 20, 31));
    Fill(0);
    renderer->AddTexturedGouraud(whole(40));
    EXPECT_EQ(At(3, 3), Rgb555(20, 11, 19));
}

}  // namespace

namespace {

// Our own generator of numbers from 0 to below - 1, so that the pictures do
// not depend on a library's distributions.
struct RandomBelow {
    // The seed and everything drawn from it decide the random scenes, so an added or removed call
    // shifts every number after it and the reference pictures no longer match.
    std::uint32_t state;
    int operator()(int below)
    {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The low bits of such a
        // generator repeat after short cycles, so eight are dropped before the remainder is taken.
        // `below` must not be 0.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(below));
    }
};

// An operation with many faces is drawn by two threads, each into its own
// part of the rows. The frame must be the one that drawing the same faces one
// operation each gives: every colour source, both operations, additive too,
// faces naming no picture, and triangles crossing the cut and screen edges.
TEST_F(Rasterizers, AnOperationSharedByTwoThreadsDrawsWhatOneDrawsFaceByFace)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool textured;
        bool additive;
    };
    const Case cases[] = {
        {"smooth, textured", MESH_SMOOTH_LIGHTING | MESH_BACKFACE_CULL, true, false},
        {"flat lit, textured", MESH_FLAT_LIGHTING, true, false},
        {"base colour, solid", 0, false, false},
        {"smooth, textured, additive", MESH_SMOOTH_LIGHTING, true, true},
        {"flat lit, solid, additive", MESH_FLAT_LIGHTING, false, true},
    };
    OmniLight light;
    light.SetDirection(1, -2, 3);
    light.shadeDirection = light.direction;
    LightSet lights;
    lights.AddOmni(&light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> frames[2];
        // Pass 0 draws each face as an operation of its own, pass 1 hands over all 700 at once.
        for (int together = 0; together < 2; ++together) {
            Open(200, 150);
            Checker();
            const int texture = AddTexture(Bands());
            // Seeded anew with 777 in both passes, so both build the same faces and their frames
            // can be compared whole.
            RandomBelow next{777};
            std::vector<Face*> list;
            for (int i = 0; i < 700; ++i) {
                const int size = next(5) == 0 ? 120 : 9;
                // Centres run from -20 to 219 across 200 columns and from -20 to 169 across 150
                // rows, so triangles cross all four edges and some miss the screen.
                const int cx = next(240) - 20, cy = next(190) - 20;
                Vertex* corners[3];
                for (Vertex*& corner : corners)
                    corner = V(cx + next(size) - size / 2, cy + next(size) - size / 2, 20 + next(4000), next(32),
                               next(64), next(32));
                Face* face = F(corners[0], corners[1], corners[2]);
                for (int k = 0; k < 3; ++k) {
                    face->u[k] = (next(1600) - 300) / 1000.0;
                    face->v[k] = (next(1600) - 300) / 1000.0;
                }
                // About one face in ten names no picture, even in the textured cases.
                face->texture = next(10) == 0 ? -1 : texture;
                face->baseR = next(256);
                face->baseG = next(256);
                face->baseB = next(256);
                face->cameraNormal = Vector3((next(200) - 100) / 100.0, (next(200) - 100) / 100.0, -1.0);
                list.push_back(face);
            }
            if (c.additive)
                renderer->BeginAdditive();
            auto draw = [&](Face** faces, int count) {
                c.textured ? renderer->DrawTextured(faces, count, &lights, c.flags, 1)
                           : renderer->DrawSolid(faces, count, &lights, c.flags, 1);
            };
            if (together) {
                draw(list.data(), int(list.size()));
            } else {
                // Taken by reference, so that &face points into the list and passes as an array of
                // one face.
                for (Face*& face : list)
                    draw(&face, 1);
            }
            frames[together] = frame;
        }
        EXPECT_TRUE(frames[0] == frames[1]);
        EXPECT_NE(std::count(frames[1].begin(), frames[1].end(), frames[1][0]), std::ptrdiff_t(frames[1].size()));
    }
}

// Hundreds of triangles of every fill, small and large, overlapping, over
// every screen edge and into the last pixels of the frame, in 5:6:5 and in
// 5:5:5: the reference pictures hold every pixel of the walk, so any change
// to how spans are stepped shows here.
struct RandomScene {
    // `name` is the reference's file name, and `rgb555` selects the pixel layout set after Open.
    const char* name;
    bool rgb555;
};

class RandomTriangles : public Rasterizers, public ::testing::WithParamInterface<RandomScene> {};

TEST_P(RandomTriangles, MatchTheirReference)
{
    const RandomScene scene = GetParam();
    Open(160, 120);
    // This must follow Open, which sets up 5:6:5 again. Checker and Bands keep packing their bits
    // as 5:6:5, and the fills read those bits through the masks set here, so the two layouts need
    // separate references.
    if (scene.rgb555) {
        kelVideo.redShift = 10;
        kelVideo.redMask = 0x7C00;
        kelVideo.greenMask = 0x3E0;
    }
    Checker();
    const int texture = AddTexture(Bands());
    RandomBelow next{12345};
    for (int i = 0; i < 1500; ++i) {
        // Mostly the few-pixel triangles of a detailed mesh, some large ones.
        const int size = next(4) == 0 ? 90 : 7;
        // Centres reach from -20 to 179 on 160 columns and from -20 to 139 on 120 rows, which
        // brings in clipping on every side.
        const int cx = next(200) - 20, cy = next(160) - 20;
        Vertex* corners[3];
        for (Vertex*& corner : corners)
            corner = V(cx + next(size) - size / 2, cy + next(size) - size / 2, 20 + next(4000), next(32), next(64),
                       next(32));
        Face* face = F(corners[0], corners[1], corners[2]);
        for (int k = 0; k < 3; ++k) {
            // The values run from -0.3 to 1.299, so clamping at both ends of the texture is part
            // of the picture.
            face->u[k] = (next(1600) - 300) / 1000.0;
            face->v[k] = (next(1600) - 300) / 1000.0;
        }
        face->texture = texture;
        VARIANTS[std::size_t(next(8))].fill(*renderer, face);
    }
    EXPECT_EQ(Check(scene.name), "");
}

// The last argument names the tests Rgb565 and Rgb555; without it they would be numbered 0 and 1.
INSTANTIATE_TEST_SUITE_P(Layouts, RandomTriangles,
                         ::testing::Values(RandomScene{"random_triangles_565", false},
                                           RandomScene{"random_triangles_555", true}),
                         [](const auto& info) { return std::string(info.param.rgb555 ? "Rgb555" : "Rgb565"); });

}  // namespace
