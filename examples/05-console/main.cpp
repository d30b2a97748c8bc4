// The world's console: F1 opens it over the scene, and its commands act on
// the world. Type, each line ended with Enter:
//     set c asname cube
//     move c to 150 0 0
//     exit
// The first binds the name c to the mesh called "cube", the second puts that
// mesh at (150, 0, 0), to the right (y grows downward, z away from you), the
// third shuts the console. Escape ends the program.
#include <chrono>
#include <cstdio>
#include <numbers>

#include <kel3d/engine/render/software/SoftwareRenderer.h>
#include <kel3d/engine/world/Shading.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/input/Input.h>
#include <kel3d/platform/input/ScanCodes.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/Globals.h>

namespace {

constexpr double TURNS_PER_SECOND = 0.1;

// A cube of side 120 about its middle, wound as the model readers wind theirs.
void BuildCube(Mesh& cube)
{
    static constexpr double CORNERS[8][3] = {
        {-60, -60, -60}, {60, -60, -60}, {60, 60, -60}, {-60, 60, -60},
        {-60, -60, 60},  {60, -60, 60},  {60, 60, 60},  {-60, 60, 60},
    };
    for (const auto& corner : CORNERS)
        cube.AddVertex(corner[0], corner[1], corner[2]);
    static constexpr int FACES[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                         {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    for (const auto& face : FACES)
        cube.AddFace(face[0], face[1], face[2], nullptr, nullptr);
    cube.SetColour(kelVideo.maxR / 4, kelVideo.maxG * 3 / 4, kelVideo.maxB * 9 / 10);
    cube.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
}

// True when F1 went down among the keys pressed since the last look. While
// the console is shut the keys are ours; while it is open it reads them itself.
bool F1Pressed()
{
    platform::InputEvent events[platform::INPUT_QUEUE_LENGTH];
    const int count = platform::TakeInputEvents(kelApp.input.keyboard, events, platform::INPUT_QUEUE_LENGTH);
    bool pressed = false;
    for (int i = 0; i < count; ++i)
        pressed = pressed || (events[i].offset == platform::DIK_F1 && (events[i].data & platform::INPUT_DOWN));
    return pressed;
}

}  // namespace

int main()
{
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "05-console");
    kelApp.Init(0, nullptr);
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
    // The console types the characters of the desktop's keyboard layout, not
    // those of the engine's own French table (its default).
    kelApp.input.keyTable = KelInput::KeyTable::DesktopLayout;

    // The world after the display mode: its console takes the frame's size.
    SoftwareRenderer renderer;
    World world;
    world.SetRenderer(&renderer);
    kelVideo.Clear(kelVideo.screen1, PackColour(kelVideo.maxR / 8, kelVideo.maxG / 8, kelVideo.maxB / 6));
    world.SetBackground(kelVideo.screen1);
    Camera camera;
    world.SetCamera(&camera);
    OmniLight light;
    light.SetDirection(1, 1, 2);
    light.SetColour(1.2, 1.2, 1.2);
    world.AddOmni(&light);

    // The console finds meshes by their names: this one is "cube".
    Mesh cube("cube");
    BuildCube(cube);
    cube.angles[0] = 0.5;
    world.AddMesh(&cube);

    // The world draws its console, and carries out its commands, in the
    // frame's additive phase (after the other meshes, adding light), which
    // runs only while the world has an additive mesh: an empty one keeps it.
    Mesh consoleCarrier("console");
    consoleCarrier.SetFlags(0);
    world.AddAdditive(&consoleCarrier);

    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!world.consoleShown && F1Pressed())
            world.OpenConsole();  // "exit" typed in it shuts it again
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        cube.angles[1] = 2.0 * std::numbers::pi * TURNS_PER_SECOND * elapsed.count();
        world.Render();
        kelVideo.Flip();
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}
