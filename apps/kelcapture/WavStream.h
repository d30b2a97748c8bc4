#pragma once
// The capture's sound as a 16-bit stereo PCM WAV file, written as it is
// mixed: nothing of it stays in memory. The header's two sizes are written
// when the stream finishes; until then the file is not a valid WAV.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

class WavStream {
public:
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;
    ~WavStream();

    // Creates the file with its header; false when it cannot be written.
    bool Open(const std::string& path, int rate);
    // Interleaved stereo samples from -1 to 1 (beyond is clipped). False when
    // the file cannot take them: a write failed, or the data would outgrow
    // the format's 32-bit sizes, in which case none of them is written.
    bool Append(std::span<const float> interleaved);
    // Writes the sizes and closes the file; false when that fails.
    bool Finish();

private:
    std::FILE* file_ = nullptr;
    std::uint64_t dataBytes_ = 0;
    std::vector<std::uint8_t> pcm_;  // one call's samples, reused
};
