/*
 * Loads a BMP file into memory, then picks header, pixels and palette out of those bytes without
 * going back to the file. ReadBmp8File may report Ok with a short or even empty buffer, so each
 * parser checks the size it is given before it reads. ParseBmp8Pixels relies on a header already
 * filled by ParseBmp8Header and leaves the bit depth for its caller to check.
 */
#include "tools/Bmp8.h"

#include <cstdio>

namespace {

// Lowest byte first: 0x36, 0x04, 0x01 give 0x10436. The result stays below 2^24, so the casts to
// int never turn negative.
unsigned Low3(const unsigned char* p) { return p[0] | (p[1] << 8) | (static_cast<unsigned>(p[2]) << 16); }

}  // namespace

Bmp8Read ReadBmp8File(const char* fileName, std::vector<unsigned char>* bytes)
{
    bytes->clear();
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return Bmp8Read::CannotOpen;
    const int b = std::fgetc(file);
    const int m = std::fgetc(file);
    if (b != 'B' || m != 'M') {
        std::fclose(file);
        return Bmp8Read::NotBmp;
    }
    unsigned char sizeField[3] = {0, 0, 0};
    std::size_t announced = 0;
    if (std::fseek(file, 2, SEEK_SET) == 0 && std::fread(sizeField, 1, 3, file) == 3)
        announced = Low3(sizeField);
    bytes->resize(announced);
    std::size_t got = 0;
    // Back to the start, signature included, so that the parsers' offsets count from the first
    // byte of the file.
    if (announced > 0 && std::fseek(file, 0, SEEK_SET) == 0)
        got = std::fread(bytes->data(), 1, announced, file);
    bytes->resize(got);
    std::fclose(file);
    return Bmp8Read::Ok;
}

bool ParseBmp8Header(const unsigned char* data, std::size_t size, Bmp8Header* header)
{
    if (size < 29)
        return false;
    header->width = static_cast<int>(Low3(data + 18));
    header->height = static_cast<int>(Low3(data + 22));
    header->bitsPerPixel = data[28];
    return true;
}

bool ParseBmp8Pixels(const unsigned char* data, std::size_t size, const Bmp8Header& header, unsigned char* dest)
{
    const std::size_t w = static_cast<std::size_t>(header.width);
    const std::size_t h = static_cast<std::size_t>(header.height);
    // Both sides are below 2^24, so the count cannot overflow.
    if (size < BMP8_PIXEL_OFFSET || size - BMP8_PIXEL_OFFSET < w * h)
        return false;
    std::size_t position = BMP8_PIXEL_OFFSET;
    // The file's first row is the bottom one: with w 2 and h 3 its first two bytes go to dest[4]
    // and dest[5].
    for (std::size_t y = h; y-- > 0;)
        for (std::size_t x = 0; x < w; ++x)
            dest[y * w + x] = data[position++];
    return true;
}

bool ParseBmp8Palette(const unsigned char* data, std::size_t size, int redShift, int greenShift, unsigned* dest)
{
    if (size < BMP8_PALETTE_OFFSET + 256 * 4)
        return false;
    for (int i = 0; i < 256; ++i) {
        const unsigned char* entry = data + BMP8_PALETTE_OFFSET + 4 * i;
        // Keeps the top five bits of each component: 255 becomes 31, and 7 or less becomes 0.
        const unsigned b = entry[0] >> 3, g = entry[1] >> 3, r = entry[2] >> 3;
        dest[i] = (r << redShift) + (g << greenShift) + b;
    }
    return true;
}
