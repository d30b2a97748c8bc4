// kelview --shot: one frame of the models, written without a window; and
// the lines the program refuses before it opens anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "ViewerTestSupport.h"
#include "support/CommandRun.h"
#include "support/FrameDifference.h"

namespace {

using namespace viewertest;

class Shot : public testing::Test {
protected:
    void SetUp() override
    {
        WriteText(folder / "pyramid.asc", PyramidAsc());
        WriteText(folder / "BOX.ASC", BoxAsc("Box", 50, 30, 40, 80, -20, 10));
    }

    platform::RgbImage Picture(const std::string& name)
    {
        platform::RgbImage picture;
        EXPECT_TRUE(platform::ReadPng(folder / name, &picture)) << name;
        return picture;
    }

    ScratchFolder folder{"shot"};
};

TEST_F(Shot, TheSoftwareRenderersShotOfTwoFilesIsItsReference)
{
    const CommandOutcome run = RunKelview("--shot out.png --renderer software pyramid.asc BOX.ASC", folder.Path());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    ExpectSameAsReference(folder / "out.png", "pyramid_and_box");
}

TEST_F(Shot, SizeAndAngleShapeThePicture)
{
    const std::string pyramid = "--size 320x200 --renderer software pyramid.asc";
    ASSERT_EQ(RunKelview("--shot front.png --angle 0,0 " + pyramid, folder.Path()).code, 0);
    ASSERT_EQ(RunKelview("--shot side.png --angle 90,0 " + pyramid, folder.Path()).code, 0);
    const platform::RgbImage front = Picture("front.png"), side = Picture("side.png");
    EXPECT_EQ(front.width, 320);
    EXPECT_EQ(front.height, 200);
    const Drawn fromFront = DrawnPart(front), fromSide = DrawnPart(side);
    ExpectInsideAboutTheMiddle(fromFront, 320, 200, 30);
    // Seen straight on, the square base is as wide as it is high; from the
    // side, the pyramid is half as deep as its base is wide.
    EXPECT_NEAR(fromFront.right - fromFront.left, fromFront.bottom - fromFront.top, 4);
    EXPECT_LT(fromSide.right - fromSide.left, 0.7 * (fromSide.bottom - fromSide.top));
}

// As a desktop's thumbnailer runs it: one number for the longer side of a
// 4:3 picture, no display, and a home folder it cannot write into (one that
// nothing may be written into: the tests may run as root, whom permissions
// do not stop).
TEST_F(Shot, AThumbnailersLineGivesAFourByThreePictureWithoutDisplayOrHome)
{
    fs::create_directory(folder / "home");
    fs::permissions(folder / "home", fs::perms::owner_read | fs::perms::owner_exec);
    const CommandOutcome run =
        RunCommand("cd '" + folder.Path().string() + "' && exec env -u DISPLAY -u XDG_CACHE_HOME -u XDG_CONFIG_HOME " +
                   "-u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME='" + folder / "home" +
                   "' LSAN_OPTIONS=print_suppressions=0 '" + KELVIEW_PROGRAM +
                   "' --shot thumb.png --size 256 pyramid.asc 2>&1");
    fs::permissions(folder / "home", fs::perms::owner_all);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(fs::is_empty(folder / "home")) << "nothing written into the home folder";
    const platform::RgbImage thumb = Picture("thumb.png");
    EXPECT_EQ(thumb.width, 256);
    EXPECT_EQ(thumb.height, 192);
    const Drawn drawn = DrawnPart(thumb);
    EXPECT_GT(drawn.pixels, 256 * 192 / 10);
    ExpectInsideAboutTheMiddle(drawn, 256, 192, 20);

    ASSERT_EQ(RunKelview("--shot small.png --size 128 --renderer software BOX.ASC", folder.Path()).code, 0);
    const platform::RgbImage small = Picture("small.png");
    EXPECT_EQ(small.width, 128);
    EXPECT_EQ(small.height, 96);
    ExpectInsideAboutTheMiddle(DrawnPart(small), 128, 96, 12);
}

TEST_F(Shot, TheDefaultRenderersShotIsAPictureOfTheModel)
{
    // The demo's renderer through EGL where the machine has OpenGL, else
    // the software renderer, with one line saying so.
    const CommandOutcome run = RunKelview("--shot out.png pyramid.asc", folder.Path());
    ASSERT_EQ(run.code, 0) << run.output;
    const Drawn drawn = DrawnPart(Picture("out.png"));
    EXPECT_GT(drawn.pixels, 640 * 480 / 10);
    ExpectInsideAboutTheMiddle(drawn, 640, 480, 48);
}

// The Glide renderer is offered too, and draws the models as the demo's
// renderer does, within the tolerance of the renderers' scene pictures. (Its
// copy of the background leaves the last row and column in the clear colour,
// so the frame's corner is no measure of its background.)
TEST_F(Shot, TheGlideRenderersShotAgreesWithTheDemosRenderers)
{
    const std::string models = " pyramid.asc BOX.ASC";
    const CommandOutcome glide = RunKelview("--shot glide.png --renderer glide" + models, folder.Path());
    ASSERT_EQ(glide.code, 0) << glide.output;
    ASSERT_EQ(RunKelview("--shot direct3d.png --renderer direct3d" + models, folder.Path()).code, 0);
    const FrameDifference d = CompareFrames(Picture("glide.png"), Picture("direct3d.png"));
    EXPECT_LT(d.meanLevels, GLIDE_MEAN_LEVELS);
    EXPECT_LT(d.farShare, GLIDE_FAR_SHARE);
}

TEST_F(Shot, LinesItCannotCarryOutEndItWithAReason)
{
    WriteText(folder / "model.obj", "v 0 0 0\n");
    WriteText(folder / "empty.asc", "");
    const struct {
        std::string arguments;
        int code;
        std::string output;
    } cases[] = {
        {"pyramid.asc model.obj", 2, "Unsupported format : model.obj\n"},
        {"--shot out.png pyramid.asc notes.txt", 2, "Unsupported format : notes.txt\n"},
        {"--shot out.png --size 10x10 pyramid.asc", 2, "kelview: --size wants WxH, each side from 160 to 8192\n"},
        {"--shot out.png --renderer software empty.asc", 1,
         "kelview: No mesh in file : empty.asc\nkelview: no mesh to draw: out.png not written\n"},
        {"--shot out.png --renderer software nothere.3ds", 1,
         "kelview: File not found : nothere.3ds\nkelview: no mesh to draw: out.png not written\n"},
        {"--shot no/such/folder/out.png --renderer software pyramid.asc", 1,
         "kelview: cannot write no/such/folder/out.png\n"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = RunKelview(c.arguments, folder.Path());
        EXPECT_EQ(run.code, c.code) << c.arguments;
        // Usage follows the reason of a wrong option line.
        EXPECT_EQ(run.output.substr(0, c.output.size()), c.output) << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.png")) << c.arguments;
    }
}

}  // namespace
