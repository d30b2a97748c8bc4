// Program entry: the toolkit comes up in a fixed order, then the show runs.
#include <cstdio>

#include "demo/DemoTimeline.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "platform/Window.h"
#include "tools/Globals.h"

namespace {

// Each drawn frame goes to the screen, then one window message is handled
// (Escape ends the process there with code 0).
class ScreenHost : public DemoHost {
public:
    bool FrameDrawn() override
    {
        kelVideo.Flip();
        kelApp.PumpMessage();
        return true;
    }
};

}  // namespace

int main()
{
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
    kelMusic.Start(1);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // Never destroyed, like everything the show owns: the process exit
    // releases the device, after the toolkit has given the display back.
    static Direct3DRenderer* renderer = new Direct3DRenderer;
    ScreenHost host;
    return DemoTimeline(renderer, host);
}
