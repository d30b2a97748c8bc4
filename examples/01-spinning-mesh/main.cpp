// A ball made in code, corner by corner, turning in a window, lit by one
// light and drawn by the software renderer. Escape ends it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <kel3d/engine/render/software/SoftwareRenderer.h>
#include <kel3d/engine/world/Shading.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/Globals.h>

namespace {

constexpr double RADIUS = 150.0;  // world units; the camera stands 600 away
constexpr int RINGS = 10;         // bands from pole to pole
constexpr int SEGMENTS = 16;      // slices around the vertical axis
constexpr double TURNS_PER_SECOND = 0.15;

struct Point {
    double xyz[3];
};

// A corner of the ball: ring 0 is the top pole, ring RINGS the bottom one.
// The engine's y grows downward, as on the screen. The poles are written out
// exactly, so that every slice shares the same corner there.
Point Corner(int ring, int segment)
{
    if (ring == 0 || ring == RINGS)
        return {{0.0, ring == 0 ? -RADIUS : RADIUS, 0.0}};
    const double down = std::numbers::pi * ring / RINGS;
    const double around = 2.0 * std::numbers::pi * (segment % SEGMENTS) / SEGMENTS;
    return {{RADIUS * std::sin(down) * std::cos(around), -RADIUS * std::cos(down),
             RADIUS * std::sin(down) * std::sin(around)}};
}

// One triangle in the colour of its slice. A face is seen from the side its
// normal, (a - b) x (c - b), points away from: seen from outside, the corners
// go round so that it points into the ball. At the poles one triangle of each
// pair has two corners in one place: the mesh refuses it, as it should.
void AddTriangle(Mesh& ball, const Point& a, const Point& b, const Point& c, const int rgb[3])
{
    const int index = ball.AddFaceAtPositions(a.xyz, b.xyz, c.xyz, nullptr, nullptr);
    if (Face* face = ball.GetFace(index)) {
        face->baseR = rgb[0];
        face->baseG = rgb[1];
        face->baseB = rgb[2];
    }
}

// Slices of two colours, like a beach ball, so that the turn shows. Colours
// are in the working colour format, from 0 to kelVideo.maxR (G, B): ask for
// them once the renderer is bound, which may change the format.
void BuildBall(Mesh& ball)
{
    const int orange[3] = {kelVideo.maxR, kelVideo.maxG * 11 / 20, kelVideo.maxB / 8};
    const int cream[3] = {kelVideo.maxR * 19 / 20, kelVideo.maxG * 9 / 10, kelVideo.maxB * 3 / 4};
    for (int ring = 0; ring < RINGS; ++ring)
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            const Point topLeft = Corner(ring, segment), topRight = Corner(ring, segment + 1);
            const Point bottomLeft = Corner(ring + 1, segment), bottomRight = Corner(ring + 1, segment + 1);
            const int* rgb = segment % 2 == 0 ? orange : cream;
            AddTriangle(ball, topLeft, bottomRight, topRight, rgb);
            AddTriangle(ball, topLeft, bottomLeft, bottomRight, rgb);
        }
    // Solid faces, each lit as a whole (flat), the far side not drawn at all.
    ball.SetFlags(MESH_SOLID | MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL);
}

}  // namespace

int main()
{
    // The toolkit: a window of 640 x 480 pixels (the whole screen without
    // SetWindowSize), then the display mode of the frame the engine draws.
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "01-spinning-mesh");
    kelApp.Init(0, nullptr);
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // The world holds pointers only: the renderer, camera, light and mesh are
    // ours, and live as long as the program (Escape ends it inside the loop).
    SoftwareRenderer renderer;
    World world;
    world.SetRenderer(&renderer);  // only the first renderer bound is ever used

    // Behind the ball, a dark blue picture instead of black: the faces that
    // the light does not reach are black, and would vanish on black.
    kelVideo.Clear(kelVideo.screen1, PackColour(kelVideo.maxR / 8, kelVideo.maxG / 6, kelVideo.maxB / 3));
    world.SetBackground(kelVideo.screen1);

    // The default camera stands at (0, 0, -600) looking along +z.
    Camera camera;
    world.SetCamera(&camera);

    // An omni light has a direction only, in camera space: this one comes
    // from above left, behind the viewer. Its colour multiplies the faces' own.
    OmniLight light;
    light.SetDirection(1, 1, 2);
    light.SetColour(1.0, 1.0, 1.0);
    world.AddOmni(&light);

    Mesh ball("ball");
    BuildBall(ball);
    ball.angles[0] = 0.4;  // tipped towards the viewer, so that its top shows
    world.AddMesh(&ball);  // after building: the world works out its box and normals here

    // Time, not frames, turns the ball: it turns as fast on any machine.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        ball.angles[1] = 2.0 * std::numbers::pi * TURNS_PER_SECOND * elapsed.count();
        world.Render();        // the frame, into the back buffer
        kelVideo.Flip();       // onto the window
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}
