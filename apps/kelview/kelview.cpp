// kelview: the model files on the command line in one world, turned with the
// mouse, drawn in the modes of its keys, with the engine's console; or, with
// --shot, one frame of them written as a PNG picture without a window; or,
// with --list, a line about each of them, nothing drawn.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/common/BackEnds.h"
#include "apps/common/ProgramVersion.h"
#include "apps/kelview/FrameShot.h"
#include "apps/kelview/ModelListing.h"
#include "apps/kelview/Viewer.h"
#include "apps/kelview/ViewerOptions.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tools/Globals.h"

namespace {

void StartToolkit(const ViewerOptions& options)
{
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "kelview");
    kelApp.Init(0, nullptr);
    if (options.windowed)
        platform::SetWindowSize(kelVideo.window, options.width, options.height);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(options.width, options.height);
}

int WriteShot(Viewer& viewer, const ViewerOptions& options)
{
    if (viewer.world.GetMeshCount() == 0) {
        std::fprintf(stderr, "kelview: no mesh to draw: %s not written\n", options.shot.c_str());
        return 1;
    }
    viewer.showStatus = false;
    viewer.DrawFrame();
    if (!SaveFrame(options.shot)) {
        std::fprintf(stderr, "kelview: cannot write %s\n", options.shot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv))
        return PrintVersion("kelview");
    std::string problem;
    const ViewerOptions options = ParseViewerOptions(argc, argv, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "kelview: %s\n%s", problem.c_str(), ViewerUsage().c_str());
        return 2;
    }
    // A listing reads the files without video, as kelinfo does, and tells
    // about a file of no reader's kind on its line like any other it cannot read.
    if (options.list) {
        platform::SetMessageBoxesEnabled(false);
        kelVideo.Init(1, nullptr);
        return ListModels(options.files, stdout);
    }
    const std::string unsupported = FirstUnsupportedFile(options);
    if (!unsupported.empty()) {
        std::fprintf(stderr, "Unsupported format : %s\n", unsupported.c_str());
        return 2;
    }
    // A shot needs no window on the screen: the off-screen driver draws it,
    // through EGL where the machine has OpenGL. It runs as a batch job, whose
    // errors go to standard error and never wait for a click.
    if (!options.shot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SetMessageBoxesEnabled(false);
    }

    StartToolkit(options);
    // Never destroyed, as in the demo: the process exit releases the device.
    static Renderer* backEnd = MakeBackEnd(options.renderer, "kelview", "the models");
    static Viewer* viewer = new Viewer(*backEnd, options.keys);
    viewer->SetAngles(options.yaw, options.pitch);
    for (const std::string& file : options.files)
        viewer->Load(file, false);
    if (!options.shot.empty())
        return WriteShot(*viewer, options);
    for (;;)
        viewer->Step();  // Escape ends the process inside, with code 0
}
