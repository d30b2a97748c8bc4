// A camera circling a small scene, a floor of tiles with four boxes on it,
// while a light glides over the floor the other way round; drawn by the
// back-end named on the command line:
//     03-camera-and-lights software|direct3d|glide
// Escape ends it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include <kel3d/engine/render/direct3d/Direct3DRenderer.h>
#include <kel3d/engine/render/glide/GlideRenderer.h>
#include <kel3d/engine/render/software/SoftwareRenderer.h>
#include <kel3d/engine/world/Shading.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/window/GlContext.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/Globals.h>

namespace {

// The back-ends by name. The world draws through any of them as a Renderer;
// the two hardware ones draw with the window's OpenGL context.
struct BackEndChoice {
    const char* name;
    bool needsOpenGl;
    Renderer* (*make)();
};

constexpr BackEndChoice BACK_ENDS[] = {
    {"software", false, [] { return static_cast<Renderer*>(new SoftwareRenderer); }},
    {"direct3d", true, [] { return static_cast<Renderer*>(new Direct3DRenderer); }},
    {"glide", true, [] { return static_cast<Renderer*>(new GlideRenderer); }},
};

// The engine's y grows downward, as on the screen: the floor is below the
// origin, and "up" is -y.
constexpr double FLOOR_Y = 100.0;
constexpr int TILES = 12;           // along each side of the floor
constexpr double TILE = 100.0;      // world units
constexpr double CAMERA_RADIUS = 1000.0, CAMERA_HEIGHT = 450.0;
constexpr double LIGHT_RADIUS = 350.0, LIGHT_HEIGHT = 60.0;
constexpr double CAMERA_TURNS_PER_SECOND = 0.05, LIGHT_TURNS_PER_SECOND = 0.2;

// A checked floor, seen from above. A face is seen from the side its normal,
// (a - b) x (c - b), points away from: from above, these point down.
void BuildFloor(Mesh& floor)
{
    const int light[3] = {kelVideo.maxR * 7 / 10, kelVideo.maxG * 7 / 10, kelVideo.maxB * 7 / 10};
    const int dark[3] = {kelVideo.maxR * 2 / 5, kelVideo.maxG * 2 / 5, kelVideo.maxB * 2 / 5};
    for (int row = 0; row < TILES; ++row)
        for (int column = 0; column < TILES; ++column) {
            const double x0 = (column - TILES / 2) * TILE, z0 = (row - TILES / 2) * TILE;
            const double near0[3] = {x0, FLOOR_Y, z0}, near1[3] = {x0 + TILE, FLOOR_Y, z0};
            const double far0[3] = {x0, FLOOR_Y, z0 + TILE}, far1[3] = {x0 + TILE, FLOOR_Y, z0 + TILE};
            const int* rgb = (row + column) % 2 == 0 ? light : dark;
            for (int index : {floor.AddFaceAtPositions(near0, near1, far1, nullptr, nullptr),
                              floor.AddFaceAtPositions(near0, far1, far0, nullptr, nullptr)}) {
                Face* face = floor.GetFace(index);
                face->baseR = rgb[0];
                face->baseG = rgb[1];
                face->baseB = rgb[2];
            }
        }
    floor.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
}

// A box standing on the floor at (x, z), `side` wide and `height` tall,
// wound as the model readers wind their boxes.
void BuildBox(Mesh& box, double x, double z, double side, double height, const int rgb[3])
{
    const double top = FLOOR_Y - height, s = side / 2.0;
    const double corners[8][3] = {
        {x - s, top, z - s},     {x + s, top, z - s},     {x + s, FLOOR_Y, z - s}, {x - s, FLOOR_Y, z - s},
        {x - s, top, z + s},     {x + s, top, z + s},     {x + s, FLOOR_Y, z + s}, {x - s, FLOOR_Y, z + s},
    };
    for (const auto& corner : corners)
        box.AddVertex(corner[0], corner[1], corner[2]);
    static constexpr int FACES[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                         {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    for (const auto& face : FACES)
        box.AddFace(face[0], face[1], face[2], nullptr, nullptr);
    box.SetColour(rgb[0], rgb[1], rgb[2]);
    box.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s software|direct3d|glide\n", argv[0]);
        return 2;
    }
    const BackEndChoice* backEnd = nullptr;
    for (const BackEndChoice& choice : BACK_ENDS)
        if (std::string(argv[1]) == choice.name)
            backEnd = &choice;
    if (!backEnd) {
        std::fprintf(stderr, "%s: there is no renderer called %s (software, direct3d or glide)\n", argv[0], argv[1]);
        return 2;
    }

    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "03-camera-and-lights");
    kelApp.Init(0, nullptr);
    if (backEnd->needsOpenGl && !platform::HasGlContext()) {
        std::fprintf(stderr, "%s: the %s renderer needs OpenGL, and there is none here\n", argv[0], backEnd->name);
        return 1;
    }
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
    // The sky, packed in the display's colour format before a hardware
    // renderer's start changes the engine's working format.
    kelVideo.Clear(kelVideo.screen1, PackColour(kelVideo.maxR / 6, kelVideo.maxG / 5, kelVideo.maxB * 2 / 5));

    World world;
    world.SetRenderer(backEnd->make());  // never deleted: the process exit releases its device
    world.SetBackground(kelVideo.screen1);

    // The camera keeps facing a point of ours (it reads it at every frame)
    // from wherever we put it.
    const double lookAt[3] = {0.0, 0.0, 0.0};
    Camera camera;
    camera.LookAtPoint(lookAt);
    world.SetCamera(&camera);

    // Two kinds of light. An omni light has a direction only, in camera
    // space, so that it turns with the camera: a dim one from above it. A
    // halo stands at a place in the world and lights everything within its
    // reach, fully up to `inner`, fading out at `outer`, whichever way a face
    // is turned: a warm one, low over the floor.
    OmniLight fill;
    fill.SetDirection(0, 1, 2);
    fill.SetColour(0.6, 0.6, 0.7);
    world.AddOmni(&fill);
    Halo lamp;
    lamp.SetColour(1.2, 0.9, 0.4);
    lamp.SetOuter(450);
    lamp.SetInner(120);
    world.AddHalo(&lamp);

    // Colours are in the working colour format, which the renderer bound
    // above has set: from 0 to kelVideo.maxR (G, B).
    Mesh floor("floor");
    BuildFloor(floor);
    world.AddMesh(&floor);
    const int red[3] = {kelVideo.maxR * 4 / 5, kelVideo.maxG / 5, kelVideo.maxB / 5};
    const int green[3] = {kelVideo.maxR / 5, kelVideo.maxG * 3 / 5, kelVideo.maxB / 4};
    const int blue[3] = {kelVideo.maxR / 4, kelVideo.maxG * 2 / 5, kelVideo.maxB * 4 / 5};
    const int white[3] = {kelVideo.maxR * 4 / 5, kelVideo.maxG * 4 / 5, kelVideo.maxB * 4 / 5};
    Mesh boxes[4];
    BuildBox(boxes[0], -300, -300, 120, 240, red);
    BuildBox(boxes[1], 300, -300, 120, 120, green);
    BuildBox(boxes[2], 300, 300, 120, 300, blue);
    BuildBox(boxes[3], -300, 300, 120, 180, white);
    for (Mesh& box : boxes)
        world.AddMesh(&box);

    // Time, not frames, moves the camera and the lamp: as fast on any machine.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double cameraAngle = 2.0 * std::numbers::pi * CAMERA_TURNS_PER_SECOND * elapsed.count();
        camera.position[0] = CAMERA_RADIUS * std::sin(cameraAngle);
        camera.position[1] = -CAMERA_HEIGHT;
        camera.position[2] = -CAMERA_RADIUS * std::cos(cameraAngle);
        const double lampAngle = -2.0 * std::numbers::pi * LIGHT_TURNS_PER_SECOND * elapsed.count();
        lamp.SetPosition(int(LIGHT_RADIUS * std::sin(lampAngle)), int(FLOOR_Y - LIGHT_HEIGHT),
                         int(-LIGHT_RADIUS * std::cos(lampAngle)));
        world.Render();        // the frame, into the back buffer
        kelVideo.Flip();       // onto the window
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}
