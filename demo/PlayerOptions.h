#pragma once
// The demo's command line. Without options it plays as it always has: full
// screen, the demo's own renderer, the frame scaled to fit.
//   quorin [--window WxH] [--renderer direct3d|glide|software]
//          [--scale fit|integer|stretch] [--pace clock|display] [--stats] [--data DIR]
#include <string>

#include "demo/ShowClock.h"
#include "platform/display/Display.h"

struct PlayerOptions {
    bool windowed = false;  // a framed window of width x height instead of the full screen
    int width = 640;
    int height = 480;
    std::string renderer;   // a back-end's name; empty for the demo's own
    platform::FrameScaling scaling = platform::FrameScaling::Fit;
    ShowPace pace = ShowPace::Clock;
    bool stats = false;     // scene starts and frame figures on standard error
    std::string data;       // the show's data folder; empty for the working one (or the installed one)
    int holdScene = 0;      // a scene whose first frame stays on the screen until Escape; 0 for none
    bool help = false;
};

// The options, or the reason they are wrong (`problem` not empty).
PlayerOptions ParsePlayerOptions(int argc, const char* const* argv, std::string* problem);

std::string PlayerUsage();
