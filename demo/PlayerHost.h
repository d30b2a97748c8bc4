#pragma once
// The demo's show on a screen: each step when the show's clock says, each
// drawn frame shown, one window message handled per step; with --stats, a
// line as each scene begins and the figures of the whole run at the end.
#include <cstdio>

#include "demo/DemoTimeline.h"
#include "demo/ShowClock.h"

// Where the frames go and the messages come from: the toolkit's display and
// message pump in the player, a simulated display in the tests.
class PlayerScreen {
public:
    // Shows the frame in the back buffer.
    virtual void ShowFrame() = 0;
    // Handles one window message (Escape ends the process there). False ends
    // the show.
    virtual bool Pump() = 0;

protected:
    ~PlayerScreen() = default;
};

// The toolkit's display and message pump.
class ToolkitScreen final : public PlayerScreen {
public:
    void ShowFrame() override;
    bool Pump() override;
};

class PlayerHost final : public DemoHost {
public:
    // `statsOut` receives the scene lines; null for none.
    PlayerHost(ShowClock& clock, PlayerScreen& screen, std::FILE* statsOut)
        : clock_(clock), screen_(screen), statsOut_(statsOut)
    {
    }

    // The first frame of `scene` stays on the screen, the show stopped, until
    // the screen's pump ends it; 0 for none.
    void HoldScene(int scene) { holdScene_ = scene; }

    // Draws the first frame once, unseen: a driver makes its programs and
    // takes the pictures at the first draw, which would cost the show's
    // first steps.
    void FirstFrameReady(World& world) override;
    void MusicStarted() override { clock_.Start(); }
    // Said as the scene's first step is taken.
    void SceneBegins(int scene, long step) override;
    bool DrawsNextStep() override;
    bool FrameDrawn() override;
    bool StepNotDrawn() override { return screen_.Pump(); }

private:
    ShowClock& clock_;
    PlayerScreen& screen_;
    std::FILE* statsOut_;
    int beginningScene_ = 0;  // a scene whose first step comes next; 0 for none
    long beginningStep_ = 0;
    int holdScene_ = 0;
    bool holding_ = false;  // the frame being drawn is the one to hold
};

// The run's figures, as --stats gives them at the end.
void PrintShowStats(const ShowStats& stats, std::FILE* out);
