// The software renderer on the standard scene at 640 x 480, one core:
// frames per second and pixels per second, three ways:
//   WholeFrame     - World::Render: pipeline and renderer, as the demo draws;
//   RendererOnly   - the renderer's calls of a frame replayed after one
//                    pipeline pass: the renderer's own cost;
//   WithPresent    - WholeFrame followed by the flip that shows it in the
//                    window (llvmpipe under Xvfb here, so mostly its cost).
// Pixels per second counts the screen pixels a frame covers (entries of the
// depth buffer written), times frames per second.
//
// Needs a display (run under xvfb-run). KEL_BENCH_FRAME=<file.ppm> writes the
// frame it draws, to look at.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/StandardScene.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/display/PngFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolkitStart.h"
#include "tools/Globals.h"

namespace {

using standard_scene::StandardScene;

SoftwareRenderer* renderer = nullptr;
StandardScene* scene = nullptr;

long CoveredPixels()
{
    long covered = 0;
    const int entries = kelVideo.width * kelVideo.height;
    for (int i = 0; i < entries; ++i)
        covered += renderer->depthBuffer[i] != 0x0F0F0F0F;
    return covered;
}

void Report(benchmark::State& state)
{
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["pixels/s"] = benchmark::Counter(frames * double(CoveredPixels()), benchmark::Counter::kIsRate);
}

void WholeFrame(benchmark::State& state)
{
    for (auto _ : state)
        scene->Frame();
    Report(state);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMillisecond);

void RendererOnly(benchmark::State& state)
{
    scene->Frame();
    for (auto _ : state)
        scene->Replay(renderer);
    Report(state);
}
BENCHMARK(RendererOnly)->Unit(benchmark::kMillisecond);

void WithPresent(benchmark::State& state)
{
    for (auto _ : state) {
        scene->Frame();
        kelVideo.Flip();
    }
    Report(state);
}
BENCHMARK(WithPresent)->Unit(benchmark::kMillisecond);

void WriteFrame(const char* path)
{
    const platform::RgbImage frame = platform::SurfacePicture(kelVideo.backBuffer);
    std::FILE* file = std::fopen(path, "wb");
    if (file && frame.width > 0) {
        std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
        std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), file);
    }
    if (file)
        std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The texture picture lives in a folder of its own, the working one.
    const TempFolder folder{"kel-bench-software"};
    // Named from where the benchmark was started: the working folder goes with it.
    const char* frameName = std::getenv("KEL_BENCH_FRAME");
    const std::string frameFile = frameName ? std::filesystem::absolute(frameName).string() : "";
    if (chdir(folder.Path().c_str()) != 0 ||
        !standard_scene::WriteCheckerPicture(std::string(standard_scene::TEXTURE_NAME) + ".bmp")) {
        std::fprintf(stderr, "cannot write the texture picture in %s\n", folder.Path().c_str());
        return 1;
    }
    StartToolkit(standard_scene::SCREEN_WIDTH, standard_scene::SCREEN_HEIGHT);

    SoftwareRenderer software;
    StandardScene standard;
    renderer = &software;
    scene = &standard;
    standard.Build(&software);
    standard.Frame();
    if (!frameFile.empty())
        WriteFrame(frameFile.c_str());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
