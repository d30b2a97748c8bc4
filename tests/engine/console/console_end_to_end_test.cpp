// The console typed into with real key presses: the test program shows a
// model under the console on an X server of this test's own, xdotool types a
// "set" and a "move" line on the keys of a French keyboard, and the screen
// shows the model moved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/XServer.h"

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
        ASSERT_TRUE(x.Running()) << "no X server";
        folder = fs::temp_directory_path() / ("kel_console_e2e_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "pyramid.asc") << PYRAMID;
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    void StartProgram()
    {
        program = x.Run(std::string(KEL_BINARY_DIR) + "/tests/engine/console/console_over_model", {"pyramid.asc"},
                        folder.string());
        ASSERT_GT(program, 0);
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
        platform::RgbImage shot = x.Screenshot();
        while (!ready(shot) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = x.Screenshot();
        }
        return shot;
    }

    XServer x{SCREEN_W, SCREEN_H};
    fs::path folder;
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

    ASSERT_TRUE(x.Xdotool("search --sync --name '^Quorin$' windowfocus --sync"));
    ASSERT_TRUE(x.Xdotool("key --delay 40" + KeysFor("set b asnumber 0\n")));
    ASSERT_TRUE(x.Xdotool("key --delay 40" + KeysFor("move b to 150 0 0\n")));

    // 150 units at depth 600 with a focal length of 512: 128 pixels of the
    // 640 x 480 frame, 256 on this screen.
    const platform::RgbImage after =
        WaitFor([startX](const platform::RgbImage& s) { return ModelX(s) > startX + 200; }, 15);
    platform::WritePng(std::string(KEL_BINARY_DIR) + "/console_e2e_after.png", after);
    EXPECT_NEAR(ModelX(after) - startX, 256, 20);

    ASSERT_TRUE(x.Xdotool("key Escape"));
    EXPECT_EQ(WaitForExit(program, 10), 0);
}

}  // namespace
