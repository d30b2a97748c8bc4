/*
 * Checks a frame against a PNG kept in the source tree and reports the outcome as a string, empty
 * for a match. 16-bit pixels are first converted to 8-bit RGB, so both entry points share one
 * comparison. In update mode the frame becomes the reference and nothing is compared. Otherwise
 * the reference is read, then its size and its pixels are checked, and the first check that fails
 * writes the frame to the build tree before its message is returned.
 */
#include "GoldenImage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string GoldenPath(const std::string& name)
{
    return std::string(KEL_SOURCE_DIR) + "/tests/engine/render/software/golden/" + name + ".png";
}

}  // namespace

std::string CompareWithGolden(const std::string& name, const std::uint16_t* pixels, int width, int height)
{
    return CompareWithGolden(name, platform::RgbFrom565(pixels, width, height));
}

std::string CompareWithGolden(const std::string& name, const platform::RgbImage& actual)
{
    const int width = actual.width, height = actual.height;
    const char* update = std::getenv("KEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(GoldenPath(name)).parent_path());
        return platform::WritePng(GoldenPath(name), actual) ? "" : "cannot write " + GoldenPath(name);
    }
    // Only a frame that differs is written, for a person to look at: a
    // passing run leaves nothing behind.
    const std::string outDir = std::string(KEL_BINARY_DIR) + "/golden-actual";
    const std::string actualPath = outDir + "/" + name + ".png";
    auto writeActual = [&]() {
        std::filesystem::create_directories(outDir);
        platform::WritePng(actualPath, actual);
    };
    platform::RgbImage expected;
    if (!platform::ReadPng(GoldenPath(name), &expected)) {
        writeActual();
        return "no reference " + GoldenPath(name) + "; frame written to " + actualPath;
    }
    // The pixel loop below indexes both pictures by the frame's own width and height, so unequal
    // sizes must return here.
    if (expected.width != width || expected.height != height) {
        writeActual();
        return "reference size differs; frame written to " + actualPath;
    }
    int differing = 0;
    // There is no tolerance, and a pixel wrong in two channels counts once.
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
        if (actual.rgb[i * 3] != expected.rgb[i * 3] || actual.rgb[i * 3 + 1] != expected.rgb[i * 3 + 1] ||
            actual.rgb[i * 3 + 2] != expected.rgb[i * 3 + 2])
            ++differing;
    if (differing == 0)
        return "";
    writeActual();
    return std::to_string(differing) + " pixels differ from " + GoldenPath(name) + "; frame written to " +
           actualPath;
}
