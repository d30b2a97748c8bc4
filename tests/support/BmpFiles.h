#pragma once
// The bytes of small BMP files made by the tests and the benchmarks: 24-bit
// pictures drawn by a function, and 8-bit ones with a palette.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bmpfiles {

inline void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A file of `fileBytes` zeros but for its file header and its 40-byte
// information header, with the pixels at byte `pixelsAt`.
inline std::vector<unsigned char> Headers(int width, int height, int bitsPerPixel, std::size_t pixelsAt,
                                          std::size_t fileBytes)
{
    std::vector<unsigned char> b(fileBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(fileBytes));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<unsigned char>(bitsPerPixel);
    return b;
}

// An 8-bit file with a full palette; `rows` bottom row first, each `width`
// bytes. Palette entry i is (blue, green, red) = (i, i, i).
inline std::vector<unsigned char> Bmp8(int width, int height, const std::vector<unsigned char>& rows,
                                       int bitsPerPixel = 8)
{
    std::vector<unsigned char> b = Headers(width, height, bitsPerPixel, 1078, 1078 + rows.size());
    for (int i = 0; i < 256; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<unsigned char>(i);
    std::copy(rows.begin(), rows.end(), b.begin() + 1078);
    return b;
}

// A 24-bit file whose colours come from colour(x, y) -> 0x00RRGGBB, y = 0
// the top row.
template <class ColourAt>
std::vector<unsigned char> Bmp24(int width, int height, ColourAt colour)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t dataBytes = std::uint32_t(rowBytes) * std::uint32_t(height);
    std::vector<unsigned char> b = Headers(width, height, 24, 54, 54 + std::size_t(dataBytes));
    Put32(b, 34, dataBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = colour(x, y);
            unsigned char* p = &b[54 + std::size_t(height - 1 - y) * rowBytes + std::size_t(x) * 3];
            p[0] = static_cast<unsigned char>(rgb);
            p[1] = static_cast<unsigned char>(rgb >> 8);
            p[2] = static_cast<unsigned char>(rgb >> 16);
        }
    return b;
}

}  // namespace bmpfiles
