#include "platform/system/HelperThread.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/system/ThisProcess.h"

namespace {

using Sharing = platform::HelperThread::Sharing;
using Clock = std::chrono::steady_clock;
std::atomic<Sharing> sharing{Sharing::Watching};

// How long a thread watches for a change before it sleeps.
constexpr auto WATCH_TIME = std::chrono::microseconds(500);
// The caller waiting for a part the helper took, where watching would take
// a core from threads that want it (a driver's rasterisers, another
// program): the helper is mid-part and soon done, or put aside, and then the
// caller's sleep gives it the processor.
constexpr auto BRIEF_WATCH_TIME = std::chrono::microseconds(40);
// Once watching helpers have let every piece go by (the caller took all of
// its parts) for MISSING_TIME, the helpers sleep between pieces for
// CROWDED_TIME before they try watching again. An X server showing our frames
// takes a processor now and then for a moment (reacting to every piece missed
// cost the software renderer 4 % of its idle frames); another busy program
// takes it for whole time slices, milliseconds each (waiting for a whole
// millisecond of them lost a fifth of the frames there).
constexpr auto MISSING_TIME = std::chrono::microseconds(400);
constexpr auto CROWDED_TIME = std::chrono::milliseconds(250);

// Until when other programs keep the helpers from running, as far as the
// last piece showed (steady clock ticks).
std::atomic<Clock::rep> crowdedUntil{0};

bool Crowded() { return Clock::now().time_since_epoch().count() < crowdedUntil.load(std::memory_order_relaxed); }

void NoteCrowded()
{
    crowdedUntil.store((Clock::now() + CROWDED_TIME).time_since_epoch().count(), std::memory_order_relaxed);
}

bool Watching() { return sharing.load(std::memory_order_relaxed) == Sharing::Watching && !Crowded(); }

std::chrono::microseconds CallerWatch() { return Watching() ? WATCH_TIME : BRIEF_WATCH_TIME; }

// The helper between pieces: where watching does not pay, it sleeps at once.
// The caller never waits for it to wake (a part it has not taken is the
// caller's), so its watching would only take a core from others.
std::chrono::microseconds HelperWatch() { return Watching() ? WATCH_TIME : std::chrono::microseconds(0); }

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Watches `value` for `watchTime` at most; true once it no longer holds `old`.
template <class T>
bool WatchForChange(const std::atomic<T>& value, T old, std::chrono::microseconds watchTime)
{
    if (watchTime.count() <= 0)
        return value.load(std::memory_order_acquire) != old;
    const auto start = Clock::now();
    for (int look = 1; value.load(std::memory_order_acquire) == old; ++look) {
        Pause();
        if (look % 64 == 0 && Clock::now() - start > watchTime)
            return false;
    }
    return true;
}

template <class T>
void SleepUntilChange(const std::atomic<T>& value, T old)
{
    while (value.load(std::memory_order_acquire) == old)
        value.wait(old, std::memory_order_acquire);
}

// Returns once `value` no longer holds `old`, watching it for `watchTime`
// before sleeping.
template <class T>
void AwaitChange(const std::atomic<T>& value, T old, std::chrono::microseconds watchTime)
{
    if (!WatchForChange(value, old, watchTime))
        SleepUntilChange(value, old);
}

constexpr int PART_BITS = 16;
constexpr std::uint64_t PART_MASK = (1u << PART_BITS) - 1;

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
    HoldBack(false);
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

int HelperThread::PartsToShare(int most) { return most > 2 && Crowded() ? most : 2; }

void HelperThread::NoteWatchedPiece(bool missed)
{
    if (!missed) {
        missingSince_ = 0;
        return;
    }
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (missingSince_ == 0)
        missingSince_ = now;
    else if (Clock::duration(now - missingSince_) >= MISSING_TIME)
        NoteCrowded();
}

void HelperThread::HoldBack(bool held)
{
    held_.store(held, std::memory_order_release);
    held_.notify_all();
}

int HelperThread::TakePart()
{
    std::uint64_t claim = claim_.load(std::memory_order_acquire);
    for (;;) {
        const auto next = static_cast<int>(claim & PART_MASK), parts = static_cast<int>(claim >> PART_BITS & PART_MASK);
        if (next >= parts)
            return -1;
        if (claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            return next;
    }
}

void HelperThread::RunPiece(int parts, const void* piece, PieceCall call)
{
    const auto alone = [&] {
        for (int part = 0; part < parts; ++part)
            call(piece, part);
    };
    if (parts < 2 || parts > MAX_PARTS || !Useful()) {
        alone();
        return;
    }
    if (!thread_.joinable()) {
        owner_ = ThisProcess();
        thread_ = std::thread([this] { Serve(); });
    } else if (owner_ != ThisProcess()) {
        alone();
        return;
    }
    piece_ = piece;
    call_ = call;
    helperFinished_.store(0, std::memory_order_relaxed);
    const unsigned number = ++pieceCount_;
    const bool helperWatching = watching_.load(std::memory_order_relaxed);
    // Part 0 is this thread's from the start.
    claim_.store(std::uint64_t(number) << 32 | std::uint64_t(parts) << PART_BITS | 1, std::memory_order_release);
    posted_.store(number, std::memory_order_release);
    posted_.notify_one();
    call(piece, 0);
    int onCaller = 1;
    for (int part; (part = TakePart()) >= 0; ++onCaller)
        call(piece, part);
    const int onHelper = parts - onCaller;
    // A watching helper takes a part within a moment of its coming: one that
    // took none was kept from running.
    if (helperWatching)
        NoteWatchedPiece(onHelper == 0);
    if (onHelper == 0)
        return;
    for (int done; (done = helperFinished_.load(std::memory_order_acquire)) != onHelper;)
        AwaitChange(helperFinished_, done, CallerWatch());
}

void HelperThread::Serve()
{
    unsigned seen = 0;
    for (;;) {
        const auto watch = HelperWatch();
        watching_.store(watch.count() > 0, std::memory_order_relaxed);
        const bool came = WatchForChange(posted_, seen, watch);
        watching_.store(false, std::memory_order_relaxed);
        if (!came)
            SleepUntilChange(posted_, seen);
        seen = posted_.load(std::memory_order_acquire);
        while (held_.load(std::memory_order_acquire))
            held_.wait(true, std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed))
            return;
        // The caller may have taken every part itself, and even posted the next piece.
        for (int part; (part = TakePart()) >= 0;) {
            call_(piece_, part);
            helperFinished_.fetch_add(1, std::memory_order_release);
            helperFinished_.notify_one();
        }
    }
}

HelperThread& SharedHelperThread()
{
    static HelperThread helper;
    return helper;
}

}  // namespace platform
