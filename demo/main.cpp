// Program entry: the toolkit comes up in a fixed order, then the show runs at
// its own pace until Escape.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "apps/common/BackEnds.h"
#include "apps/common/ProgramVersion.h"
#include "demo/DataFolder.h"
#include "demo/DemoTimeline.h"
#include "demo/PlayerHost.h"
#include "demo/PlayerOptions.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "platform/window/Window.h"
#include "tools/Globals.h"

namespace {

// The show ends inside the message pump, which ends the process: the run's
// figures are given on the way out.
ShowClock* statsClock = nullptr;

void PrintStatsAtExit() { PrintShowStats(statsClock->Stats(), stderr); }

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv))
        return PrintVersion("quorin");
    std::string problem;
    const PlayerOptions options = ParsePlayerOptions(argc, argv, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "quorin: %s (quorin --help lists the options)\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(PlayerUsage().c_str(), stdout);
        return 0;
    }
    const std::string dataFolder = ChooseDataFolder(options.data);
    if (chdir(dataFolder.c_str()) != 0) {
        std::fprintf(stderr, "quorin: there is no data folder %s\n", dataFolder.c_str());
        return 1;
    }
    // Without a desktop the window layer still runs the show, off screen:
    // a user who typed `make run` on a server would otherwise see nothing at
    // all and never learn why.
    if (!platform::HasDesktop())
        std::fputs("quorin: no display: the show plays off screen; to watch it, capture it with kelcapture, "
                   "see the README\n",
                   stderr);
    // The window must exist before the driver is chosen, the music must be up
    // before the show plays its module, and the mode must be set before the
    // renderer reads the screen size and the colour format.
    kelApp.Init(0, nullptr);
    if (options.windowed)
        platform::SetWindowSize(kelVideo.window, options.width, options.height);
    platform::SetFullScreenKeys(true);
    platform::SetFrameScaling(options.scaling);
    kelMusic.Start(1);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // Never destroyed, like everything the show owns: the process exit
    // releases the device, after the toolkit has given the display back. The
    // demo's own renderer unless another is asked for.
    static Renderer* renderer =
        options.renderer.empty() ? new Direct3DRenderer : MakeBackEnd(options.renderer, "quorin", "the show");
    static SteadyTime time;
    static ShowClock clock(time, options.pace);
    if (options.stats) {
        statsClock = &clock;
        std::atexit(PrintStatsAtExit);
    }
    ToolkitScreen screen;
    PlayerHost host(clock, screen, options.stats ? stderr : nullptr);
    host.HoldScene(options.holdScene);
    return DemoTimeline(renderer, host);
}
