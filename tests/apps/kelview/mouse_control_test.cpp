// The mouse: a left drag turns, a middle drag moves the model across the
// frame, the wheel and a right drag zoom within the framed distance's range.
#include <gtest/gtest.h>

#include <vector>

#include "apps/kelview/Framing.h"
#include "apps/kelview/MouseControl.h"

namespace {

using namespace platform;

InputEvent Button(unsigned button, bool down) { return {button, down ? INPUT_DOWN : 0u, 0, 0, 0}; }
InputEvent Motion(unsigned axis, int amount) { return {axis, static_cast<std::uint32_t>(amount), 0, 0, 0}; }

Orbit Framed()
{
    Orbit orbit;
    orbit.distance = orbit.framedDistance = 1000.0;
    return orbit;
}

Orbit After(const std::vector<InputEvent>& events)
{
    Orbit orbit = Framed();
    MouseControl mouse;
    mouse.Apply(events.data(), static_cast<int>(events.size()), orbit, 500);
    return orbit;
}

TEST(MouseControl, EachButtonDragsItsOwnWay)
{
    const Orbit turned = After({Button(MOUSE_BUTTON0, true), Motion(MOUSE_X, 50), Motion(MOUSE_Y, -20),
                                Button(MOUSE_BUTTON0, false), Motion(MOUSE_X, 300)});
    EXPECT_DOUBLE_EQ(turned.yaw, 0.5) << "motion after the release turns nothing";
    EXPECT_DOUBLE_EQ(turned.pitch, -0.2);
    EXPECT_EQ(turned.distance, 1000.0);

    // The model follows the mouse, so the point the camera circles goes the
    // other way: seen straight on, +x is on the screen's left and +y up, and a
    // pixel at the centre's depth is distance / focal wide.
    const Orbit panned = After({Button(MOUSE_BUTTON2, true), Motion(MOUSE_X, 10), Motion(MOUSE_Y, 5)});
    EXPECT_NEAR(panned.centre[0], 20.0, 1e-9);
    EXPECT_NEAR(panned.centre[1], 10.0, 1e-9);
    EXPECT_EQ(panned.yaw, 0.0);

    const Orbit nearer = After({Button(MOUSE_BUTTON1, true), Motion(MOUSE_Y, -100), Motion(MOUSE_X, 100)});
    EXPECT_LT(nearer.distance, 1000.0);
    EXPECT_EQ(nearer.yaw, 0.0);

    const Orbit still = After({Motion(MOUSE_X, 40), Motion(MOUSE_Y, 40)});
    EXPECT_EQ(still.yaw, 0.0);
    EXPECT_EQ(still.centre[0], 0.0);
}

TEST(MouseControl, TheWheelZoomsWithinItsRange)
{
    EXPECT_NEAR(After({Motion(MOUSE_WHEEL, 120)}).distance, 850.0, 1e-9) << "a notch away from the user: nearer";
    EXPECT_NEAR(After({Motion(MOUSE_WHEEL, -120)}).distance, 1000.0 / 0.85, 1e-9);
    EXPECT_DOUBLE_EQ(After(std::vector<InputEvent>(100, Motion(MOUSE_WHEEL, 120))).distance, 20.0);
    EXPECT_DOUBLE_EQ(After(std::vector<InputEvent>(100, Motion(MOUSE_WHEEL, -120))).distance, 2000.0);
}

}  // namespace
