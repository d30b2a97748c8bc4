#pragma once
// kelview's command line:
//   kelview [--window WxH] [--keys layout|azerty] [--renderer NAME] FILE...
//   kelview --shot OUT.png [--size WxH|N] [--angle YAW,PITCH] [--renderer NAME] FILE...
//   kelview --list FILE...
#include <string>
#include <vector>

#include "tools/KelInput.h"

struct ViewerOptions {
    std::vector<std::string> files;
    std::string renderer;  // a back-end's name; empty for the default
    KelInput::KeyTable keys = KelInput::KeyTable::DesktopLayout;
    bool windowed = false;  // a window of width x height instead of the whole screen
    int width = 640;        // the frame
    int height = 480;
    std::string shot;       // the picture to write, without a window; empty to view
    bool list = false;      // a line about each file on standard output, nothing drawn
    double yaw = 30.0;      // degrees, the first view's angles
    double pitch = 20.0;
};

// The options, or the reason they are wrong (`problem` not empty).
ViewerOptions ParseViewerOptions(int argc, const char* const* argv, std::string* problem);

// The first file named whose extension no reader takes, in any case; empty
// when every one has a reader.
std::string FirstUnsupportedFile(const ViewerOptions& options);

std::string ViewerUsage();

// --size N: a 4:3 frame whose longer side is N, for thumbnailers, which ask
// for the longer side alone; N from 32 to LARGEST_SIDE.
constexpr int SMALLEST_SHOT_SIDE = 32;
