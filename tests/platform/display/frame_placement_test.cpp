// Where the frame goes in a window of another size, for each way of scaling it.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/display/SurfaceImpl.h"

namespace {

using platform::FrameScaling;
using platform::Rect;

// The scaling is set first and then read back through two calls that don't take it as an argument,
// so each case must set its own before asking.
TEST(FramePlacement, EachScalingPutsTheFrameWhereItSays)
{
    const struct {
        FrameScaling scaling;
        int windowWidth, windowHeight;
        // Right and bottom are one past the last pixel. Fit in 1280 x 1024: the width allows 2
        // times and the height 2.13, so the frame is 1280 x 960 and the 64 spare rows split into
        // 32 above and below, giving 32 to 992.
        Rect frame;
        bool sharp;
    } cases[] = {
        {FrameScaling::Fit, 1280, 1024, {0, 32, 1280, 992}, false},
        {FrameScaling::Fit, 1000, 800, {0, 25, 1000, 775}, false},
        {FrameScaling::Fit, 1920, 1080, {240, 0, 1680, 1080}, false},
        {FrameScaling::Integer, 1920, 1080, {320, 60, 1600, 1020}, true},
        {FrameScaling::Integer, 1000, 800, {180, 160, 820, 640}, true},
        {FrameScaling::Integer, 2560, 1440, {320, 0, 2240, 1440}, true},  // three times: the height decides
        {FrameScaling::Integer, 600, 400, {33, 0, 566, 400}, true},       // smaller than the frame: fits
        {FrameScaling::Stretch, 1920, 1080, {0, 0, 1920, 1080}, false},
    };
    for (const auto& c : cases) {
        platform::SetFrameScaling(c.scaling);
        const Rect frame = platform::detail::FrameOnWindow(c.windowWidth, c.windowHeight, 640, 480);
        EXPECT_EQ(frame.left, c.frame.left) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(frame.top, c.frame.top) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(frame.right, c.frame.right) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(frame.bottom, c.frame.bottom) << c.windowWidth << "x" << c.windowHeight;
        // Sharpness is asked without a size: the integer case at 600 x 400 expects true although
        // the frame shrinks.
        EXPECT_EQ(platform::detail::FrameScaledSharp(), c.sharp);
    }
}

}  // namespace
