#pragma once
// Our sound system: music modules (decoded and mixed by libopenmpt) and WAV
// samples, played in the background on SDL's audio device. The operations
// and their values follow what the music toolkit has always called: start-up
// with options, background play, channels with automatic effect channels, a
// looping module with a sync callback, music volume 0 to 64, WAV samples.
//
// Every operation is called from the main thread. The sync callback runs on
// the audio thread while it mixes: it must be quick and must never wait for
// the main thread (which may be waiting for the mixer at that moment).
#include <cstdint>

namespace platform::sound {

// Handles are small numbers; 0 means none (a failed load or play).
using ModuleHandle = std::uint32_t;
using PlayHandle = std::uint32_t;
using SampleHandle = std::uint32_t;
using SamplePlayHandle = std::uint32_t;

// (sync infobyte, order position, row) of a sync command that playback reached.
using SyncCallback = void (*)(unsigned syncInfo, unsigned position, unsigned row);

enum Option {
    kOptionMixRate = 1,       // Hz
    kOptionMixBufferLength = 3,  // milliseconds of mixing ahead of the listener
};

// PlaySample's channel for "any of the automatic effect channels".
constexpr unsigned kAutoChannel = 0xFFFF;

// Resets the options to their defaults (44100 Hz, 100 ms).
void Startup();
// False for an unknown option or a value out of range (the option is kept).
bool SetOption(int option, int value);
// The interactive set-up; there is nothing to ask on this platform.
bool Config();
// Opens the audio device (paused). Without a usable device it falls back to
// SDL's dummy driver, which keeps time in silence, and says so on stderr.
bool Init();
// Starts mixing; pollRate is accepted for compatibility (0 = default).
bool StartBackgroundPlay(int pollRate);
bool OpenChannels(int count);
// Reserves the last `count` open channels for samples played on kAutoChannel.
bool AllocAutoEffectChannels(int count);

// Loads a module file; 0 when it is missing, truncated or not a module.
ModuleHandle LoadModule(const char* fileName);
// How long the module plays once through, in seconds; 0 for an unknown module.
double ModuleDurationSeconds(ModuleHandle module);
// Plays from the start; loop != 0 restarts the song (at its restart position)
// when it ends. 0 for an unknown module.
PlayHandle PlayModule(ModuleHandle module, int loop);
// Sync commands are the XM effect W; the callback is called once per command
// as playback reaches its row, in channel order.
bool SetMusicSyncCallback(PlayHandle play, SyncCallback callback);
// 0 (silent) to 64 (full); cheap enough to call millions of times.
bool SetMusicVolume(PlayHandle play, int volume);
bool StopModule(PlayHandle play);

bool StopBackgroundPlay();
// Stops everything, frees every module and sample, closes the device.
// Harmless when nothing is open.
bool Close();

// Loads a WAV file (any layout SDL reads); 0 on failure.
SampleHandle LoadWaveSample(const char* fileName, int loop);
// Plays a sample at `rate` Hz, volume 0 to 64, panning -64 (left) to 64
// (right). 0 when the sample or channel is unknown or no channel is free.
SamplePlayHandle PlaySample(SampleHandle sample, unsigned channel, int priority, unsigned rate,
                            int volume, int panning);

// Lock-step playback for programs that make a recording rather than play
// live: once set (before StartBackgroundPlay), the device never runs by itself,
// and each MixFrames call mixes the next `frames` stereo frames on the calling
// thread into `out` (interleaved floats), firing the sync callbacks there.
// The mixing rate is DeviceRate().
void SetLockStep(bool on);
void MixFrames(float* out, int frames);
int DeviceRate();

// Diagnostics: the volume last set for a play (-1 for no such play) and the
// audio driver in use (empty when the device is closed).
int MusicVolume(PlayHandle play);
const char* DriverName();

}  // namespace platform::sound
