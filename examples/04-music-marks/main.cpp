// A music module playing, and a scene that changes at each of its
// synchronisation marks, as the demo's scenes do:
//     04-music-marks build/data/fast.xm
// The show's module has its first mark about 5 seconds in. Escape ends it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <system_error>

#include <kel3d/engine/render/software/SoftwareRenderer.h>
#include <kel3d/engine/world/Shading.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/Globals.h>

namespace {

// What changes from one scene to the next: the sky behind, the cube's
// colour and its size. Colours as fractions of each component's maximum.
struct Scene {
    double sky[3];
    double cube[3];
    double size;
};

constexpr Scene SCENES[] = {
    {{0.05, 0.05, 0.25}, {0.9, 0.9, 0.9}, 1.0},  // night: a white cube on dark blue
    {{0.7, 0.3, 0.1}, {0.6, 0.15, 0.55}, 1.25},  // dusk: a larger purple cube on orange
    {{0.35, 0.6, 0.9}, {0.95, 0.8, 0.1}, 0.7},   // day: a small yellow cube on sky blue
};
constexpr int SCENE_COUNT = sizeof SCENES / sizeof SCENES[0];
constexpr double TURNS_PER_SECOND = 0.1;

// A cube of side 200 about its middle, wound as the model readers wind theirs.
void BuildCube(Mesh& cube)
{
    static constexpr double CORNERS[8][3] = {
        {-100, -100, -100}, {100, -100, -100}, {100, 100, -100}, {-100, 100, -100},
        {-100, -100, 100},  {100, -100, 100},  {100, 100, 100},  {-100, 100, 100},
    };
    for (const auto& corner : CORNERS)
        cube.AddVertex(corner[0], corner[1], corner[2]);
    static constexpr int FACES[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                         {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    for (const auto& face : FACES)
        cube.AddFace(face[0], face[1], face[2], nullptr, nullptr);
    cube.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
}

// The scene's sky into the background picture, its colour and size onto
// the cube (`size` is the size the cube has now). The software renderer keeps
// the display's colour format, so the background may be repainted at any time.
void ShowScene(const Scene& scene, Mesh& cube, double size)
{
    kelVideo.Clear(kelVideo.screen1, PackColour(int(kelVideo.maxR * scene.sky[0]), int(kelVideo.maxG * scene.sky[1]),
                                                int(kelVideo.maxB * scene.sky[2])));
    cube.SetColour(int(kelVideo.maxR * scene.cube[0]), int(kelVideo.maxG * scene.cube[1]),
                   int(kelVideo.maxB * scene.cube[2]));
    const double grow = scene.size / size;
    cube.Scale(grow, grow, grow);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE.xm\n", argv[0]);
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(argv[1], error)) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }

    // The sound system starts with the toolkit, before the module plays.
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "04-music-marks");
    kelApp.Init(0, nullptr);
    kelMusic.Start(1);
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    SoftwareRenderer renderer;
    World world;
    world.SetRenderer(&renderer);
    world.SetBackground(kelVideo.screen1);
    Camera camera;
    world.SetCamera(&camera);
    OmniLight light;
    light.SetDirection(1, 1, 2);
    light.SetColour(1.1, 1.1, 1.1);
    world.AddOmni(&light);
    Mesh cube("cube");
    BuildCube(cube);
    cube.angles[0] = 0.5;
    world.AddMesh(&cube);

    // The module loops in the background on a thread of its own. Each mark
    // written into it (an effect of its patterns) adds one to
    // kelMusic.syncCount as the music reaches it: the show keeps time with
    // the music by watching that count, not a clock.
    kelMusic.PlayModule(argv[1]);
    if (kelMusic.module == 0) {
        std::fprintf(stderr, "%s: %s cannot be played as a music module\n", argv[0], argv[1]);
        return 1;
    }
    std::uint32_t marksSeen = kelMusic.syncCount.load();
    int scene = 0;
    ShowScene(SCENES[scene], cube, 1.0);

    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // The next scene for each mark come since the last frame.
        for (const std::uint32_t marks = kelMusic.syncCount.load(); marksSeen != marks; ++marksSeen) {
            const int next = (scene + 1) % SCENE_COUNT;
            ShowScene(SCENES[next], cube, SCENES[scene].size);
            scene = next;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        cube.angles[1] = 2.0 * std::numbers::pi * TURNS_PER_SECOND * elapsed.count();
        world.Render();
        kelVideo.Flip();
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}
