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

#include "support/XServer.h"

// Each test starts its own X server, so that keys go to our window only,
// whatever else runs at the same time, and runs the built program on it.
namespace {

constexpr int SCREEN_W = 1280, SCREEN_H = 1024;  // 5:4, so the 4:3 frame has bars above and below
constexpr int FRAME_TOP = 32;                     // 640 x 480 scaled to 1280 x 960

const std::string DATA_FOLDER = std::string(KEL_BINARY_DIR) + "/data";
const std::string DEMO_PROGRAM = std::string(KEL_BINARY_DIR) + "/demo/quorin";

struct Rgb {
    int r, g, b;
};

Rgb At(const platform::RgbImage& shot, int px, int py)
{
    const std::size_t at = (static_cast<std::size_t>(py) * shot.width + px) * 3;
    return {shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]};
}

// A frame of the show inside the 4:3 area: stars, nebula, meshes. A blank
// (one colour) or near-black picture is no frame.
bool ShowsAFrame(const platform::RgbImage& shot)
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
    // models, pictures and music.
    void StartProgram()
    {
        program = screen.Run(DEMO_PROGRAM, {}, DATA_FOLDER);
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

}  // namespace

TEST_F(EndToEnd, TheFrameFillsTheScreenInItsShapeAndEscapeEndsWithZero)
{
    StartProgram();
    const platform::RgbImage shot = WaitForFrame();
    ASSERT_FALSE(shot.rgb.empty()) << "the frame never showed";
    // 640 x 480 scaled to 1280 x 960: 32 black rows above and below.
    auto black = [](Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    for (int px = 0; px < SCREEN_W; px += 7) {
        ASSERT_TRUE(black(At(shot, px, 10))) << px;
        ASSERT_TRUE(black(At(shot, px, SCREEN_H - 10))) << px;
    }
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

// The show itself for 20 seconds with the demo's renderer: still running,
// still drawing, and a real Escape ends it with code 0.
TEST_F(EndToEnd, TheShowPlaysForTwentySecondsAndEscapeEndsIt)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty()) << "the frame never showed";
    ASSERT_EQ(WaitForExit(20), -1000) << "the show ended by itself";
    EXPECT_TRUE(ShowsAFrame(screen.Screenshot())) << "blank window after 20 s";
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

TEST_F(EndToEnd, TheWindowManagersCloseRequestEndsWithZero)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    Display* x = screen.Connection();
    const Window window = FindWindow(x, DefaultRootWindow(x));
    ASSERT_NE(window, 0u);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    EXPECT_EQ(WaitForExit(15), 0);
}

TEST_F(EndToEnd, TerminationSignalEndsWithZero)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    kill(program, SIGTERM);
    EXPECT_EQ(WaitForExit(15), 0);
}

TEST_F(EndToEnd, OtherKeysDoNothing)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    ASSERT_TRUE(screen.Xdotool("key a space Return"));
    EXPECT_EQ(WaitForExit(1.5), -1000);  // still running
}

// Without any display the show still plays, off screen, and one line on
// standard error says how to watch it instead.
TEST(WithoutADisplay, TheShowPlaysOffScreenAndOneLineSaysHowToWatchIt)
{
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        if (chdir(DATA_FOLDER.c_str()) != 0)
            _exit(126);
        execl(DEMO_PROGRAM.c_str(), DEMO_PROGRAM.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    EXPECT_EQ(waitpid(program, &status, WNOHANG), 0) << "the show ended by itself";
    kill(program, SIGTERM);
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string said;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(errors[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(got));
    close(errors[0]);
    const std::string line =
        "quorin: no display: the show plays off screen; to watch it, capture it with kelcapture, see the README\n";
    EXPECT_EQ(said.find(line), 0u) << said;
    EXPECT_EQ(said.find(line, 1), std::string::npos) << said;
}
