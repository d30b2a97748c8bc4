// Program entry: the toolkit comes up in a fixed order, then the show runs.
#include "demo/DemoTimeline.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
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
    // The window must exist before the driver is chosen, the music must be up
    // before the show plays its module, and the mode must be set before the
    // renderer reads the screen size and the colour format.
    kelApp.Init(0, nullptr);
    kelMusic.Start(1);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // Lives for the whole process, like everything the show owns.
    static Direct3DRenderer renderer;
    ScreenHost host;
    return DemoTimeline(&renderer, host);
}
