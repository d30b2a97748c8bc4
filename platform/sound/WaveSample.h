#pragma once
// Sound samples from WAV files and the voices that play them.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sound {

struct WaveSample {
    std::vector<float> frames;  // interleaved stereo, at the file's own rate
    bool loop = false;

    std::size_t FrameCount() const { return frames.size() / 2; }
    // Null when the file is missing, not a WAV file SDL can read, or empty.
    static std::shared_ptr<const WaveSample> Load(const char* fileName, bool loop);
};

// One channel playing a sample: the sample's frames are stepped through at
// the play rate, whatever rate the file was recorded at.
struct Voice {
    std::shared_ptr<const WaveSample> sample;  // null when the channel is free
    double position = 0.0;
    double step = 1.0;
    float left = 1.0f;
    float right = 1.0f;
    int priority = 0;
    std::uint64_t startedAt = 0;
    std::uint32_t id = 0;

    bool Busy() const { return sample != nullptr; }
    void Start(std::shared_ptr<const WaveSample> s, unsigned rate, int mixRate, int volume, int panning);
    // Adds the voice to `mix` (interleaved stereo) and frees the channel when
    // a non-looping sample has ended.
    void MixInto(float* mix, int frames);
};

}  // namespace platform::sound
