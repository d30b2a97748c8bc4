// kelcapture from the data folder: the frames it keeps, the sound of exactly
// the frames drawn, the scene lines, the video, its progress line, how it
// stops on a signal, the renderer it draws with, and its refusals.
#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return name;
}

struct VideoStreams {
    double pictureSeconds = 0, soundSeconds = 0;
};

// The two streams' durations, as ffprobe reads them.
VideoStreams Probe(const std::string& video)
{
    const CommandOutcome probe = RunCommand("ffprobe -v error -show_entries stream=codec_type,duration "
                                            "-of default=noprint_wrappers=1 '" + video + "'");
    VideoStreams streams;
    std::istringstream lines(probe.output);
    std::string type;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "codec_type")
            type = value;
        else if (key == "duration")
            (type == "video" ? streams.pictureSeconds : streams.soundSeconds) = std::atof(value.c_str());
    }
    return streams;
}

// The frames ffmpeg decodes from the file.
long DecodedFrames(const std::string& video)
{
    const CommandOutcome count = RunCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                            "stream=nb_read_frames -of csv=p=0 '" + video + "'");
    return std::atol(count.output.c_str());
}

// Frame `frame` of the video, decoded to 8-bit RGB through a PNG in `scratch`.
platform::RgbImage VideoFrame(const std::string& video, int frame, const fs::path& scratch)
{
    const std::string png = (scratch / ("decoded-" + std::to_string(frame) + ".png")).string();
    RunCommand("ffmpeg -v error -y -i '" + video + "' -vf 'select=eq(n\\," + std::to_string(frame) +
               ")' -vframes 1 -pix_fmt rgb24 '" + png + "'");
    platform::RgbImage picture;
    platform::ReadPng(png, &picture);
    fs::remove(png);
    return picture;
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
    const CommandOutcome run = Capture("--out '" + dir.Path().string() + "' --frames 30 --every 7");
    ASSERT_EQ(run.code, 0) << run.output;
    // Not on a terminal: the scene lines and nothing else (no progress line).
    EXPECT_EQ(run.output, "scene 1 begins at frame 0\n");

    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(fs::exists(dir.Path() / FrameName(frame)), frame % 7 == 0) << frame;
    // Half a second of 16-bit stereo at 44100 Hz after the 44-byte header.
    EXPECT_EQ(fs::file_size(dir.Path() / "sound.wav"), 44u + 22050u * 4u);
    ExpectCompleteWav(dir.Path() / "sound.wav", 30);
}

// Straight into a video: as many frames as steps, the sound as long as the
// pictures, and each frame of the video the picture of its step (lossless,
// so exactly), scene 2 at the frame the capture printed.
TEST(Capture, AVideoHoldsEveryStepWithItsSound)
{
    ASSERT_TRUE(HaveFfmpeg()) << "the project's set-up installs Debian's ffmpeg";
    TempFolder dir{"kelcapture"};
    const std::string video = (dir.Path() / "show.mp4").string();
    const CommandOutcome run = Capture("--video '" + video + "' --lossless --out '" + dir.Path().string() +
                                       "' --every 107 --to-scene 2");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "scene 1 begins at frame 0\nscene 2 begins at frame 321\n");

    // An MP4 in fragments has no frame count in its header: the frames are
    // counted as they decode. Both streams begin after the AAC encoder's
    // delay of 1024 samples, which keeps them in step.
    EXPECT_EQ(DecodedFrames(video), 481);  // scene 3 begins at step 481
    const VideoStreams streams = Probe(video);
    EXPECT_NEAR(streams.pictureSeconds, 481 / 60.0 + 1024 / 44100.0, 0.5 / 60);
    EXPECT_NEAR(streams.soundSeconds, streams.pictureSeconds, 1 / 60.0);
    for (int frame : {107, 214, 321}) {
        platform::RgbImage picture;
        ASSERT_TRUE(platform::ReadPng((dir.Path() / FrameName(frame)).string(), &picture));
        EXPECT_EQ(VideoFrame(video, frame, dir.Path()).rgb, picture.rgb) << frame;
    }
    // The logo moves in the first steps: a frame off would show.
    platform::RgbImage at107;
    ASSERT_TRUE(platform::ReadPng((dir.Path() / FrameName(107)).string(), &at107));
    EXPECT_NE(VideoFrame(video, 106, dir.Path()).rgb, at107.rgb);
}

// Each container with its codecs, at a constant quality.
TEST(Capture, EachContainerPlays)
{
    ASSERT_TRUE(HaveFfmpeg());
    TempFolder dir{"kelcapture"};
    for (const char* name : {"show.mp4", "show.mkv", "show.webm"}) {
        const std::string video = (dir.Path() / name).string();
        const CommandOutcome run = Capture("--video '" + video + "' --crf 30 --frames 12");
        ASSERT_EQ(run.code, 0) << name << ": " << run.output;
        EXPECT_EQ(DecodedFrames(video), 12) << name;
    }
}

// Whole pixels, each N x N: the pictures of a capture at twice the size are
// the ones at their own size, enlarged.
TEST(Capture, ScaleEnlargesByWholePixels)
{
    TempFolder one{"kelcapture"}, two{"kelcapture"};
    ASSERT_EQ(Capture("--out '" + one.Path().string() + "' --frames 2").code, 0);
    ASSERT_EQ(Capture("--out '" + two.Path().string() + "' --frames 2 --scale 2").code, 0);
    platform::RgbImage small, large;
    ASSERT_TRUE(platform::ReadPng((one.Path() / FrameName(1)).string(), &small));
    ASSERT_TRUE(platform::ReadPng((two.Path() / FrameName(1)).string(), &large));
    ASSERT_EQ(large.width, 1280);
    ASSERT_EQ(large.height, 960);
    long differ = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            for (int c = 0; c < 3; ++c)
                differ += large.rgb[(std::size_t(y) * 1280 + x) * 3 + c] !=
                          small.rgb[(std::size_t(y / 2) * 640 + x / 2) * 3 + c];
    EXPECT_EQ(differ, 0);
}

// Other rates: a frame is the last step it covers, or their mean; for a rate
// that does not divide 60, the step nearest its time. The sound stays whole.
TEST(Capture, OtherRatesPickOrBlendTheShowsSteps)
{
    TempFolder steps{"kelcapture"};
    ASSERT_EQ(Capture("--out '" + steps.Path().string() + "' --frames 12").code, 0);
    auto step = [&](int n) {
        platform::RgbImage picture;
        EXPECT_TRUE(platform::ReadPng((steps.Path() / FrameName(n)).string(), &picture));
        return picture;
    };
    auto framesOf = [](const fs::path& dir) {
        int count = 0;
        while (fs::exists(dir / FrameName(count)))
            ++count;
        return count;
    };
    const struct {
        const char* options;
        int frames;
        std::vector<int> stepOfFrame;  // frame i shows this step
    } rates[] = {
        {"--fps 30", 6, {1, 3, 5, 7, 9, 11}},
        {"--fps 20", 4, {2, 5, 8, 11}},
        {"--fps 50", 10, {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}},
        {"--fps 60000/1001", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& rate : rates) {
        TempFolder dir{"kelcapture"};
        ASSERT_EQ(Capture("--out '" + dir.Path().string() + "' --frames 12 " + rate.options).code, 0) << rate.options;
        EXPECT_EQ(framesOf(dir.Path()), rate.frames) << rate.options;
        for (int frame = 0; frame < rate.frames; ++frame) {
            platform::RgbImage picture;
            ASSERT_TRUE(platform::ReadPng((dir.Path() / FrameName(frame)).string(), &picture));
            EXPECT_EQ(picture.rgb, step(rate.stepOfFrame[std::size_t(frame)]).rgb) << rate.options << " " << frame;
        }
        ExpectCompleteWav(dir.Path() / "sound.wav", 12);
    }

    TempFolder blended{"kelcapture"};
    ASSERT_EQ(Capture("--out '" + blended.Path().string() + "' --frames 12 --fps 30 --blend").code, 0);
    for (int frame = 0; frame < 6; ++frame) {
        platform::RgbImage picture;
        ASSERT_TRUE(platform::ReadPng((blended.Path() / FrameName(frame)).string(), &picture));
        const platform::RgbImage a = step(2 * frame), b = step(2 * frame + 1);
        long wrong = 0;
        for (std::size_t i = 0; i < picture.rgb.size(); ++i)
            wrong += picture.rgb[i] != (a.rgb[i] + b.rgb[i] + 1) / 2;
        EXPECT_EQ(wrong, 0) << frame;
    }
}

// A part of the show: from a scene to a scene, from a time to a time, and
// by default to the end of the music's first play.
TEST(Capture, APartOfTheShow)
{
    TempFolder scene{"kelcapture"};
    const CommandOutcome sceneTwo =
        Capture("--out '" + scene.Path().string() + "' --every 1000 --from-scene 2 --to-scene 2");
    ASSERT_EQ(sceneTwo.code, 0) << sceneTwo.output;
    EXPECT_EQ(sceneTwo.output, "scene 2 begins at frame 0\n");
    ExpectCompleteWav(scene.Path() / "sound.wav", 160);  // the ships fly 160 steps

    TempFolder seconds{"kelcapture"};
    const CommandOutcome part = Capture("--out '" + seconds.Path().string() + "' --every 1000 --from 1 --to 1.5");
    ASSERT_EQ(part.code, 0) << part.output;
    EXPECT_EQ(part.output, "");
    ExpectCompleteWav(seconds.Path() / "sound.wav", 30);

    // The generated module plays 8320 steps once through.
    TempFolder end{"kelcapture"};
    const CommandOutcome toTheEnd = Capture("--out '" + end.Path().string() + "' --every 1000 --from 137");
    ASSERT_EQ(toTheEnd.code, 0) << toTheEnd.output;
    ExpectCompleteWav(end.Path() / "sound.wav", 8320 - 137 * 60);

    const CommandOutcome nothing = Capture("--out '" + end.Path().string() + "' --from 200");
    EXPECT_EQ(nothing.code, 1);
    EXPECT_EQ(nothing.output, "kelcapture: nothing captured: the part asked for ends before it begins\n");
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
        "--video /tmp/never/show.avi",
        "--video /tmp/never/show.mp4 --crf 52",
        "--video /tmp/never/show.mp4 --crf 20 --lossless",
        "--out /tmp/never --fps 0",
        "--out /tmp/never --fps 61",
        "--out /tmp/never --fps 50 --blend",
        "--out /tmp/never --scale 9",
        "--out /tmp/never --from-scene 11",
        "--out /tmp/never --from 5 --to 4",
        "--out /tmp/never --to 5 --frames 3",
        "--out /tmp/never --from-scene 3 --to-scene 2",
    };
    for (const char* arguments : cases) {
        const CommandOutcome run = Capture(arguments);
        EXPECT_EQ(run.code, 2) << arguments;
        EXPECT_NE(run.output.find("usage: kelcapture"), std::string::npos) << arguments;
    }
}

// From anywhere with --data; a folder that is not the show's is named with
// what it lacks; a video needs ffmpeg.
TEST(Capture, TheDataFolderAndFfmpegAreCheckedFirst)
{
    TempFolder dir{"kelcapture"}, empty{"kelcapture"};
    const CommandOutcome elsewhere = RunCommand("cd '" + dir.Path().string() + "' && '" + KEL_CAPTURE_PROGRAM +
                                                "' --data '" + DATA_FOLDER + "' --out frames --frames 1 2>&1");
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.output;
    EXPECT_TRUE(fs::exists(dir.Path() / "frames" / FrameName(0)));

    const CommandOutcome notData = Capture("--data '" + empty.Path().string() + "' --out '" + dir.Path().string() + "'");
    EXPECT_EQ(notData.code, 1);
    EXPECT_EQ(notData.output, "kelcapture: " + empty.Path().string() +
                                  " is not the show's data folder: it lacks boulemap.ase, nuage.ase, Lune.ase, "
                                  "mir.3ds, quorin.3ds, dorne.3ds, velt.3ds, marrowin.3ds, ostrakon.3ds, fast.xm, "
                                  "ciel1b.bmp (make data makes it in build/data)\n");

    const CommandOutcome noFfmpeg =
        Capture("--video '" + (dir.Path() / "show.mp4").string() + "'", "offscreen", DATA_FOLDER, "env PATH=/nowhere");
    EXPECT_EQ(noFfmpeg.code, 1);
    EXPECT_EQ(noFfmpeg.output, "kelcapture: --video needs ffmpeg, and there is none on the PATH (Debian's package "
                               "ffmpeg: sudo apt-get install ffmpeg)\n");
}

// --help is an answer, not a mistake: the usage on standard output, exit 0.
TEST(Capture, HelpGivesTheUsage)
{
    const CommandOutcome help = RunCommand(CaptureCommand("--help"));
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.output.rfind("usage: kelcapture [--data DIR]", 0), 0u) << help.output;
}

// A model file that gives the show less than it needs ends the capture
// through the error box, with the show's own message and code. A music module
// that cannot be loaded stops it before it starts, leaving nothing behind:
// without the music's marks the show would never leave its first scene.
TEST(Capture, RefusesDataTheShowCannotPlay)
{
    TempFolder dir{"kelcapture"};
    const std::string out = "--out '" + dir.Path().string() + "' --frames 5";

    DataFolderCopy damagedStation(DATA_FOLDER);
    damagedStation.Replace("mir.3ds", std::vector<char>(64, 'x'));
    const CommandOutcome damaged = Capture(out, "offscreen", damagedStation.Path().string());
    EXPECT_EQ(damaged.code, 27);
    EXPECT_EQ(damaged.output, "Quorin Error: Missing or damaged model file : mir.3ds\n");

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
// a damaged file still ends it at once with its message and code, on
// standard error only, whether it draws off screen or on the desktop's driver.
TEST(Capture, ARefusalOnADesktopWaitsForNobody)
{
    XServer desktop{640, 480};
    ASSERT_TRUE(desktop.Running()) << "no X server";
    TempFolder dir{"kelcapture"};
    DataFolderCopy noStation(DATA_FOLDER);
    noStation.Replace("mir.3ds", std::vector<char>(64, 'x'));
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

// Ctrl-C during a video: ffmpeg finishes the file, which plays the frames
// made so far.
TEST(Capture, InterruptedAVideoStillPlays)
{
    ASSERT_TRUE(HaveFfmpeg());
    TempFolder dir{"kelcapture"};
    const std::string video = (dir.Path() / "show.mp4").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string command = CaptureCommand("--video '" + video + "' --frames 100000") + " 2>/dev/null";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A second of the show in the file, then the key.
    for (int wait = 0; wait < 600 && (!fs::exists(video) || fs::file_size(video) < 100000); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_GT(DecodedFrames(video), 30);
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureStopped, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "Interrupt" : "Terminate"); });

namespace {

// The programs `parent` has started and not yet waited for.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;)
        children.push_back(child);
    return children;
}

// The frame pictures in the folder, whole or being written.
long PicturesIn(const fs::path& dir)
{
    long count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        count += entry.path().extension() == ".png";
    return count;
}

// Starts the capture with `arguments` in a child whose file size limit is
// `fileBytes` (0: none), with the signal for a file past it ignored, so that
// a write past it fails as one onto a full disk does. Its output into `said`.
pid_t StartCapture(const std::string& arguments, const fs::path& said, long fileBytes = 0)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (fileBytes > 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fileBytes), rlim_t(fileBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::string command = CaptureCommand(arguments) + " >'" + said.string() + "' 2>&1";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

constexpr long FRAMES_A_SECOND = 60;

}  // namespace

// The capture and its encoder killed together (the machine's power, a session
// whose processes are all killed, an out-of-memory kill): the video written so
// far plays up to about its last second, in each container.
class CaptureCutShort : public testing::TestWithParam<const char*> {};

TEST_P(CaptureCutShort, KilledWithItsEncoderTheVideoPlaysToAboutItsLastSecond)
{
    ASSERT_TRUE(HaveFfmpeg());
    TempFolder dir{"kelcapture"};
    const fs::path frames = dir.Path() / "frames";
    fs::create_directories(frames);
    const std::string video = (dir.Path() / (std::string("show.") + GetParam())).string();
    const pid_t capture =
        StartCapture("--out '" + frames.string() + "' --video '" + video + "' --frames 100000", dir.Path() / "said");
    ASSERT_GT(capture, 0);
    // Some seconds of the show handed to the encoder.
    for (int wait = 0; wait < 2400 && !fs::exists(frames / FrameName(240)); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(frames / FrameName(240))) << ReadText(dir.Path() / "said");
    const std::vector<pid_t> encoder = ChildrenOf(capture);
    ASSERT_EQ(encoder.size(), 1u);
    kill(encoder[0], SIGKILL);
    kill(capture, SIGKILL);
    ASSERT_EQ(waitpid(capture, nullptr, 0), capture);
    // The encoder is the capture's child: gone with it, it is the system's to reap.
    for (int wait = 0; wait < 100 && kill(encoder[0], 0) == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const long captured = PicturesIn(frames);
    const long plays = DecodedFrames(video);
    EXPECT_LE(plays, captured);
    EXPECT_GE(plays, captured - FRAMES_A_SECOND) << "of " << captured << " frames captured";
}

INSTANTIATE_TEST_SUITE_P(Containers, CaptureCutShort, testing::Values("mp4", "mkv", "webm"));

// A disk that fills up (here a file size limit): one line that says so and
// how many frames the video took, exit 1, and the video up to about those
// frames plays.
TEST(Capture, AFullDiskLeavesAVideoThatPlays)
{
    ASSERT_TRUE(HaveFfmpeg());
    TempFolder dir{"kelcapture"};
    const std::string video = (dir.Path() / "show.mp4").string();
    // Room for some seconds of the show.
    const pid_t capture = StartCapture("--video '" + video + "' --frames 100000", dir.Path() / "said", 1 << 20);
    ASSERT_GT(capture, 0);
    int status = 0;
    ASSERT_EQ(waitpid(capture, &status, 0), capture);
    const std::string said = ReadText(dir.Path() / "said");
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    // Besides the scene lines of standard output, one line.
    std::istringstream lines(said);
    int others = 0;
    for (std::string line; std::getline(lines, line);)
        others += line.rfind("scene ", 0) != 0;
    EXPECT_EQ(others, 1) << said;
    const std::size_t line = said.find("kelcapture: ffmpeg stopped taking the ");
    ASSERT_NE(line, std::string::npos) << said;
    EXPECT_NE(said.find("File too large", line), std::string::npos) << said;
    const std::size_t after = said.find(" after ", line);
    ASSERT_NE(after, std::string::npos) << said;
    const long captured = std::strtol(said.c_str() + after + 7, nullptr, 10);

    const long plays = DecodedFrames(video);
    EXPECT_GT(plays, FRAMES_A_SECOND);
    EXPECT_LE(plays, captured);
    EXPECT_GE(plays, captured - FRAMES_A_SECOND) << "of " << captured << " frames captured";
}
