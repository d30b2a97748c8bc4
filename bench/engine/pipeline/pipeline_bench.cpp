// One frame of a world of 10 meshes of 2000 vertices and 4000 faces each,
// textured with smooth lighting and one omni light: vertices per second
// through the whole pipeline (placement, visibility, transforms, projection,
// vertex lighting, submission) with a renderer that draws nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "tools/Globals.h"

namespace {

constexpr int kMeshes = 10;
constexpr int kRings = 40;
constexpr int kSegments = 50;  // 40 × 50 = 2000 vertices, 2 × 2000 = 4000 faces

// A closed torus: every vertex shared by six faces, as in a real model.
std::unique_ptr<Mesh> BuildTorus(double major, double minor)
{
    auto mesh = std::make_unique<Mesh>("torus");
    for (int r = 0; r < kRings; ++r) {
        double a = 2 * std::numbers::pi * r / kRings;
        for (int s = 0; s < kSegments; ++s) {
            double b = 2 * std::numbers::pi * s / kSegments;
            Vertex v;
            v.x = (major + minor * std::cos(b)) * std::cos(a);
            v.y = (major + minor * std::cos(b)) * std::sin(a);
            v.z = minor * std::sin(b);
            v.u = double(r) / kRings;
            v.v = double(s) / kSegments;
            mesh->AddVertexCopy(v);
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            int i00 = r * kSegments + s;
            int i01 = r * kSegments + (s + 1) % kSegments;
            int i10 = (r + 1) % kRings * kSegments + s;
            int i11 = (r + 1) % kRings * kSegments + (s + 1) % kSegments;
            mesh->AddFace(i00, i10, i11, nullptr, nullptr);
            mesh->AddFace(i00, i11, i01, nullptr, nullptr);
        }
    mesh->SetFlags(MESH_TEXTURED | MESH_SMOOTH_LIGHTING | MESH_BACKFACE_CULL);
    mesh->hasMapping = 1;
    return mesh;
}

// A renderer with the view bounds of a 640 × 480 screen that draws nothing.
class ViewOnlyRenderer : public Renderer {
public:
    int GetMaxX() override { return 640; }
    int GetMaxY() override { return 480; }
    int GetFarZ() override { return 4000; }
};

void UseWorkingFormat()
{
    kelVideo.redShift = 16;
    kelVideo.greenShift = 8;
    kelVideo.maxR = kelVideo.maxG = kelVideo.maxB = 255;
    kelVideo.width = 640;
    kelVideo.height = 480;
}

// aroundViewer: the meshes enclose the camera, so that even the base renderer,
// whose view bounds are all 0, finds them in view.
void RunFrames(benchmark::State& state, Renderer* renderer, bool aroundViewer)
{
    UseWorkingFormat();
    World::rendererBound = 0;
    Camera camera;
    World world;
    world.SetRenderer(renderer);
    world.SetCamera(&camera);
    OmniLight light;
    light.SetDirection(1, -1, 2);
    world.AddOmni(&light);

    std::vector<std::unique_ptr<Mesh>> meshes;
    for (int i = 0; i < kMeshes; ++i) {
        meshes.push_back(BuildTorus(aroundViewer ? 300 + 40 * i : 60, aroundViewer ? 30 : 20));
        Mesh& m = *meshes.back();
        if (aroundViewer) {
            m.position[2] = -600;
        } else {
            m.position[0] = (i % 5) * 120 - 240;
            m.position[1] = (i / 5) * 150 - 75;
            m.position[2] = 200;
        }
        world.AddMesh(&m);
    }

    long vertices = 0;
    for (auto _ : state) {
        for (auto& m : meshes)
            m->angles[2] += 0.01;  // about the viewing axis: the meshes stay in view
        world.Render();
        for (auto& m : meshes)
            vertices += m->inView ? m->GetVertexCount() : 0;
        benchmark::ClobberMemory();
    }
    for (auto& m : meshes)
        if (!m->inView) {
            state.SkipWithError("a mesh left the view: the figure would not cover the whole pipeline");
            return;
        }
    state.SetItemsProcessed(vertices);
    state.counters["vertices/s"] = benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
}

class BaseRenderer : public Renderer {};

void BM_FrameBaseRenderer(benchmark::State& state)
{
    BaseRenderer renderer;
    RunFrames(state, &renderer, true);
}

void BM_FrameMeshesInFront(benchmark::State& state)
{
    ViewOnlyRenderer renderer;
    RunFrames(state, &renderer, false);
}

} // namespace

BENCHMARK(BM_FrameBaseRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMeshesInFront)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
