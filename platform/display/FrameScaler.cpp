#include "platform/display/FrameScaler.h"

#if !defined(__EMSCRIPTEN__)
#include <pixman.h>
#endif

#include <atomic>
#include <cstddef>

#include "platform/system/HelperThread.h"

namespace platform::detail {

#if defined(__EMSCRIPTEN__)

// A page has no window image of its own: its canvas is OpenGL's.
bool ScaleFrame(const PixelsBgrx&, const PixelsBgrx&, bool) { return false; }

#else

namespace {

// Fewer rows are scaled by one thread: handing part of them over costs more
// than it saves.
constexpr int MIN_SHARED_ROWS = 64;

pixman_image_t* ImageOf(const PixelsBgrx& p, int firstRow, int rows)
{
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, p.width, rows,
                                    reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(p.pixels) +
                                                                     static_cast<std::ptrdiff_t>(firstRow) * p.pitch),
                                    p.pitch);
}

}  // namespace

bool ScaleFrame(const PixelsBgrx& from, const PixelsBgrx& to, bool smoothed)
{
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0 || from.pitch % 4 || to.pitch % 4)
        return false;
    // Where a destination pixel's centre falls in the frame, as a texture's
    // coordinates fall across a quad.
    pixman_transform transform;
    const auto ratio = [](int from, int to) {
        return static_cast<pixman_fixed_t>((static_cast<long long>(from) * pixman_fixed_1 + to / 2) / to);
    };
    pixman_transform_init_scale(&transform, ratio(from.width, to.width), ratio(from.height, to.height));
    const bool bilinear = smoothed && to.width >= from.width && to.height >= from.height;
    std::atomic<bool> scaled{true};
    // Each band has images of its own: pixman works out what it needs of an
    // image on its first use, which two threads must not do at once.
    const auto scaleRows = [&](int firstRow, int endRow) {
        pixman_image_t* source = ImageOf(from, 0, from.height);
        pixman_image_t* band = ImageOf(to, firstRow, endRow - firstRow);
        if (source && band && pixman_image_set_transform(source, &transform) &&
            pixman_image_set_filter(source, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0)) {
            // The frame's edge pixels go on outwards, as a texture clamped to its edge.
            pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, band, 0, firstRow, 0, 0, 0, 0, to.width,
                                     endRow - firstRow);
        } else {
            scaled.store(false, std::memory_order_relaxed);
        }
        if (source)
            pixman_image_unref(source);
        if (band)
            pixman_image_unref(band);
    };
    ShareRange(to.height, MIN_SHARED_ROWS, scaleRows);
    return scaled.load(std::memory_order_relaxed);
}

#endif

}  // namespace platform::detail
