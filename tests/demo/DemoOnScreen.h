#pragma once
// The demo program run for real, in the data folder, on an X server of the
// test's own, so that keys go to its window only whatever else runs at the
// same time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/XServer.h"

inline constexpr int SCREEN_W = 1280, SCREEN_H = 1024;  // 5:4, so the 4:3 frame has bars above and below
inline constexpr int FRAME_TOP = 32;                     // 640 x 480 scaled to 1280 x 960

inline const std::string DATA_FOLDER = std::string(KEL_BINARY_DIR) + "/data";
inline const std::string DEMO_PROGRAM = std::string(KEL_BINARY_DIR) + "/demo/quorin";

struct Rgb {
    int r, g, b;
};

inline Rgb At(const platform::RgbImage& shot, int px, int py)
{
    const std::size_t at = (static_cast<std::size_t>(py) * shot.width + px) * 3;
    return {shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]};
}

// A frame of the show inside the 4:3 area: stars, nebula, meshes. A blank
// (one colour) or near-black picture is no frame.
inline bool ShowsAFrame(const platform::RgbImage& shot)
{
    if (shot.rgb.size() != static_cast<std::size_t>(SCREEN_W) * SCREEN_H * 3)
        return false;
    long bright = 0;
    std::set<int> colours;
    for (int py = FRAME_TOP; py < SCREEN_H - FRAME_TOP; py += 2)
        for (int px = 0; px < SCREEN_W; px += 2) {
            const Rgb c = At(shot, px, py);
            if (std::max({c.r, c.g, c.b}) > 96)
                ++bright;
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    return bright > 200 && colours.size() > 100;
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.Running()) << "no X server"; }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // The built program, in the data folder from which the show reads its
    // models, pictures and music; its standard error into `errors` when named.
    void StartProgram(const std::vector<std::string>& arguments = {}, const std::string& errors = "")
    {
        program = screen.Run(DEMO_PROGRAM, arguments, DATA_FOLDER, errors);
        ASSERT_GT(program, 0);
    }

    int WaitForExit(double seconds) { return ::WaitForExit(program, seconds); }

    // The first screenshot that shows a frame, or nothing after 30 s.
    platform::RgbImage WaitForFrame()
    {
        platform::RgbImage shot = screen.WaitForScreen(ShowsAFrame, 30);
        if (!ShowsAFrame(shot))
            shot.rgb.clear();
        return shot;
    }

    // Escape through the X server, as a user presses it. The window may take
    // the keyboard focus a little after its first frame; a key pressed before
    // that goes nowhere, so it is pressed again.
    int PressEscapeUntilExit()
    {
        int exitCode = -1000;
        for (int attempt = 0; attempt < 5 && exitCode == -1000; ++attempt) {
            if (!screen.Xdotool("key Escape"))
                return -2000;
            exitCode = WaitForExit(4);
        }
        return exitCode;
    }

    Window FindWindow(Display* x, Window w)
    {
        char* name = nullptr;
        if (XFetchName(x, w, &name) && name) {
            const bool match = std::strcmp(name, "Quorin") == 0;
            XFree(name);
            if (match)
                return w;
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(x, w, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                found = FindWindow(x, children[i]);
            if (children)
                XFree(children);
        }
        return found;
    }

    XServer screen{SCREEN_W, SCREEN_H};
    pid_t program = 0;
};
