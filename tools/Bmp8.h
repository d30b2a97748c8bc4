#pragma once
#include <cstddef>
#include <vector>

/// @file
/// Raw reader of 8-bit BMP files at the format's fixed offsets: the palette at
/// 54 and the pixels at 1078, rows bottom first and exactly `width` bytes.
/// The parsing works on bytes in memory so that it can run without any video
/// at all; every offset is checked against the bytes actually there.

/// How ReadBmp8File went.
enum class Bmp8Read {
    Ok,          ///< the bytes were read (fewer than announced when the file is shorter)
    CannotOpen,  ///< the file could not be opened
    NotBmp       ///< the file does not start with "BM"
};

/// Reads a BMP file's bytes into `bytes`.
///
/// Opens the file, checks the "BM" signature and reads as many bytes as its
/// size field (low three bytes at offset 2) announces, or fewer when the file
/// is shorter: `bytes` holds what was really read.
Bmp8Read ReadBmp8File(const char* fileName, std::vector<unsigned char>* bytes);

/// The header fields the readers use, each read from the low three bytes of its
/// field (the last from one byte).
struct Bmp8Header {
    int width = 0;         ///< pixels per row, at offset 18
    int height = 0;        ///< rows, at offset 22
    int bitsPerPixel = 0;  ///< 8 for the pictures these readers take, at offset 28
};

/// Where the 256 palette entries start: blue, green, red and an unused byte each.
constexpr std::size_t BMP8_PALETTE_OFFSET = 54;
/// Where the pixel indices start, just past the palette.
constexpr std::size_t BMP8_PIXEL_OFFSET = 1078;

/// The header of the file's bytes into `header`; false when the bytes end
/// before the header fields.
bool ParseBmp8Header(const unsigned char* data, std::size_t size, Bmp8Header* header);
/// Pixel indices, top row first, rows of `header.width`; false (dest untouched)
/// when the bytes end before the last pixel.
bool ParseBmp8Pixels(const unsigned char* data, std::size_t size, const Bmp8Header& header, unsigned char* dest);
/// The 256 palette entries as packed 5:5:5-component colours with the given
/// shifts; false (dest untouched) when the bytes end inside the palette.
bool ParseBmp8Palette(const unsigned char* data, std::size_t size, int redShift, int greenShift, unsigned* dest);
