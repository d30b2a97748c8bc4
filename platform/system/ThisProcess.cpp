/*
 * Caches getpid() in an atomic that the first call fills and a fork handler refills in the child.
 */
#include "platform/system/ThisProcess.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> processId{0};
void NoteProcess() { processId.store(getpid(), std::memory_order_relaxed); }
}  // namespace

int ThisProcess()
{
    static const bool noted = [] {
        NoteProcess();
#ifndef __EMSCRIPTEN__
        // Runs in the child before fork returns there.
        pthread_atfork(nullptr, nullptr, NoteProcess);  // a browser page never forks
#endif
        return true;
    }();
    (void)noted;
    return processId.load(std::memory_order_relaxed);
}

}  // namespace platform
