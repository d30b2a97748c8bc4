// The demo's pace on a display that does not wait for the retrace, measured
// alone: other tests on the same cores would take its time.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "tests/demo/DemoOnScreen.h"
#include "tests/demo/ShowScenes.h"

// With the retrace wait off the display would take frames as fast as they
// come: the show keeps its own time, and its scenes begin when the capture's
// frames say, counted at 60 a second. In a window of the frame's own size, so
// that a slow build (the sanitizers') still draws most steps.
TEST_F(EndToEnd, WithTheRetraceWaitOffTheScenesBeginOnTheShowsClock)
{
    TempFolder dir{"quorin"};
    const std::string errors = dir.File("stats.txt");
    setenv("vblank_mode", "0", 1);
    StartProgram({"--stats", "--window", "640x480"}, errors);
    auto said = [&]() {
        std::ifstream in(errors);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (said().find("scene 5 begins") == std::string::npos && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(said().find("scene 5 begins"), std::string::npos) << said();
    EXPECT_EQ(PressEscapeUntilExit(), 0);

    std::istringstream lines(said());
    std::map<int, double> began;
    long steps = 0, drawn = 0, notDrawn = 0;
    double seconds = 0;
    for (std::string line; std::getline(lines, line);) {
        int scene = 0;
        long step = 0;
        double at = 0;
        if (std::sscanf(line.c_str(), "scene %d begins at step %ld, %lf s", &scene, &step, &at) == 3)
            began[scene] = at;
        std::sscanf(line.c_str(), "steps taken: %ld in %lf s", &steps, &seconds);
        std::sscanf(line.c_str(), "frames drawn: %ld", &drawn);
        std::sscanf(line.c_str(), "steps not drawn: %ld", &notDrawn);
    }
    for (int scene = 2; scene <= 5; ++scene) {
        ASSERT_TRUE(began.count(scene)) << said();
        EXPECT_NEAR(began.at(scene), showtest::SCENE_STARTS.at(scene) / 60.0, 2 / 60.0) << "scene " << scene;
    }
    ASSERT_GT(seconds, 10.0) << said();
    EXPECT_NEAR(steps / seconds, 60.0, 1.0) << said();
    EXPECT_EQ(drawn + notDrawn, steps) << said();
}

