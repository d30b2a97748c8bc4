// The numbered examples on the screen, each as a user runs it: what its
// picture must hold, that it moves, and that Escape ends it with code 0.
// The examples animate by the clock, so no frame is known exactly: each
// test states what any frame of the example shows, and waits for a change
// rather than for a time.
#include <string>

#include "ExampleOnScreen.h"

namespace examples {
namespace {

// Example 1: a ball of radius 150 at the origin, seen from 600 with the
// engine's focal length of 512: a disc of about 132 pixels' radius in the
// middle of the frame, lit from the upper left, on its background.
TEST_F(ExampleOnScreen, SpinningMeshIsAShadedBallInTheMiddleThatTurns)
{
    ASSERT_NO_FATAL_FAILURE(Start("01-spinning-mesh"));
    const platform::RgbImage shot = WaitForFrame();
    ASSERT_TRUE(FrameShown(shot));
    KeepPicture("examples", "01-spinning-mesh", shot);
    const Rgb background = Background(shot);
    auto distance = [](int x, int y) { return std::hypot(x - FRAME_W / 2.0, y - FRAME_H / 2.0); };

    // Nothing beyond 140 pixels from the middle; every pixel within 115 of it drawn.
    auto outside = [&](int x, int y) { return distance(x, y) > 140; };
    auto inside = [&](int x, int y) { return distance(x, y) < 115; };
    EXPECT_EQ(DrawnWhere(shot, background, outside).pixels, 0);
    const Drawn ball = DrawnWhere(shot, background, inside);
    EXPECT_EQ(ball.pixels, PixelsWhere(inside)) << "holes in the ball";
    EXPECT_NEAR(DrawnPart(shot).MiddleX(), FRAME_W / 2.0, 4);
    EXPECT_NEAR(DrawnPart(shot).MiddleY(), FRAME_H / 2.0, 4);

    // Flat lighting: the facets in many levels of brightness, the upper left
    // quarter (towards the light) far brighter than the lower right one.
    EXPECT_GE(ball.lumas.size(), 12u) << "faces lit alike";
    auto upperLeft = [&](int x, int y) { return inside(x, y) && x < FRAME_W / 2 - 20 && y < FRAME_H / 2 - 20; };
    auto lowerRight = [&](int x, int y) { return inside(x, y) && x > FRAME_W / 2 + 20 && y > FRAME_H / 2 + 20; };
    EXPECT_GT(MeanLuma(shot, upperLeft), MeanLuma(shot, lowerRight) + 60) << "not lit from the upper left";

    // The slices move across the ball: a good part of it changes.
    const platform::RgbImage later = WaitForChange(shot, 0.2);
    EXPECT_GE(ShareChanged(shot, later), 0.2) << "the ball does not turn";
    KeepPicture("examples", "01-spinning-mesh-later", later);
    EXPECT_EQ(DrawnWhere(later, background, outside).pixels, 0);

    Focus("01-spinning-mesh");
    EXPECT_EQ(EscapeAndWait(), 0);
    EXPECT_EQ(Errors(), "");
}

// Example 2 on the demo's space station, named from another working folder
// (its texture pictures lie beside it): scaled into a ball of 240 about the
// origin, it stands in the middle, within the frame, drawn in many shades.
TEST_F(ExampleOnScreen, ModelViewerShowsTheStationInTheMiddleTurning)
{
    ASSERT_NO_FATAL_FAILURE(Start("02-model-viewer", {DATA_FOLDER + "/mir.3ds"}));
    const platform::RgbImage shot = WaitForFrame();
    ASSERT_TRUE(FrameShown(shot));
    KeepPicture("examples", "02-model-viewer", shot);
    const Rgb background = Background(shot);
    EXPECT_EQ(At(shot, FRAME_W - 1, FRAME_H - 1), background);
    const Drawn model = DrawnPart(shot);
    EXPECT_GT(model.pixels, 8000) << "no model to speak of";
    EXPECT_GE(model.left, 60);
    EXPECT_LE(model.right, FRAME_W - 60);
    EXPECT_GE(model.top, 10);
    EXPECT_LE(model.bottom, FRAME_H - 10);
    EXPECT_NEAR(model.MiddleX(), FRAME_W / 2.0, 60);
    EXPECT_NEAR(model.MiddleY(), FRAME_H / 2.0, 60);
    EXPECT_GE(model.lumas.size(), 24u) << "lit and textured faces in many shades";

    const platform::RgbImage later = WaitForChange(shot, 0.3);
    EXPECT_GE(ShareChanged(shot, later), 0.3) << "the model does not turn";
    KeepPicture("examples", "02-model-viewer-later", later);

    Focus("02-model-viewer");
    EXPECT_EQ(EscapeAndWait(), 0);
    EXPECT_EQ(Errors(), "");
}

// Example 3 with each back-end: the camera looks down on a floor from above
// it, so the sky fills the top of the frame and the floor its foot; the
// lamp's warm light lies on the floor; camera and lamp move.
class CameraAndLights : public ExampleOnScreen, public testing::WithParamInterface<std::string> {};

TEST_P(CameraAndLights, TheFloorUnderTheSkyLitByTheLampAndMoving)
{
    ASSERT_NO_FATAL_FAILURE(Start("03-camera-and-lights", {GetParam()}));
    const platform::RgbImage shot = WaitForFrame();
    ASSERT_TRUE(FrameShown(shot));
    KeepPicture("examples", "03-camera-and-lights-" + GetParam(), shot);
    const Rgb sky = Background(shot);
    EXPECT_GT(sky.b, sky.r + 30) << "a blue sky";
    // The Glide back-end leaves the frame's last column and row in the
    // board's clear colour, black.
    EXPECT_EQ(DrawnWhere(shot, sky, [](int x, int y) { return y < 60 && x < FRAME_W - 1; }).pixels, 0)
        << "the sky at the top";
    const Drawn foot = DrawnWhere(shot, sky, [](int x, int y) { return y >= FRAME_H - 40 && x >= 160 && x < 480; });
    EXPECT_EQ(foot.pixels, 320L * 40) << "the floor at the foot";
    EXPECT_GE(DrawnPart(shot).lumas.size(), 24u) << "lit in many shades";

    // The lamp's light: bright, warm pixels (the floor is grey, the boxes red,
    // green, blue and white under a bluish light).
    long warm = 0;
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x) {
            const Rgb c = At(shot, x, y);
            warm += c.r >= 150 && c.g >= 110 && c.r - c.b >= 50;
        }
    EXPECT_GT(warm, 2000) << "no lamp light";

    const platform::RgbImage later = WaitForChange(shot, 0.1);
    EXPECT_GE(ShareChanged(shot, later), 0.1) << "neither camera nor lamp moves";
    KeepPicture("examples", "03-camera-and-lights-" + GetParam() + "-later", later);

    Focus("03-camera-and-lights");
    EXPECT_EQ(EscapeAndWait(), 0);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, CameraAndLights, testing::Values("software", "direct3d", "glide"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Example 4 on the show's module: the night scene (a dark blue sky) until the
// music's first mark, about 5 s in; then the dusk scene (an orange sky), the
// cube still in the middle.
TEST_F(ExampleOnScreen, MusicMarksChangeTheScene)
{
    ASSERT_NO_FATAL_FAILURE(Start("04-music-marks", {DATA_FOLDER + "/fast.xm"}));
    const platform::RgbImage night = WaitForFrame();
    ASSERT_TRUE(FrameShown(night));
    KeepPicture("examples", "04-music-marks-night", night);
    const Rgb nightSky = Background(night);
    EXPECT_GT(nightSky.b, nightSky.r + 40);
    EXPECT_GT(nightSky.b, nightSky.g + 40);

    const platform::RgbImage dusk = x.WaitForScreen(
        [&](const platform::RgbImage& s) { return FrameShown(s) && !(Background(s) == nightSky); }, 40);
    KeepPicture("examples", "04-music-marks-dusk", dusk);
    const Rgb duskSky = Background(dusk);
    ASSERT_FALSE(duskSky == nightSky) << "no scene change at the mark";
    EXPECT_GT(duskSky.r, duskSky.g + 40);
    EXPECT_GT(duskSky.g, duskSky.b);
    const Drawn cube = DrawnPart(dusk);
    EXPECT_GT(cube.pixels, 10000);
    EXPECT_NEAR(cube.MiddleX(), FRAME_W / 2.0, 40);
    EXPECT_NEAR(cube.MiddleY(), FRAME_H / 2.0, 40);

    Focus("04-music-marks");
    EXPECT_EQ(EscapeAndWait(), 0);
    EXPECT_EQ(Errors(), "");
}

// Example 5: F1 opens the console over the cube; typed commands bind a name
// to the cube and move it 150 units to the right (128 pixels at its depth);
// "exit" shuts the console, and the cube is seen there.
TEST_F(ExampleOnScreen, ConsoleCommandsMoveTheCube)
{
    ASSERT_NO_FATAL_FAILURE(Start("05-console"));
    const platform::RgbImage before = WaitForFrame();
    ASSERT_TRUE(FrameShown(before));
    const Rgb background = Background(before);
    const Drawn atFirst = DrawnPart(before);
    EXPECT_NEAR(atFirst.MiddleX(), FRAME_W / 2.0, 12);
    EXPECT_NEAR(atFirst.MiddleY(), FRAME_H / 2.0, 12);
    ASSERT_NO_FATAL_FAILURE(Focus("05-console"));

    // The console's box covers the frame but a margin of 50 pixels.
    ASSERT_TRUE(x.Xdotool("key F1"));
    const platform::RgbImage opened =
        x.WaitForScreen([&](const platform::RgbImage& s) { return !(At(s, 60, 60) == background); }, 20);
    ASSERT_FALSE(At(opened, 60, 60) == background) << "F1 opened no console";
    EXPECT_EQ(At(opened, 20, 20), background);

    // Each key once the console's lines (left of the cube) show the one before.
    std::vector<std::string> keys;
    for (char c : std::string("set c asname cube\nmove c to 150 0 0\n"))
        keys.push_back(c == ' ' ? "space" : c == '\n' ? "Return" : std::string(1, c));
    ASSERT_EQ(x.PressKeysOneByOne(keys, 60, 60, 160, 120), "") << "that key changed nothing";
    KeepPicture("examples", "05-console-typed", x.Screenshot());
    ASSERT_EQ(x.PressKeysOneByOne({"e", "x", "i", "t", "Return"}, 60, 60, 160, 120), "");

    const platform::RgbImage moved = x.WaitForScreen(
        [&](const platform::RgbImage& s) { return At(s, 60, 60) == background && DrawnPart(s).left > 300; }, 20);
    KeepPicture("examples", "05-console-moved", moved);
    EXPECT_EQ(At(moved, 60, 60), background) << "exit did not shut the console";
    const Drawn cube = DrawnPart(moved);
    EXPECT_NEAR(cube.MiddleX(), FRAME_W / 2.0 + 128, 12);
    EXPECT_NEAR(cube.MiddleY(), FRAME_H / 2.0, 12);
    EXPECT_GT(cube.pixels, atFirst.pixels / 2);

    EXPECT_EQ(EscapeAndWait(), 0);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace examples
