/*
 * Converts 16-bit pixels to packed 8-bit RGB and moves such images to and from PNG files through
 * libpng's simplified API.
 */
#include "platform/PngFile.h"

#include <png.h>

namespace platform {
namespace {

// Repeats the top bits in the freed low ones, so full scale stays full: 5-bit 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132.
std::uint8_t Widen(unsigned value, int bits)
{
    return std::uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

RgbImage RgbFrom565(const std::uint16_t* pixels, int width, int height)
{
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
        const unsigned p = pixels[i];
        image.rgb[i * 3 + 0] = Widen((p >> 11) & 0x1F, 5);
        image.rgb[i * 3 + 1] = Widen((p >> 5) & 0x3F, 6);
        image.rgb[i * 3 + 2] = Widen(p & 0x1F, 5);
    }
    return image;
}

bool WritePng(const std::string& path, const RgbImage& image)
{
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = png_uint_32(image.width);
    out.height = png_uint_32(image.height);
    out.format = PNG_FORMAT_RGB;
    // A row stride of 0 means rows packed without padding, as RgbFrom565 lays them out.
    const bool written = png_image_write_to_file(&out, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&out);
    return written;
}

bool ReadPng(const std::string& path, RgbImage* image)
{
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, path.c_str()))
        return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    in.format = PNG_FORMAT_RGB;
    image->width = int(in.width);
    image->height = int(in.height);
    image->rgb.assign(PNG_IMAGE_SIZE(in), 0);
    // On failure here the image already has its new size, so its contents must not be used.
    if (!png_image_finish_read(&in, nullptr, image->rgb.data(), 0, nullptr)) {
        png_image_free(&in);
        return false;
    }
    return true;
}

}  // namespace platform
