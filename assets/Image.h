#pragma once
#include <string>
#include <vector>

struct Colour {
    double r = 0, g = 0, b = 0;
};
inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator*(Colour a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Colour Mix(Colour a, Colour b, double t);
// Colour from 0-255 components.
inline Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// A picture in linear-ish 0..1 floats, row 0 at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<Colour> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    Colour& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Nearest texel for engine texture coordinates (u right, v down), clamped like the software rasteriser.
    Colour Sample(double u, double v) const;
};

// 24-bit uncompressed BMP, bottom-up rows padded to four bytes, 40-byte information header.
std::vector<unsigned char> EncodeBmp(const Image& image);
void WriteBmp(const std::string& path, const Image& image);
void WritePpm(const std::string& path, const Image& image);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
