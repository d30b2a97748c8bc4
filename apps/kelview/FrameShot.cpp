/*
 * Writes the back buffer as a PNG and picks a free numbered name for it by trying files on disk
 * from 1 upwards.
 */
#include "apps/kelview/FrameShot.h"

#include <filesystem>

#include "platform/display/PngFile.h"
#include "tools/Globals.h"

namespace fs = std::filesystem;

bool SaveFrame(const std::string& path)
{
    const platform::RgbImage picture = platform::SurfacePicture(kelVideo.backBuffer);
    return picture.width > 0 && platform::WritePng(path, picture);
}

std::string NextShotPath(const std::string& modelFile)
{
    const fs::path model = modelFile.empty() ? fs::path("kelview") : fs::path(modelFile);
    const fs::path folder = model.parent_path();
    const std::string stem = model.stem().string();
    for (int n = 1;; ++n) {
        const fs::path candidate = folder / (stem + "-" + std::to_string(n) + ".png");
        std::error_code error;
        // A failed query also counts as free, so an unreadable folder ends the search instead of
        // looping or throwing.
        if (!fs::exists(candidate, error))
            return candidate.string();
    }
}
