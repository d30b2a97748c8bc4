#include "platform/system/HelperThread.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/system/ThisProcess.h"

namespace {

using Sharing = platform::HelperThread::Sharing;
std::atomic<Sharing> sharing{Sharing::Watching};

// How long a thread watches for a change before it sleeps.
constexpr auto WATCH_TIME = std::chrono::microseconds(500);
// The caller waiting for the helper to finish part 1 once other threads want
// the cores: long watching then takes a core from them (on two cores, a
// driver's rasteriser waited for a thread that only watched, a quarter of the
// frame), but the helper is mid-part and soon done.
constexpr auto BRIEF_WATCH_TIME = std::chrono::microseconds(40);

std::chrono::microseconds CallerWatch()
{
    return sharing.load(std::memory_order_relaxed) == Sharing::Watching ? WATCH_TIME : BRIEF_WATCH_TIME;
}

// The helper between pieces: with other threads wanting the cores, it sleeps
// at once. The caller never waits for it to wake (a part 1 it has not taken
// is the caller's), so its watching would only take a core from them.
std::chrono::microseconds HelperWatch()
{
    return sharing.load(std::memory_order_relaxed) == Sharing::Watching ? WATCH_TIME : std::chrono::microseconds(0);
}

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Returns once `value` no longer holds `old`, watching it for `watchTime`
// before sleeping.
void AwaitChange(const std::atomic<unsigned>& value, unsigned old, std::chrono::microseconds watchTime)
{
    const auto start = std::chrono::steady_clock::now();
    for (int look = 1; value.load(std::memory_order_acquire) == old; ++look) {
        if (watchTime.count() > 0) {
            Pause();
            if (look % 64 != 0 || std::chrono::steady_clock::now() - start <= watchTime)
                continue;
        }
        while (value.load(std::memory_order_acquire) == old)
            value.wait(old, std::memory_order_acquire);
        return;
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
    if (owner_ != ThisProcess()) {
        thread_.detach();
        return;
    }
    stopping_.store(true, std::memory_order_relaxed);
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
        owner_ = ThisProcess();
        thread_ = std::thread([this] { Serve(); });
    } else if (owner_ != ThisProcess()) {
        call(piece, 0);
        call(piece, 1);
        return;
    }
    piece_ = piece;
    call_ = call;
    const unsigned posted = posted_.fetch_add(1, std::memory_order_release) + 1;
    posted_.notify_one();
    call(piece, 0);
    // A helper that sleeps between pieces and has not woken yet would make
    // this thread wait for it to wake: part 1 is this thread's then, unless
    // the helper has taken it. A watching helper is awake, only perhaps put
    // aside for a moment: waiting for it beats doing its whole part here.
    unsigned untaken = posted - 1;
    if (sharing.load(std::memory_order_relaxed) == Sharing::Sleeping &&
        taken_.compare_exchange_strong(untaken, posted, std::memory_order_acq_rel)) {
        call(piece, 1);
        return;
    }
    // The helper has taken part 1. What `finished_` holds meanwhile is older
    // than this piece, and not always the one before it: pieces whose part 1
    // ran here left it behind. The wait is for a change from what it holds.
    for (unsigned done; (done = finished_.load(std::memory_order_acquire)) != posted;)
        AwaitChange(finished_, done, CallerWatch());
}

void HelperThread::Serve()
{
    unsigned seen = 0;
    for (;;) {
        AwaitChange(posted_, seen, HelperWatch());
        seen = posted_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed))
            return;
        // The caller may have done the piece itself, and even posted the next.
        unsigned untaken = seen - 1;
        if (!taken_.compare_exchange_strong(untaken, seen, std::memory_order_acq_rel))
            continue;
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
