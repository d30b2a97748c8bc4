#pragma once
// kelview run as a user runs it, and its pictures against the references
// kept beside the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/display/PngFile.h"
#include "support/CommandRun.h"

namespace viewertest {

// Runs kelview in `folder` with `arguments` (each word quoted by the test),
// on SDL's off-screen driver, standard output and error together. The
// sanitizer build's leak checker keeps its list of suppressions to itself,
// so that the output is the program's alone.
inline CommandOutcome RunKelview(const std::string& arguments, const std::string& folder)
{
    return RunCommand("cd '" + folder + "' && exec env LSAN_OPTIONS=print_suppressions=0 " +
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + KELVIEW_PROGRAM + "' " + arguments +
                      " 2>&1");
}

// kelview's standard output alone, with no display to be had; what it wrote
// on standard error goes into *errors.
inline CommandOutcome RunKelviewApart(const std::string& arguments, const std::string& folder, std::string* errors)
{
    const std::string errorFile = folder + "/kelview-errors.txt";
    const CommandOutcome run = RunCommand("cd '" + folder + "' && exec env -u DISPLAY -u SDL_VIDEODRIVER " +
                                          "LSAN_OPTIONS=print_suppressions=0 '" + KELVIEW_PROGRAM + "' " + arguments +
                                          " 2>'" + errorFile + "'");
    std::ifstream in(errorFile, std::ios::binary);
    errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorFile);
    return run;
}

// The picture at `path` is the reference <name>.png of this folder, pixel
// for pixel (the software renderer is exact). KEL_UPDATE_GOLDEN=1 writes the
// reference instead; a mismatch leaves the picture in golden-actual/ of the
// build.
inline void ExpectSameAsReference(const std::string& path, const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path reference = fs::path(KEL_SOURCE_DIR) / "tests/apps/kelview/reference" / (name + ".png");
    platform::RgbImage actual, expected;
    ASSERT_TRUE(platform::ReadPng(path, &actual)) << path;
    if (const char* update = std::getenv("KEL_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(platform::WritePng(reference.string(), actual));
        return;
    }
    ASSERT_TRUE(platform::ReadPng(reference.string(), &expected)) << "no reference " << reference;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    long differing = 0;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3)
        differing += actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
                     actual.rgb[i + 2] != expected.rgb[i + 2];
    if (differing != 0) {
        const fs::path kept = fs::path(KEL_BINARY_DIR) / "golden-actual" / (name + ".png");
        fs::create_directories(kept.parent_path());
        platform::WritePng(kept.string(), actual);
        ADD_FAILURE() << differing << " pixels differ from " << reference << "; the picture is " << kept;
    }
}

}  // namespace viewertest
