#pragma once
// What the viewer's tests share: a folder of the test's own, model files
// written there, the toolkit started as kelview starts it, and what a
// picture of the viewer shows.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/PngFile.h"
#include "support/AscModels.h"

namespace viewertest {

namespace fs = std::filesystem;

// A temporary folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("kelview_" + name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The background of a picture of the viewer: its top right corner.
inline bool IsBackground(const platform::RgbImage& picture, int x, int y)
{
    const std::uint8_t* background = &picture.rgb[(std::size_t(picture.width) - 1) * 3];
    const std::uint8_t* pixel = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
    return pixel[0] == background[0] && pixel[1] == background[1] && pixel[2] == background[2];
}

// Where a picture differs from the background.
struct Drawn {
    long pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when nothing

    double MiddleX() const { return (left + right) / 2.0; }
    double MiddleY() const { return (top + bottom) / 2.0; }
};

// Rows from `top` to `bottom` (exclusive) only, so that a test can leave out
// the status line.
inline Drawn DrawnPart(const platform::RgbImage& picture, int top = 0, int bottom = -1)
{
    Drawn drawn;
    drawn.left = picture.width;
    drawn.top = picture.height;
    if (bottom < 0)
        bottom = picture.height;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (IsBackground(picture, x, y))
                continue;
            ++drawn.pixels;
            drawn.left = std::min(drawn.left, x);
            drawn.right = std::max(drawn.right, x);
            drawn.top = std::min(drawn.top, y);
            drawn.bottom = std::max(drawn.bottom, y);
        }
    return drawn;
}

// What is drawn lies inside a frame of width x height with background all
// round, its middle within `off` pixels of the frame's.
inline void ExpectInsideAboutTheMiddle(const Drawn& drawn, int width, int height, double off)
{
    EXPECT_GE(drawn.left, 1);
    EXPECT_GE(drawn.top, 1);
    EXPECT_LE(drawn.right, width - 2);
    EXPECT_LE(drawn.bottom, height - 2);
    EXPECT_NEAR(drawn.MiddleX(), width / 2.0, off);
    EXPECT_NEAR(drawn.MiddleY(), height / 2.0, off);
}

// How many separate runs of columns (or rows) above `bottom` hold something
// drawn: 2 for two models side by side (or one above the other).
enum class Across { Columns, Rows };
inline int DrawnRuns(const platform::RgbImage& picture, Across across, int bottom = -1)
{
    if (bottom < 0)
        bottom = picture.height;
    const int lines = across == Across::Columns ? picture.width : bottom;
    const int length = across == Across::Columns ? bottom : picture.width;
    int runs = 0;
    bool inRun = false;
    for (int line = 0; line < lines; ++line) {
        bool drawn = false;
        for (int along = 0; along < length && !drawn; ++along)
            drawn = across == Across::Columns ? !IsBackground(picture, line, along)
                                              : !IsBackground(picture, along, line);
        runs += drawn && !inRun;
        inRun = drawn;
    }
    return runs;
}

}  // namespace viewertest
