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

#include "apps/kelview/HelpOverlay.h"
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

// A cube of 100 units about the origin with a bar along each of +x and +z
// and a post up +y, each its own mesh ("Body", "PlusX", "PlusZ", "PlusY"):
// where the bars show says which side the camera sees.
inline std::string AxesAsc()
{
    return BoxAsc("Body", 100, 100, 100, -50, -50, -50) + BoxAsc("PlusX", 80, 20, 20, 50, -10, -10) +
           BoxAsc("PlusZ", 20, 20, 80, -10, -10, 50) + BoxAsc("PlusY", 10, 60, 10, -5, 50, -5);
}

// A curved sheet of n x n squares, two faces each, 4 units apart in x and
// y: (n + 1)^2 vertices and 2 n^2 faces, more than one mesh holds from n = 100.
inline std::string GridAsc(const std::string& name, int n)
{
    const int side = n + 1;
    std::string text = "Named object: \"" + name + "\"\nTri-mesh, Vertices: " + std::to_string(side * side) +
                       "     Faces: " + std::to_string(2 * n * n) + "\nVertex list:\n";
    char line[200];
    for (int j = 0, k = 0; j < side; ++j)
        for (int i = 0; i < side; ++i, ++k) {
            const double dx = i - n / 2.0, dy = j - n / 2.0;
            std::snprintf(line, sizeof line, "Vertex %d:  X:%d Y:%d Z:%.4f\n", k, 4 * i, 4 * j,
                          0.02 * (dx * dx + dy * dy));
            text += line;
        }
    text += "Face list:\n";
    for (int j = 0, f = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            std::snprintf(line, sizeof line, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:1\n", f++, a, c, b);
            text += line;
            std::snprintf(line, sizeof line, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:1\n", f++, b, c, d);
            text += line;
        }
    return text;
}

// A 3D Studio MAX ASCII export of one square of `side` units, two faces.
inline std::string SquareAse(const std::string& name, double side)
{
    const std::string s = std::to_string(side);
    return "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n *NODE_NAME \"" + name + "\"\n *MESH {\n"
           "  *MESH_NUMVERTEX 4\n  *MESH_NUMFACES 2\n  *MESH_VERTEX_LIST {\n"
           "*MESH_VERTEX 0 0.0 0.0 0.0\n*MESH_VERTEX 1 " + s + " 0.0 0.0\n*MESH_VERTEX 2 0.0 " + s +
           " 0.0\n*MESH_VERTEX 3 " + s + " " + s + " 0.0\n}\n  *MESH_FACE_LIST {\n"
           "*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0\n*MESH_FACE 1: A: 1 B: 3 C: 2 AB: 1 BC: 1 CA: 0\n"
           "}\n }\n}\n";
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

// What the list of keys over a frame looks like, against the same frame
// without it.
struct HelpSeen {
    long changedOutside = 0;    // pixels outside the panel (above `bottom`) that changed
    double brightUnder = 0.0;   // the share of the panel where the frame without the list is bright
    double quartered = 0.0;     // the share of the panel at a quarter of the brightness under it
    int brightestQuartered = 0; // the brightest channel among those
    int linesWithKeys = 0;      // lines of the list with yellow text in the keys' column...
    int linesWithWords = 0;     // ...and white text in the words' column
};

inline const std::uint8_t* PixelOf(const platform::RgbImage& picture, int x, int y)
{
    return &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
}

inline HelpSeen LookAtHelp(const platform::RgbImage& with, const platform::RgbImage& without, int bottom = -1)
{
    if (bottom < 0)
        bottom = with.height;
    const HelpPanel panel = HelpPanelFor(with.width, with.height);
    HelpSeen seen;
    long inPanel = 0, bright = 0, quartered = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < with.width; ++x) {
            const std::uint8_t* p = PixelOf(with, x, y);
            const std::uint8_t* q = PixelOf(without, x, y);
            if (x < panel.left || x >= panel.right || y < panel.top || y >= panel.bottom) {
                seen.changedOutside += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
                continue;
            }
            ++inPanel;
            bright += std::max({q[0], q[1], q[2]}) >= 128;
            // A quarter of a channel of 5 bits, widened again to 8.
            bool quarter = true;
            for (int k = 0; k < 3; ++k)
                quarter = quarter && p[k] <= q[k] / 4 + 8;
            if (quarter) {
                ++quartered;
                seen.brightestQuartered = std::max({seen.brightestQuartered, int(p[0]), int(p[1]), int(p[2])});
            }
        }
    seen.brightUnder = inPanel ? double(bright) / inPanel : 0.0;
    seen.quartered = inPanel ? double(quartered) / inPanel : 0.0;
    const int lines = static_cast<int>(HelpLines().size());
    for (int line = 0; line < lines; ++line) {
        bool yellow = false, white = false;
        const int top = panel.firstLineY + panel.linePitch * line;
        for (int y = top; y < top + panel.linePitch && y < panel.bottom; ++y)
            for (int x = panel.left; x < panel.right; ++x) {
                const std::uint8_t* p = PixelOf(with, x, y);
                if (x < panel.wordsX)
                    yellow = yellow || (p[0] >= 200 && p[1] >= 200 && p[2] < 100);
                else
                    white = white || (p[0] >= 200 && p[1] >= 200 && p[2] >= 200);
            }
        seen.linesWithKeys += yellow;
        seen.linesWithWords += white;
    }
    return seen;
}

// A list of keys that reads over the model: the panel darkens what is under
// it, the model among it, and every line has its keys and its words on it;
// nothing else in the frame changes.
inline void ExpectReadableHelp(const HelpSeen& seen)
{
    EXPECT_EQ(seen.changedOutside, 0);
    EXPECT_GT(seen.brightUnder, 0.3) << "the model lies under the list";
    EXPECT_GT(seen.quartered, 0.75) << "what is not text is darkened";
    EXPECT_LE(seen.brightestQuartered, 72);
    EXPECT_EQ(seen.linesWithKeys, static_cast<int>(HelpLines().size()));
    EXPECT_EQ(seen.linesWithWords, static_cast<int>(HelpLines().size()));
}

}  // namespace viewertest
