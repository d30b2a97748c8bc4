// Cost of presenting one 640 x 480 16-bit frame: upload, letterboxed draw,
// buffer swap and rotation of the flip chain.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/ToolkitStart.h"
#include "tools/Globals.h"

namespace {

void StartVideoOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartToolkit();
}

void BM_Flip(benchmark::State& state)
{
    StartVideoOnce();
    std::uint16_t shade = 0;
    for (auto _ : state) {
        // One pixel changes per frame, so nothing can be skipped as unchanged.
        kelVideo.LockBackBuffer();
        static_cast<std::uint16_t*>(kelVideo.backBits)[shade % (640 * 480)] = shade;
        kelVideo.UnlockBackBuffer();
        kelVideo.Flip();
        ++shade;
    }
}
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);

void BM_ClsAndFlip(benchmark::State& state)
{
    StartVideoOnce();
    unsigned colour = 0;
    for (auto _ : state) {
        kelVideo.Cls(colour++ & 0xFFFF);
        kelVideo.Flip();
    }
}
BENCHMARK(BM_ClsAndFlip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
