// The console typed into with real key presses: the test program shows a
// model under the console on an X server of this test's own, xdotool types a
// "set" and a "move" line on the keys of a French keyboard, and the screen
// shows the model moved.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PngFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_W = 1280, SCREEN_H = 960;

// A 120-unit square pyramid, point towards the viewer.
const char* const PYRAMID = R"(Named object: "Pyramid"
Tri-mesh, Vertices: 5     Faces: 4
Vertex list:
Vertex 0:  X:-60 Y:-60 Z:0
Vertex 1:  X:60 Y:-60 Z:0
Vertex 2:  X:60 Y:60 Z:0
Vertex 3:  X:-60 Y:60 Z:0
Vertex 4:  X:0 Y:0 Z:-60
Face list:
Face 0:    A:0 B:1 C:4 AB:1 BC:1 CA:1
Face 1:    A:1 B:2 C:4 AB:1 BC:1 CA:1
Face 2:    A:2 B:3 C:4 AB:1 BC:1 CA:1
Face 3:    A:3 B:0 C:4 AB:1 BC:1 CA:1
)";

// What the French keyboard's keys are called on the X server's US layout:
// the physical key of each character in the console's table. The keypad's
// digits by their names without Num Lock, which need no Shift.
std::string KeysFor(const std::string& text)
{
    std::string keys;
    for (char c : text) {
        std::string key;
        switch (c) {
        case 'a': key = "q"; break;
        case 'z': key = "w"; break;
        case 'q': key = "a"; break;
        case 'w': key = "z"; break;
        case 'm': key = "semicolon"; break;
        case ' ': key = "space"; break;
        case '\n': key = "Return"; break;
        case '0': key = "KP_Insert"; break;
        case '1': key = "KP_End"; break;
        case '5': key = "KP_Begin"; break;
        default: key = std::string(1, c); break;
        }
        keys += " " + key;
    }
    return keys;
}

class ConsoleEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kel_console_e2e_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "pyramid.asc") << PYRAMID;
        StartXServer();
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        // Closed before the server goes, which Xlib would take for a fault.
        if (x)
            XCloseDisplay(x);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    void StartXServer()
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            close(fds[0]);
            const std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "no X server";
        display = ":" + number;
        x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr);
    }

    void StartProgram()
    {
        program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            const std::string binary = std::string(KEL_BINARY_DIR) + "/tests/engine/console/console_over_model";
            execl(binary.c_str(), binary.c_str(), "pyramid.asc", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    bool Xdotool(const std::string& arguments)
    {
        return std::system(("DISPLAY=" + display + " xdotool " + arguments).c_str()) == 0;
    }

    platform::RgbImage Screenshot()
    {
        platform::RgbImage shot{SCREEN_W, SCREEN_H, {}};
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, SCREEN_W, SCREEN_H, AllPlanes, ZPixmap);
        if (!image)
            return shot;
        for (int py = 0; py < SCREEN_H; ++py)
            for (int px = 0; px < SCREEN_W; ++px) {
                const unsigned long p = XGetPixel(image, px, py);
                shot.rgb.insert(shot.rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            }
        XDestroyImage(image);
        return shot;
    }

    // Mean x of the model's pixels (green well above red and blue), -1 for none.
    static double ModelX(const platform::RgbImage& shot)
    {
        double sum = 0;
        long count = 0;
        for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
            const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
            if (g > r + 60 && g > b + 60) {
                sum += double(i / 3 % SCREEN_W);
                ++count;
            }
        }
        return count > 500 ? sum / count : -1;
    }

    // The first screenshot for which `ready` holds, within `seconds`.
    template <typename Ready>
    platform::RgbImage WaitFor(Ready ready, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        platform::RgbImage shot = Screenshot();
        while (!ready(shot) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = Screenshot();
        }
        return shot;
    }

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

    fs::path folder;
    std::string display;
    Display* x = nullptr;
    pid_t server = 0;
    pid_t program = 0;
};

TEST_F(ConsoleEndToEnd, TypedMoveLineMovesTheModelOnTheScreen)
{
    StartProgram();
    const platform::RgbImage before = WaitFor([](const platform::RgbImage& s) { return ModelX(s) >= 0; }, 30);
    const double startX = ModelX(before);
    ASSERT_GE(startX, 0) << "the model never showed";
    EXPECT_NEAR(startX, SCREEN_W / 2, 20) << "the model starts in the middle";
    platform::WritePng(std::string(KEL_BINARY_DIR) + "/console_e2e_before.png", before);

    ASSERT_TRUE(Xdotool("search --sync --name '^Quorin$' windowfocus --sync"));
    ASSERT_TRUE(Xdotool("key --delay 40" + KeysFor("set b asnumber 0\n")));
    ASSERT_TRUE(Xdotool("key --delay 40" + KeysFor("move b to 150 0 0\n")));

    // 150 units at depth 600 with a focal length of 512: 128 pixels of the
    // 640 x 480 frame, 256 on this screen.
    const platform::RgbImage after =
        WaitFor([startX](const platform::RgbImage& s) { return ModelX(s) > startX + 200; }, 15);
    platform::WritePng(std::string(KEL_BINARY_DIR) + "/console_e2e_after.png", after);
    EXPECT_NEAR(ModelX(after) - startX, 256, 20);

    ASSERT_TRUE(Xdotool("key Escape"));
    EXPECT_EQ(WaitForExit(10), 0);
}

}  // namespace
