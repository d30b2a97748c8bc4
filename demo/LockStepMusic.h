#pragma once
#include <span>
#include <vector>

// The music advanced by exactly one frame's worth (1/60 s) per drawn frame, so
// that synchronisation points fall on exact frames whatever the machine. The
// rounding is carried from frame to frame so that no sample is lost.
class LockStepMusic {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    // Mixes the next frame's sound: interleaved stereo samples, valid until
    // the next call. Nothing is kept, so a long show holds no more memory
    // than a short one.
    std::span<const float> AdvanceOneFrame();

private:
    long frame_ = 0;
    long long mixedFrames_ = 0;
    std::vector<float> mixed_;
};

// Brings the toolkit up in the entry's order for a recorded show: the music is
// mixed only when a frame asks (no audio device is needed), and the engine's
// random sequence is seeded so that the explosions repeat exactly.
void StartToolkitForRecording();
