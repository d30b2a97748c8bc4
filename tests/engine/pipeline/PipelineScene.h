#pragma once
// Small scenes for the frame pipeline tests.
#include "engine/world/World.h"
#include "support/ColourFormat.h"
#include "support/RecordingRenderer.h"

// A flat strip of faceCount triangles in the z = 0 plane, facing the default
// camera, 100 units wide.
inline void BuildStrip(Mesh& m, int faceCount)
{
    for (int i = 0; i < faceCount + 2; ++i)
        m.AddVertex(-50 + i * 100.0 / (faceCount + 1), i % 2 == 0 ? -20 : 20, 0);
    for (int f = 0; f < faceCount; ++f) {
        if (f % 2 == 0)
            m.AddFace(f, f + 2, f + 1, nullptr, nullptr);
        else
            m.AddFace(f, f + 1, f + 2, nullptr, nullptr);
    }
}

// A world bound to a recording renderer, seen by the default camera.
struct PipelineScene {
    RecordingRenderer renderer;
    Camera camera;
    World world;

    PipelineScene()
    {
        UseColourFormat888();
        World::rendererBound = 0;
        world.SetRenderer(&renderer);
        world.SetCamera(&camera);
        renderer.calls.clear();
    }
};
