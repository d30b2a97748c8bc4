#pragma once
// What the viewer's tests share: a folder of the test's own, model files
// written there, the toolkit started as kelview starts it, and what a
// picture of the viewer shows.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PngFile.h"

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

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A 3D Studio ASCII mesh: a box of the given sides with its lowest corner
// at (x, y, z), twelve faces wound as the readers' own files are.
inline std::string BoxAsc(const std::string& name, double sx, double sy, double sz, double x = 0, double y = 0,
                          double z = 0)
{
    const double corner[8][3] = {{x, y, z},           {x + sx, y, z},           {x + sx, y + sy, z},
                                 {x, y + sy, z},      {x, y, z + sz},           {x + sx, y, z + sz},
                                 {x + sx, y + sy, z + sz}, {x, y + sy, z + sz}};
    static const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                     {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    std::string text = "Named object: \"" + name + "\"\nTri-mesh, Vertices: 8     Faces: 12\nVertex list:\n";
    char line[200];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "Vertex %d:  X:%.9f Y:%.9f Z:%.9f\n", i, corner[i][0], corner[i][1],
                      corner[i][2]);
        text += line;
    }
    text += "Face list:\n";
    for (int i = 0; i < 12; ++i) {
        std::snprintf(line, sizeof line, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:1\n", i, faces[i][0], faces[i][1],
                      faces[i][2]);
        text += line;
    }
    return text;
}

// A square pyramid of 120 units with its base, point towards -z, where the
// camera stands before it turns; wound as BoxAsc, so that the light at the
// camera lights its sides.
inline std::string PyramidAsc(const std::string& name = "Pyramid")
{
    return "Named object: \"" + name + R"("
Tri-mesh, Vertices: 5     Faces: 6
Vertex list:
Vertex 0:  X:-60 Y:-60 Z:0
Vertex 1:  X:60 Y:-60 Z:0
Vertex 2:  X:60 Y:60 Z:0
Vertex 3:  X:-60 Y:60 Z:0
Vertex 4:  X:0 Y:0 Z:-60
Face list:
Face 0:    A:0 B:4 C:1 AB:1 BC:1 CA:1
Face 1:    A:1 B:4 C:2 AB:1 BC:1 CA:1
Face 2:    A:2 B:4 C:3 AB:1 BC:1 CA:1
Face 3:    A:3 B:4 C:0 AB:1 BC:1 CA:1
Face 4:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Face 5:    A:0 B:2 C:3 AB:1 BC:1 CA:1
)";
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
            drawn = across == Across::Columns ? !IsBackground(picture, line, along) : !IsBackground(picture, along, line);
        runs += drawn && !inRun;
        inRun = drawn;
    }
    return runs;
}

}  // namespace viewertest
