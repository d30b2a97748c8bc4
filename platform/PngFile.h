#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Screenshots and reference pictures: PNG files of 8-bit RGB, rows top first.
namespace platform {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel
};

// 5:6:5 pixels widened to 8 bits a channel by repeating their top bits, so that
// every 16-bit value maps to exactly one RGB value.
RgbImage RgbFrom565(const std::uint16_t* pixels, int width, int height);

bool WritePng(const std::string& path, const RgbImage& image);
bool ReadPng(const std::string& path, RgbImage* image);

}  // namespace platform
