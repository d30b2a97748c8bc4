/*
 * Turns pictures of floating-point colours into BMP and PPM files and looks up single texels. Both
 * picture writers assemble the complete file in memory, converting components through ToByte, and
 * pass it to WriteFile, which the model writers use as well.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

Colour Mix(Colour a, Colour b, double t) { return a * (1 - t) + b * t; }

// Truncation picks the texel: with width 4, u = 0.5 gives column 2, and u = 1 gives 4, which the
// clamp brings back to 3. The image must not be empty.
Colour Image::Sample(double u, double v) const {
    int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    return At(x, y);
}

namespace {

unsigned char ToByte(double c) { return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); }

// Low byte first, as BMP requires on any machine: 300 becomes 0x2C, 0x01.
void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<unsigned char>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<unsigned char> EncodeBmp(const Image& image) {
    // Rounds up to a multiple of four: 5 pixels take 15 bytes in a row of 16.
    const unsigned rowBytes = (image.width * 3 + 3) & ~3u;
    const unsigned dataSize = rowBytes * image.height;
    std::vector<unsigned char> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    // Pixel data starts after 14 bytes of file header and 40 of information header.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, dataSize);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour& c = image.At(x, y);
            out.push_back(ToByte(c.b));
            out.push_back(ToByte(c.g));
            out.push_back(ToByte(c.r));
        }
        for (unsigned pad = image.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failure during the write itself, which the check after opening cannot see.
    if (!f) throw std::runtime_error("cannot write " + path);
}

void WriteBmp(const std::string& path, const Image& image) { WriteFile(path, EncodeBmp(image)); }

void WritePpm(const std::string& path, const Image& image) {
    std::vector<unsigned char> out;
    std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    out.assign(header.begin(), header.end());
    for (const auto& c : image.pixels) {
        out.push_back(ToByte(c.r));
        out.push_back(ToByte(c.g));
        out.push_back(ToByte(c.b));
    }
    WriteFile(path, out);
}
