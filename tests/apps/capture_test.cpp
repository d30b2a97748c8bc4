// kelcapture from the data folder: the frames it keeps, the sound of exactly
// the frames drawn, the scene lines, the video, its progress line, how it
// stops on a signal, the renderer it draws with, and its refusals.
#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/PngFile.h"
#include "platform/window/MessageBox.h"
#include "support/CommandRun.h"
#include "support/DataFolderCopy.h"
#include "support/FrameDifference.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

namespace fs = std::filesystem;

namespace {

// The shell command that runs the program in the data folder with the
// arguments (the test controls every word of them), started through
// `environment` (env, with what it changes). The leak checker of the
// sanitizer build keeps its list of suppressions used to itself, so that the
// output is the program's alone.
const std::string DATA_FOLDER = std::string(KEL_BINARY_DIR) + "/data";

std::string CaptureCommand(const std::string& arguments, const std::string& videoDriver = "offscreen",
                           const std::string& data = DATA_FOLDER, const std::string& environment = "env")
{
    return "cd '" + data + "' && exec " + environment + " LSAN_OPTIONS=print_suppressions=0 SDL_VIDEODRIVER=" +
           videoDriver + " '" + KEL_CAPTURE_PROGRAM + "' " + arguments;
}

// Runs it with standard output and error into one pipe.
CommandOutcome Capture(const std::string& arguments, const std::string& videoDriver = "offscreen",
                       const std::string& data = DATA_FOLDER, const std::string& environment = "env")
{
    return RunCommand(CaptureCommand(arguments, videoDriver, data, environment) + " 2>&1");
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

std::uint32_t U32At(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// A finished 16-bit stereo WAV file holding exactly `frames` frames of the
// show at 44100 Hz (735 sample frames each).
void ExpectCompleteWav(const fs::path& path, long frames)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(bytes.size() - 44, std::size_t(frames) * 735u * 4u);
}

// The frame pictures in the folder, each of which must read back whole.
int ReadablePictures(const fs::path& dir)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".png")
            continue;
        platform::RgbImage picture;
        EXPECT_TRUE(platform::ReadPng(entry.path().string(), &picture)) << entry.path();
        EXPECT_EQ(picture.width, 640);
        ++count;
    }
    return count;
}

}  // namespace

TEST(Capture, KeepsEveryKthFrameAndTheSoundOfEveryFrameDrawn)
{
    TempFolder dir{"kelcapture"};
    const CommandOutcome run = Capture("--out '" + dir.Path().string() + "' --frames 30 --every 7 --video");
    ASSERT_EQ(run.code, 0) << run.output;
    // Not on a terminal: the scene lines and nothing else (no progress line).
    EXPECT_EQ(run.output, "scene 1 begins at frame 0\n");

    for (int frame = 0; frame < 30; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", frame);
        EXPECT_EQ(fs::exists(dir.Path() / name), frame % 7 == 0) << name;
    }
    // Half a second of 16-bit stereo at 44100 Hz after the 44-byte header.
    EXPECT_EQ(fs::file_size(dir.Path() / "sound.wav"), 44u + 22050u * 4u);
    ExpectCompleteWav(dir.Path() / "sound.wav", 30);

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
        "--out /tmp/never --frames 10 --renderer voodoo",
        "--out /tmp/never --frames 10 --display 16",
        "--out /tmp/never --frames 10 --display",
        "--out /tmp/never --frames 10 --colour red",
    };
    for (const char* arguments : cases) {
        const CommandOutcome run = Capture(arguments);
        EXPECT_EQ(run.code, 2) << arguments;
        EXPECT_NE(run.output.find("usage: kelcapture"), std::string::npos) << arguments;
    }
}

// --help is an answer, not a mistake: the usage on standard output, exit 0.
TEST(Capture, HelpGivesTheUsage)
{
    const CommandOutcome help = RunCommand(CaptureCommand("--help"));
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.output.rfind("usage: kelcapture --out DIR", 0), 0u) << help.output;
}

// A model file that gives the show less than it needs ends the capture
// through the error box, with the show's own message and code. A music module
// that cannot be loaded stops it before it starts, leaving nothing behind:
// without the music's marks the show would never leave its first scene.
TEST(Capture, RefusesDataTheShowCannotPlay)
{
    TempFolder dir{"kelcapture"};
    const std::string out = "--out '" + dir.Path().string() + "' --frames 5";

    DataFolderCopy noStation(DATA_FOLDER);
    noStation.Remove("mir.3ds");
    const CommandOutcome missing = Capture(out, "offscreen", noStation.Path().string());
    EXPECT_EQ(missing.code, 27);
    EXPECT_EQ(missing.output, "Quorin Error: Missing or damaged model file : mir.3ds\n");

    DataFolderCopy cutMusic(DATA_FOLDER);
    std::ifstream music(DATA_FOLDER + "/fast.xm", std::ios::binary);
    std::vector<char> start(5000);
    music.read(start.data(), std::streamsize(start.size()));
    cutMusic.Replace("fast.xm", start);
    const CommandOutcome silent = Capture(out, "offscreen", cutMusic.Path().string());
    EXPECT_EQ(silent.code, 1);
    EXPECT_EQ(silent.output, "kelcapture: cannot load the music module fast.xm: without its marks the show would never "
                          "leave its first scene\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "sound.wav"));
    EXPECT_EQ(ReadablePictures(dir.Path()), 0);
}

// Started from a desktop session, where boxes can be drawn, and left to run:
// a missing file still ends it at once with its message and code, on
// standard error only, whether it draws off screen or on the desktop's driver.
TEST(Capture, ARefusalOnADesktopWaitsForNobody)
{
    XServer desktop{640, 480};
    ASSERT_TRUE(desktop.Running()) << "no X server";
    TempFolder dir{"kelcapture"};
    DataFolderCopy noStation(DATA_FOLDER);
    noStation.Remove("mir.3ds");
    const std::string environment = "timeout 60 env -u " + std::string(platform::MESSAGE_BOXES_VARIABLE) +
                                    " DISPLAY=" + desktop.Name();
    for (const char* driver : {"offscreen", "x11"}) {
        const auto start = std::chrono::steady_clock::now();
        const CommandOutcome run =
            Capture("--out '" + dir.Path().string() + "' --frames 5", driver, noStation.Path().string(), environment);
        EXPECT_EQ(run.code, 27) << driver << ": " << run.output;
        EXPECT_EQ(run.output, "Quorin Error: Missing or damaged model file : mir.3ds\n") << driver;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << driver;
    }
}

// The first frame is the logo's first one: by default the demo's own
// renderer draws it, headless through EGL. Where no OpenGL context can be had
// the software renderer draws instead and one line says so, unless the
// demo's renderer was asked for by name.
TEST(Capture, WithoutOpenGLTheSoftwareRendererDrawsAndSaysSo)
{
    TempFolder dir{"kelcapture"};
    const std::string out = "--out '" + dir.Path().string() + "' --frames 2";
    const CommandOutcome fallback = Capture(out, "dummy");
    ASSERT_EQ(fallback.code, 0) << fallback.output;
    EXPECT_EQ(fallback.output, "kelcapture: no OpenGL context here: the software renderer draws the show\n"
                            "scene 1 begins at frame 0\n");
    EXPECT_EQ(ReadablePictures(dir.Path()), 2);

    const CommandOutcome asked = Capture(out + " --renderer direct3d", "dummy");
    EXPECT_EQ(asked.code, 1);
    EXPECT_EQ(asked.output, "kelcapture: the direct3d renderer needs an OpenGL context, and none can be had here\n");
    const CommandOutcome glide = Capture(out + " --renderer glide", "dummy");
    EXPECT_EQ(glide.code, 1);
    EXPECT_EQ(glide.output, "kelcapture: the glide renderer needs an OpenGL context, and none can be had here\n");
}

// The Glide renderer draws the show as the demo's renderer does, within the
// tolerance of the standard scene's pictures: the opening scene, over the
// background picture, with its lit, textured letters and halos.
TEST(Capture, TheGlideRendererDrawsTheShowAsTheDemosRendererDoes)
{
    TempFolder dir{"kelcapture"};
    const fs::path glide = dir.Path() / "glide", direct3D = dir.Path() / "direct3d";
    const std::string frames = " --frames 241 --every 60";
    const CommandOutcome glideRun = Capture("--out '" + glide.string() + "' --renderer glide" + frames);
    ASSERT_EQ(glideRun.code, 0) << glideRun.output;
    ASSERT_EQ(Capture("--out '" + direct3D.string() + "' --renderer direct3d" + frames).code, 0);
    for (int frame = 0; frame <= 240; frame += 60) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", frame);
        platform::RgbImage fromGlide, fromDirect3D;
        ASSERT_TRUE(platform::ReadPng((glide / name).string(), &fromGlide)) << name;
        ASSERT_TRUE(platform::ReadPng((direct3D / name).string(), &fromDirect3D)) << name;
        const FrameDifference d = CompareFrames(fromGlide, fromDirect3D);
        EXPECT_LT(d.meanLevels, GLIDE_MEAN_LEVELS) << name;
        EXPECT_LT(d.farShare, GLIDE_FAR_SHARE) << name;
    }
}

// The layout of the display shows in the pictures: on 5:5:5 (the default)
// every channel of every pixel is a widened 5-bit value, on 5:6:5 green has
// 6 bits and some pixels show it.
TEST(Capture, TheDisplayLayoutCanBeAskedFor)
{
    auto greensOfSixBits = [](const fs::path& picture) {
        platform::RgbImage image;
        EXPECT_TRUE(platform::ReadPng(picture.string(), &image));
        int sixBits = 0, otherChannels = 0;
        auto fiveBits = [](int v) { return v == (((v >> 3) << 3) | (v >> 5)); };
        for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
            sixBits += !fiveBits(image.rgb[i + 1]);
            otherChannels += !fiveBits(image.rgb[i]) + !fiveBits(image.rgb[i + 2]);
        }
        EXPECT_EQ(otherChannels, 0);
        return sixBits;
    };
    TempFolder dir{"kelcapture"};
    ASSERT_EQ(Capture("--out '" + dir.Path().string() + "' --frames 1").code, 0);
    EXPECT_EQ(greensOfSixBits(dir.Path() / "frame-00000.png"), 0);
    ASSERT_EQ(Capture("--out '" + dir.Path().string() + "' --frames 1 --display 565").code, 0);
    EXPECT_GT(greensOfSixBits(dir.Path() / "frame-00000.png"), 1000);
}

// On a terminal, one line rewritten in place with the frame, the scene, the
// rate and the time left.
TEST(Capture, ShowsItsProgressOnATerminal)
{
    TempFolder dir{"kelcapture"};
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string command = CaptureCommand("--out '" + dir.Path().string() + "' --frames 40");
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(terminal, buffer, sizeof buffer)) > 0)  // ends with EIO once the program has gone
        shown.append(buffer, std::size_t(got));
    close(terminal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_NE(shown.find("scene 1 begins at frame 0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\rframe 1/40  scene 1"), std::string::npos) << shown;
    // The last figures stay on the line.
    const std::size_t last = shown.rfind("\rframe 40/40  scene 1  ");
    ASSERT_NE(last, std::string::npos) << shown;
    EXPECT_NE(shown.find(" fps  0:00 left", last), std::string::npos) << shown;
}

// SIGINT and SIGTERM end the capture with the files of the frames drawn so
// far complete: every picture readable, the WAV's sizes written and holding
// the sound of exactly those frames.
class CaptureStopped : public testing::TestWithParam<int> {};

TEST_P(CaptureStopped, BySignalWithItsFilesComplete)
{
    TempFolder dir{"kelcapture"};
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        const std::string command = CaptureCommand("--out '" + dir.Path().string() + "' --frames 100000 --every 20");
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    // Well into the show: a few pictures written.
    for (int wait = 0; wait < 600 && !fs::exists(dir.Path() / "frame-00060.png"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(dir.Path() / "frame-00060.png"));
    kill(child, GetParam());
    std::string said;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, std::size_t(got));
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam()) << said;

    long frames = 0;
    const std::size_t at = said.find(" after ");
    ASSERT_NE(at, std::string::npos) << said;
    frames = std::strtol(said.c_str() + at + 7, nullptr, 10);
    EXPECT_GT(frames, 60);
    ExpectCompleteWav(dir.Path() / "sound.wav", frames);
    EXPECT_EQ(ReadablePictures(dir.Path()), int((frames + 19) / 20));
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureStopped, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "Interrupt" : "Terminate"); });
