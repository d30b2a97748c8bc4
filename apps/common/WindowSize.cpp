/*
 * Turns command-line text such as "640x480" into checked pixel sizes, splitting at the first x and
 * reading both sides before either result is stored.
 */
#include "apps/common/WindowSize.h"

#include <cerrno>
#include <cstdlib>

bool ReadSide(const std::string& text, int smallest, int* value)
{
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old error would otherwise refuse a good number.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || number < smallest || number > LARGEST_SIDE)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool ReadWindowSize(const std::string& text, int* width, int* height)
{
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ReadSide(text.substr(0, x), SMALLEST_SIDE, &w) ||
        !ReadSide(text.substr(x + 1), SMALLEST_SIDE, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}
