#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <set>
#include <thread>
#include <vector>

#include "platform/PngFile.h"

// Each test starts its own X server, so that keys go to our window only,
// whatever else runs at the same time, and runs the built program on it.
namespace {

constexpr int SCREEN_W = 1280, SCREEN_H = 1024;  // 5:4, so the 4:3 frame has bars above and below
constexpr int FRAME_TOP = 32;                     // 640 x 480 scaled to 1280 x 960

struct Rgb {
    int r, g, b;
};

// In a forked child: becomes the built program, in the data folder from
// which the show reads its models, pictures and music.
[[noreturn]] void ExecTheDemo()
{
    const std::string data = std::string(KEL_BINARY_DIR) + "/data";
    if (chdir(data.c_str()) != 0)
        _exit(126);
    const std::string binary = std::string(KEL_BINARY_DIR) + "/demo/quorin";
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char number[16] = {};
        ssize_t got = 0;
        while (got < 15) {
            const ssize_t n = read(pipeFds[0], number + got, 1);
            if (n <= 0 || number[got] == '\n')
                break;
            ++got;
        }
        close(pipeFds[0]);
        ASSERT_GT(got, 0) << "no X server";
        displayName = ":" + std::string(number, static_cast<std::size_t>(got));
        x = XOpenDisplay(displayName.c_str());
        ASSERT_NE(x, nullptr);
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        if (x)
            XCloseDisplay(x);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    void StartProgram()
    {
        program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            setenv("DISPLAY", displayName.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            ExecTheDemo();
        }
    }

    // Exit code, or -1000 when the program is still running after `seconds`.
    int WaitForExit(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(program, &status, WNOHANG) == program) {
                program = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1000;
    }

    std::vector<Rgb> Screenshot()
    {
        std::vector<Rgb> pixels;
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, SCREEN_W, SCREEN_H, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.reserve(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
        for (int py = 0; py < SCREEN_H; ++py)
            for (int px = 0; px < SCREEN_W; ++px) {
                const unsigned long p = XGetPixel(image, px, py);
                pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF)});
            }
        XDestroyImage(image);
        return pixels;
    }

    static Rgb At(const std::vector<Rgb>& shot, int px, int py) { return shot[static_cast<std::size_t>(py) * SCREEN_W + px]; }

    static bool Near(Rgb a, Rgb b, int tolerance)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    static void SavePng(const std::vector<Rgb>& shot, const std::string& path)
    {
        platform::RgbImage image{SCREEN_W, SCREEN_H, {}};
        image.rgb.reserve(shot.size() * 3);
        for (const Rgb& c : shot)
            image.rgb.insert(image.rgb.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        platform::WritePng(path, image);
    }

    // A frame of the show inside the 4:3 area: stars, nebula, meshes. A blank
    // (one colour) or near-black picture is no frame.
    static bool ShowsAFrame(const std::vector<Rgb>& shot)
    {
        if (shot.empty())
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

    std::vector<Rgb> WaitForFrame()
    {
        for (int attempt = 0; attempt < 600; ++attempt) {
            std::vector<Rgb> shot = Screenshot();
            if (ShowsAFrame(shot))
                return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // Escape through the X server, as a user presses it. The window may take
    // the keyboard focus a little after its first frame; a key pressed before
    // that goes nowhere, so it is pressed again.
    int PressEscapeUntilExit()
    {
        const std::string key = "DISPLAY=" + displayName + " xdotool key Escape";
        int exitCode = -1000;
        for (int attempt = 0; attempt < 5 && exitCode == -1000; ++attempt) {
            if (std::system(key.c_str()) != 0)
                return -2000;
            exitCode = WaitForExit(4);
        }
        return exitCode;
    }

    Window FindWindow(Window w)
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
                found = FindWindow(children[i]);
            if (children)
                XFree(children);
        }
        return found;
    }

    pid_t server = 0;
    pid_t program = 0;
    std::string displayName;
    Display* x = nullptr;
};

}  // namespace

TEST_F(EndToEnd, TheFrameFillsTheScreenInItsShapeAndEscapeEndsWithZero)
{
    StartProgram();
    const std::vector<Rgb> shot = WaitForFrame();
    ASSERT_FALSE(shot.empty()) << "the frame never showed";
    SavePng(shot, std::string(KEL_BINARY_DIR) + "/tests/demo/quorin_screenshot.png");
    // 640 x 480 scaled to 1280 x 960: 32 black rows above and below.
    const Rgb black{0, 0, 0};
    for (int px = 0; px < SCREEN_W; px += 7) {
        ASSERT_TRUE(Near(At(shot, px, 10), black, 0)) << px;
        ASSERT_TRUE(Near(At(shot, px, SCREEN_H - 10), black, 0)) << px;
    }
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

// The show itself for 20 seconds with the demo's renderer: still running,
// still drawing, and a real Escape ends it with code 0.
TEST_F(EndToEnd, TheShowPlaysForTwentySecondsAndEscapeEndsIt)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().empty()) << "the frame never showed";
    ASSERT_EQ(WaitForExit(20), -1000) << "the show ended by itself";
    const std::vector<Rgb> shot = Screenshot();
    SavePng(shot, std::string(KEL_BINARY_DIR) + "/tests/demo/quorin_after_20s.png");
    EXPECT_TRUE(ShowsAFrame(shot)) << "blank window after 20 s";
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

TEST_F(EndToEnd, TheWindowManagersCloseRequestEndsWithZero)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().empty());
    const Window window = FindWindow(DefaultRootWindow(x));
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
    ASSERT_FALSE(WaitForFrame().empty());
    kill(program, SIGTERM);
    EXPECT_EQ(WaitForExit(15), 0);
}

TEST_F(EndToEnd, OtherKeysDoNothing)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().empty());
    const std::string keys = "DISPLAY=" + displayName + " xdotool key a space Return";
    ASSERT_EQ(std::system(keys.c_str()), 0);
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
        ExecTheDemo();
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
