#pragma once
// The mouse turns, zooms and pans the camera's orbit: a drag with the left
// button turns the model, the wheel or a drag with the right button zooms,
// a drag with the middle button moves the model across the frame.
#include "platform/input/Input.h"

struct Orbit;

class MouseControl {
public:
    // Takes every event the mouse sent since the last call.
    void Read(platform::InputDevice* mouse, Orbit& orbit, int focal);
    // The events in order: a motion counts for the buttons held at its time.
    void Apply(const platform::InputEvent* events, int count, Orbit& orbit, int focal);

private:
    bool held[3] = {false, false, false};  // left, right, middle
};
