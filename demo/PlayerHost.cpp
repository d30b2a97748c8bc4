#include "demo/PlayerHost.h"

#include "engine/world/World.h"
#include "platform/system/Sleep.h"
#include "platform/window/Window.h"
#include "tools/Globals.h"

namespace {

// How often a held frame's window looks for messages.
constexpr double HOLD_PUMP_SECONDS = 0.02;

}  // namespace

void ToolkitScreen::ShowFrame() { kelVideo.Flip(); }

bool ToolkitScreen::Pump()
{
    kelApp.PumpMessage();
    // A window closed (Escape) ends the show here, before another step is
    // taken: the process would end at the next pump anyway. (A show without a
    // window at all plays on.)
    return !kelVideo.window || platform::IsWindowAlive(kelVideo.window);
}

void PlayerHost::FirstFrameReady(World& world) { world.Render(); }

void PlayerHost::SceneBegins(int scene, long step)
{
    beginningScene_ = scene;
    beginningStep_ = step;
}

bool PlayerHost::DrawsNextStep()
{
    const bool drawn = clock_.DrawNextStep();
    if (beginningScene_ != 0 && statsOut_) {
        std::fprintf(statsOut_, "scene %d begins at step %ld, %.2f s\n", beginningScene_, beginningStep_,
                     clock_.SecondsSinceStart());
        std::fflush(statsOut_);
    }
    holding_ = holdScene_ != 0 && beginningScene_ == holdScene_;
    beginningScene_ = 0;
    return drawn || holding_;
}

bool PlayerHost::FrameDrawn()
{
    screen_.ShowFrame();
    clock_.FrameShown();
    if (holding_) {
        if (statsOut_) {
            std::fprintf(statsOut_, "scene %d held at step %ld\n", holdScene_, beginningStep_);
            std::fflush(statsOut_);
        }
        // Nothing more is drawn; the window still answers, Escape included.
        while (screen_.Pump())
            platform::SleepSeconds(HOLD_PUMP_SECONDS);
        return false;
    }
    return screen_.Pump();
}

void PrintShowStats(const ShowStats& stats, std::FILE* out)
{
    const double perSecond = stats.seconds > 0.0 ? double(stats.steps) / stats.seconds : 0.0;
    std::fprintf(out,
                 "steps taken: %ld in %.2f s (%.1f a second)\n"
                 "frames drawn: %ld\n"
                 "steps not drawn: %ld (at most %d in a row)\n"
                 "frame time: %.1f ms at the 50th percentile, %.1f ms at the 99th\n",
                 stats.steps, stats.seconds, perSecond, stats.framesDrawn, stats.stepsNotDrawn,
                 stats.mostNotDrawnInARow, stats.frameTimeMs50, stats.frameTimeMs99);
    std::fflush(out);
}
