#pragma once
// The viewer in the test's own process: the toolkit started as kelview
// starts it, on SDL's off-screen driver, and a viewer that draws with the
// software renderer, whose pictures are exact. One per process, as the
// engine binds one renderer per process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/kelview/Viewer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/display/PngFile.h"
#include "platform/window/MessageBox.h"
#include "tools/Globals.h"

namespace viewertest {

inline std::unique_ptr<Viewer> StartViewer(KelInput::KeyTable keys = KelInput::KeyTable::DesktopLayout)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SetMessageBoxesEnabled(false);
    kelApp.Init(0, nullptr);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
    static SoftwareRenderer renderer;
    return std::make_unique<Viewer>(renderer, keys);
}

// What the last frame left in the back buffer.
inline platform::RgbImage LastFrame() { return platform::SurfacePicture(kelVideo.backBuffer); }

// A file dropped on the window, as SDL reports it.
inline void DropFile(const std::string& path)
{
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

}  // namespace viewertest
