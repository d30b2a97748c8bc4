// What a flip puts on the desktop: the frame at its own size where it fits
// (the window's own image), scaled where the desktop is larger (on the
// processor into the same image, or by OpenGL), in
// both 16-bit layouts, drawn in memory or on the GPU, always with black bars
// around it. Each test runs on an X server of its own of the size it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/display/Display.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/system/Sleep.h"
#include "platform/window/GlThread.h"
#include "support/ToolkitStart.h"
#include "support/XServer.h"

namespace {

struct ScreenCase {
    int width, height;
    const char* layout;  // the display format variable's value
    int scale;           // how many screen pixels a frame pixel covers
    bool onGpu;          // the frame is the GPU's (as a hardware renderer leaves it)
};

class FlipOnDesktop : public testing::TestWithParam<ScreenCase> {};

constexpr int BLOCK = 8;  // the frame is drawn in blocks of one colour

// Channel values of block (bx, by), within five bits (six for 5:6:5 green).
int RedOf(int bx, int) { return bx % 32; }
int GreenOf(int bx, int by, int greenMax) { return (by * 3 + bx) % (greenMax + 1); }
int BlueOf(int bx, int by) { return (bx * 7 + by * 5) % 32; }

// What the screen shows for a channel value of `max` steps.
int Widened(int value, int max) { return static_cast<int>(std::lround(value * 255.0 / max)); }

}  // namespace

TEST_P(FlipOnDesktop, AFlipShowsTheFrameWithItsColoursWidenedAndBlackBars)
{
    const ScreenCase c = GetParam();
    XServer x(c.width, c.height);
    ASSERT_TRUE(x.Running());
    setenv("DISPLAY", x.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv(platform::DISPLAY_FORMAT_VARIABLE, c.layout, 1);
    StartToolkit();
    const bool is565 = kelVideo.greenMask == 0x7E0;
    const int greenMax = is565 ? 63 : 31;
    const int redShift = is565 ? 11 : 10;

    kelVideo.LockBackBuffer();
    auto* bits = static_cast<std::uint16_t*>(kelVideo.backBits);
    for (int y = 0; y < 480; ++y)
        for (int x0 = 0; x0 < 640; ++x0) {
            const int bx = x0 / BLOCK, by = y / BLOCK;
            bits[y * 640 + x0] = static_cast<std::uint16_t>((RedOf(bx, by) << redShift) |
                                                            (GreenOf(bx, by, greenMax) << 5) | BlueOf(bx, by));
        }
    kelVideo.UnlockBackBuffer();
    if (c.onGpu) {
        // Sent to the back buffer's GPU twin, which then holds the frame.
        ASSERT_NE(platform::SurfaceTexture(kelVideo.backBuffer), 0u);
        platform::MarkSurfaceDrawnOnGpu(kelVideo.backBuffer);
    }
    kelVideo.Flip();

    const int shownWidth = 640 * c.scale, shownHeight = 480 * c.scale;
    const int left = (c.width - shownWidth) / 2, top = (c.height - shownHeight) / 2;
    // A frame drawn in memory and shown at its own size: every pixel, exact
    // (it is widened in parts, one per thread, and a seam would show). Where
    // the GPU scales the frame or holds it: block centres, within one level
    // (its driver widens channels its own way, by rounding or by repeating
    // the top bits).
    const bool exact = c.scale == 1 && !c.onGpu;
    const int tolerance = exact ? 0 : 1;
    auto blocksMatch = [&](const platform::RgbImage& shot, std::string* why) {
        const int step = exact ? 1 : BLOCK;
        for (int y = exact ? 0 : BLOCK / 2; y < 480; y += step)
            for (int x0 = exact ? 0 : BLOCK / 2; x0 < 640; x0 += step) {
                const int bx = x0 / BLOCK, by = y / BLOCK;
                const int sx = left + x0 * c.scale, sy = top + y * c.scale;
                const std::uint8_t* p = &shot.rgb[(std::size_t(sy) * c.width + sx) * 3];
                const int want[3] = {Widened(RedOf(bx, by), 31), Widened(GreenOf(bx, by, greenMax), greenMax),
                                     Widened(BlueOf(bx, by), 31)};
                for (int k = 0; k < 3; ++k)
                    if (std::abs(p[k] - want[k]) > tolerance) {
                        if (why)
                            *why = "pixel " + std::to_string(x0) + "," + std::to_string(y) + " channel " +
                                   std::to_string(k) + ": " + std::to_string(p[k]) + " for " + std::to_string(want[k]);
                        return false;
                    }
            }
        return true;
    };
    const platform::RgbImage shot = x.WaitForScreen([&](const platform::RgbImage& s) { return blocksMatch(s, nullptr); }, 10);
    std::string why;
    EXPECT_TRUE(blocksMatch(shot, &why)) << why;

    int litOutside = 0;
    for (int sy = 0; sy < c.height; ++sy)
        for (int sx = 0; sx < c.width; ++sx) {
            const bool inside = sx >= left && sx < left + shownWidth && sy >= top && sy < top + shownHeight;
            const std::uint8_t* p = &shot.rgb[(std::size_t(sy) * c.width + sx) * 3];
            if (!inside && (p[0] | p[1] | p[2]))
                ++litOutside;
        }
    EXPECT_EQ(litOutside, 0);

    // The toolkit lets go of the window before the server ends with the test.
    kelVideo.Restore();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FlipOnDesktop,
                         testing::Values(ScreenCase{640, 480, "555", 1, false}, ScreenCase{800, 480, "565", 1, false},
                                         ScreenCase{640, 600, "555", 1, false}, ScreenCase{1280, 960, "555", 2, false},
                                         ScreenCase{1480, 960, "565", 2, false}, ScreenCase{640, 480, "565", 1, true},
                                         ScreenCase{800, 480, "555", 1, true}, ScreenCase{1280, 960, "565", 2, true}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    info.param.layout + (info.param.onGpu ? "_gpu" : "_memory");
                         });

// A frame scaled onto a larger screen on the processor (where the driver
// draws on the processor) looks as OpenGL's scaling of it did: the same frame
// flipped both ways, each of the three scalings, drawn in memory and on the
// GPU (read out by the context's own thread), compared as pictures. The two
// round differently: the driver widens 16-bit colours its own way (one level
// apart on a third of the pixels), and the scaler's bilinear weights have 7
// bits where the driver's have 8. Measured: at most 5 levels apart, half a
// level on average, under 1 % of the channels more than 2 levels apart.
namespace {

struct ScalingCase {
    platform::FrameScaling scaling;
    const char* name;
    bool onGpu;
};

class ScaledOnDesktop : public testing::TestWithParam<ScalingCase> {};

// Blocks of colour, ramps and one-pixel lines: every filter shows on them.
void DrawDetailedFrame()
{
    kelVideo.LockBackBuffer();
    auto* bits = static_cast<std::uint16_t*>(kelVideo.backBits);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int r = (x / 16 + y / 12) % 2 ? 28 : 3, g = (x * 31) / 639, b = (y * 31) / 479;
            if (x % 37 == 0 || y % 29 == 0)
                r = g = b = 31;
            bits[y * 640 + x] = static_cast<std::uint16_t>(r << 10 | g << 5 | b);
        }
    kelVideo.UnlockBackBuffer();
}

}  // namespace

TEST_P(ScaledOnDesktop, LooksAsOpenGlScaledIt)
{
    const ScalingCase c = GetParam();
    constexpr int WIDTH = 1400, HEIGHT = 1000;
    XServer x(WIDTH, HEIGHT);
    ASSERT_TRUE(x.Running());
    setenv("DISPLAY", x.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv(platform::DISPLAY_FORMAT_VARIABLE);
    StartToolkit();
    platform::SetFrameScaling(c.scaling);
    if (c.onGpu && !platform::StartGlThread())
        GTEST_SKIP() << "the driver draws on a GPU: OpenGL scales every frame";
    auto show = [&](bool onProcessor) {
        platform::detail::SetScalingOnProcessor(onProcessor);
        DrawDetailedFrame();
        if (c.onGpu) {
            ASSERT_NE(platform::SurfaceTexture(kelVideo.backBuffer), 0u);
            platform::MarkSurfaceDrawnOnGpu(kelVideo.backBuffer);
        }
        kelVideo.Flip();
        platform::BeforeWaiting();  // a frame on its way reaches the window
    };
    // The screen once it has held still for a moment.
    auto settled = [&] {
        platform::RgbImage before = x.Screenshot();
        for (int look = 0; look < 50; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            platform::RgbImage now = x.Screenshot();
            if (now.rgb == before.rgb)
                return now;
            before = std::move(now);
        }
        return before;
    };
    show(false);
    const platform::RgbImage byOpenGl = settled();
    show(true);
    const platform::RgbImage byProcessor = settled();
    ASSERT_EQ(byOpenGl.rgb.size(), byProcessor.rgb.size());
    long long sum = 0;
    int worst = 0, lit = 0, farApart = 0;
    for (std::size_t i = 0; i < byOpenGl.rgb.size(); ++i) {
        const int d = std::abs(int(byOpenGl.rgb[i]) - int(byProcessor.rgb[i]));
        sum += d;
        worst = std::max(worst, d);
        farApart += d > 2;
        lit += byProcessor.rgb[i] != 0;
    }
    const double channels = double(byOpenGl.rgb.size());
    EXPECT_GT(lit, WIDTH * HEIGHT / 2) << "the frame is not on the screen";
    EXPECT_LT(double(sum) / channels, 0.75);
    EXPECT_LE(worst, 6);
    EXPECT_LT(farApart / channels, 0.02);
    platform::StopGlThread();
    platform::detail::SetScalingOnProcessor(true);
    kelVideo.Restore();
}

INSTANTIATE_TEST_SUITE_P(Scalings, ScaledOnDesktop,
                         testing::Values(ScalingCase{platform::FrameScaling::Fit, "fit", false},
                                         ScalingCase{platform::FrameScaling::Integer, "integer", false},
                                         ScalingCase{platform::FrameScaling::Stretch, "stretch", false},
                                         ScalingCase{platform::FrameScaling::Fit, "fit_gpu", true},
                                         ScalingCase{platform::FrameScaling::Stretch, "stretch_gpu", true}),
                         [](const testing::TestParamInfo<ScalingCase>& info) { return std::string(info.param.name); });
