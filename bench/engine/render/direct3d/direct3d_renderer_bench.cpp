// The standard scene at 640 x 480 drawn by the software renderer, by
// Direct3DRenderer and by GlideRenderer in one run, with their frame rates
// side by side:
//   Software/Frame, Direct3D/Frame, Glide/Frame
//                                    - World::Render, pipeline and renderer;
//   Software/Shown, Direct3D/Shown, Glide/Shown
//                                    - the same followed by KelVideo::Flip,
//                                      which shows the frame (the GPU has
//                                      then finished it: the fair comparison);
//   Direct3D/CopyAndShow             - an empty frame: clear, copy of the
//                                      render target into the back buffer and
//                                      the flip, the fixed cost of a frame;
//   Direct3D/BackgroundCopyAndShow   - the same with a background picture;
//   Glide/ClearAndShow               - an empty frame on the board: clear and
//                                      swap;
//   Glide/BackgroundCopyAndShow      - the same with the background copied
//                                      through the board's frame buffer lock.
// The renderers run in this order: each 3-D start switches the video object
// to its mode for good (the Glide one last, since the board then shows every
// frame). At the end the Shown rates and their ratios are printed. Needs a
// display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/StandardScene.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/render/glide/GlideRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolkitStart.h"
#include "tools/Globals.h"

namespace {

using standard_scene::StandardScene;

std::unique_ptr<SoftwareRenderer> softwareRenderer;
std::unique_ptr<StandardScene> softwareScene;
std::unique_ptr<Direct3DRenderer> direct3D;
std::unique_ptr<StandardScene> direct3DScene;
std::unique_ptr<GlideRenderer> glide;
std::unique_ptr<StandardScene> glideScene;
double shownRate[3] = {0, 0, 0};  // software, Direct3D, Glide

// A world binds one renderer per process; each scene here binds its own.
StandardScene* Build(Renderer* renderer)
{
    World::rendererBound = 0;
    auto scene = std::make_unique<StandardScene>();
    scene->Build(renderer);
    return scene.release();
}

StandardScene* Direct3DScene()
{
    if (!direct3DScene) {
        direct3D = std::make_unique<Direct3DRenderer>();
        direct3DScene.reset(Build(direct3D.get()));
    }
    return direct3DScene.get();
}

StandardScene* GlideScene()
{
    if (!glideScene) {
        glide = std::make_unique<GlideRenderer>();
        glideScene.reset(Build(glide.get()));
    }
    return glideScene.get();
}

template <typename Body>
void Timed(benchmark::State& state, Body body, double* rate = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    if (rate && seconds > 0)
        *rate = frames / seconds;
}

void SoftwareFrame(benchmark::State& state) { Timed(state, [] { softwareScene->Frame(); }); }
BENCHMARK(SoftwareFrame)->Name("Software/Frame")->Unit(benchmark::kMillisecond)->UseRealTime();

void SoftwareShown(benchmark::State& state)
{
    Timed(state, [] { softwareScene->Frame(); kelVideo.Flip(); }, &shownRate[0]);
}
BENCHMARK(SoftwareShown)->Name("Software/Shown")->Unit(benchmark::kMillisecond)->UseRealTime();

void Direct3DFrame(benchmark::State& state)
{
    StandardScene* scene = Direct3DScene();
    Timed(state, [scene] { scene->Frame(); });
}
BENCHMARK(Direct3DFrame)->Name("Direct3D/Frame")->Unit(benchmark::kMillisecond)->UseRealTime();

void Direct3DShown(benchmark::State& state)
{
    StandardScene* scene = Direct3DScene();
    Timed(state, [scene] { scene->Frame(); kelVideo.Flip(); }, &shownRate[1]);
}
BENCHMARK(Direct3DShown)->Name("Direct3D/Shown")->Unit(benchmark::kMillisecond)->UseRealTime();

void Direct3DCopyAndShow(benchmark::State& state)
{
    Direct3DScene();
    Timed(state, [] {
        direct3D->BeginFrame();
        direct3D->EndFrame();
        kelVideo.Flip();
    });
}
BENCHMARK(Direct3DCopyAndShow)->Name("Direct3D/CopyAndShow")->Unit(benchmark::kMillisecond)->UseRealTime();

void Direct3DBackgroundCopyAndShow(benchmark::State& state)
{
    Direct3DScene();
    direct3D->SetBackground(kelVideo.screen1);
    Timed(state, [] {
        direct3D->BeginFrame();
        direct3D->EndFrame();
        kelVideo.Flip();
    });
    direct3D->SetBackground(nullptr);
}
BENCHMARK(Direct3DBackgroundCopyAndShow)->Name("Direct3D/BackgroundCopyAndShow")->Unit(benchmark::kMillisecond)->UseRealTime();

void GlideFrame(benchmark::State& state)
{
    StandardScene* scene = GlideScene();
    Timed(state, [scene] { scene->Frame(); });
}
BENCHMARK(GlideFrame)->Name("Glide/Frame")->Unit(benchmark::kMillisecond)->UseRealTime();

void GlideShown(benchmark::State& state)
{
    StandardScene* scene = GlideScene();
    Timed(state, [scene] { scene->Frame(); kelVideo.Flip(); }, &shownRate[2]);
}
BENCHMARK(GlideShown)->Name("Glide/Shown")->Unit(benchmark::kMillisecond)->UseRealTime();

void GlideClearAndShow(benchmark::State& state)
{
    GlideScene();
    Timed(state, [] {
        glide->BeginFrame();
        glide->EndFrame();
        kelVideo.Flip();
    });
}
BENCHMARK(GlideClearAndShow)->Name("Glide/ClearAndShow")->Unit(benchmark::kMillisecond)->UseRealTime();

void GlideBackgroundCopyAndShow(benchmark::State& state)
{
    GlideScene();
    glide->SetBackground(kelVideo.screen1);
    Timed(state, [] {
        glide->BeginFrame();
        glide->EndFrame();
        kelVideo.Flip();
    });
    glide->SetBackground(nullptr);
}
BENCHMARK(GlideBackgroundCopyAndShow)->Name("Glide/BackgroundCopyAndShow")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const TempFolder folder{"kel-bench-direct3d"};
    if (chdir(folder.Path().c_str()) != 0 ||
        !standard_scene::WriteCheckerPicture(std::string(standard_scene::TEXTURE_NAME) + ".bmp"))
        return 1;
    StartToolkit(standard_scene::SCREEN_WIDTH, standard_scene::SCREEN_HEIGHT);
    softwareRenderer = std::make_unique<SoftwareRenderer>();
    softwareScene.reset(Build(softwareRenderer.get()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (shownRate[0] > 0 && shownRate[1] > 0)
        std::printf("standard scene, shown: software %.1f fps, Direct3D %.1f fps, Direct3D / software = %.2f\n",
                    shownRate[0], shownRate[1], shownRate[1] / shownRate[0]);
    if (shownRate[1] > 0 && shownRate[2] > 0)
        std::printf("standard scene, shown: Glide %.1f fps, Glide / Direct3D = %.2f\n", shownRate[2],
                    shownRate[2] / shownRate[1]);
    std::fflush(stdout);
    // Devices go while the window's GL context still exists.
    glideScene.reset();
    glide.reset();
    direct3DScene.reset();
    direct3D.reset();
    softwareScene.reset();
    softwareRenderer.reset();
    return 0;
}
