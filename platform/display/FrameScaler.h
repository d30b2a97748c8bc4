#pragma once
/// @file
/// A frame of 32-bit pixels scaled on the processor, as the window's OpenGL
/// path scales it: the frame reaches a large window straight into the
/// window's shared-memory image, where a driver that draws on the processor
/// would draw a quad the size of the window and then swap (most of a core at
/// 1080p). pixman does the scaling, in bands of rows shared with the helper
/// thread.
#include <cstdint>

namespace platform::detail {

/// A picture of 32-bit pixels (B, G, R, x in memory) in someone's memory.
struct PixelsBgrx {
    std::uint32_t* pixels;  ///< the first row's first pixel
    int width;              ///< pixels in a row
    int height;             ///< rows
    int pitch;              ///< bytes from one row to the next
};

/// The whole of `from` scaled over the whole of `to`. Smoothed: bilinear
/// where the frame is enlarged on both axes (the OpenGL path's magnifying
/// filter), else each pixel the nearest (its minifying one, and the sharp
/// whole-pixel scaling). False when the scaler could not take them.
bool ScaleFrame(const PixelsBgrx& from, const PixelsBgrx& to, bool smoothed);

}  // namespace platform::detail
