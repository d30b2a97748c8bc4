// The console typed into with real key presses: the test program shows a
// model under the console on an X server of this test's own, xdotool types a
// "set" and a "move" line on the keys of a French keyboard, and the screen
// shows the model moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AscModels.h"
#include "support/KeptPictures.h"
#include "support/XServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_W = 1280, SCREEN_H = 960;

// What the French keyboard's keys are called on the X server's US layout:
// the physical key of each character in the console's table. The keypad's
// digits by their names without Num Lock, which need no Shift.
std::string KeyFor(char c)
{
    switch (c) {
    case 'a': return "q";
    case 'z': return "w";
    case 'q': return "a";
    case 'w': return "z";
    case 'm': return "semicolon";
    case ' ': return "space";
    case '\n': return "Return";
    case '0': return "KP_Insert";
    case '1': return "KP_End";
    case '5': return "KP_Begin";
    default: return std::string(1, c);
    }
}

class ConsoleEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Running()) << "no X server";
        folder = fs::temp_directory_path() / ("kel_console_e2e_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "pyramid.asc") << PyramidAsc();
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

    // The keys of the text, on the console's first ten lines, on this
    // screen, which the 640 x 480 frame fills at twice its size.
    void Type(const std::string& text)
    {
        std::vector<std::string> keys;
        for (char c : text)
            keys.push_back(KeyFor(c));
        const std::string stuck = x.PressKeysOneByOne(keys, 100, 140, 900, 300);
        ASSERT_EQ(stuck, "") << "that key changed nothing";
    }

    XServer x{SCREEN_W, SCREEN_H};
    fs::path folder;
    pid_t program = 0;
};

TEST_F(ConsoleEndToEnd, TypedMoveLineMovesTheModelOnTheScreen)
{
    StartProgram();
    const platform::RgbImage before = x.WaitForScreen([](const platform::RgbImage& s) { return ModelX(s) >= 0; }, 30);
    const double startX = ModelX(before);
    ASSERT_GE(startX, 0) << "the model never showed";
    EXPECT_NEAR(startX, SCREEN_W / 2, 20) << "the model starts in the middle";
    KeepPicture("console", "e2e_before", before);

    ASSERT_TRUE(x.Xdotool("search --sync --name '^Quorin$' windowfocus --sync"));
    ASSERT_NO_FATAL_FAILURE(Type("set b asnumber 0\n"));
    ASSERT_NO_FATAL_FAILURE(Type("move b to 150 0 0\n"));

    // 150 units at depth 600 with a focal length of 512: 128 pixels of the
    // 640 x 480 frame, 256 on this screen.
    const platform::RgbImage after =
        x.WaitForScreen([startX](const platform::RgbImage& s) { return ModelX(s) > startX + 200; }, 15);
    KeepPicture("console", "e2e_after", after);
    EXPECT_NEAR(ModelX(after) - startX, 256, 20);

    ASSERT_TRUE(x.Xdotool("key Escape"));
    EXPECT_EQ(WaitForExit(program, 10), 0);
}

}  // namespace
