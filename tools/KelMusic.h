#pragma once
/// @file
/// The toolkit's music and sound samples.
#include <atomic>
#include <cstdint>

#include "platform/sound/Sound.h"

/// The global music object: one module looping in the background, the count of
/// its synchronisation commands that the demo times its scenes by, and sound
/// samples. Failures of the sound system are not examined, except for samples:
/// without a device the music stays silent and the count does not move.
class KelMusic {
public:
    /// Silent until Start opens the sound system.
    KelMusic() = default;
    /// Stops the music and closes the sound system (Stop).
    ~KelMusic() { Stop(); }
    /// Not copied: there is one sound system and one global music object.
    KelMusic(const KelMusic&) = delete;
    /// Not assigned: there is one sound system and one global music object.
    KelMusic& operator=(const KelMusic&) = delete;

    /// Opens the sound system: 44.1 kHz mixing, background play, 32 channels of
    /// which the last is kept for samples.
    /// noConfig 0 lets the sound system's set-up ask first; program entry passes 1.
    void Start(int noConfig);
    /// Loads the module file and plays it looping, its synchronisation
    /// commands counted in syncCount.
    void PlayModule(const char* fileName);
    /// Fades the current module out, then the new one in, by stepping the
    /// volume through millions of calls.
    void ChangeModule(const char* fileName);
    /// Stops the background play and closes the sound system.
    /// Runs at window destruction and again at exit, so it must stand a second call.
    void Stop();
    /// Loads a sample file (WAV) as the next index, from 0. A file that cannot be
    /// loaded, or a full table, ends the process (155).
    void LoadSample(const char* fileName);
    /// Plays sample `index` once, at 22050 Hz and full volume, on the channel kept
    /// for samples.
    /// index < sampleCount; a sample that cannot be played ends the process (155).
    void PlaySample(int index);

    static constexpr int kMaxSamples = 255;  ///< samples the table holds

    platform::sound::ModuleHandle module = 0;      ///< the module loaded last, 0 before any
    platform::sound::PlayHandle playHandle = 0;    ///< the module's play, as the volume and stop calls take it
    platform::sound::SampleHandle samples[kMaxSamples] = {};  ///< the loaded samples, by index
    int sampleCount = 0;                           ///< samples loaded
    /// Incremented by the music thread at each synchronisation command, read by the main thread.
    std::atomic<std::uint32_t> syncCount{0};
};

/// The sync callback: counts on the global music object, ignores its arguments.
void MusicSync(unsigned syncInfo, unsigned position, unsigned row);
