#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Surface.h"

/// @file
/// Screenshots and reference pictures: PNG files of 8-bit RGB, rows top first.
namespace platform {

/// A picture of 8-bit red, green and blue, rows top first, no padding.
struct RgbImage {
    int width = 0;                  ///< in pixels
    int height = 0;                 ///< in pixels
    std::vector<std::uint8_t> rgb;  ///< three bytes a pixel
};

/// Where the three channels of a 16-bit pixel lie.
struct Rgb16Masks {
    /// The bits of each channel in the pixel.
    ///@{
    std::uint32_t red, green, blue;
    ///@}
};
/// The 5:6:5 layout.
constexpr Rgb16Masks RGB565_MASKS{0xF800, 0x07E0, 0x001F};
/// The 5:5:5 layout, top bit unused.
constexpr Rgb16Masks RGB555_MASKS{0x7C00, 0x03E0, 0x001F};

/// 16-bit pixels widened to 8 bits a channel by repeating their top bits, so
/// that every pixel value maps to exactly one RGB value.
RgbImage RgbFrom16(const std::uint16_t* pixels, int width, int height, const Rgb16Masks& masks);
/// RgbFrom16 of 5:6:5 pixels.
inline RgbImage RgbFrom565(const std::uint16_t* pixels, int width, int height)
{
    return RgbFrom16(pixels, width, height, RGB565_MASKS);
}

/// What a 16-bit surface shows now (pixels the GPU drew are read back first);
/// an empty picture when the surface cannot be locked or is not 16-bit RGB.
RgbImage SurfacePicture(Surface* surface);

/// Writes the picture as an 8-bit RGB PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);
/// Reads any PNG file that libpng decodes, converted to 8-bit RGB; false when
/// the file cannot be read or decoded.
bool ReadPng(const std::string& path, RgbImage* image);

}  // namespace platform
