#pragma once
/// @file
/// What the sound system's two halves share: the device and its mixer
/// (SoundDevice.cpp), and the modules, plays and samples (Sound.cpp).
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sound/ModuleStream.h"
#include "platform/sound/Sound.h"
#include "platform/sound/WaveSample.h"

namespace platform::sound {

/// The mixing rate until kOptionMixRate sets another, in Hz.
constexpr int kDefaultMixRate = 44100;
/// The mixing ahead of the listener until kOptionMixBufferLength sets another, in milliseconds.
constexpr int kDefaultBufferMs = 100;
/// The device is fed in small pieces whatever the buffer option says, so that
/// sync commands reach the program close to when they are heard.
constexpr int kMaxDeviceFrames = 1024;
/// Modules that can play at once.
constexpr int kMaxPlays = 16;
/// Sample channels OpenChannels can open.
constexpr int kMaxChannels = 256;

/// One slot of a module playing; its PlayHandle is the slot's index + 1.
struct Play {
    ModuleStream* stream = nullptr;  ///< null when the slot is free
    bool loop = false;               ///< the song restarts when it ends
    SyncCallback callback = nullptr; ///< called for each sync command reached; null for none
    std::atomic<int> volume{64};     ///< 0 to 64; set without the device lock, read by the mixer
};

/// Everything the main thread and the mixer share. Fields other than the play
/// volumes change only while the device is locked (or closed).
struct SoundSystem {
    int mixRate = kDefaultMixRate;    ///< the rate asked of the device, in Hz (kOptionMixRate)
    int bufferMs = kDefaultBufferMs;  ///< milliseconds of mixing ahead asked of the device (kOptionMixBufferLength)

    bool audioUp = false;  ///< SDL's audio subsystem is ours to quit
    SDL_AudioDeviceID device = 0;  ///< SDL's audio device; 0 while closed
    int deviceRate = kDefaultMixRate;  ///< the rate the device took, in Hz (DeviceRate)
    bool lockStep = false;  ///< mixed only on request, never by the device
    /// On SDL's silent driver the music is mixed by the clock (MixByClock).
    bool byClock = false;
    std::chrono::steady_clock::time_point clockStart;  ///< when mixing by the clock began
    long long framesByClock = -1;  ///< frames mixed by the clock since clockStart; -1 until the first piece
    std::vector<float> unheard;    ///< where the music mixed by the clock goes, to be heard by no one

    std::vector<std::unique_ptr<ModuleStream>> modules;  ///< handle = index + 1
    std::array<Play, kMaxPlays> plays;                    ///< handle = index + 1
    std::vector<std::shared_ptr<const WaveSample>> samples;  ///< handle = index + 1
    std::vector<Voice> voices;  ///< the open channels
    int autoChannels = 0;       ///< the last ones of `voices`
    std::uint64_t voiceStarts = 0;  ///< sample plays started so far: the clock of Voice::startedAt
    std::uint32_t nextVoiceId = 0;  ///< the last SamplePlayHandle handed out (0 is skipped)

    std::vector<float> mix;          ///< the piece being mixed, interleaved stereo, before clamping
    std::vector<SyncPoint> reached;  ///< the sync commands the piece reaches, play by play
};

/// The one sound system of the process.
/// Never destroyed: the music object shuts the system down from its own
/// destructor at exit, after this file's statics could already be gone.
inline SoundSystem& System()
{
    static SoundSystem* system = new SoundSystem;
    return *system;
}

/// A line per call to the file named by KEL_SOUND_LOG, for tracing what the
/// program asked of the sound system. Nothing is written when it is unset.
inline void Trace(const char* format, ...)
{
    const char* path = std::getenv("KEL_SOUND_LOG");
    if (path == nullptr || *path == '\0') return;
    std::FILE* out = std::fopen(path, "a");
    if (out == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputc('\n', out);
    std::fclose(out);
}

/// Marks in the trace where the process exit begins, so that a trace shows
/// whether the sound system was shut down before it or only by the exit.
inline void TraceProcessExit()
{
    static bool registered = false;
    if (registered || std::getenv("KEL_SOUND_LOG") == nullptr) return;
    registered = std::atexit([] { Trace("Process exit"); }) == 0;
}

/// Holds the audio device's lock for its scope, keeping the mixer out; does
/// nothing while the device is closed.
class DeviceLock {
public:
    DeviceLock() : device_(System().device) { if (device_ != 0) SDL_LockAudioDevice(device_); }
    ~DeviceLock() { if (device_ != 0) SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

/// The slot a play handle names, whether a module plays in it or not; null for
/// 0 and for handles out of range.
inline Play* FindPlay(PlayHandle handle)
{
    if (handle == 0 || handle > PlayHandle(kMaxPlays)) return nullptr;
    return &System().plays[handle - 1];
}

}  // namespace platform::sound
