// The whole show played by the demo's player on simulated displays and
// machines, its music running by the simulated time: the scenes begin at
// their music marks whatever the display's rate and the machine's speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SimulatedTime.h"
#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "demo/PlayerHost.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/sound/Sound.h"
#include "tests/demo/ShowScenes.h"
#include "tools/Globals.h"

namespace {

struct Machine {
    const char* name;
    double drawSeconds;  // a frame drawn and shown in this time
    double refreshHz;    // then shown at the display's next refresh; 0 at once
    ShowPace pace;
};

void PrintTo(const Machine& m, std::ostream* out) { *out << m.name; }

// The display and the window messages of a simulated machine; the music is
// mixed up to the simulated time after each step, as a sound device plays it.
class SimulatedScreen final : public PlayerScreen {
public:
    SimulatedScreen(SimulatedTime& time, const Machine& machine, long steps)
        : time_(time), machine_(machine), start_(time.now), steps_(steps)
    {
    }

    void ShowFrame() override { time_.DrawAndShow(machine_.drawSeconds, machine_.refreshHz); }

    bool Pump() override
    {
        const int rate = platform::sound::DeviceRate();
        const long long due = std::llround((time_.now - start_) * rate);
        if (due > mixed_) {
            music_.resize(std::size_t(due - mixed_) * 2);
            platform::sound::MixFrames(music_.data(), int(due - mixed_));
            mixed_ = due;
        }
        return ++taken_ < steps_;
    }

private:
    SimulatedTime& time_;
    const Machine& machine_;
    const double start_;
    const long steps_;
    long taken_ = 0;
    long long mixed_ = 0;
    std::vector<float> music_;
};

struct PacedRun {
    std::map<int, long> sceneStep;
    std::map<int, double> sceneSeconds;
    ShowStats stats;
};

PacedRun PlayPaced(const Machine& machine, long steps, int holdScene = 0, std::string* lines = nullptr)
{
    const std::string data = std::string(KEL_BINARY_DIR) + "/data";
    EXPECT_EQ(chdir(data.c_str()), 0) << data;
    StartToolkitForRecording();

    SimulatedTime time;
    ShowClock clock(time, machine.pace);
    SimulatedScreen screen(time, machine, steps);
    char* said = nullptr;
    std::size_t saidSize = 0;
    std::FILE* saidLines = open_memstream(&said, &saidSize);
    PlayerHost host(clock, screen, saidLines);
    host.HoldScene(holdScene);
    // Never destroyed, as in the demo: the world keeps pointing at it.
    static Renderer* renderer = new SoftwareRenderer;
    DemoTimeline(renderer, host);
    std::fclose(saidLines);
    if (lines)
        *lines = said ? said : "";

    PacedRun run;
    run.stats = clock.Stats();
    int scene = 0;
    long step = 0;
    double seconds = 0;
    for (const char* line = said; line && *line; line = std::strchr(line, '\n') + 1) {
        if (std::sscanf(line, "scene %d begins at step %ld, %lf s", &scene, &step, &seconds) == 3) {
            run.sceneStep[scene] = step;
            run.sceneSeconds[scene] = seconds;
        }
        if (!std::strchr(line, '\n'))
            break;
    }
    std::free(said);
    return run;
}

class PacedShow : public testing::TestWithParam<Machine> {};

// Into scene 7, after the third mark.
TEST_P(PacedShow, ScenesBeginAtTheirMarksAndTheShowTakesSixtyStepsASecond)
{
    const Machine& machine = GetParam();
    const PacedRun run = PlayPaced(machine, showtest::SCENE_STARTS.at(7) + 20);
    for (int scene = 1; scene <= 7; ++scene) {
        const long expected = showtest::SCENE_STARTS.at(scene);
        ASSERT_TRUE(run.sceneStep.count(scene)) << "scene " << scene;
        EXPECT_NEAR(run.sceneStep.at(scene), expected, 2) << "scene " << scene;
        EXPECT_NEAR(run.sceneSeconds.at(scene), expected / 60.0, 2 / 60.0) << "scene " << scene;
    }
    EXPECT_NEAR(run.stats.steps / run.stats.seconds, 60.0, 0.5);
    EXPECT_LE(run.stats.mostNotDrawnInARow, ShowClock::MOST_NOT_DRAWN_IN_A_ROW);
    if (machine.drawSeconds > 1.0 / 60)
        EXPECT_GT(run.stats.stepsNotDrawn, run.stats.steps / 4) << "the missing steps are not drawn";
    else
        EXPECT_EQ(run.stats.stepsNotDrawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, PacedShow,
                         testing::Values(Machine{"On144HzDisplay", 0.003, 144, ShowPace::Clock},
                                         Machine{"OnMachineThatNeeds25msAFrame", 0.025, 0, ShowPace::Clock}),
                         [](const testing::TestParamInfo<Machine>& info) { return info.param.name; });

// The pace the show was first made with: a step per frame shown.
TEST(PacedShowOnTheDisplaysPace, TakesAStepPerRefreshOfA144HzDisplay)
{
    const PacedRun run = PlayPaced(Machine{"DisplayPace", 0.003, 144, ShowPace::Display}, 288);
    EXPECT_EQ(run.stats.steps, 288);
    EXPECT_EQ(run.stats.stepsNotDrawn, 0);
    EXPECT_NEAR(run.stats.steps / run.stats.seconds, 144.0, 1.0);
    EXPECT_EQ(run.sceneStep.at(1), 0);
}

}  // namespace

// Held at scene 2: its first frame is the last one drawn, and the window is
// still pumped (the simulated screen ends the run when its steps are taken).
TEST(PacedShowHeld, StopsAtTheFirstFrameOfTheSceneAndKeepsThePumpGoing)
{
    const Machine machine{"On60HzDisplay", 0.003, 60, ShowPace::Clock};
    const long steps = showtest::SCENE_STARTS.at(2) + 200;
    std::string lines;
    const PacedRun run = PlayPaced(machine, steps, 2, &lines);
    ASSERT_TRUE(run.sceneStep.count(2));
    EXPECT_FALSE(run.sceneStep.count(3));
    const std::string held = "scene 2 held at step " + std::to_string(run.sceneStep.at(2)) + "\n";
    EXPECT_NE(lines.find(held), std::string::npos) << lines;
    // No step after the held one was drawn.
    EXPECT_EQ(run.stats.framesDrawn, run.stats.steps - run.stats.stepsNotDrawn);
    EXPECT_LE(run.stats.steps, run.sceneStep.at(2) + 1);
}
