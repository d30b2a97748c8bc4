// A program built outside the engine's project, against the installed engine:
// an eight-sided crystal turning in a window, with the engine's version in
// the window's title. `own-program --version` prints the version alone.
//
// It keeps the engine's fatal errors to itself: where the engine would show
// its box and end the process, the program's handler throws, and main says
// what happened in its own words and ends with its own exit code (a program
// with files open would save them there). `own-program --no-camera` shows it:
// a world drawn before it has a camera is such an error.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <kel3d/Version.h>
#include <kel3d/engine/render/software/SoftwareRenderer.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/ErrorBox.h>
#include <kel3d/tools/Globals.h>

namespace {

// What the handler throws: the engine's error, to the program's own catch.
struct EngineStopped {
    std::string title, message;
    int code;
};

constexpr int STOPPED_BY_THE_ENGINE = 3;  // this program's own exit code for it

// The crystal's six tips, 160 units from its centre; y grows downward.
constexpr double TIPS[6][3] = {{0, -160, 0}, {0, 160, 0}, {-160, 0, 0}, {160, 0, 0}, {0, 0, -160}, {0, 0, 160}};
// Its eight faces, the corners of each going round clockwise as seen from
// outside, the side from which a face is drawn.
constexpr int FACES[8][3] = {{0, 4, 3}, {0, 3, 5}, {0, 5, 2}, {0, 2, 4}, {1, 3, 4}, {1, 5, 3}, {1, 2, 5}, {1, 4, 2}};

}  // namespace

// The crystal turning until Escape ends the program (with exit code 0).
int Show(bool withCamera)
{
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "Kel3D %s", KEL3D_VERSION);
    kelApp.Init(0, nullptr);
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    SoftwareRenderer renderer;
    World world;
    world.SetRenderer(&renderer);
    Camera camera;  // at (0, 0, -600), looking along +z
    if (withCamera)
        world.SetCamera(&camera);
    OmniLight light;
    light.SetDirection(-1, 1, 3);  // from above right, behind the viewer: every near face lit
    light.SetColour(1.0, 1.0, 1.0);
    world.AddOmni(&light);

    Mesh crystal("crystal");
    for (const auto& face : FACES) {
        const int index = crystal.AddFaceAtPositions(TIPS[face[0]], TIPS[face[1]], TIPS[face[2]], nullptr, nullptr);
        crystal.GetFace(index)->baseR = kelVideo.maxR / 3;  // a sea green, in the working colour format
        crystal.GetFace(index)->baseG = kelVideo.maxG;
        crystal.GetFace(index)->baseB = kelVideo.maxB * 2 / 3;
    }
    crystal.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
    world.AddMesh(&crystal);

    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        crystal.angles[0] = 0.5 * elapsed.count();
        crystal.angles[1] = 0.8 * elapsed.count();
        world.Render();
        kelVideo.Flip();
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Kel3D %s\n", KEL3D_VERSION);
        return 0;
    }
    // The handler must not return into the engine: it leaves by throwing.
    SetFatalErrorHandler([](const char* title, const char* message, int code) {
        throw EngineStopped{title, message, code};
    });
    try {
        return Show(!(argc > 1 && std::strcmp(argv[1], "--no-camera") == 0));
    } catch (const EngineStopped& stop) {
        std::fprintf(stderr, "own-program: the engine stopped: %s: %s (its code %d)\n", stop.title.c_str(),
                     stop.message.c_str(), stop.code);
        return STOPPED_BY_THE_ENGINE;
    }
}
