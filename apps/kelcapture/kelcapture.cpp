// kelcapture: plays the demo's show step by step, with the music advanced by
// exactly one step's worth (1/60 s) per step, and writes it straight into a
// video file through ffmpeg, or as PNG pictures and a WAV file, or both.
// Synchronisation points therefore fall on exact steps, and the same show
// gives the same frames on any machine.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/common/BackEnds.h"
#include "apps/common/ProgramVersion.h"
#include "apps/kelcapture/CaptureHost.h"
#include "apps/kelcapture/CaptureOptions.h"
#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "demo/DataFolder.h"
#include "platform/display/Display.h"
#include "platform/sound/Sound.h"
#include "platform/window/MessageBox.h"
#include "tools/Globals.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Usage(const std::string& problem)
{
    std::fprintf(stderr, "kelcapture: %s\n%s", problem.c_str(), CaptureUsage().c_str());
    std::exit(2);
}

[[noreturn]] void Refuse(const std::string& problem)
{
    std::fprintf(stderr, "kelcapture: %s\n", problem.c_str());
    std::exit(1);
}

// SIGINT and SIGTERM end the capture after the step being taken, with its
// files complete (ffmpeg finishes the video when its pipes close). Set after
// the toolkit is up, so that these take the place of the window layer's own
// (which would end the process on the next message pump with the files
// unfinished). A second signal ends the process at once.
volatile std::sig_atomic_t stopSignal = 0;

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

// A name given relative to where the program was started, made absolute
// before it moves into the data folder.
std::string FromHere(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.string();
}

// Into the data folder, which must hold every file the show reads: the one
// named, else the current one, else the installed show's.
void EnterDataFolder(const std::string& named)
{
    const std::string folder = ChooseDataFolder(named);
    if (chdir(folder.c_str()) != 0)
        Refuse("there is no data folder " + folder);
    const std::string missing = MissingShowFiles(".");
    if (!missing.empty())
        Refuse((named.empty() ? std::string("the current folder") : named) +
               " is not the show's data folder: it lacks " + missing + " (make data makes it in build/data)");
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv))
        return PrintVersion("kelcapture");
    // A batch job, often left running unattended: every error is said on
    // standard error with its exit code, and nothing waits for a click.
    platform::SetMessageBoxesEnabled(false);
    std::string problem;
    CaptureOptions options = ParseCaptureOptions(argc, argv, &problem);
    if (options.help) {
        std::fputs(CaptureUsage().c_str(), stdout);
        return 0;
    }
    if (!problem.empty())
        Usage(problem);
    options.out = FromHere(options.out);
    options.video = FromHere(options.video);
    EnterDataFolder(options.data);

    std::error_code error;
    if (!options.out.empty() && (fs::create_directories(options.out, error), error))
        Refuse("cannot make " + options.out);
    if (!options.video.empty() && !fs::is_directory(fs::path(options.video).parent_path()))
        Refuse("there is no folder " + fs::path(options.video).parent_path().string() + " for the video");
    if (!options.display.empty())
        setenv(platform::DISPLAY_FORMAT_VARIABLE, options.display.c_str(), 1);
    // A write to an ffmpeg that has gone is an error to report, not the end.
    signal(SIGPIPE, SIG_IGN);

    StartToolkitForRecording();
    CatchStopSignals();
    // Never destroyed, as in the demo: the device goes with the process.
    static Renderer* renderer = MakeBackEnd(options.renderer, "kelcapture", "the show");

    CaptureOutputs outputs;
    VideoPipe video;
    if (!options.video.empty()) {
        VideoFormat format;
        format.width = kelVideo.width * options.scale;
        format.height = kelVideo.height * options.scale;
        format.rate = options.rate;
        format.soundRate = platform::sound::DeviceRate();
        format.crf = options.crf;
        format.lossless = options.lossless;
        if (!video.Open(options.video, format, &problem))
            Refuse(problem);
        outputs.video = &video;
    }
    WavStream sound;
    if (!options.out.empty()) {
        outputs.soundPath = options.out + "/sound.wav";
        if (!sound.Open(outputs.soundPath, platform::sound::DeviceRate()))
            Refuse("cannot write " + outputs.soundPath);
        outputs.sound = &sound;
    }

    CaptureHost host(options, outputs, stopSignal);
    DemoTimeline(renderer, host);
    host.Finish();
    if (outputs.sound && !sound.Finish() && !host.Failed())
        host.Fail("cannot write " + outputs.soundPath);
    if (outputs.video && !video.Finish() && !host.Failed()) {
        const std::string complaint = video.Complaint();
        host.Fail("ffmpeg could not make " + options.video + (complaint.empty() ? "" : ": " + complaint));
    }
    if (host.Refused()) {
        // Nothing was captured: no empty files are left behind.
        fs::remove(outputs.soundPath, error);
        fs::remove(options.video, error);
        return 1;
    }
    if (host.Failed())
        return 1;
    if (stopSignal != 0) {
        std::fprintf(stderr, "kelcapture: stopped by %s after %ld steps of the show (%ld frames); what was written "
                     "holds them\n",
                     stopSignal == SIGINT ? "SIGINT" : "SIGTERM", host.StepsCaptured(), host.FramesMade());
        return 128 + stopSignal;
    }
    if (host.StepsCaptured() == 0)
        Refuse("nothing captured: the part asked for ends before it begins");
    return 0;
}
