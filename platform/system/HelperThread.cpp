#include "platform/system/HelperThread.h"

#include <unistd.h>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// How long a thread watches for a change before it sleeps.
constexpr auto WATCH_TIME = std::chrono::microseconds(500);
// The same once other threads want the cores: long watching then takes a core
// from them (on two cores, a driver's rasteriser waited for a thread that only
// watched, a quarter of the frame), but sleeping at once made every piece of a
// frame wait for a thread to wake, sixteen times a frame: the gaps between
// one frame's pieces are shorter than this.
constexpr auto BRIEF_WATCH_TIME = std::chrono::microseconds(40);
std::atomic<platform::HelperThread::Sharing> sharing{platform::HelperThread::Sharing::Watching};

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Returns once `value` no longer holds `old`.
void AwaitChange(const std::atomic<unsigned>& value, unsigned old)
{
    const auto start = std::chrono::steady_clock::now();
    const auto watchTime =
        sharing.load(std::memory_order_relaxed) == platform::HelperThread::Sharing::Watching ? WATCH_TIME
                                                                                            : BRIEF_WATCH_TIME;
    for (int look = 1; value.load(std::memory_order_acquire) == old; ++look) {
        Pause();
        if (look % 64 == 0 && std::chrono::steady_clock::now() - start > watchTime) {
            while (value.load(std::memory_order_acquire) == old)
                value.wait(old, std::memory_order_acquire);
            return;
        }
    }
}

}  // namespace

namespace platform {

HelperThread::~HelperThread()
{
    if (!thread_.joinable())
        return;
    // A child process forked from ours (a test's death test) has no helper:
    // it only forgets the parent's.
    if (owner_ != getpid()) {
        thread_.detach();
        return;
    }
    stopping_ = true;
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_one();
    thread_.join();
}

bool HelperThread::TwoCores()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;  // a browser page without threads
#else
    static const bool twoAtOnce = std::thread::hardware_concurrency() >= 2;
    return twoAtOnce;
#endif
}

bool HelperThread::Useful() { return TwoCores() && sharing.load(std::memory_order_relaxed) != Sharing::Off; }

void HelperThread::SetSharing(Sharing how) { sharing.store(how, std::memory_order_relaxed); }

void HelperThread::RunPiece(const void* piece, PieceCall call)
{
    if (!Useful()) {
        call(piece, 0);
        call(piece, 1);
        return;
    }
    if (!thread_.joinable()) {
        owner_ = getpid();
        thread_ = std::thread([this] { Serve(); });
    } else if (owner_ != getpid()) {
        call(piece, 0);
        call(piece, 1);
        return;
    }
    piece_ = piece;
    call_ = call;
    const unsigned posted = posted_.fetch_add(1, std::memory_order_release) + 1;
    posted_.notify_one();
    call(piece, 0);
    while (finished_.load(std::memory_order_acquire) != posted)
        AwaitChange(finished_, posted - 1);
}

void HelperThread::Serve()
{
    unsigned seen = 0;
    for (;;) {
        AwaitChange(posted_, seen);
        seen = posted_.load(std::memory_order_acquire);
        if (stopping_)
            return;
        call_(piece_, 1);
        finished_.store(seen, std::memory_order_release);
        finished_.notify_one();
    }
}

HelperThread& SharedHelperThread()
{
    static HelperThread helper;
    return helper;
}

}  // namespace platform
