// The show's clock alone, on simulated displays and machines: how many steps
// a second it takes, which it leaves undrawn, and that it sleeps.
#include <gtest/gtest.h>

#include "SimulatedTime.h"
#include "demo/ShowClock.h"

namespace {

struct ClockRun {
    long steps = 0, drawn = 0;
    double seconds = 0.0;
};

// Steps for `seconds` of simulated time on a machine that draws a frame in
// `drawSeconds` and a display of `refreshHz`.
ClockRun Play(ShowClock& clock, SimulatedTime& time, double seconds, double drawSeconds, double refreshHz)
{
    ClockRun run;
    const double start = time.now;
    while (time.now - start < seconds) {
        ++run.steps;
        if (clock.DrawNextStep()) {
            ++run.drawn;
            time.DrawAndShow(drawSeconds, refreshHz);
            clock.FrameShown();
        }
    }
    run.seconds = time.now - start;
    return run;
}

struct Display {
    const char* name;
    double drawSeconds, refreshHz;
    ShowPace pace;
    double stepsPerSecond, drawnPerSecond;
    double tolerance = 0.5;
};

void PrintTo(const Display& d, std::ostream* out) { *out << d.name; }

class ClockOnADisplay : public testing::TestWithParam<Display> {};

TEST_P(ClockOnADisplay, TakesItsStepsASecond)
{
    const Display& d = GetParam();
    SimulatedTime time;
    ShowClock clock(time, d.pace);
    const ClockRun run = Play(clock, time, 10.0, d.drawSeconds, d.refreshHz);
    EXPECT_NEAR(run.steps / run.seconds, d.stepsPerSecond, d.tolerance);
    EXPECT_NEAR(run.drawn / run.seconds, d.drawnPerSecond, 0.5);
    const ShowStats stats = clock.Stats();
    EXPECT_EQ(stats.steps, run.steps);
    EXPECT_EQ(stats.framesDrawn, run.drawn);
    EXPECT_EQ(stats.stepsNotDrawn, run.steps - run.drawn);
    EXPECT_LE(stats.mostNotDrawnInARow, ShowClock::MOST_NOT_DRAWN_IN_A_ROW);
}

const Display displays[] = {
    {"At60Hz", 0.004, 60, ShowPace::Clock, 60, 60},
    {"At144Hz", 0.004, 144, ShowPace::Clock, 60, 60},
    {"At240Hz", 0.004, 240, ShowPace::Clock, 60, 60},
    {"WithoutRetraceWait", 0.004, 0, ShowPace::Clock, 60, 60},
    {"OnAMachineThatNeeds25msAFrame", 0.025, 0, ShowPace::Clock, 60, 40},
    // Ten frames a second: at most four steps in five go undrawn, so the show
    // falls behind and plays at 45 to 50 steps a second (below 50 when the
    // clock gives up a debt grown too large and starts again).
    {"OnAMachineFarTooSlow", 0.100, 0, ShowPace::Clock, 47.5, 10, 2.5},
    {"DisplayPaceAt144Hz", 0.004, 144, ShowPace::Display, 144, 144},
    {"DisplayPaceWithoutRetraceWait", 0.002, 0, ShowPace::Display, 500, 500},
};

INSTANTIATE_TEST_SUITE_P(Displays, ClockOnADisplay, testing::ValuesIn(displays),
                         [](const testing::TestParamInfo<Display>& info) { return info.param.name; });

// Ahead of its clock it sleeps until the next step is due, and each drawn step
// comes exactly at its time.
TEST(ShowClock, SleepsUntilEachStepIsDueAndShowsEveryStepAtItsTime)
{
    SimulatedTime time;
    ShowClock clock(time, ShowPace::Clock);
    for (int step = 0; step < 120; ++step) {
        ASSERT_TRUE(clock.DrawNextStep());
        EXPECT_NEAR(time.now - 1000.0, step / 60.0, 1e-9) << step;
        time.DrawAndShow(0.001, 0);
        clock.FrameShown();
    }
    EXPECT_EQ(time.sleeps, 119);
    const ShowStats stats = clock.Stats();
    EXPECT_NEAR(stats.frameTimeMs50, 1000.0 / 60, 0.1);
    EXPECT_NEAR(stats.frameTimeMs99, 1000.0 / 60, 0.1);
}

// A stall (the process stopped for a while) is not made up for by a rush of
// undrawn steps: the clock starts again from the moment it resumes.
TEST(ShowClock, AfterAStallItGoesOnFromThereInsteadOfRushing)
{
    SimulatedTime time;
    ShowClock clock(time, ShowPace::Clock);
    Play(clock, time, 1.0, 0.004, 60);
    time.now += 5.0;
    const ClockRun after = Play(clock, time, 2.0, 0.004, 60);
    EXPECT_NEAR(after.steps / after.seconds, 60, 1);
    EXPECT_LE(after.steps - after.drawn, ShowClock::MOST_NOT_DRAWN_IN_A_ROW);
}

}  // namespace
