#pragma once
/// @file
/// Sound samples from WAV files and the voices that play them.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sound {

/// A WAV file decoded whole into float stereo; shared by every voice that plays it.
struct WaveSample {
    std::vector<float> frames;  ///< interleaved stereo, at the file's own rate
    bool loop = false;          ///< plays start again at the first frame when they reach the end

    /// Stereo frames held (half the floats).
    std::size_t FrameCount() const { return frames.size() / 2; }
    /// Null when the file is missing, not a WAV file SDL can read, or empty.
    static std::shared_ptr<const WaveSample> Load(const char* fileName, bool loop);
};

/// One channel playing a sample: the sample's frames are stepped through at
/// the play rate, whatever rate the file was recorded at.
struct Voice {
    std::shared_ptr<const WaveSample> sample;  ///< null when the channel is free
    double position = 0.0;                     ///< frame of the sample reached, with its fraction
    double step = 1.0;                         ///< frames of the sample per frame mixed
    float left = 1.0f;                         ///< gain of the left channel, volume and panning together
    float right = 1.0f;                        ///< gain of the right channel, volume and panning together
    int priority = 0;                          ///< the play's priority, for taking automatic channels
    std::uint64_t startedAt = 0;               ///< when the play started, counted in plays started
    std::uint32_t id = 0;                      ///< the play's SamplePlayHandle

    /// True while a sample plays on the channel.
    bool Busy() const { return sample != nullptr; }
    /// Plays `s` from its start at `rate` Hz on a mix of `mixRate` Hz; volume 0
    /// to 64 and panning -64 (left) to 64 (right) are clamped to their ranges.
    void Start(std::shared_ptr<const WaveSample> s, unsigned rate, int mixRate, int volume, int panning);
    /// Adds the voice to `mix` (interleaved stereo) and frees the channel when
    /// a non-looping sample has ended.
    void MixInto(float* mix, int frames);
};

}  // namespace platform::sound
