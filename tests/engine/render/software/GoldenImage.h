#pragma once
// Frames compared with the reference pictures kept next to the tests.
#include <cstdint>
#include <string>

#include "platform/display/PngFile.h"

// Compares the frame with golden/<name>.png. With KEL_UPDATE_GOLDEN=1 in the
// environment the reference is (re)written instead. On a mismatch the frame is
// written to <build>/golden-actual/<name>.png and the message says where and
// how many pixels differ; an empty message means a match.
std::string CompareWithGolden(const std::string& name, const platform::RgbImage& actual);
// The same for a frame of 16-bit 5:6:5 pixels.
std::string CompareWithGolden(const std::string& name, const std::uint16_t* pixels, int width, int height);
