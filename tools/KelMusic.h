#pragma once
#include <atomic>
#include <cstdint>

#include "platform/sound/Sound.h"

// The global music object: one module looping in the background, the count of
// its synchronisation commands that the demo times its scenes by, and sound
// samples. Failures of the sound system are not examined, except for samples:
// without a device the music stays silent and the count does not move.
class KelMusic {
public:
    KelMusic() = default;
    ~KelMusic() { Stop(); }
    KelMusic(const KelMusic&) = delete;
    KelMusic& operator=(const KelMusic&) = delete;

    // noConfig 0 lets the sound system's set-up ask first; program entry passes 1.
    void Start(int noConfig);
    void PlayModule(const char* fileName);
    // Fades the current module out, then the new one in, by stepping the
    // volume through millions of calls.
    void ChangeModule(const char* fileName);
    // Runs at window destruction and again at exit, so it must stand a second call.
    void Stop();
    // A file that cannot be loaded ends the process (155).
    void LoadSample(const char* fileName);
    // index < sampleCount; a sample that cannot be played ends the process (155).
    void PlaySample(int index);

    static constexpr int kMaxSamples = 255;

    platform::sound::ModuleHandle module = 0;
    platform::sound::PlayHandle playHandle = 0;
    platform::sound::SampleHandle samples[kMaxSamples] = {};
    int sampleCount = 0;
    // Incremented by the music thread at each synchronisation command, read by the main thread.
    std::atomic<std::uint32_t> syncCount{0};
};

// The sync callback: counts on the global music object, ignores its arguments.
void MusicSync(unsigned syncInfo, unsigned position, unsigned row);
