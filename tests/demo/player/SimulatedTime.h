#pragma once
// Time for the show's clock that passes only when the test says: a display
// that shows a frame at its next refresh, a machine that needs so long to
// draw one.
#include <algorithm>
#include <cmath>

#include "demo/ShowClock.h"

class SimulatedTime final : public TimeSource {
public:
    double Seconds() override { return now; }
    void SleepUntil(double seconds) override
    {
        ++sleeps;
        now = std::max(now, seconds);
    }

    // A frame drawn in `drawSeconds`, then shown at the display's next refresh
    // (`refreshHz` 0: at once, the retrace wait turned off).
    void DrawAndShow(double drawSeconds, double refreshHz)
    {
        now += drawSeconds;
        if (refreshHz > 0.0)
            now = std::ceil(now * refreshHz - 1e-9) / refreshHz;
    }

    double now = 1000.0;
    int sleeps = 0;
};
