#pragma once
#include <vector>

// The music advanced by exactly one frame's worth (1/60 s) per drawn frame, so
// that synchronisation points fall on exact frames whatever the machine. The
// rounding is carried from frame to frame so that no sample is lost.
class LockStepMusic {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    // Mixes the next frame's sound; kept in Sound() when `keep` is true.
    void AdvanceOneFrame(bool keep);
    const std::vector<float>& Sound() const { return sound_; }

private:
    long frame_ = 0;
    long long mixedFrames_ = 0;
    std::vector<float> sound_;
    std::vector<float> scratch_;
};

// Brings the toolkit up in the entry's order for a recorded show: the music is
// mixed only when a frame asks (no audio device is needed), and the engine's
// random sequence is seeded so that the explosions repeat exactly.
void StartToolkitForRecording();
