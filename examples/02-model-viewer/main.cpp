// A model file (.3ds, .ase or .asc) turning in a window, lit by a light at
// the camera and drawn by the demo's own renderer, direct3d:
//     02-model-viewer /usr/local/share/quorin/mir.3ds
// Escape ends it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <system_error>

#include <kel3d/engine/loaders/ReaderChoice.h>
#include <kel3d/engine/render/direct3d/Direct3DRenderer.h>
#include <kel3d/engine/world/Shading.h>
#include <kel3d/engine/world/World.h>
#include <kel3d/platform/window/Window.h>
#include <kel3d/tools/Globals.h>

namespace {

constexpr double MODEL_RADIUS = 240.0;  // world units; the camera stands 600 away
constexpr double TURNS_PER_SECOND = 0.1;

// Models come in every size and place: the vertices of every mesh are moved
// and scaled alike, so that the whole model fits a ball of MODEL_RADIUS about
// the origin, where the camera looks and about which each mesh turns. False
// when the model has no vertex at all.
bool FitModel(World& world)
{
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int m = 0; m < world.GetMeshCount(); ++m)
        for (int v = 0; v < world.GetMesh(m)->GetVertexCount(); ++v) {
            const Vertex& vertex = *world.GetMesh(m)->GetVertex(v);
            const double xyz[3] = {vertex.x, vertex.y, vertex.z};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], xyz[k]);
                high[k] = std::max(high[k], xyz[k]);
            }
        }
    if (low[0] > high[0])  // not one vertex
        return false;
    const double size = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    const double scale = size > 0.0 ? 2.0 * MODEL_RADIUS / size : 1.0;
    for (int m = 0; m < world.GetMeshCount(); ++m) {
        Mesh& mesh = *world.GetMesh(m);
        for (int v = 0; v < mesh.GetVertexCount(); ++v) {
            Vertex& vertex = *mesh.GetVertex(v);
            vertex.x = (vertex.x - (low[0] + high[0]) / 2.0) * scale;
            vertex.y = (vertex.y - (low[1] + high[1]) / 2.0) * scale;
            vertex.z = (vertex.z - (low[2] + high[2]) / 2.0) * scale;
        }
        mesh.ComputeBoundingBox();  // the box tells the world whether the mesh is in view
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODEL.3ds|MODEL.ase|MODEL.asc\n", argv[0]);
        return 2;
    }
    // Checked before the window opens: a wrong name gets one line, not a window.
    const std::filesystem::path model = argv[1];
    if (ModelFormatAnyCase(model.c_str()) == ModelFormat::Unsupported) {
        std::fprintf(stderr, "%s: %s is not a .3ds, .ase or .asc file\n", argv[0], model.c_str());
        return 1;
    }
    if (!ModelFileExists(model.c_str())) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], model.c_str());
        return 1;
    }

    // The toolkit: a window of 640 x 480 pixels (the whole screen without
    // SetWindowSize), then the display mode of the frame the engine draws.
    std::snprintf(kelVideo.windowTitle, sizeof kelVideo.windowTitle, "%s",
                  std::filesystem::path(argv[0]).filename().c_str());
    kelApp.Init(0, nullptr);
    platform::SetWindowSize(kelVideo.window, 640, 480);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // A dark slate behind the model (faces the light misses are black). It is
    // packed in the display's colour format, before binding the renderer
    // starts the 3-D device, which changes the engine's working format.
    kelVideo.Clear(kelVideo.screen1, PackColour(kelVideo.maxR / 5, kelVideo.maxG / 4, kelVideo.maxB / 3));

    // The world holds pointers only: the renderer, camera and light are ours,
    // and live as long as the program (Escape ends it inside the loop below).
    Direct3DRenderer renderer;
    World world;
    world.SetRenderer(&renderer);  // only the first renderer bound is ever used
    world.SetBackground(kelVideo.screen1);
    Camera camera;  // at (0, 0, -600), looking along +z
    world.SetCamera(&camera);
    OmniLight light;
    light.SetDirection(0, 0, 1);  // in camera space: from the camera into the scene
    light.SetColour(1.8, 1.8, 1.8);
    world.AddOmni(&light);

    // The readers read the model's texture pictures (<name>.bmp) from the
    // working folder: the model's own folder, while it is read.
    std::error_code ignored;  // a folder that cannot be entered leaves the file unread
    const std::filesystem::path here = std::filesystem::current_path(ignored);
    if (model.has_parent_path())
        std::filesystem::current_path(model.parent_path(), ignored);
    ReadModelAnyCase(world, model.filename().c_str());
    std::filesystem::current_path(here, ignored);
    if (!FitModel(world)) {
        std::fprintf(stderr, "%s: no mesh could be read from %s\n", argv[0], model.c_str());
        return 1;
    }
    // Textured where the model maps a picture, filled elsewhere; every face
    // lit as a whole. Tipped towards the viewer, so that its top shows.
    for (int m = 0; m < world.GetMeshCount(); ++m) {
        Mesh& mesh = *world.GetMesh(m);
        mesh.SetFlags((mesh.hasMapping ? MESH_TEXTURED : MESH_SOLID) | MESH_FLAT_LIGHTING);
        mesh.angles[0] = 0.4;
    }

    // Time, not frames, turns the model: it turns as fast on any machine.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        for (int m = 0; m < world.GetMeshCount(); ++m)
            world.GetMesh(m)->angles[1] = 2.0 * std::numbers::pi * TURNS_PER_SECOND * elapsed.count();
        world.Render();        // the frame, into the back buffer
        kelVideo.Flip();       // onto the window
        kelApp.PumpMessage();  // Escape ends the program in here, with exit code 0
    }
}
