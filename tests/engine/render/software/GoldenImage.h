#pragma once
// Frames of 16-bit 5:6:5 pixels as PNG pictures, and their comparison with the
// reference pictures kept next to the tests.
#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB, three bytes a pixel, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Each channel widened by repeating its top bits, so that every 5:6:5 value
// maps to exactly one RGB value.
RgbPicture FromRgb565(const std::uint16_t* pixels, int width, int height);

bool WritePng(const std::string& path, const RgbPicture& picture);
bool ReadPng(const std::string& path, RgbPicture* picture);

// Compares the frame with golden/<name>.png. With KEL_UPDATE_GOLDEN=1 in the
// environment the reference is (re)written instead. On a mismatch the frame is
// written to <build>/golden-actual/<name>.png and the message says where and
// how many pixels differ; an empty message means a match.
std::string CompareWithGolden(const std::string& name, const std::uint16_t* pixels, int width, int height);
