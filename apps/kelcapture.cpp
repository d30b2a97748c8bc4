// kelcapture: plays the demo's show frame by frame, with the music advanced by
// exactly one frame's worth (1/60 s) per frame, and writes the frames as PNG
// pictures and the sound as a WAV file. Synchronisation points therefore fall
// on exact frames, and the same show gives the same files on any machine.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "engine/render/direct3d/Direct3DRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "platform/PngFile.h"
#include "platform/Sound.h"
#include "tools/Globals.h"

extern char** environ;

namespace {

constexpr int FRAMES_PER_SECOND = LockStepMusic::FRAMES_PER_SECOND;

struct Options {
    std::string out;
    long frames = 0;
    long every = 1;
    bool software = true;
    bool video = false;
};

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr,
                 "kelcapture: %s\n"
                 "usage: kelcapture --out DIR --frames N [--every K] [--renderer software|direct3d] [--video]\n",
                 problem);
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
        if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.frames = PositiveNumber(argv[++i], "--frames wants a positive number");
        } else if (arg == "--every" && hasValue) {
            options.every = PositiveNumber(argv[++i], "--every wants a positive number");
        } else if (arg == "--renderer" && hasValue) {
            const std::string name = argv[++i];
            if (name != "software" && name != "direct3d")
                Usage("--renderer is software or direct3d");
            options.software = name == "software";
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

// 16-bit stereo PCM in a RIFF WAVE file.
bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int rate)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    auto u32 = [&](std::uint32_t v) { std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; std::fwrite(b, 1, 4, file); };
    auto u16 = [&](std::uint16_t v) { std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)}; std::fwrite(b, 1, 2, file); };
    const std::uint32_t dataBytes = std::uint32_t(interleaved.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    for (float sample : interleaved) {
        const float clamped = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
        u16(std::uint16_t(std::int16_t(clamped * 32767.0f)));
    }
    return std::fclose(file) == 0;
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
    explicit CaptureHost(const Options& options) : options_(options) {}

    void SceneBegins(int scene, long frame) override
    {
        std::printf("scene %d begins at frame %ld\n", scene, frame);
        std::fflush(stdout);
    }

    bool FrameDrawn() override
    {
        if (frame_ % options_.every == 0)
            SaveFrame();
        music_.AdvanceOneFrame(true);
        ++frame_;
        kelApp.PumpMessage();
        return frame_ < options_.frames;
    }

    const std::vector<float>& Sound() const { return music_.Sound(); }

private:
    void SaveFrame()
    {
        const platform::RgbImage picture = platform::SurfacePicture(kelVideo.backBuffer);
        if (picture.width == 0)
            return;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05ld.png", frame_);
        const std::string path = options_.out + "/" + name;
        if (!platform::WritePng(path, picture)) {
            std::fprintf(stderr, "kelcapture: cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }

    const Options& options_;
    long frame_ = 0;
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
    const Options options = ParseOptions(argc, argv);
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error)
        Usage(("cannot make " + options.out).c_str());

    StartToolkitForRecording();

    CaptureHost host(options);
    // Never destroyed, as in the demo: the device goes with the process.
    static Renderer* renderer = nullptr;
    if (options.software)
        renderer = new SoftwareRenderer;
    else
        renderer = new Direct3DRenderer;
    DemoTimeline(renderer, host);

    const std::string wav = options.out + "/sound.wav";
    if (!WriteWav(wav, host.Sound(), platform::sound::DeviceRate())) {
        std::fprintf(stderr, "kelcapture: cannot write %s\n", wav.c_str());
        return 1;
    }
    if (options.video)
        MakeVideo(options);
    return 0;
}
