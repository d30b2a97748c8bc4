/*
 * Mixes the show's music by frame count instead of by real time, and starts the toolkit in that
 * lock-step mode.
 */
#include "demo/LockStepMusic.h"

#include <cstdlib>

#include "engine/math/Random.h"
#include "platform/sound/Sound.h"
#include "tools/Globals.h"

std::span<const float> LockStepMusic::AdvanceOneFrame()
{
    const int rate = platform::sound::DeviceRate();
    // Taken from the running total, not per frame: at 22050 Hz `due` goes 367, 735, so the frames
    // get 367 and then 368 samples.
    const long long due = (frame_ + 1) * (long long)rate / FRAMES_PER_SECOND;
    const int frames = int(due - mixedFrames_);
    mixed_.resize(std::size_t(frames) * 2);
    platform::sound::MixFrames(mixed_.data(), frames);
    mixedFrames_ = due;
    ++frame_;
    return mixed_;
}

void StartToolkitForRecording()
{
    SeedRandom(1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::sound::SetLockStep(true);

    kelApp.Init(0, nullptr);
    kelMusic.Start(1);
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
}
