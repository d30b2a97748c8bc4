// Which steps of the show make the frames at another rate, and which frame a
// scene's first step first shows in.
#include <gtest/gtest.h>

#include <vector>

#include "apps/kelcapture/StepPicker.h"

namespace {

TEST(StepPicker, EachRateTakesItsSteps)
{
    const struct {
        FrameRate rate;
        bool blend;
        std::vector<long> frameOfStep;  // for steps 0, 1, 2...
        int stepsPerFrame;
    } rates[] = {
        {{60, 1}, false, {0, 1, 2, 3, 4, 5}, 1},
        {{30, 1}, false, {-1, 0, -1, 1, -1, 2}, 1},
        {{30, 1}, true, {-1, 0, -1, 1, -1, 2}, 2},
        {{20, 1}, true, {-1, -1, 0, -1, -1, 1}, 3},
        {{50, 1}, false, {0, 1, 2, -1, 3, 4, 5, 6, 7, -1, 8, 9}, 1},
        {{24000, 1001}, false, {0, -1, -1, 1, -1, 2, -1, -1, 3, -1, 4}, 1},  // every 2.5025 steps
    };
    for (const auto& r : rates) {
        const StepPicker picker(r.rate, r.blend);
        EXPECT_EQ(picker.StepsPerFrame(), r.stepsPerFrame) << r.rate.numerator;
        for (std::size_t step = 0; step < r.frameOfStep.size(); ++step)
            EXPECT_EQ(picker.FrameEndingAt(long(step)), r.frameOfStep[step])
                << r.rate.numerator << "/" << r.rate.denominator << " step " << step;
    }
}

TEST(StepPicker, AStepFirstShowsInTheFrameThatCoversIt)
{
    EXPECT_EQ(StepPicker({60, 1}, false).FirstFrameFrom(321), 321);
    EXPECT_EQ(StepPicker({30, 1}, false).FirstFrameFrom(321), 160);  // frame 160 covers steps 320 and 321
    EXPECT_EQ(StepPicker({50, 1}, false).FirstFrameFrom(3), 3);       // frame 3 shows step 4
    EXPECT_EQ(StepPicker({50, 1}, false).FirstFrameFrom(4), 3);
    EXPECT_EQ(StepPicker({60000, 1001}, false).FirstFrameFrom(1000), 999);
}

}  // namespace
