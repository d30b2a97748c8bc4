#pragma once
/// @file
/// Our sound system: music modules (decoded and mixed by libopenmpt) and WAV
/// samples, played in the background on SDL's audio device. The operations
/// and their values follow what the music toolkit has always called: start-up
/// with options, background play, channels with automatic effect channels, a
/// looping module with a sync callback, music volume 0 to 64, WAV samples.
///
/// Every operation is called from the main thread. The sync callback runs on
/// the audio thread while it mixes: it must be quick and must never wait for
/// the main thread (which may be waiting for the mixer at that moment).
#include <cstdint>

/// The sound system: music modules with their sync commands, WAV samples on
/// channels, and the audio device that mixes them (Sound.h is its interface).
namespace platform::sound {

/// @name Handles
/// Handles are small numbers; 0 means none (a failed load or play).
///@{
using ModuleHandle = std::uint32_t;      ///< a loaded module (LoadModule)
using PlayHandle = std::uint32_t;        ///< a module playing (PlayModule)
using SampleHandle = std::uint32_t;      ///< a loaded WAV sample (LoadWaveSample)
using SamplePlayHandle = std::uint32_t;  ///< a sample playing on a channel (PlaySample)
///@}

/// (sync infobyte, order position, row) of a sync command that playback reached.
using SyncCallback = void (*)(unsigned syncInfo, unsigned position, unsigned row);

/// The options of SetOption.
enum Option {
    kOptionMixRate = 1,       ///< Hz, 8000 to 192000
    kOptionMixBufferLength = 3,  ///< milliseconds of mixing ahead of the listener, 1 to 10000
};

/// PlaySample's channel for "any of the automatic effect channels".
constexpr unsigned kAutoChannel = 0xFFFF;

/// Resets the options to their defaults (44100 Hz, 100 ms); an open device
/// keeps the ones it was opened with.
void Startup();
/// False for an unknown option or a value out of range (the option is kept).
/// Options take effect when Init opens the device.
bool SetOption(int option, int value);
/// The interactive set-up; there is nothing to ask on this platform.
bool Config();
/// Opens the audio device (paused). Without a usable device it falls back to
/// SDL's dummy driver, which keeps time in silence, and says so on stderr.
bool Init();
/// Starts mixing; pollRate is accepted for compatibility (0 = default).
/// False before Init. In lock-step the device stays paused.
bool StartBackgroundPlay(int pollRate);
/// Opens `count` sample channels (0 to 256), numbered from 0, silencing and
/// replacing any open before; no channel is automatic afterwards.
bool OpenChannels(int count);
/// Reserves the last `count` open channels for samples played on kAutoChannel.
bool AllocAutoEffectChannels(int count);

/// Loads a module file; 0 when it is missing, truncated or not a module.
ModuleHandle LoadModule(const char* fileName);
/// How long the module plays once through, in seconds; 0 for an unknown module.
double ModuleDurationSeconds(ModuleHandle module);
/// Plays from the start; loop != 0 restarts the song (at its restart position)
/// when it ends. 0 for an unknown module. A module has one playing position:
/// playing it again ends its earlier play.
PlayHandle PlayModule(ModuleHandle module, int loop);
/// Sync commands are the XM effect W; the callback is called once per command
/// as playback reaches its row, in channel order.
bool SetMusicSyncCallback(PlayHandle play, SyncCallback callback);
/// 0 (silent) to 64 (full); cheap enough to call millions of times.
bool SetMusicVolume(PlayHandle play, int volume);
/// Ends the play (its handle then names nothing); false when it has already
/// ended or never was.
bool StopModule(PlayHandle play);

/// Pauses the device: playing modules and samples hold where they are.
/// False when the device is not open.
bool StopBackgroundPlay();
/// Stops everything, frees every module and sample, closes the device.
/// Harmless when nothing is open.
bool Close();

/// Loads a WAV file (any layout SDL reads); 0 on failure. `loop` != 0 makes
/// every play of it repeat until its channel is taken.
SampleHandle LoadWaveSample(const char* fileName, int loop);
/// Plays a sample at `rate` Hz, volume 0 to 64, panning -64 (left) to 64
/// (right). 0 when the sample or channel is unknown or no channel is free.
/// On kAutoChannel it takes a free automatic channel, else the one that has
/// played longest at a priority no higher than `priority`.
SamplePlayHandle PlaySample(SampleHandle sample, unsigned channel, int priority, unsigned rate,
                            int volume, int panning);

/// @name Lock-step playback
/// Lock-step playback for programs that make a recording rather than play
/// live: once set (before StartBackgroundPlay), the device never runs by itself,
/// and each MixFrames call mixes the next `frames` stereo frames on the calling
/// thread into `out` (interleaved floats), firing the sync callbacks there.
/// The mixing rate is DeviceRate().
///@{

/// Turns lock-step on or off; it takes effect at the next StartBackgroundPlay.
void SetLockStep(bool on);
/// Mixes the next `frames` stereo frames into `out` (2 x `frames` floats,
/// each -1 to 1), firing the sync callbacks they reach on this thread.
void MixFrames(float* out, int frames);
/// The rate the device mixes at, in Hz: the one asked for unless the device
/// takes another; 44100 until Init has opened it.
int DeviceRate();
///@}

/// @name Diagnostics
///@{

/// The volume last set for a play (-1 for no such play).
int MusicVolume(PlayHandle play);
/// The audio driver in use (empty when the device is closed).
const char* DriverName();
///@}

}  // namespace platform::sound
