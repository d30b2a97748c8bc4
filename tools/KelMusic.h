#pragma once
#include <atomic>
#include <cstdint>

// The global music object: module playback, synchronisation count, samples.
class KelMusic {
public:
    KelMusic() = default;
    ~KelMusic() { Stop(); }

    void Stop() {}

    void* module = nullptr;
    int sampleCount = 0;
    // Incremented by the music thread at each synchronisation command, read by the main thread.
    std::atomic<std::uint32_t> syncCount{0};
};
