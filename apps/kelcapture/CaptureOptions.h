#pragma once
// kelcapture's command line: where the show's data is, what to write (PNG
// frames, a video file, or both), at what size and rate, and which part of
// the show.
#include <string>

// A frame rate as a fraction, 60000/1001 for NTSC's.
struct FrameRate {
    long numerator = 60;
    long denominator = 1;
};

struct CaptureOptions {
    std::string data;    // the data folder; empty for the current one
    std::string out;     // a folder of PNG frames and sound.wav; empty for none
    long every = 1;      // only every K-th frame as a PNG
    std::string video;   // a video file, .mp4, .mkv or .webm; empty for none
    int crf = 18;        // the encoder's constant quality (lower is better)
    bool crfGiven = false;
    bool lossless = false;
    int scale = 1;       // each pixel N x N
    FrameRate rate;
    bool blend = false;  // a frame is the mean of the steps it covers
    // The part of the show: from a scene's first step or a time, to a
    // scene's last step, a time, or a number of steps; without an end, until
    // the music has played once through.
    int fromScene = 0, toScene = 0;  // 0: not asked
    double fromSeconds = -1.0, toSeconds = -1.0;
    long frames = 0;
    std::string renderer;  // a back-end's name; empty for the demo's own
    std::string display;   // "555", "565", or empty for the platform's choice
    bool help = false;
};

// The options, or the reason they are wrong (`problem` not empty).
CaptureOptions ParseCaptureOptions(int argc, const char* const* argv, std::string* problem);

std::string CaptureUsage();

// The video file's container by its extension, in any case: "mp4", "mkv",
// "webm", or empty for any other.
std::string VideoContainer(const std::string& file);
