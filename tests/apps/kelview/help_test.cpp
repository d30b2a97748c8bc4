// H: every key and what it does, over the frame, readable over the model;
// H again takes it away. (The end-to-end test looks at it on the other
// back-ends.)
#include <gtest/gtest.h>

#include "InProcessViewer.h"
#include "ViewerTestSupport.h"
#include "support/KeptPictures.h"
#include "support/SyntheticKeys.h"

namespace {

using namespace viewertest;

TEST(HelpOverlay, HListsTheKeysReadablyOverTheModelAndHAgainTakesItAway)
{
    ScratchFolder folder{"help"};
    std::unique_ptr<Viewer> viewer = StartViewer();
    viewer->showStatus = false;
    // A wall facing the camera, lit full, under most of the list.
    WriteText(folder / "wall.asc", BoxAsc("Wall", 400, 300, 20, -200, -150, -10));
    viewer->SetAngles(180, 0);
    viewer->Load(folder / "wall.asc", false);
    viewer->DrawFrame();
    const platform::RgbImage without = LastFrame();

    Stroke(SDL_SCANCODE_H);
    viewer->Step();
    EXPECT_TRUE(viewer->showHelp);
    viewer->DrawFrame();
    const platform::RgbImage with = LastFrame();
    KeepPicture("kelview", "help_software_in_process", with);
    ExpectReadableHelp(LookAtHelp(with, without));

    Stroke(SDL_SCANCODE_H);
    viewer->Step();
    EXPECT_FALSE(viewer->showHelp);
    viewer->DrawFrame();
    EXPECT_EQ(LastFrame().rgb, without.rgb) << "the frame as it was";
}

}  // namespace
