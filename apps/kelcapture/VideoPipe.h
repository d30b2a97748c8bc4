#pragma once
// A video file written by Debian's ffmpeg from what the capture hands it
// through two pipes: the frames as raw 8-bit RGB on its standard input, the
// sound as interleaved stereo 32-bit floats on a second pipe (its descriptor
// 3). Both pipes are written as ffmpeg takes them, whichever it reads first,
// so neither can wait for the other. ffmpeg runs in a process group of its
// own: Ctrl-C on the terminal reaches the capture, which then ends the video
// properly by closing the pipes.
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "apps/kelcapture/CaptureOptions.h"
#include "platform/display/PngFile.h"

struct VideoFormat {
    int width = 640, height = 480;
    FrameRate rate;
    int soundRate = 44100;
    int crf = 18;
    bool lossless = false;
};

class VideoPipe {
public:
    VideoPipe() = default;
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;
    ~VideoPipe();

    // Starts ffmpeg on `file`; false, with the reason in `problem`, when it
    // cannot be started (no ffmpeg on the PATH).
    bool Open(const std::string& file, const VideoFormat& format, std::string* problem);
    // False once ffmpeg has stopped taking them.
    bool AddSound(std::span<const float> interleaved);
    bool AddFrame(const platform::RgbImage& frame);
    // Ends both streams and waits for ffmpeg to finish the file; false when
    // it failed.
    bool Finish();
    // ffmpeg's own words on why it stopped (the last line it wrote), once
    // Finish has waited for it; empty when it said nothing.
    std::string Complaint() const;
    // The file's size so far.
    std::uintmax_t FileBytes() const;

    // The ffmpeg command line for `file` (without the program's name).
    static std::vector<std::string> Arguments(const std::string& file, const VideoFormat& format);

private:
    // Writes `frame` (may be empty) and the waiting sound, whichever pipe
    // ffmpeg reads, until both are written or ffmpeg has gone.
    bool Drain(std::span<const std::uint8_t> frame);

    std::string file_;
    pid_t ffmpeg_ = -1;
    int frameFd_ = -1, soundFd_ = -1;
    int errorsFd_ = -1;  // what ffmpeg writes on its standard error
    std::vector<std::uint8_t> soundBytes_;  // waiting for the frame it goes with
    std::size_t soundSent_ = 0;
    bool broken_ = false;
};
