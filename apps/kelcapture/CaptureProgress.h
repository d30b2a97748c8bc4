#pragma once
// The capture's progress as one line on the terminal, rewritten in place:
// frame, scene, frames per second, time left and the video's size so far.
// When standard error is not a terminal (a log, a pipe) nothing at all is
// written.
#include <chrono>

class CaptureProgress {
public:
    // `totalFrames` 0 while the capture's end is not known.
    explicit CaptureProgress(long totalFrames);

    void SetTotal(long totalFrames) { total_ = totalFrames; }
    // False when nothing is shown (standard error is no terminal).
    bool Shown() const { return shown_; }
    void SceneBegins(int scene) { scene_ = scene; }
    // `done` frames are drawn, and the video holds `bytes` (0: no video); the
    // line is redrawn a few times a second.
    void FrameDone(long done, unsigned long long bytes = 0);
    // Takes the line away, before other output goes to the terminal.
    void Clear();
    // The last figures, and the terminal's line left to what follows.
    void Finish(long done);

private:
    void Draw(long done);

    unsigned long long bytes_ = 0;
    bool shown_;
    long total_;
    int scene_ = 0;
    bool drawn_ = false;
    // Counted from the first frame: the set-up before it is no drawing.
    long firstFrame_ = -1;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};
