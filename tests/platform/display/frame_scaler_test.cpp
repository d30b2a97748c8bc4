// A frame scaled on the processor onto a larger (or smaller) part of the
// window's image: the same pixels as the scaler's own result of the whole
// frame in one go (the rows are scaled in bands, shared with the helper, and
// a seam would show), sharp whole-pixel scaling exact, and nothing written
// outside the part it was given.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/FrameScaler.h"
#include "platform/system/HelperThread.h"

namespace {

using platform::detail::PixelsBgrx;

constexpr int FRAME_WIDTH = 40, FRAME_HEIGHT = 30;
constexpr std::uint32_t UNTOUCHED = 0xDEADBEEF;

// Sharp edges and smooth ramps: both filters show on them.
std::vector<std::uint32_t> Frame()
{
    std::vector<std::uint32_t> frame(FRAME_WIDTH * FRAME_HEIGHT);
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const std::uint32_t r = (x * 6) & 0xFF, g = ((x / 4 + y / 3) & 1) ? 220 : 30, b = (y * 8) & 0xFF;
            frame[std::size_t(y) * FRAME_WIDTH + x] = r << 16 | g << 8 | b;
        }
    return frame;
}

// The scaler's own result for the whole frame, scaled as the OpenGL path's
// quad samples a texture: each pixel's centre carried into the frame, the
// frame's edge going on outwards.
std::vector<std::uint32_t> Reference(std::vector<std::uint32_t> frame, int width, int height, bool bilinear)
{
    std::vector<std::uint32_t> out(std::size_t(width) * height);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, FRAME_WIDTH, FRAME_HEIGHT, frame.data(),
                                                      FRAME_WIDTH * 4);
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, out.data(), width * 4);
    pixman_transform transform;
    pixman_transform_init_scale(&transform,
                                pixman_fixed_t((std::int64_t(FRAME_WIDTH) * pixman_fixed_1 + width / 2) / width),
                                pixman_fixed_t((std::int64_t(FRAME_HEIGHT) * pixman_fixed_1 + height / 2) / height));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(source);
    pixman_image_unref(destination);
    return out;
}

struct ScaleCase {
    const char* name;
    int width, height;  // of the part of the window
    bool smoothed;      // as asked: fit and stretch, not integer
    bool bilinear;      // what that gives at this size
};

}  // namespace

TEST(FrameScaler, EachScalingGivesTheScalersOwnPixelsWithinItsPartOnly)
{
    const ScaleCase cases[] = {
        {"fit, 2.5 times", 100, 75, true, true},
        {"stretch", 130, 70, true, true},
        {"enlarged across, shrunk down", 90, 20, true, false},  // minified: the nearest pixel
        {"integer, 3 times", 120, 90, false, false},
        {"smaller than the frame", 30, 20, true, false},
    };
    platform::HelperThread::SetSharing(platform::HelperThread::Sharing::Watching);
    std::vector<std::uint32_t> frame = Frame();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The part of a window 7 pixels larger each way, 3 pixels in, a pitch
        // wider than its rows.
        const int windowWidth = c.width + 7, windowHeight = c.height + 7, left = 3, top = 3;
        const int pitch = (windowWidth + 5) * 4;
        std::vector<std::uint32_t> window(std::size_t(pitch / 4) * windowHeight, UNTOUCHED);
        std::uint32_t* topLeft = window.data() + std::size_t(top) * (pitch / 4) + left;
        ASSERT_TRUE(platform::detail::ScaleFrame(PixelsBgrx{frame.data(), FRAME_WIDTH, FRAME_HEIGHT, FRAME_WIDTH * 4},
                                                 PixelsBgrx{topLeft, c.width, c.height, pitch}, c.smoothed));
        const std::vector<std::uint32_t> want = Reference(frame, c.width, c.height, c.bilinear);
        int wrong = 0, outside = 0;
        std::string first;
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < pitch / 4; ++x) {
                const std::uint32_t got = window[std::size_t(y) * (pitch / 4) + x];
                const bool inside = x >= left && x < left + c.width && y >= top && y < top + c.height;
                if (!inside) {
                    outside += got != UNTOUCHED;
                    continue;
                }
                // x8r8g8b8: the top byte is the scaler's to leave as it likes.
                const std::uint32_t expected = want[std::size_t(y - top) * c.width + (x - left)];
                if ((got & 0xFFFFFF) != (expected & 0xFFFFFF) && wrong++ == 0)
                    first = std::to_string(x - left) + "," + std::to_string(y - top);
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
        EXPECT_EQ(outside, 0) << "pixels written outside the part";
        if (!c.bilinear && c.width % FRAME_WIDTH == 0 && c.height % FRAME_HEIGHT == 0) {
            // Whole multiples: every frame pixel an exact square.
            const int n = c.width / FRAME_WIDTH;
            int unsharp = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    unsharp += (topLeft[std::size_t(y) * (pitch / 4) + x] & 0xFFFFFF) !=
                               frame[std::size_t(y / n) * FRAME_WIDTH + x / n];
            EXPECT_EQ(unsharp, 0);
        }
    }
}

TEST(FrameScaler, RefusesEmptyPictures)
{
    std::vector<std::uint32_t> frame = Frame(), window(100 * 100);
    const PixelsBgrx from{frame.data(), FRAME_WIDTH, FRAME_HEIGHT, FRAME_WIDTH * 4};
    EXPECT_FALSE(platform::detail::ScaleFrame(from, PixelsBgrx{window.data(), 0, 100, 400}, true));
    EXPECT_FALSE(platform::detail::ScaleFrame(PixelsBgrx{frame.data(), 0, 0, 0}, PixelsBgrx{window.data(), 100, 100, 400}, true));
}
