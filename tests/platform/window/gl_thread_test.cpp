#include <gtest/gtest.h>
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../display/PlatformFixture.h"
#include "platform/display/GlSurface.h"
#include "platform/system/CorePlacement.h"
#include "platform/system/HelperThread.h"
#include "platform/system/Sleep.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"
#include "tests/support/XServer.h"

namespace {

namespace gl = platform::gl;

// The window on an X server of the test's own, at the frame's size: frames
// drawn by the processor driver go through the window's shared image.
class GlThreadTest : public PlatformTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Running());
        setenv("DISPLAY", x.Name().c_str(), 1);
        PlatformTest::SetUp();
        platform::ShowWindow(window, true);
        ASSERT_TRUE(platform::MakeGlContextCurrent());
        if (!platform::GlRasterisesOnProcessor() || !platform::HelperThread::TwoCores())
            GTEST_SKIP() << "the context's thread serves drivers that draw on the processor, on two cores";
        ASSERT_TRUE(platform::StartGlThread());
    }

    bool ContextHere() const { return gl::GetString(GL_VERSION) != nullptr; }

    XServer x{640, 480};
};

// The processors a thread of this process may run on.
cpu_set_t ProcessorsOf(pid_t thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(thread, sizeof set, &set), 0);
    return set;
}

// The driver's rasteriser threads of this process, with their indices.
std::vector<std::pair<pid_t, int>> Rasterisers()
{
    std::vector<std::pair<pid_t, int>> found;
    DIR* folder = opendir("/proc/self/task");
    while (const dirent* entry = folder ? readdir(folder) : nullptr) {
        std::string name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), name);
        if (const int index = platform::DriverRasteriserIndex(name.c_str()); index >= 0)
            found.emplace_back(std::atoi(entry->d_name), index);
    }
    if (folder)
        closedir(folder);
    return found;
}

struct Ran {
    int order = 0;
    std::thread::id thread;
    bool hadContext = false;
};

TEST_F(GlThreadTest, PostedWorkRunsInOrderOnTheContextsThreadAndTheContextComesBack)
{
    std::vector<Ran> ran;
    for (int i = 0; i < 40; ++i)
        platform::PostGl([&ran, i] { ran.push_back({i, std::this_thread::get_id(), gl::GetString(GL_VERSION) != nullptr}); });
    ASSERT_TRUE(platform::MakeGlContextCurrent());  // waits for all of it
    ASSERT_EQ(ran.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(ran[i].order, i);
        EXPECT_NE(ran[i].thread, std::this_thread::get_id());
        EXPECT_EQ(ran[i].thread, ran[0].thread);
        EXPECT_TRUE(ran[i].hadContext);
    }
    EXPECT_TRUE(ContextHere());

    // Handed over again by the next post, and back for good once stopped.
    bool again = false;
    platform::PostGl([&again] { again = gl::GetString(GL_VERSION) != nullptr; });
    platform::StopGlThread();
    EXPECT_TRUE(again);
    EXPECT_FALSE(platform::GlThreadRunning());
    EXPECT_TRUE(ContextHere());
    // Without the thread, work runs at once.
    bool atOnce = false;
    platform::PostGl([&atOnce] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

// On two processors the driver's rasterisers run one on each, the context's
// thread beside the second, until the thread stops; on more processors, or
// with no rasteriser threads, the scheduler places them all.
TEST_F(GlThreadTest, OnTwoProcessorsEachRasteriserKeepsAProcessorOfItsOwn)
{
    const cpu_set_t allowed = ProcessorsOf(0);  // the program's thread is never placed
    const auto rasterisers = Rasterisers();  // none where the driver was told to use none
    pid_t contextThread = 0;
    platform::PostGl([&contextThread] { contextThread = gettid(); });
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    if (CPU_COUNT(&allowed) == 2 && !rasterisers.empty()) {
        int onProcessor[2] = {-1, -1};  // of rasterisers 0 and 1
        for (const auto& [thread, index] : rasterisers) {
            const cpu_set_t on = ProcessorsOf(thread);
            ASSERT_EQ(CPU_COUNT(&on), 1) << "rasteriser " << index;
            for (int p = 0; p < CPU_SETSIZE; ++p)
                if (CPU_ISSET(p, &on) && index < 2)
                    onProcessor[index] = p;
        }
        EXPECT_NE(onProcessor[0], onProcessor[1]);
        const cpu_set_t context = ProcessorsOf(contextThread);
        EXPECT_EQ(CPU_COUNT(&context), 1);
        EXPECT_TRUE(CPU_ISSET(onProcessor[1], &context));
    } else {
        for (const auto& [thread, index] : rasterisers) {
            const cpu_set_t on = ProcessorsOf(thread);
            EXPECT_TRUE(CPU_EQUAL(&on, &allowed)) << "rasteriser " << index;
        }
        const cpu_set_t context = ProcessorsOf(contextThread);
        EXPECT_TRUE(CPU_EQUAL(&context, &allowed)) << "the context's thread was kept in place";
    }
    const cpu_set_t caller = ProcessorsOf(0);
    EXPECT_TRUE(CPU_EQUAL(&allowed, &caller));
    platform::StopGlThread();
    for (const auto& [thread, index] : Rasterisers()) {
        const cpu_set_t on = ProcessorsOf(thread);
        EXPECT_TRUE(CPU_EQUAL(&on, &allowed)) << "rasteriser " << index << " still kept in place";
    }
}

// Beside another program that keeps a processor busy, the rasterisers and the
// context's thread are let go within a few seconds: kept on one processor a
// thread cannot move to the other when the busy program takes its own.
TEST_F(GlThreadTest, BesideABusyProgramTheThreadsAreLetGo)
{
    const cpu_set_t allowed = ProcessorsOf(0);
    const auto rasterisers = Rasterisers();
    if (CPU_COUNT(&allowed) != 2 || rasterisers.empty())
        GTEST_SKIP() << "placed only on two processors, with rasteriser threads";
    pid_t contextThread = 0;
    platform::PostGl([&contextThread] { contextThread = gettid(); });
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    // A shell's endless loop, as a compiler or a browser keeps a processor busy.
    pid_t busy = 0;
    const char* const loop[] = {"sh", "-c", "while :; do :; done", nullptr};
    ASSERT_EQ(posix_spawnp(&busy, "sh", nullptr, nullptr, const_cast<char* const*>(loop), environ), 0);
    auto allLetGo = [&] {
        for (const auto& [thread, index] : Rasterisers()) {
            const cpu_set_t on = ProcessorsOf(thread);
            if (!CPU_EQUAL(&on, &allowed))
                return false;
        }
        const cpu_set_t context = ProcessorsOf(contextThread);
        return CPU_EQUAL(&context, &allowed);
    };
    // The context's thread looks at the processors between pieces of work.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!allLetGo() && std::chrono::steady_clock::now() < end) {
        platform::PostGl([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool letGo = allLetGo();
    kill(busy, SIGKILL);
    waitpid(busy, nullptr, 0);
    EXPECT_TRUE(letGo);
    platform::StopGlThread();
}

// Placed threads stay placed until other programs keep more than half a
// processor busy, and are placed again once they keep less than a quarter.
TEST(CorePlacement, ThreadsAreLetGoBesideBusyProgramsAndPlacedAgainWhenTheyQuieten)
{
    const struct {
        bool placed;
        double othersBusy;
        bool keep;
    } cases[] = {{true, 0.0, true},   {true, 0.5, true},   {true, 0.51, false}, {true, 1.0, false},
                 {false, 1.0, false}, {false, 0.3, false}, {false, 0.24, true}, {false, 0.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeepFrameThreadsPlaced(c.placed, c.othersBusy), c.keep)
            << (c.placed ? "placed" : "let go") << ", others " << c.othersBusy;
}

// Beside the context's thread the helper still shares a frame's work; where
// the driver works on the drawing thread it does not.
TEST_F(GlThreadTest, TheHelperSharesTheWorkOnlyWhileTheContextsThreadTakesTheDriversWork)
{
    platform::ShareCoresWithDriver();
    EXPECT_TRUE(platform::HelperThread::Useful());
    platform::StopGlThread();
    platform::ShareCoresWithDriver();
    EXPECT_FALSE(platform::HelperThread::Useful());
}

// A frame the GPU drew is read out on the context's thread and reaches the
// window when the next one is shown, or before the program waits for
// anything: never later.
TEST_F(GlThreadTest, AFrameReachesTheWindowWithTheNextOneOrBeforeTheProgramWaits)
{
    platform::Surface* back = nullptr;
    platform::Surface* primary = FlipChain(&back);
    ASSERT_NE(primary, nullptr);

    auto showFrame = [&](float r, float g, float b) {
        ASSERT_TRUE(platform::MakeGlContextCurrent());
        gl::BindFramebuffer(GL_FRAMEBUFFER, platform::SurfaceFramebuffer(back));
        gl::ClearColor(r, g, b, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        platform::MarkSurfaceDrawnOnGpu(back);
        ASSERT_EQ(platform::FlipSurface(primary), 0);
    };
    auto screenIs = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const platform::RgbImage shot = x.WaitForScreen(
            [&](const platform::RgbImage& s) { return s.rgb[0] == r && s.rgb[1] == g && s.rgb[2] == b; }, 5);
        const std::size_t last = shot.rgb.size() - 3;
        return shot.rgb[0] == r && shot.rgb[1] == g && shot.rgb[2] == b && shot.rgb[last] == r &&
               shot.rgb[last + 1] == g && shot.rgb[last + 2] == b;
    };

    showFrame(1, 0, 0);
    platform::BeforeWaiting();
    EXPECT_TRUE(screenIs(255, 0, 0));
    showFrame(0, 1, 0);  // on its way
    showFrame(0, 0, 1);  // on its way, the green one shown
    EXPECT_TRUE(screenIs(0, 255, 0));
    platform::SleepSeconds(0.001);  // waiting shows the blue one
    EXPECT_TRUE(screenIs(0, 0, 255));
    platform::ReleaseSurface(primary);
}

}  // namespace
