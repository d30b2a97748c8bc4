// Program entry: the toolkit comes up in a fixed order, then the frames run.
#include "tools/Globals.h"

int main()
{
    // The window must exist before the driver is chosen, and the mode must be
    // set before anything reads the screen size or the colour format.
    kelApp.Init(0, nullptr);
    // MUSIC START: kelMusic.Start(1); goes here, between the window and the driver.
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // Until the timeline takes over: plain dark blue frames until Escape ends
    // the process (blue, so that the frame can be told from the black bars).
    const unsigned darkBlue = (2u << kelVideo.redShift) + (4u << kelVideo.greenShift) + 12u;
    for (;;) {
        kelVideo.Cls(darkBlue);
        kelVideo.Flip();
        kelApp.PumpMessage();
    }
}
