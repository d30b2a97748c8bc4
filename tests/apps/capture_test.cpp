// kelcapture from the data folder: the frames it keeps, the sound of exactly
// the frames drawn, the scene lines, the video, and its refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

// Runs the program in the data folder with the arguments (one string, passed
// through the shell: the test controls every word of it).
Outcome Capture(const std::string& arguments)
{
    const std::string command = "cd '" + std::string(KEL_BINARY_DIR) + "/data' && SDL_VIDEODRIVER=offscreen '" +
                                KEL_CAPTURE_PROGRAM + "' " + arguments + " 2>&1";
    Outcome run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

}  // namespace

TEST(Capture, KeepsEveryKthFrameAndTheSoundOfEveryFrameDrawn)
{
    TempFolder dir{"kelcapture"};
    const Outcome run = Capture("--out '" + dir.Path().string() + "' --frames 30 --every 7 --video");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("scene 1 begins at frame 0\n"), std::string::npos) << run.out;

    for (int frame = 0; frame < 30; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", frame);
        EXPECT_EQ(fs::exists(dir.Path() / name), frame % 7 == 0) << name;
    }
    // Half a second of 16-bit stereo at 44100 Hz after the 44-byte header.
    EXPECT_EQ(fs::file_size(dir.Path() / "sound.wav"), 44u + 22050u * 4u);

    // The video needs Debian's ffmpeg, which the project's set-up installs.
    ASSERT_TRUE(HaveFfmpeg());
    ASSERT_TRUE(fs::exists(dir.Path() / "show.mp4"));
    EXPECT_GT(fs::file_size(dir.Path() / "show.mp4"), 1000u);
}

TEST(Capture, RefusesWhatItCannotDo)
{
    const char* cases[] = {
        "",
        "--frames 10",
        "--out /tmp/never --frames 0",
        "--out /tmp/never --frames -3",
        "--out /tmp/never --frames 10 --every x",
        "--out /tmp/never --frames 10 --renderer glide",
        "--out /tmp/never --frames 10 --colour red",
    };
    for (const char* arguments : cases) {
        const Outcome run = Capture(arguments);
        EXPECT_EQ(run.code, 2) << arguments;
        EXPECT_NE(run.out.find("usage: kelcapture"), std::string::npos) << arguments;
    }
}
