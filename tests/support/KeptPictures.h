#pragma once
// Pictures a test draws for a person to look at. They are written only when
// KEL_KEEP_PICTURES names a folder (to <folder>/<set>/<name>.png), so that a
// plain test run leaves nothing behind.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/PngFile.h"

inline void KeepPicture(const std::string& set, const std::string& name, const platform::RgbImage& picture)
{
    const char* folder = std::getenv("KEL_KEEP_PICTURES");
    if (!folder || !*folder)
        return;
    const std::filesystem::path dir = std::filesystem::path(folder) / set;
    std::filesystem::create_directories(dir);
    platform::WritePng((dir / (name + ".png")).string(), picture);
}
