#pragma once
// A window or picture size as the programs take it on their command line:
// "WxH", each side a whole number of pixels from 160 (room for the console's
// box and a few lines) to 8192.
#include <string>

constexpr int SMALLEST_SIDE = 160;
constexpr int LARGEST_SIDE = 8192;

// False, leaving both alone, for anything else.
bool ReadWindowSize(const std::string& text, int* width, int* height);

// One side: a whole number from `smallest` to LARGEST_SIDE; false, leaving
// `value` alone, for anything else.
bool ReadSide(const std::string& text, int smallest, int* value);
