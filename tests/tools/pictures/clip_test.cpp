/*
 * Checks how lines are cut to the screen rectangle and drawn into a 16-bit frame. A bare KelVideo
 * with a size and clip limits is enough, with no window behind it. OutCode tells on which sides a
 * point lies; ClipLine moves the end points through its pointers and returns 1 if some of the line
 * is visible, and 0 if not. PlotLine draws into the buffer that backBits points to, which the test
 * owns and must keep alive while drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "tools/KelVideo.h"

namespace {

// The clip limits are the last visible pixel, one less than the size: 639 and 479 are inside, 640
// and 480 outside.
KelVideo Screen640()
{
    KelVideo v;
    v.width = 640;
    v.height = 480;
    v.clipMaxX = 639;
    v.clipMaxY = 479;
    return v;
}

}  // namespace

TEST(ClipLine, OutCodesNameTheSidesOutside)
{
    KelVideo v = Screen640();
    EXPECT_EQ(v.OutCode(0, 0), 0);
    EXPECT_EQ(v.OutCode(639, 479), 0);
    EXPECT_EQ(v.OutCode(-1, 5), 8);
    EXPECT_EQ(v.OutCode(640, 5), 4);
    EXPECT_EQ(v.OutCode(5, -1), 2);
    EXPECT_EQ(v.OutCode(5, 480), 1);
    // The codes of two sides add up in a corner: left 8 + top 2 = 10 here, right 4 + bottom 1 = 5
    // on the next line.
    EXPECT_EQ(v.OutCode(-1, -1), 10);
    EXPECT_EQ(v.OutCode(700, 500), 5);
}

TEST(ClipLine, CasesOfTheScreenRectangle)
{
    // Worked case: from (-100, 0) to (100, 200) the line meets x = 0 after 100 of its 200 columns,
    // at y = 0 + 200 * 100 / 200 = 100, so the first end point becomes (0, 100).
    struct Case {
        std::array<int, 4> in;
        int result;
        std::array<int, 4> out;  // checked when result is 1
    } cases[] = {
        {{-10, 10, 10, 10}, 1, {0, 10, 10, 10}},
        {{-10, -5, -1, -20}, 0, {}},
        {{5, 5, 20, 30}, 1, {5, 5, 20, 30}},
        {{-100, 0, 100, 200}, 1, {0, 100, 100, 200}},
        {{10, 10, 700, 10}, 1, {10, 10, 639, 10}},     // end point 2 moved
        {{320, -240, 320, 720}, 1, {320, 0, 320, 479}},  // vertical through both edges
        {{-5, 100, -5, 200}, 0, {}},                   // vertical wholly left (divisor 0)
        {{700, 600, 800, 700}, 0, {}},
        {{-1000, 500, 1000, -500}, 1, {0, 0, 0, 0}},   // through the corner region
    };
    for (const Case& c : cases) {
        KelVideo v = Screen640();
        int x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
        const int result = v.ClipLine(&x1, &y1, &x2, &y2);
        EXPECT_EQ(result, c.result) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
        // Four zeros in out mean that the exact points are not compared. The line through the
        // corner region uses this and is checked only for ending inside.
        if (result == 1 && c.out != std::array<int, 4>{0, 0, 0, 0}) {
            EXPECT_EQ((std::array<int, 4>{x1, y1, x2, y2}), c.out);
        }
        if (result == 1) {
            EXPECT_EQ(v.OutCode(x1, y1), 0);
            EXPECT_EQ(v.OutCode(x2, y2), 0);
        }
    }
}

TEST(ClipLine, HugeCoordinatesDoNotOverflow)
{
    KelVideo v = Screen640();
    // INT_MAX - INT_MIN is 4294967295, which does not fit an int, so the differences need a wider
    // type. The line is x = y and crosses the screen, so 1 is the right result.
    int x1 = INT_MIN, y1 = INT_MIN, x2 = INT_MAX, y2 = INT_MAX;
    EXPECT_EQ(v.ClipLine(&x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(v.OutCode(x1, y1), 0);
    EXPECT_EQ(v.OutCode(x2, y2), 0);
}

TEST(PlotLine, BresenhamDrawsBothEndPointsInEachOctant)
{
    KelVideo v = Screen640();
    std::vector<std::uint16_t> frame(640 * 480, 0);
    v.backBits = frame.data();
    auto pixel = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };

    v.PlotLine(10, 10, 14, 12, 7);  // shallow: d = 2*2-4 = 0 at the start
    // A d of 0 already takes the diagonal step: (11, 11) leaves d = -4, the straight step to (12,
    // 11) brings it back to 0, and the pattern repeats up to (14, 12).
    const std::vector<std::array<int, 2>> shallow = {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}};
    for (auto p : shallow)
        EXPECT_EQ(pixel(p[0], p[1]), 7) << p[0] << "," << p[1];

    v.PlotLine(100, 104, 102, 100, 9);  // steep, drawn from the lower y upward
    // The starting end matters for ties. Begun at (100, 104), the first step would set (101, 103)
    // and not (100, 103).
    const std::vector<std::array<int, 2>> steep = {{102, 100}, {101, 101}, {101, 102}, {100, 103}, {100, 104}};
    for (auto p : steep)
        EXPECT_EQ(pixel(p[0], p[1]), 9) << p[0] << "," << p[1];

    v.PlotLine(-50, -50, -10, -10, 3);  // wholly outside: nothing
    std::size_t drawn = 0;
    for (auto value : frame)
        drawn += value != 0;
    // Counting the whole frame finds stray pixels too: 5 + 5 = 10 may be set, and the line outside
    // adds none.
    EXPECT_EQ(drawn, shallow.size() + steep.size());

    v.mode = VideoMode::Direct3D;  // only the software mode draws
    v.PlotLine(0, 0, 5, 0, 1);
    EXPECT_EQ(pixel(0, 0), 0);
}
