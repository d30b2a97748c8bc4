// The end-to-end test's program: the model file named on the command line,
// green, under the open console, drawn by the demo's renderer frame after
// frame until Escape. It starts the toolkit as the demo does.
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/world/World.h"
#include "tools/Globals.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    kelApp.Init(0, nullptr);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);

    // Never destroyed, as in the demo: the process exit releases the device.
    static Direct3DRenderer* renderer = new Direct3DRenderer;
    static World world;
    static Camera camera;
    static OmniLight light;
    world.SetRenderer(renderer);
    world.SetCamera(&camera);
    light.SetDirection(0, 0, 1);
    light.SetColour(1.0, 1.0, 1.0);
    world.AddOmni(&light);
    world.LoadModel(argv[1]);
    if (world.GetMeshCount() == 0)
        return 3;
    Mesh* model = world.GetMesh(0);
    model->SetFlags(MESH_SOLID);
    model->SetColour(0, kelVideo.maxG, 0);
    // The console runs in the additive phase, so the model is drawn there.
    world.AddAdditive(model);
    world.OpenConsole();

    for (;;) {
        world.Render();
        kelVideo.Flip();
        kelApp.PumpMessage();  // Escape ends the process here, with code 0
    }
}
