// The helper thread runs part 1 of every piece while the caller runs part 0,
// and once told that other threads want the cores it takes none of them while
// it waits for the next piece, or no work at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/system/HelperThread.h"

namespace {

using platform::HelperThread;

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Processor time of the whole process and of the calling thread, in seconds.
double ProcessTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double ThreadTime()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Many pieces, each part counted once, part 1 never on the caller's thread.
void RunManyPieces(HelperThread& helper)
{
    constexpr int PIECES = 2000;
    std::atomic<int> parts[2] = {0, 0};
    std::atomic<int> onCaller{0};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < PIECES; ++i) {
        int seen[2] = {0, 0};
        helper.Run([&](int part) {
            ++seen[part];
            parts[part].fetch_add(1, std::memory_order_relaxed);
            if (part == 1 && std::this_thread::get_id() == caller)
                onCaller.fetch_add(1, std::memory_order_relaxed);
        });
        ASSERT_EQ(seen[0], 1);
        ASSERT_EQ(seen[1], 1);  // done when Run returns
    }
    EXPECT_EQ(parts[0].load(), PIECES);
    EXPECT_EQ(parts[1].load(), PIECES);
    if (HelperThread::Useful()) {
        EXPECT_EQ(onCaller.load(), 0);
    }
}

}  // namespace

TEST(HelperThread, EveryPieceRunsBothPartsOnceWhileWaitersWatch)
{
    HelperThread helper;
    RunManyPieces(helper);
}

TEST(HelperThread, EveryPieceRunsBothPartsOnceWhenWaitersWatchBriefly)
{
    HelperThread::SetSharing(HelperThread::Sharing::WatchingBriefly);
    HelperThread helper;
    RunManyPieces(helper);
}

// Pieces 0.4 ms apart, closer than a watching helper waits before it sleeps:
// a helper that watches briefly spends little processor time in the gaps.
TEST(HelperThread, AHelperThatWatchesBrieflyTakesLittleOfACoreBetweenPieces)
{
    if (!HelperThread::Useful())
        GTEST_SKIP() << "one processor: there is no helper";
    HelperThread::SetSharing(HelperThread::Sharing::WatchingBriefly);
    HelperThread helper;
    helper.Run([](int) {});
    constexpr int GAPS = 250;
    const auto gap = std::chrono::microseconds(400);
    const double processStart = ProcessTime(), threadStart = ThreadTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < GAPS; ++i) {
        std::this_thread::sleep_for(gap);
        helper.Run([](int) {});
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double helperTime = (ProcessTime() - processStart) - (ThreadTime() - threadStart);
    // Watching, it would be busy through every gap: all of the wall time.
    EXPECT_LT(helperTime, 0.25 * wall) << "helper " << helperTime << " s of " << wall << " s";
}

// Sharing off: both parts on the caller, in order, and no helper thread is
// started for them.
TEST(HelperThread, WithSharingOffBothPartsRunOnTheCallerInOrder)
{
    HelperThread::SetSharing(HelperThread::Sharing::Off);
    EXPECT_FALSE(HelperThread::Useful());
    HelperThread helper;
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;
    bool elsewhere = false;
    helper.Run([&](int part) {
        order.push_back(part);
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_FALSE(elsewhere);
    const double processStart = ProcessTime(), threadStart = ThreadTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT((ProcessTime() - processStart) - (ThreadTime() - threadStart), 0.005) << "a helper thread ran";
}
