/*
 * A single atomic hook runs on the calling thread before SleepSeconds waits; YieldToBrowser skips
 * it.
 */
#include "platform/system/Sleep.h"

#include <atomic>
#include <chrono>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

namespace {
std::atomic<void (*)()> beforeWaiting{nullptr};
}

void SetBeforeWaiting(void (*work)()) { beforeWaiting.store(work); }

void BeforeWaiting()
{
    // Loaded once, so a concurrent reset to null cannot fall between test and call.
    if (auto* work = beforeWaiting.load())
        work();
}

void SleepSeconds(double seconds)
{
    // Negated so that NaN also returns here, before the hook runs.
    if (!(seconds > 0.0))
        return;
    BeforeWaiting();
#if defined(__EMSCRIPTEN__)
    emscripten_sleep(static_cast<unsigned>(seconds * 1000.0));
#else
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
#endif
}

void YieldToBrowser()
{
#if defined(__EMSCRIPTEN__)
    emscripten_sleep(0);
#endif
}

}  // namespace platform
