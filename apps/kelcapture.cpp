// kelcapture: plays the demo's show frame by frame, with the music advanced by
// exactly one frame's worth (1/60 s) per frame, and writes the frames as PNG
// pictures and the sound as a WAV file. Synchronisation points therefore fall
// on exact frames, and the same show gives the same files on any machine.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/CaptureProgress.h"
#include "apps/WavStream.h"
#include "apps/common/BackEnds.h"
#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "platform/display/Display.h"
#include "platform/display/PngFile.h"
#include "platform/sound/Sound.h"
#include "platform/window/MessageBox.h"
#include "tools/Globals.h"

extern char** environ;

namespace {

constexpr int FRAMES_PER_SECOND = LockStepMusic::FRAMES_PER_SECOND;

struct Options {
    std::string out;
    long frames = 0;
    long every = 1;
    std::string renderer;  // a back-end's name; empty for the demo's own
    std::string display;  // "555", "565", or empty for the platform's choice
    bool video = false;
};

constexpr const char* USAGE =
    "usage: kelcapture --out DIR --frames N [--every K] [--renderer direct3d|glide|software] "
    "[--display 555|565] [--video]\n";

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr, "kelcapture: %s\n%s", problem, USAGE);
    std::exit(2);
}

long PositiveNumber(const char* text, const char* what)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0)
        Usage(what);
    return value;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.frames = PositiveNumber(argv[++i], "--frames wants a positive number");
        } else if (arg == "--every" && hasValue) {
            options.every = PositiveNumber(argv[++i], "--every wants a positive number");
        } else if (arg == "--renderer" && hasValue) {
            options.renderer = argv[++i];
            if (!FindBackEnd(options.renderer))
                Usage(("--renderer is " + BackEndNames()).c_str());
        } else if (arg == "--display" && hasValue) {
            options.display = argv[++i];
            if (options.display != "555" && options.display != "565")
                Usage("--display is 555 or 565");
        } else if (arg == "--video") {
            options.video = true;
        } else {
            Usage(("unknown argument " + arg).c_str());
        }
    }
    if (options.out.empty() || options.frames == 0)
        Usage("--out and --frames are needed");
    return options;
}

// SIGINT and SIGTERM end the capture after the frame being drawn, with its
// files complete. Set after the toolkit is up, so that these take the place
// of the window layer's own (which would end the process on the next message
// pump with the sound unwritten). A second signal ends the process at once.
volatile sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Runs a program with its own argument list (no shell in between) and waits.
int RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class CaptureHost : public DemoHost {
public:
    CaptureHost(const Options& options, WavStream& sound, const std::string& soundPath)
        : options_(options), sound_(sound), soundPath_(soundPath), progress_(options.frames)
    {
    }

    // A capture without the music's marks would never leave its first scene.
    bool PlaysWithoutMusic(const char* fileName) override
    {
        Fail(std::string("cannot load the music module ") + fileName +
             ": without its marks the show would never leave its first scene");
        refused_ = true;
        return false;
    }

    void SceneBegins(int scene, long frame) override
    {
        progress_.SceneBegins(scene);
        progress_.Clear();
        std::printf("scene %d begins at frame %ld\n", scene, frame);
        std::fflush(stdout);
    }

    bool FrameDrawn() override
    {
        if (frame_ % options_.every == 0 && !SaveFrame())
            return false;
        if (!sound_.Append(music_.AdvanceOneFrame())) {
            Fail("cannot write " + soundPath_ + " (disk full, or past the 4 GB a WAV file holds)");
            return false;
        }
        ++frame_;
        progress_.FrameDone(frame_);
        kelApp.PumpMessage();
        return frame_ < options_.frames && stopSignal == 0;
    }

    // After the show: the progress line's last figures.
    void Finish() { progress_.Finish(frame_); }

    long FramesDrawn() const { return frame_; }
    bool Failed() const { return failed_; }
    bool Refused() const { return refused_; }

    void Fail(const std::string& problem)
    {
        progress_.Clear();
        std::fprintf(stderr, "kelcapture: %s\n", problem.c_str());
        failed_ = true;
    }

private:
    bool SaveFrame()
    {
        const platform::RgbImage picture = platform::SurfacePicture(kelVideo.backBuffer);
        if (picture.width == 0)
            return true;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05ld.png", frame_);
        const std::string path = options_.out + "/" + name;
        if (!platform::WritePng(path, picture)) {
            Fail("cannot write " + path);
            return false;
        }
        return true;
    }

    const Options& options_;
    WavStream& sound_;
    const std::string& soundPath_;
    CaptureProgress progress_;
    long frame_ = 0;
    bool failed_ = false;
    bool refused_ = false;
    LockStepMusic music_;
};

void MakeVideo(const Options& options)
{
    const std::string rate = std::to_string(FRAMES_PER_SECOND) + "/" + std::to_string(options.every);
    // A glob, since with --every the frame numbers step by K.
    const int status = RunProgram({"ffmpeg", "-loglevel", "error", "-y", "-framerate", rate, "-pattern_type",
                                   "glob", "-i", options.out + "/frame-*.png", "-i", options.out + "/sound.wav", "-c:v",
                                   "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                                   options.out + "/show.mp4"});
    if (status != 0)
        std::fprintf(stderr, "kelcapture: no video made (is Debian's ffmpeg installed?)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // A batch job, often left running unattended: every error is said on
    // standard error with its exit code, and nothing waits for a click.
    platform::SetMessageBoxesEnabled(false);
    const Options options = ParseOptions(argc, argv);
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error)
        Usage(("cannot make " + options.out).c_str());
    if (!options.display.empty())
        setenv(platform::DISPLAY_FORMAT_VARIABLE, options.display.c_str(), 1);

    StartToolkitForRecording();
    CatchStopSignals();
    // Never destroyed, as in the demo: the device goes with the process.
    static Renderer* renderer = MakeBackEnd(options.renderer, "kelcapture", "the show");

    const std::string soundPath = options.out + "/sound.wav";
    WavStream sound;
    if (!sound.Open(soundPath, platform::sound::DeviceRate())) {
        std::fprintf(stderr, "kelcapture: cannot write %s\n", soundPath.c_str());
        return 1;
    }
    CaptureHost host(options, sound, soundPath);
    DemoTimeline(renderer, host);
    if (host.Refused()) {
        // Nothing was captured: no empty sound file is left behind.
        sound.Finish();
        std::filesystem::remove(soundPath, error);
        return 1;
    }
    host.Finish();
    if (!sound.Finish() && !host.Failed())
        host.Fail("cannot write " + soundPath);
    if (host.Failed())
        return 1;
    if (stopSignal != 0) {
        std::fprintf(stderr, "kelcapture: stopped by %s after %ld frames; the pictures and %s hold them\n",
                     stopSignal == SIGINT ? "SIGINT" : "SIGTERM", host.FramesDrawn(), soundPath.c_str());
        return 128 + stopSignal;
    }
    if (options.video)
        MakeVideo(options);
    return 0;
}
