// Framing: whatever a model's size and place, the whole of it is in the
// frame from every side, large enough to see, about the middle.
#include <gtest/gtest.h>

#include <string>

#include "InProcessViewer.h"
#include "ViewerTestSupport.h"
#include "support/SyntheticKeys.h"

namespace {

using namespace viewertest;

struct ModelCase {
    const char* name;
    double sx, sy, sz;  // sides
    double x, y, z;     // lowest corner
};

void PrintTo(const ModelCase& model, std::ostream* out) { *out << model.name; }

class Framing : public testing::TestWithParam<ModelCase> {
protected:
    // The part of the frame the meshes cover, from these angles.
    Drawn DrawnFrom(double yaw, double pitch)
    {
        viewer->SetAngles(yaw, pitch);
        viewer->DrawFrame();
        return DrawnPart(LastFrame());
    }

    ScratchFolder folder{"framing"};
    std::unique_ptr<Viewer> viewer = StartViewer();
};

TEST_P(Framing, TheWholeModelIsInViewFromEverySide)
{
    const ModelCase& model = GetParam();
    WriteText(folder / "box.asc", BoxAsc("Box", model.sx, model.sy, model.sz, model.x, model.y, model.z));
    viewer->showStatus = false;
    viewer->Load(folder / "box.asc", false);
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);

    int largest = 0;
    for (const auto& [yaw, pitch] : {std::pair{30.0, 20.0}, {0.0, 0.0}, {90.0, 0.0}, {200.0, -60.0}, {45.0, 89.0}}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw) + ", pitch " + std::to_string(pitch));
        const Drawn drawn = DrawnFrom(yaw, pitch);
        ASSERT_GT(drawn.pixels, 0) << "nothing drawn";
        ExpectInsideAboutTheMiddle(drawn, 640, 480, 72);
        largest = std::max({largest, drawn.right - drawn.left, drawn.bottom - drawn.top});
    }
    // Not a dot: from its widest side the model spans a good part of the
    // frame (a stick seen end on is small, and should be).
    EXPECT_GE(largest, 480 / 2);
}

INSTANTIATE_TEST_SUITE_P(Models, Framing,
                         testing::Values(ModelCase{"Tiny", 0.002, 0.001, 0.0015, 0, 0, 0},
                                         ModelCase{"Huge", 4e7, 2e7, 3e7, -2e7, 0, 0},
                                         ModelCase{"OffOrigin", 10, 10, 10, 1e5, -3e4, 7e4},
                                         ModelCase{"LongAndThin", 1000, 40, 40, 0, 0, 0},
                                         ModelCase{"UsualSize", 120, 80, 60, -60, -40, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramingOfSeveralFiles, TheFrameHoldsEveryFileAndTabFramesTheMeshShownAlone)
{
    ScratchFolder folder{"framing_union"};
    std::unique_ptr<Viewer> viewer = StartViewer();
    viewer->showStatus = false;
    WriteText(folder / "left.asc", BoxAsc("Left", 50, 50, 50, -1000, 0, 0));
    WriteText(folder / "right.asc", BoxAsc("Right", 50, 50, 50, 1000, 0, 0));
    viewer->SetAngles(0, 0);
    viewer->Load(folder / "left.asc", false);
    viewer->Load(folder / "right.asc", false);
    viewer->DrawFrame();
    const Drawn both = DrawnPart(LastFrame());
    EXPECT_LT(both.left, 200);
    EXPECT_GT(both.right, 440);

    // Tab twice: the second file's box alone, framed on its own.
    for (int tab = 0; tab < 2; ++tab) {
        Stroke(SDL_SCANCODE_TAB);
        viewer->Step();
    }
    ASSERT_EQ(viewer->modes.alone, 1);
    viewer->DrawFrame();  // the frame Step drew has been flipped away
    const Drawn alone = DrawnPart(LastFrame());
    EXPECT_NEAR(alone.MiddleX(), 320, 40);
    EXPECT_GE(alone.right - alone.left, 150);
}

}  // namespace
