// The show's story, frame by frame: when each scene begins, what is drawn
// before the music's first synchronisation point, when the logo goes, how long
// the names hold. The music runs in lock-step, so its synchronisation marks
// (frames 320, 640 and 1280 of the generated module) fall on exact frames.
#include <gtest/gtest.h>

#include "tests/demo/ShowScenes.h"
#include "tests/demo/timeline/ShowRun.h"

namespace {

using showtest::FrameRecord;
using showtest::ShowRecord;

constexpr int LOGO = 4;
constexpr long SHOW_FRAMES = 2300;  // into scene 10, which never ends

TEST(ShowStory, ScenesBeginOnTheirFramesAndTheShowReachesSceneTen)
{
    const ShowRecord show = showtest::PlayShow(SHOW_FRAMES);
    ASSERT_EQ(long(show.frames.size()), SHOW_FRAMES);

    EXPECT_EQ(show.sceneStart, showtest::SCENE_STARTS);

    EXPECT_EQ(show.sceneStart.at(3) - show.sceneStart.at(2), 160);
    EXPECT_EQ(show.sceneStart.at(4) - show.sceneStart.at(3), 100);
    EXPECT_EQ(show.sceneStart.at(8) - show.sceneStart.at(7), 340);
    EXPECT_EQ(show.sceneStart.at(9) - show.sceneStart.at(8), 340);
    EXPECT_EQ(show.sceneStart.at(10) - show.sceneStart.at(9), 300);
    ASSERT_TRUE(show.sceneStart.count(10));
}

TEST(ShowStory, OnlyTheLogoIsDrawnBeforeTheFirstMarkThenItBurstsAndGoes)
{
    // Up to the logo's last frame in scene 3 and a little after.
    const ShowRecord show = showtest::PlayShow(600);
    ASSERT_EQ(show.sceneStart.at(2), 321);
    ASSERT_EQ(show.sceneStart.at(3), 481);

    for (long f = 0; f < show.sceneStart.at(2); ++f) {
        const FrameRecord& frame = show.frames[std::size_t(f)];
        ASSERT_EQ(frame.mesh[LOGO].enabled, 1) << "frame " << f;
        // In view: the pipeline went on to draw it.
        ASSERT_EQ(frame.mesh[LOGO].inView, 1) << "frame " << f;
        for (int i = 0; i < showtest::MESHES; ++i) {
            if (i != LOGO) {
                ASSERT_EQ(frame.mesh[i].enabled, 0) << "mesh " << i << " at frame " << f;
            }
        }
        // From z = 5500 by 10 a frame to 4000 (150 frames), then standing.
        const double z = f < 150 ? 5500 - 10.0 * double(f + 1) : 4000;
        ASSERT_EQ(frame.mesh[LOGO].position[2], z) << "frame " << f;
    }
    // The ships come in with scene 2.
    EXPECT_EQ(show.frames[321].mesh[5].enabled, 1);
    EXPECT_EQ(show.frames[321].mesh[6].enabled, 1);

    // The logo's level falls by 1.6 a frame from 128 and goes below 10 on the
    // 74th frame of scene 3: that frame is drawn without it.
    const long scene3 = show.sceneStart.at(3);
    for (long n = 1; n <= 73; ++n)
        EXPECT_EQ(show.frames[std::size_t(scene3 + n - 1)].mesh[LOGO].enabled, 1) << "scene 3 frame " << n;
    for (long f = scene3 + 73; f < long(show.frames.size()); ++f)
        ASSERT_EQ(show.frames[std::size_t(f)].mesh[LOGO].enabled, 0) << "frame " << f;

    // At the end of the descent the planet, the clouds and the station are
    // down at y = 0.
    const FrameRecord& landed = show.frames[std::size_t(show.sceneStart.at(4) - 1)];
    for (int i : {0, 1, 3})
        EXPECT_NEAR(landed.mesh[i].position[1], 0.0, 1e-9) << "mesh " << i;
}

}  // namespace
