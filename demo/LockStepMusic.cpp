#include "demo/LockStepMusic.h"

#include "platform/Sound.h"

void LockStepMusic::AdvanceOneFrame(bool keep)
{
    const int rate = platform::sound::DeviceRate();
    const long long due = (frame_ + 1) * (long long)rate / FRAMES_PER_SECOND;
    const int frames = int(due - mixedFrames_);
    std::vector<float>& into = keep ? sound_ : scratch_;
    const std::size_t start = keep ? sound_.size() : 0;
    into.resize(start + std::size_t(frames) * 2);
    platform::sound::MixFrames(into.data() + start, frames);
    mixedFrames_ = due;
    ++frame_;
}
