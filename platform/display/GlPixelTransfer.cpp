/*
 * Carries 16-bit pixels between memory and the bound texture or read framebuffer. TransferOf16
 * turns channel masks into a transfer, which the send and read functions then follow. Desktop GL
 * gets format and type directly; the ES build uses only greenBits and converts through one RGBA8
 * buffer shared by both directions.
 */
#include "platform/display/GlPixelTransfer.h"

#include <cstddef>
#include <vector>

namespace platform::gl3d {

PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    if (redMask == 0xF800 && greenMask == 0x07E0 && blueMask == 0x001F)
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 6};
#if KEL_GL_ES
    // No 16-bit type of ES has this layout: the pixels go across widened.
    if (redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F)
        return {GL_RGBA, GL_UNSIGNED_BYTE, 5};
#else
    // The REV type puts the first component lowest, so BGRA lays blue in bits 0 to 4, green in 5
    // to 9, red in 10 to 14 and alpha in bit 15.
    if (redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F)
        return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 5};
#endif
    // Callers test type against 0 before they send or read.
    return {};
}

#if KEL_GL_ES

namespace {

// A channel of `bits` bits to eight, rounded to the nearest as GL widens
// normalized values.
unsigned Widen(unsigned c, int bits) { return (c * 255 * 2 + ((1u << bits) - 1)) / (2 * ((1u << bits) - 1)); }

// The RGBA8 pixels on their way, kept from one frame to the next: a frame's
// upload or read allocates nothing once the first has grown it.
std::vector<std::uint8_t>& Wide(std::size_t count)
{
    // Sending and reading share this buffer, so its contents last only until the next call; it
    // grows but does not shrink.
    static std::vector<std::uint8_t> wide;
    if (wide.size() < count * 4)
        wide.resize(count * 4);
    return wide;
}

}  // namespace

void SendPixels16(const PixelTransfer& transfer, GLint internalFormat, int width, int height, const void* pixels,
                  bool make)
{
    (void)internalFormat;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const int g = transfer.greenBits;
    std::vector<std::uint8_t>& wide = Wide(count);
    const auto* in = static_cast<const std::uint16_t*>(pixels);
    // Null pixels skip the loop, and with make the texture then gets storage without contents.
    for (std::size_t i = 0; i < count && in; ++i) {
        const unsigned p = in[i];
        // Red starts above blue and green, at bit 10 or 11. The 5:6:5 pixel 0x8410 holds 16, 32,
        // 16 and widens to 132, 130, 132.
        wide[i * 4 + 0] = std::uint8_t(Widen(p >> (5 + g) & 31, 5));
        wide[i * 4 + 1] = std::uint8_t(Widen(p >> 5 & ((1u << g) - 1), g));
        wide[i * 4 + 2] = std::uint8_t(Widen(p & 31, 5));
        wide[i * 4 + 3] = 255;
    }
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (make)
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       in ? wide.data() : nullptr);
    else
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
}

void ReadPixels16(const PixelTransfer& transfer, int width, int height, void* pixels)
{
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const int g = transfer.greenBits;
    std::vector<std::uint8_t>& wide = Wide(count);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
    auto* out = static_cast<std::uint16_t*>(pixels);
    // Rounding to nearest undoes the widening: 132, 130, 132 narrow to 16, 32, 16 again. Alpha is
    // dropped, so the top bit of 5:5:5 comes back 0.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::uint16_t(NarrowChannel(wide[i * 4], 5) << (5 + g) | NarrowChannel(wide[i * 4 + 1], g) << 5 |
                               NarrowChannel(wide[i * 4 + 2], 5));
}

#else

void SendPixels16(const PixelTransfer& transfer, GLint internalFormat, int width, int height, const void* pixels,
                  bool make)
{
    // Rows are tight at two bytes a pixel. With GL's default alignment of 4, a row 3 pixels wide
    // would be taken as 8 bytes instead of 6 and the picture would skew.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    if (make)
        gl::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, transfer.format, transfer.type, pixels);
    else
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, transfer.format, transfer.type, pixels);
}

void ReadPixels16(const PixelTransfer& transfer, int width, int height, void* pixels)
{
    // The same holds for packing: a larger alignment would space odd-width rows too far apart and
    // write past the end of the caller's tight block.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 2);
    gl::ReadPixels(0, 0, width, height, transfer.format, transfer.type, pixels);
}

#endif

}  // namespace platform::gl3d
