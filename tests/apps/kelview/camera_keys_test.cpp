// The camera's keys: 1, 3, 7 and 9 (keypad or top row) show the model from
// the front, the right, the top and three-quarters; 5 changes to a long
// focal length and back, the model keeping its size in the frame; Enter
// brings back the view at start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InProcessViewer.h"
#include "ViewerTestSupport.h"
#include "support/SyntheticKeys.h"

namespace {

using namespace viewertest;

// Where a mesh's vertices were drawn, on average: pixels from the middle of
// the frame, y growing downward.
struct ScreenPoint {
    double x = 0.0, y = 0.0;
};

ScreenPoint MiddleOf(const Mesh& mesh)
{
    ScreenPoint middle;
    for (int i = 0; i < mesh.GetVertexCount(); ++i) {
        middle.x += mesh.vertices[i]->sx;
        middle.y += mesh.vertices[i]->sy;
    }
    middle.x /= mesh.GetVertexCount();
    middle.y /= mesh.GetVertexCount();
    return middle;
}

class CameraKeys : public testing::Test {
protected:
    void SetUp() override
    {
        viewer->showStatus = false;
        viewer->SetAngles(30, 20);
    }

    void Press(SDL_Scancode key)
    {
        Stroke(key);
        viewer->Step();
        viewer->DrawFrame();  // the frame Step drew has been flipped away
    }

    // Where a mesh was drawn from the cube's middle.
    ScreenPoint Seen(const char* mesh)
    {
        const ScreenPoint at = MiddleOf(*viewer->world.FindMeshByName(mesh)),
                          body = MiddleOf(*viewer->world.FindMeshByName("Body"));
        return {at.x - body.x, at.y - body.y};
    }

    ScratchFolder folder{"camera_keys"};
    std::unique_ptr<Viewer> viewer = StartViewer();
};

// Where the bars along +x and +z and the post up +y show from each side:
// seen from the front +x goes right and +z towards the viewer; from the
// right +z goes left; from the top +z goes down the frame.
TEST_F(CameraKeys, NumberKeysShowTheModelFromItsSides)
{
    WriteText(folder / "axes.asc", AxesAsc());
    viewer->Load(folder / "axes.asc", false);
    const Orbit framed = viewer->orbit;
    constexpr double ASIDE = 40;  // pixels off the cube's middle that count as aside
    constexpr double AHEAD = 24;  // a bar pointing at the camera stays this near it, seen in depth
    const struct {
        SDL_Scancode topRow, keypad;
        const char* side;
        bool plusXRight, plusZLeft, plusZDown, plusYUp;
        const char* ahead;  // the bar that points at the camera
    } cases[] = {
        {SDL_SCANCODE_1, SDL_SCANCODE_KP_1, "front", true, false, false, true, "PlusZ"},
        {SDL_SCANCODE_3, SDL_SCANCODE_KP_3, "right", false, true, false, true, "PlusX"},
        {SDL_SCANCODE_7, SDL_SCANCODE_KP_7, "top", true, false, true, false, "PlusY"},
        {SDL_SCANCODE_9, SDL_SCANCODE_KP_9, "three-quarter", true, true, true, true, nullptr},
    };
    for (const auto& c : cases)
        for (SDL_Scancode key : {c.topRow, c.keypad}) {
            SCOPED_TRACE(std::string(c.side) + (key == c.keypad ? " on the keypad" : " on the top row"));
            viewer->SetAngles(30, 20);
            Press(key);
            const ScreenPoint x = Seen("PlusX"), y = Seen("PlusY"), z = Seen("PlusZ");
            EXPECT_EQ(x.x > ASIDE, c.plusXRight) << x.x;
            EXPECT_EQ(z.x < -ASIDE, c.plusZLeft) << z.x;
            EXPECT_EQ(z.y > ASIDE, c.plusZDown) << z.y;
            EXPECT_EQ(y.y < -ASIDE, c.plusYUp) << y.y;
            if (c.ahead) {
                const ScreenPoint ahead = Seen(c.ahead);
                EXPECT_LT(std::hypot(ahead.x, ahead.y), AHEAD) << c.ahead;
            }
            // Only the camera's angles change: what it circles and how far
            // it stands stay.
            EXPECT_EQ(viewer->orbit.distance, framed.distance);
            EXPECT_EQ(viewer->orbit.centre[1], framed.centre[1]);
        }
}

// 5 takes a focal length eight times the normal one, the camera eight times
// as far: the model keeps its size in the frame, and its far side is drawn
// almost as large as its near side. A model whose far side would then lie
// past the software renderer's depth buffer is drawn a power of ten smaller.
TEST_F(CameraKeys, FiveTakesALongFocalLengthAndBack)
{
    // A deep box seen end on: its near and far ends are squares of a side.
    WriteText(folder / "deep.asc", BoxAsc("Deep", 200, 200, 600, -100, -100, -300));
    viewer->Load(folder / "deep.asc", false);
    Press(SDL_SCANCODE_KP_1);
    const Mesh& deep = *viewer->world.GetMesh(0);
    // BoxAsc's corners 4 to 7 are the end at +z, near the camera seen from the front.
    auto endWidth = [&](int first) { return std::abs(deep.vertices[first + 1]->sx - deep.vertices[first]->sx); };
    const double nearNormal = endWidth(4), farNormal = endWidth(0);
    const Drawn normal = DrawnPart(LastFrame());
    const int normalFocal = viewer->camera.focal;
    const double normalDistance = viewer->orbit.distance, normalRadius = viewer->orbit.radius;
    EXPECT_EQ(viewer->StatusLine().find("drawn at"), std::string::npos);

    Press(SDL_SCANCODE_5);
    EXPECT_TRUE(viewer->longFocal);
    EXPECT_EQ(viewer->camera.focal, 8 * normalFocal);
    const Drawn flat = DrawnPart(LastFrame());
    const double nearLong = endWidth(4), farLong = endWidth(0);
    EXPECT_LT(farNormal / nearNormal, 0.55) << "the normal focal length shows depth";
    EXPECT_GT(farLong / nearLong, 0.85) << "the long one hardly any";
    // The sphere framing the model fills the frame as before: the model is
    // drawn about as large as the middle of its depth was.
    EXPECT_NEAR(nearLong, (nearNormal + farNormal) / 2, 0.1 * nearNormal);
    EXPECT_NEAR(flat.MiddleX(), 320, 4);
    EXPECT_NEAR(flat.MiddleY(), 240, 4);
    EXPECT_GT(flat.pixels, normal.pixels / 3) << "drawn, within the depth buffer";
    // Framed for the long focal length, at a tenth of the model's size.
    EXPECT_NEAR(viewer->orbit.radius, normalRadius / 10, 1e-9 * normalRadius);
    EXPECT_NEAR(viewer->orbit.distance, FramedDistance(viewer->orbit.radius, 640, 480, 8 * normalFocal), 1e-9);
    EXPECT_NE(viewer->StatusLine().find("drawn at 1e-1 size"), std::string::npos) << viewer->StatusLine();

    Press(SDL_SCANCODE_KP_5);
    EXPECT_FALSE(viewer->longFocal);
    EXPECT_EQ(viewer->camera.focal, normalFocal);
    EXPECT_NEAR(viewer->orbit.distance, normalDistance, 1e-6 * normalDistance);
    const Drawn again = DrawnPart(LastFrame());
    EXPECT_EQ(again.left, normal.left);
    EXPECT_EQ(again.right, normal.right);
    EXPECT_NEAR(again.pixels, normal.pixels, 20);
}

// Enter: the angles the viewer started with, the model framed anew and the
// normal focal length, whatever the mouse and the keys did.
TEST_F(CameraKeys, EnterBringsBackTheViewAtStart)
{
    WriteText(folder / "axes.asc", AxesAsc());
    viewer->Load(folder / "axes.asc", false);
    viewer->DrawFrame();
    const platform::RgbImage atStart = LastFrame();
    const Orbit start = viewer->orbit;

    Press(SDL_SCANCODE_7);
    Press(SDL_SCANCODE_5);
    viewer->orbit.centre[0] += 40;  // as a middle drag leaves it
    viewer->orbit.distance *= 0.6;  // and the wheel
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(viewer->longFocal);
    EXPECT_EQ(viewer->camera.focal, FocalFor(480));
    EXPECT_EQ(viewer->orbit.yaw, start.yaw);
    EXPECT_EQ(viewer->orbit.pitch, start.pitch);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(viewer->orbit.centre[axis], start.centre[axis], 1e-9) << axis;
    EXPECT_NEAR(viewer->orbit.distance, start.distance, 1e-9);
    EXPECT_NEAR(DrawnPart(LastFrame()).pixels, DrawnPart(atStart).pixels, 20);

    // The keypad's Enter too.
    Press(SDL_SCANCODE_3);
    Press(SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(viewer->orbit.yaw, start.yaw);
}

}  // namespace
