#include "apps/kelcapture/VideoPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>


extern char** environ;

namespace {

// A megabyte of pipe each way, so that ffmpeg and the capture wait on each
// other less often.
constexpr int PIPE_BYTES = 1 << 20;

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Matroska and WebM are written as they stream, a cluster at a time: a
// cluster of at most a quarter of a second is all a capture cut short can lose.
const std::vector<std::string> STREAMED_CLUSTERS = {"-cluster_time_limit", "250"};

}  // namespace

std::vector<std::string> VideoPipe::Arguments(const std::string& file, const VideoFormat& format)
{
    const std::string container = VideoContainer(file);
    // Both inputs are described in full, so that ffmpeg reads nothing ahead
    // to learn what they are: seconds of sound read ahead while the frames'
    // pipe is full would wait for ever.
    std::vector<std::string> args = {
        "-hide_banner", "-loglevel", "error", "-nostats", "-y",
        "-probesize", "32", "-analyzeduration", "0", "-f", "rawvideo", "-pix_fmt", "rgb24",
        "-video_size", std::to_string(format.width) + "x" + std::to_string(format.height),
        "-framerate", std::to_string(format.rate.numerator) + "/" + std::to_string(format.rate.denominator),
        "-i", "pipe:0",
        "-probesize", "32", "-analyzeduration", "0", "-f", "f32le", "-ar", std::to_string(format.soundRate),
        "-ac", "2", "-i", "pipe:3",
        "-map", "0:v", "-map", "1:a"};
    const std::string crf = std::to_string(format.crf);
    if (container == "webm") {
        // VP9: lossless in RGB, or constant quality; Opus sound.
        if (format.lossless)
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-lossless", "1", "-pix_fmt", "gbrp"});
        else
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-crf", crf, "-b:v", "0", "-pix_fmt", "yuv420p"});
        args.insert(args.end(), {"-row-mt", "1", "-deadline", "good", "-cpu-used", "4", "-c:a", "libopus", "-b:a",
                                 "160k"});
        args.insert(args.end(), STREAMED_CLUSTERS.begin(), STREAMED_CLUSTERS.end());
    } else {
        // H.264: lossless in RGB, or constant quality in the 4:2:0 every
        // player takes; AAC sound in MP4, FLAC in Matroska.
        if (format.lossless)
            args.insert(args.end(), {"-c:v", "libx264rgb", "-qp", "0", "-preset", "veryfast", "-pix_fmt", "rgb24"});
        else
            args.insert(args.end(), {"-c:v", "libx264", "-crf", crf, "-preset", "veryfast", "-pix_fmt", "yuv420p"});
        if (container == "mkv") {
            args.insert(args.end(), {"-c:a", "flac"});
            args.insert(args.end(), STREAMED_CLUSTERS.begin(), STREAMED_CLUSTERS.end());
        } else {
            // An MP4 written whole gets its index only at its end: a capture
            // cut short (the power, a kill of both processes, a full disk)
            // would leave nothing that plays. Written in fragments of half a
            // second, each with its own index, all of it plays but the
            // fragment being written and the frames still in the encoder.
            args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k", "-movflags",
                                     "+frag_keyframe+empty_moov+default_base_moof", "-frag_duration", "500000"});
        }
    }
    // What the muxer has made goes to the file at once, not when its
    // buffer fills: seconds of a calm scene fit in that buffer.
    args.insert(args.end(), {"-flush_packets", "1"});
    args.push_back(file);
    return args;
}

bool VideoPipe::Open(const std::string& file, const VideoFormat& format, std::string* problem)
{
    file_ = file;
    int frames[2] = {-1, -1}, sound[2] = {-1, -1};
    if (pipe2(frames, O_CLOEXEC) != 0 || pipe2(sound, O_CLOEXEC) != 0) {
        *problem = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    fcntl(frames[1], F_SETPIPE_SZ, PIPE_BYTES);
    fcntl(sound[1], F_SETPIPE_SZ, PIPE_BYTES);

    std::vector<std::string> args = Arguments(file, format);
    args.insert(args.begin(), "ffmpeg");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, frames[0], 0);
    posix_spawn_file_actions_adddup2(&actions, sound[0], 3);
    // What ffmpeg says goes into memory (not onto a disk that may be full),
    // so that the capture can say it in its own one line.
    errorsFd_ = memfd_create("ffmpeg errors", MFD_CLOEXEC);
    if (errorsFd_ >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorsFd_, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(frames[0]);
    close(sound[0]);
    frameFd_ = frames[1];
    soundFd_ = sound[1];
    if (spawned != 0) {
        ffmpeg_ = -1;
        CloseFd(frameFd_);
        CloseFd(soundFd_);
        *problem = spawned == ENOENT ? "--video needs ffmpeg, and there is none on the PATH (Debian's package "
                                       "ffmpeg: sudo apt-get install ffmpeg)"
                                     : std::string("cannot start ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    fcntl(frameFd_, F_SETFL, O_NONBLOCK);
    fcntl(soundFd_, F_SETFL, O_NONBLOCK);
    return true;
}

VideoPipe::~VideoPipe()
{
    if (ffmpeg_ > 0)
        Finish();
    CloseFd(errorsFd_);
}

bool VideoPipe::Drain(std::span<const std::uint8_t> frame)
{
    // The frame is written from where it lies: it is whole in the pipe, or
    // ffmpeg has gone, before this returns.
    std::size_t frameSent = 0;
    while (!broken_ && (frameSent < frame.size() || soundSent_ < soundBytes_.size())) {
        pollfd fds[2];
        int count = 0;
        if (frameSent < frame.size())
            fds[count++] = {frameFd_, POLLOUT, 0};
        if (soundSent_ < soundBytes_.size())
            fds[count++] = {soundFd_, POLLOUT, 0};
        if (poll(fds, nfds_t(count), -1) < 0) {
            if (errno == EINTR)
                continue;
            broken_ = true;
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (!(fds[i].revents & (POLLOUT | POLLERR | POLLHUP)))
                continue;
            const bool isFrame = fds[i].fd == frameFd_;
            const std::uint8_t* bytes = isFrame ? frame.data() + frameSent : soundBytes_.data() + soundSent_;
            const std::size_t left = isFrame ? frame.size() - frameSent : soundBytes_.size() - soundSent_;
            const ssize_t wrote = write(fds[i].fd, bytes, left);
            if (wrote > 0)
                (isFrame ? frameSent : soundSent_) += std::size_t(wrote);
            else if (wrote < 0 && errno != EAGAIN && errno != EINTR)
                broken_ = true;  // ffmpeg has gone (EPIPE)
        }
    }
    if (soundSent_ == soundBytes_.size()) {
        soundBytes_.clear();
        soundSent_ = 0;
    }
    return !broken_;
}

bool VideoPipe::AddSound(std::span<const float> interleaved)
{
    if (broken_ || ffmpeg_ <= 0)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(interleaved.data());
    soundBytes_.insert(soundBytes_.end(), bytes, bytes + interleaved.size_bytes());
    return true;
}

bool VideoPipe::AddFrame(const platform::RgbImage& frame)
{
    if (broken_ || ffmpeg_ <= 0)
        return false;
    return Drain(frame.rgb);
}

bool VideoPipe::Finish()
{
    if (ffmpeg_ <= 0)
        return false;
    Drain({});
    CloseFd(frameFd_);
    CloseFd(soundFd_);
    int status = 0;
    while (waitpid(ffmpeg_, &status, 0) < 0 && errno == EINTR) {
    }
    ffmpeg_ = -1;
    return !broken_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string VideoPipe::Complaint() const
{
    if (errorsFd_ < 0)
        return {};
    std::string said;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = pread(errorsFd_, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        said.append(buffer, std::size_t(got));
        at += got;
    }
    // Its last line says what stopped it; the ones before, what led there.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' '))
        said.pop_back();
    return said.substr(said.find_last_of('\n') + 1);
}

std::uintmax_t VideoPipe::FileBytes() const
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file_, error);
    return error ? 0 : bytes;
}
