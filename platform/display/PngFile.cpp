/*
 * Turns 16-bit pixels into 8-bit RGB pictures and moves such pictures to and from PNG files.
 * SurfacePicture locks a surface and hands its pixels and masks to RgbFrom16, where one Channel
 * per colour does the widening. Writing and reading go through libpng's simplified API.
 */
#include "platform/display/PngFile.h"

#include <png.h>

#include <bit>

#include "platform/display/Surfaces.h"

namespace platform {
namespace {

// One channel of 4 to 8 bits, cut out by its mask, widened to 8 bits.
struct Channel {
    int shift, bits;

    // The extra bit 16 lies above any 16-bit mask and stops the count there, so an empty mask
    // gives shift 16 and 0 bits.
    explicit Channel(std::uint32_t mask) : shift(std::countr_zero(mask | 0x10000)), bits(std::popcount(mask)) {}

    std::uint8_t Of(unsigned pixel) const
    {
        if (bits == 0)
            return 0;
        const unsigned value = (pixel >> shift) & ((1u << bits) - 1);
        // The top bits refill the low ones: 5-bit 16 gives 128 | 4 = 132, and 6-bit 33 gives 132 |
        // 2 = 134. At 4 bits the right shift is 0 and the value is simply doubled up.
        return std::uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)));
    }
};

}  // namespace

RgbImage RgbFrom16(const std::uint16_t* pixels, int width, int height, const Rgb16Masks& masks)
{
    const Channel red(masks.red), green(masks.green), blue(masks.blue);
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
        const unsigned p = pixels[i];
        image.rgb[i * 3 + 0] = red.Of(p);
        image.rgb[i * 3 + 1] = green.Of(p);
        image.rgb[i * 3 + 2] = blue.Of(p);
    }
    return image;
}

RgbImage SurfacePicture(Surface* surface)
{
    SurfaceDesc desc;
    if (LockSurface(surface, &desc) != PLATFORM_OK)
        return {};
    RgbImage image;
    const PixelFormat& f = desc.pixelFormat;
    if (f.bitCount == 16 && (f.flags & PIXEL_RGB) && desc.bits)
        image = RgbFrom16(static_cast<const std::uint16_t*>(desc.bits), desc.width, desc.height,
                          {f.redMask, f.greenMask, f.blueMask});
    // The pixels have been copied by now, so the picture outlives the lock; a surface of another
    // layout is unlocked here too.
    UnlockSurface(surface);
    return image;
}

bool WritePng(const std::string& path, const RgbImage& image)
{
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = png_uint_32(image.width);
    out.height = png_uint_32(image.height);
    out.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tight.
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
    // The zeros matter: without a background colour, libpng composites transparent pixels onto
    // what the buffer holds, so they come out over black.
    image->rgb.assign(PNG_IMAGE_SIZE(in), 0);
    if (!png_image_finish_read(&in, nullptr, image->rgb.data(), 0, nullptr)) {
        png_image_free(&in);
        return false;
    }
    return true;
}

}  // namespace platform
