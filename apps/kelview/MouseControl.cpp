#include "apps/kelview/MouseControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "apps/kelview/Framing.h"

namespace {

constexpr double TURN_PER_PIXEL = 0.01;       // radians
constexpr double ZOOM_PER_PIXEL = 0.005;      // of the distance, in powers of e
constexpr double ZOOM_PER_NOTCH = 0.85;       // of the distance, a wheel notch away from the user
constexpr int WHEEL_NOTCH = 120;
// Zoom stays within these multiples of the framed distance: closer, the
// camera is inside the model; farther, the software renderer's depth
// buffer ends (ModelScale).
constexpr double NEAREST = 0.02;
constexpr double FARTHEST = 2.0;

void Zoom(Orbit& orbit, double factor)
{
    orbit.distance = std::clamp(orbit.distance * factor, orbit.framedDistance * NEAREST,
                                orbit.framedDistance * FARTHEST);
}

// The centre moves against the drag, so that the model follows the mouse; a
// pixel is as wide as the frame shows it at the centre's depth.
void Pan(Orbit& orbit, int dx, int dy, int focal)
{
    const Matrix m = OrbitTurn(orbit);
    const double unit = orbit.distance / std::max(focal, 1);
    for (int axis = 0; axis < 3; ++axis)
        orbit.centre[axis] -= unit * (dx * m.m[0][axis] + dy * m.m[1][axis]);
}

}  // namespace

void MouseControl::Read(platform::InputDevice* mouse, Orbit& orbit, int focal)
{
    platform::InputEvent events[platform::INPUT_QUEUE_LENGTH];
    int count;
    do {
        count = platform::TakeInputEvents(mouse, events, platform::INPUT_QUEUE_LENGTH);
        Apply(events, count, orbit, focal);
    } while (count == platform::INPUT_QUEUE_LENGTH);
}

void MouseControl::Apply(const platform::InputEvent* events, int count, Orbit& orbit, int focal)
{
    for (int i = 0; i < count; ++i) {
        const platform::InputEvent& event = events[i];
        const int amount = static_cast<int>(static_cast<std::int32_t>(event.data));
        switch (event.offset) {
        case platform::MOUSE_BUTTON0:
        case platform::MOUSE_BUTTON1:
        case platform::MOUSE_BUTTON2:
            held[event.offset - platform::MOUSE_BUTTON0] = (event.data & platform::INPUT_DOWN) != 0;
            break;
        case platform::MOUSE_X:
        case platform::MOUSE_Y: {
            const bool horizontal = event.offset == platform::MOUSE_X;
            if (held[0]) {
                (horizontal ? orbit.yaw : orbit.pitch) += amount * TURN_PER_PIXEL;
            } else if (held[2]) {
                Pan(orbit, horizontal ? amount : 0, horizontal ? 0 : amount, focal);
            } else if (held[1] && !horizontal) {
                Zoom(orbit, std::exp(amount * ZOOM_PER_PIXEL));
            }
            break;
        }
        case platform::MOUSE_WHEEL: Zoom(orbit, std::pow(ZOOM_PER_NOTCH, double(amount) / WHEEL_NOTCH)); break;
        default: break;
        }
    }
}
