// The demo program: Escape ends it with code 0, and the music was stopped by
// the window's destruction before the process exit began (and closed once
// more by the music object at exit). The sound trace (KEL_SOUND_LOG) shows it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/XServer.h"
#include "tests/tools/music/MusicTestFiles.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The exit status once the child has ended within `timeout`, -1 otherwise.
int WaitForChild(pid_t child, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

TEST(ProgramEntry, EscapeStopsTheMusicBeforeTheProcessEnds)
{
    // An X server of the test's own, so that the key goes to this program's
    // window whatever else runs at the same time.
    XServer screen{640, 480};
    ASSERT_TRUE(screen.Running()) << "no X server";
    TempFolder dir{"kelmusic"};
    const std::string log = dir.File("sound.log");
    // The show reads its models, pictures and music from the data folder.
    const std::string workDir = (std::filesystem::path(KEL_BINARY_DIR) / "data").string();

    setenv("KEL_SOUND_LOG", log.c_str(), 1);
    pid_t child = screen.Run(KEL_DEMO_PROGRAM, {}, workDir);
    ASSERT_GT(child, 0);
    const std::string xdotool = "DISPLAY=" + screen.Name() + " timeout 30 xdotool ";

    // The window comes first, the music right after it.
    const int found = std::system((xdotool + "search --sync --onlyvisible --name '^Quorin$' >/dev/null").c_str());
    bool started = false;
    for (int i = 0; i < 250 && found == 0 && !started; ++i) {
        started = Contains(musictest::ReadLines(log), "AllocAutoEffectChannels 1");
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (found != 0 || !started) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(found, 0) << "the demo's window never appeared";
        FAIL() << "the program entry did not start the music (KelMusic::Start(1) after KelApp::Init)";
    }
    // The key may arrive before the window has the focus, or while the show
    // still loads (slow in instrumented builds): it is pressed again then.
    int code = -1;
    for (int attempt = 0; attempt < 6 && code == -1; ++attempt) {
        const int sent =
            std::system((xdotool + "search --name '^Quorin$' windowfocus --sync key Escape >/dev/null 2>&1").c_str());
        EXPECT_EQ(sent, 0);
        code = WaitForChild(child, std::chrono::seconds(10));
    }
    if (code == -1) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(code, 0);

    // The window's destruction stops the music, then the exit begins, then the
    // music object stops it once more. Background play is stopped each time
    // only when a module was loaded.
    std::vector<std::string> lines = musictest::ReadLines(log);
    const auto exitAt = std::find(lines.begin(), lines.end(), "Process exit");
    ASSERT_NE(exitAt, lines.end()) << "the process did not end through exit";
    const bool playing = std::any_of(lines.begin(), exitAt, [](const std::string& line) {
        return line.rfind("LoadModule ", 0) == 0 && line.substr(line.size() - 5) != " -> 0";
    });
    std::vector<std::string> stop = {"Close"};
    if (playing) stop.insert(stop.begin(), "StopBackgroundPlay");
    EXPECT_EQ(std::count(lines.begin(), exitAt, "Close"), 1) << "music stopped before the exit began";
    EXPECT_TRUE(std::equal(stop.begin(), stop.end(), exitAt - std::ptrdiff_t(stop.size())));
    EXPECT_EQ(std::vector<std::string>(exitAt + 1, lines.end()), stop);
}

}  // namespace
