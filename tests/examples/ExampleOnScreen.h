#pragma once
// A numbered example run as a user runs it, on an X server of the test's own
// whose screen is the example's 640 x 480 window: with no window manager to
// place it, the window covers the screen from (0, 0), and the frame's pixels
// are the screen's. What its pictures show is read here.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/KeptPictures.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

namespace examples {

inline constexpr int FRAME_W = 640, FRAME_H = 480;

// The program of an example: <build>/examples/<folder>/<folder>.
inline std::string ExampleProgram(const std::string& folder)
{
    return std::string(KEL_BINARY_DIR) + "/examples/" + folder + "/" + folder;
}

inline const std::string DATA_FOLDER = std::string(KEL_BINARY_DIR) + "/data";

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    int Luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

inline Rgb At(const platform::RgbImage& shot, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 3;
    return {shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]};
}

// The background of an example's picture: its top left pixel, which every
// example keeps clear of its meshes.
inline Rgb Background(const platform::RgbImage& shot) { return At(shot, 0, 0); }

// What a picture holds besides its background, within a part of it.
struct Drawn {
    long pixels = 0;
    int left = FRAME_W, top = FRAME_H, right = -1, bottom = -1;  // inclusive
    std::set<int> lumas;  // the brightness levels of the drawn pixels

    double MiddleX() const { return (left + right) / 2.0; }
    double MiddleY() const { return (top + bottom) / 2.0; }
};

// The pixels of `shot` that differ from `background`, among those for which
// `inside(x, y)` holds.
template <class Inside>
Drawn DrawnWhere(const platform::RgbImage& shot, Rgb background, Inside inside)
{
    Drawn drawn;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = At(shot, x, y);
            if (!inside(x, y) || c == background)
                continue;
            ++drawn.pixels;
            drawn.left = std::min(drawn.left, x);
            drawn.right = std::max(drawn.right, x);
            drawn.top = std::min(drawn.top, y);
            drawn.bottom = std::max(drawn.bottom, y);
            drawn.lumas.insert(c.Luma());
        }
    return drawn;
}

// How many pixels of the frame `inside(x, y)` takes in.
template <class Inside>
long PixelsWhere(Inside inside)
{
    long pixels = 0;
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x)
            pixels += inside(x, y);
    return pixels;
}

// The mean brightness (0 to 255) of the pixels `inside(x, y)` takes in.
template <class Inside>
double MeanLuma(const platform::RgbImage& shot, Inside inside)
{
    double sum = 0.0;
    long pixels = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (inside(x, y)) {
                sum += At(shot, x, y).Luma();
                ++pixels;
            }
    return pixels ? sum / pixels : 0.0;
}

inline Drawn DrawnPart(const platform::RgbImage& shot)
{
    return DrawnWhere(shot, Background(shot), [](int, int) { return true; });
}

// The share of the pixels where either picture shows something besides the
// background that differ between the two: how far the scene has moved.
inline double ShareChanged(const platform::RgbImage& a, const platform::RgbImage& b)
{
    const Rgb backgroundA = Background(a), backgroundB = Background(b);
    long either = 0, changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb ca = At(a, x, y), cb = At(b, x, y);
            if (ca == backgroundA && cb == backgroundB)
                continue;
            ++either;
            changed += !(ca == cb);
        }
    return either ? double(changed) / either : 0.0;
}

// A frame of an example is up: the window is mapped (the screen is no longer
// black at its corner) and something stands in the middle of it.
inline bool FrameShown(const platform::RgbImage& shot)
{
    if (shot.rgb.size() != std::size_t(FRAME_W) * FRAME_H * 3)
        return false;
    const Rgb corner = Background(shot);
    return !(corner == Rgb{0, 0, 0}) && !(At(shot, FRAME_W / 2, FRAME_H / 2) == corner);
}

class ExampleOnScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Running()) << "no X server"; }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // The example of that folder, started in the test's own folder, its
    // standard error into the file "errors" there.
    void Start(const std::string& folder, const std::vector<std::string>& arguments = {})
    {
        program = x.Run(ExampleProgram(folder), arguments, work.Path().string(), work.File("errors"));
        ASSERT_GT(program, 0);
    }

    // The first picture that shows a frame; fails the test after 60 s without one.
    platform::RgbImage WaitForFrame()
    {
        const platform::RgbImage shot = x.WaitForScreen(FrameShown, 60);
        EXPECT_TRUE(FrameShown(shot)) << "no frame showed";
        return shot;
    }

    // The first picture that differs from `before` in at least `share` of
    // what either shows (the scene turns by time, not frames: how far it has
    // turned by the first picture that differs is not known); `before` itself
    // after 30 s.
    platform::RgbImage WaitForChange(const platform::RgbImage& before, double share)
    {
        return x.WaitForScreen([&](const platform::RgbImage& s) { return ShareChanged(before, s) >= share; }, 30);
    }

    // The keyboard's focus on the example's window (named after its folder).
    void Focus(const std::string& title)
    {
        ASSERT_TRUE(x.Xdotool("search --sync --name '^" + title + "$' windowfocus --sync"));
    }

    // Escape as a user presses it; the exit code, or -1000 when the program
    // still runs 20 s later.
    int EscapeAndWait()
    {
        if (!x.Xdotool("key Escape"))
            return -2000;
        return WaitForExit(program, 20);
    }

    // What the example wrote on standard error.
    std::string Errors() const
    {
        std::string text;
        if (std::FILE* file = std::fopen(work.File("errors").c_str(), "r")) {
            char buffer[512];
            std::size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                text.append(buffer, got);
            std::fclose(file);
        }
        return text;
    }

    XServer x{FRAME_W, FRAME_H};
    TempFolder work{"examples"};
    pid_t program = 0;
};

}  // namespace examples
