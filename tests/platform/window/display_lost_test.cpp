// Every program with a window, when its X server goes away while it runs (a
// session that ends, a remote desktop that drops): it ends at once, with one
// line that says so and the display-lost exit code; no abort, no core, no
// process left spinning.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/DisplayLoss.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

namespace {

const std::string DATA_FOLDER = std::string(KEL_BINARY_DIR) + "/data";

struct WindowedProgram {
    const char* name;  // the test's name
    std::string program;
    std::vector<std::string> arguments;
    const char* says;  // what the program calls itself: the first word of its line
};

void PrintTo(const WindowedProgram& run, std::ostream* out) { *out << run.name; }

// Anything drawn on the screen: the program is up and showing frames.
bool SomethingShown(const platform::RgbImage& shot)
{
    long lit = 0;
    for (std::uint8_t channel : shot.rgb)
        lit += channel > 40;
    return lit > 3000;
}

class DisplayLost : public testing::TestWithParam<WindowedProgram> {};

TEST_P(DisplayLost, TheProgramEndsWithinASecondWithOneLine)
{
    const WindowedProgram& run = GetParam();
    TempFolder dir{"display-lost"};
    const std::string errors = (dir.Path() / "errors.txt").string();
    XServer screen{640, 480};
    ASSERT_TRUE(screen.Running()) << "no X server";
    pid_t program = screen.Run(run.program, run.arguments, DATA_FOLDER, errors);
    ASSERT_GT(program, 0);
    ASSERT_TRUE(SomethingShown(screen.WaitForScreen(SomethingShown, 60))) << ReadText(errors);
    // A few frames more, so that the program is in its loop, not its start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    screen.Kill();
    const auto killed = std::chrono::steady_clock::now();
    const int code = WaitForExit(program, 10);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    if (program > 0) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }
    ASSERT_NE(code, -1000) << "still running 10 s after its display went";
    ASSERT_NE(code, -1) << "ended by a signal: " << ReadText(errors);
    EXPECT_EQ(code, platform::DISPLAY_LOST_EXIT_CODE) << ReadText(errors);
    EXPECT_LT(seconds, 1.0);
    const std::string line = std::string(run.says) + ": the display was lost\n";
    const std::string said = ReadText(errors);
    EXPECT_TRUE(said.size() >= line.size() && said.compare(said.size() - line.size(), line.size(), line) == 0)
        << said;
    EXPECT_EQ(said.find(line), said.size() - line.size()) << "said more than once: " << said;
}

const std::string DEMO = std::string(KEL_BINARY_DIR) + "/demo/quorin";

INSTANTIATE_TEST_SUITE_P(
    Programs, DisplayLost,
    testing::Values(WindowedProgram{"demo", DEMO, {}, "quorin"},
                    WindowedProgram{"demo_software", DEMO, {"--renderer", "software"}, "quorin"},
                    WindowedProgram{"demo_glide", DEMO, {"--renderer", "glide"}, "quorin"},
                    WindowedProgram{"viewer", std::string(KEL_BINARY_DIR) + "/apps/kelview", {"mir.3ds"}, "kelview"},
                    WindowedProgram{"example", std::string(KEL_BINARY_DIR) + "/examples/01-spinning-mesh/01-spinning-mesh",
                                    {}, "01-spinning-mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
