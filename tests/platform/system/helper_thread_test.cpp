// The helper thread takes parts of a piece while the caller takes others, and
// the caller takes every part the helper has not taken: a helper kept from
// running is never waited for. Once told that other threads want the cores,
// or once it was kept from running while it watched, the helper sleeps
// between pieces; with sharing off it takes no work at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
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

// Many pieces of two to eight parts, some with a part 0 long enough for the
// helper to take the others and some too short for it: each part runs once,
// part 0 on the caller, and all are done when Run returns.
void RunManyPieces(HelperThread& helper)
{
    constexpr int PIECES = 2000;
    std::atomic<int> parts[8] = {};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < PIECES; ++i) {
        const int count = 2 + i % 7;
        std::atomic<int> seen[8] = {};
        bool part0OnCaller = false;
        helper.Run(count, [&](int part) {
            if (part == 0) {
                part0OnCaller = std::this_thread::get_id() == caller;
                if (i % 2)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            seen[part].fetch_add(1, std::memory_order_relaxed);
            parts[part].fetch_add(1, std::memory_order_relaxed);
        });
        ASSERT_TRUE(part0OnCaller);
        for (int part = 0; part < 8; ++part)
            ASSERT_EQ(seen[part].load(), part < count ? 1 : 0) << "part " << part << " of " << count;  // done when Run returns
    }
    EXPECT_EQ(parts[0].load(), PIECES);
    EXPECT_EQ(parts[1].load(), PIECES);
    EXPECT_EQ(parts[7].load(), PIECES / 7);
}

// Busy for `time` on the calling thread.
void Work(std::chrono::microseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Where part 1 of each piece ran, over `pieces` pieces whose part 0 takes
// `part0` and that come `gap` apart: {on the helper, on the caller}.
std::pair<int, int> WherePart1Ran(HelperThread& helper, int pieces, std::chrono::microseconds part0,
                                  std::chrono::microseconds gap)
{
    const auto caller = std::this_thread::get_id();
    int onHelper = 0, onCaller = 0;
    for (int i = 0; i < pieces; ++i) {
        std::this_thread::sleep_for(gap);
        helper.Run([&](int part) {
            if (part == 0)
                std::this_thread::sleep_for(part0);
            else
                ++(std::this_thread::get_id() == caller ? onCaller : onHelper);
        });
    }
    return {onHelper, onCaller};
}

}  // namespace

TEST(HelperThread, EveryPieceRunsBothPartsOnceWhileWaitersWatch)
{
    HelperThread helper;
    RunManyPieces(helper);
}

TEST(HelperThread, EveryPieceRunsBothPartsOnceWhenTheHelperSleepsBetweenPieces)
{
    HelperThread::SetSharing(HelperThread::Sharing::Sleeping);
    HelperThread helper;
    RunManyPieces(helper);
}

// A piece of one part, or of more than a piece may have: every part on the
// caller, in order.
TEST(HelperThread, APieceOfOnePartOrOfTooManyRunsOnTheCallerInOrder)
{
    HelperThread helper;
    const auto caller = std::this_thread::get_id();
    for (const int count : {0, 1, HelperThread::MAX_PARTS + 1}) {
        std::vector<int> order;
        bool elsewhere = false;
        helper.Run(count, [&](int part) {
            order.push_back(part);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
        EXPECT_EQ(order.size(), std::size_t(count));
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i], int(i));
        EXPECT_FALSE(elsewhere);
    }
}

// A helper that never gets to run (held back as the scheduler holds a thread
// back when other programs have the processors): every part of every piece
// runs on the caller, in about the caller's own time. Let go, the helper
// takes parts again.
TEST(HelperThread, AHelperKeptFromRunningIsNeverWaitedFor)
{
    if (!HelperThread::Useful())
        GTEST_SKIP() << "one processor: there is no helper";
    HelperThread helper;
    helper.Run([](int) {});  // the thread runs
    helper.HoldBack(true);
    // A caller that waits for the helper waits for ever: stop the test then.
    std::atomic<bool> finished{false};
    std::thread watchdog([&finished] {
        for (int tenth = 0; tenth < 300 && !finished.load(); ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished.load()) {
            std::fprintf(stderr, "the caller waited for a helper that never ran\n");
            std::_Exit(1);
        }
    });
    const auto caller = std::this_thread::get_id();
    const auto part = std::chrono::microseconds(20);
    int onCaller = 0, elsewhere = 0, partsRun = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i)
        helper.Run(2 + i % 7, [&](int) {
            Work(part);
            ++partsRun;
            ++(std::this_thread::get_id() == caller ? onCaller : elsewhere);
        });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    finished = true;
    watchdog.join();
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(onCaller, partsRun);
    // The parts' own time, with room for a busy machine; a caller that watched
    // for the helper a while at each piece would take many times that.
    const double own = partsRun * 20e-6;
    EXPECT_LT(wall, 2 * own + 0.05) << "the parts take " << own << " s";

    helper.HoldBack(false);
    std::atomic<int> onHelper{0};
    for (int i = 0; i < 20 && onHelper.load() == 0; ++i)
        helper.Run([&](int p) {
            if (p == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            else if (std::this_thread::get_id() != caller)
                ++onHelper;
        });
    EXPECT_GT(onHelper.load(), 0) << "the helper let go took no part";
}

// A watching helper that lets piece after piece go by (the scheduler keeps it
// from running: another program has the processors) sleeps between pieces for
// a while, as it does beside a driver: its watching would only take a
// processor from whoever has it.
TEST(HelperThread, AWatchingHelperThatMissesPiecesSleepsBetweenPieces)
{
    if (!HelperThread::Useful())
        GTEST_SKIP() << "one processor: there is no helper";
    HelperThread::SetSharing(HelperThread::Sharing::Watching);
    HelperThread helper;
    helper.Run([](int) {});
    // Missed for a few milliseconds.
    for (int missed = 0; missed < 10; ++missed) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));  // watching for the next piece
        helper.HoldBack(true);
        helper.Run([](int) {});  // missed
        helper.HoldBack(false);
    }
    constexpr int GAPS = 100;
    const double processStart = ProcessTime(), threadStart = ThreadTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < GAPS; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(400));
        helper.Run([](int) {});
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double helperTime = (ProcessTime() - processStart) - (ThreadTime() - threadStart);
    EXPECT_LT(helperTime, 0.25 * wall) << "helper " << helperTime << " s of " << wall << " s";
}

// A helper that sleeps between pieces, its thread started.
class SleepingHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HelperThread::Useful())
            GTEST_SKIP() << "one processor: there is no helper";
        HelperThread::SetSharing(HelperThread::Sharing::Sleeping);
        helper.Run([](int) {});
    }

    HelperThread helper;
};

// A helper that sleeps between pieces is not waited for: with a part 0 far
// shorter than its waking, the caller runs part 1 too. Given time, the helper
// takes part 1.
TEST_F(SleepingHelper, TheCallerRunsPart1WhenTheHelperHasNotTakenItByTheEndOfPart0)
{
    using std::chrono::microseconds;
    // 20 ms apart: the helper sleeps when each piece comes.
    const auto [asleepOnHelper, asleepOnCaller] = WherePart1Ran(helper, 40, microseconds(0), microseconds(20000));
    // On a busy machine the woken helper now and then gets the caller's processor
    // at once, and takes part 1 first.
    EXPECT_GT(asleepOnCaller, 20) << asleepOnHelper << " of 40 on the helper";
    const auto [awakeOnHelper, awakeOnCaller] = WherePart1Ran(helper, 40, microseconds(20000), microseconds(0));
    EXPECT_GT(awakeOnHelper, 30) << awakeOnCaller << " of 40 on the caller";
}

// After pieces whose part 1 the caller ran itself, a piece whose part 1 the
// helper took and works on for long: the caller waits for it asleep, not
// watching all the while.
TEST_F(SleepingHelper, TheCallerSleepsWhileTheHelperWorksOnAPartItTook)
{
    using std::chrono::microseconds;
    const int onCaller = WherePart1Ran(helper, 5, microseconds(0), microseconds(20000)).second;
    ASSERT_GT(onCaller, 0) << "the helper took every part 1";
    const auto caller = std::this_thread::get_id();
    bool tookIt = false;
    const double threadStart = ThreadTime();
    helper.Run([&](int part) {
        if (part == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for the helper to take part 1
            return;
        }
        tookIt = std::this_thread::get_id() != caller;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    const double callerTime = ThreadTime() - threadStart;
    ASSERT_TRUE(tookIt) << "part 1 ran on the caller";
    EXPECT_LT(callerTime, 0.05) << "the caller was busy " << callerTime << " s of the helper's 0.2 s";
}

// Pieces 0.4 ms apart, closer than a watching helper waits before it sleeps:
// a helper that sleeps between pieces spends little processor time in the gaps.
TEST_F(SleepingHelper, TakesLittleOfACoreBetweenPieces)
{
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

// A child forked from the helper's owner has no helper thread (fork copies
// only the calling thread): both parts run on the child, in order, and
// stopping the helper does not wait for a thread that is not there.
TEST(HelperThread, AForkedChildRunsBothPartsItself)
{
    if (!HelperThread::TwoCores())
        GTEST_SKIP() << "one processor: both parts run on the caller anyway";
    HelperThread::SetSharing(HelperThread::Sharing::Watching);
    auto* helper = new HelperThread;
    RunManyPieces(*helper);  // the helper thread is running now
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const auto caller = std::this_thread::get_id();
        std::vector<int> order;
        bool elsewhere = false;
        helper->Run([&](int part) {
            order.push_back(part);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
        delete helper;
        _exit(order == std::vector<int>{0, 1} && !elsewhere ? 0 : 1);
    }
    // A child that hands part 1 to the parent's helper waits for ever.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child waited for a helper it does not have";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a part ran elsewhere or out of order in the child";
    RunManyPieces(*helper);  // the parent's helper still works
    delete helper;
}
