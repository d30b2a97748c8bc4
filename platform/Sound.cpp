#include "platform/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ModuleStream.h"
#include "platform/WaveSample.h"

namespace platform::sound {
namespace {

constexpr int kDefaultMixRate = 44100;
constexpr int kDefaultBufferMs = 100;
// The device is fed in small pieces whatever the buffer option says, so that
// sync commands reach the program close to when they are heard.
constexpr int kMaxDeviceFrames = 1024;
constexpr int kMaxPlays = 16;
constexpr int kMaxChannels = 256;

struct Play {
    ModuleStream* stream = nullptr;  // null when the slot is free
    bool loop = false;
    SyncCallback callback = nullptr;
    std::atomic<int> volume{64};
};

// Everything the main thread and the mixer share. Fields other than the play
// volumes change only while the device is locked (or closed).
struct SoundSystem {
    int mixRate = kDefaultMixRate;
    int bufferMs = kDefaultBufferMs;

    bool audioUp = false;  // SDL's audio subsystem is ours to quit
    SDL_AudioDeviceID device = 0;
    int deviceRate = kDefaultMixRate;
    bool lockStep = false;  // mixed only on request, never by the device
    // On SDL's silent driver the music is mixed by the clock (MixByClock).
    bool byClock = false;
    std::chrono::steady_clock::time_point clockStart;
    long long framesByClock = -1;  // -1 until the first piece
    std::vector<float> unheard;

    std::vector<std::unique_ptr<ModuleStream>> modules;  // handle = index + 1
    std::array<Play, kMaxPlays> plays;                    // handle = index + 1
    std::vector<std::shared_ptr<const WaveSample>> samples;
    std::vector<Voice> voices;  // the open channels
    int autoChannels = 0;       // the last ones of `voices`
    std::uint64_t voiceStarts = 0;
    std::uint32_t nextVoiceId = 0;

    std::vector<float> mix;
    std::vector<SyncPoint> reached;
};

// Never destroyed: the music object shuts the system down from its own
// destructor at exit, after this file's statics could already be gone.
SoundSystem& System()
{
    static SoundSystem* system = new SoundSystem;
    return *system;
}

// A line per call to the file named by KEL_SOUND_LOG, for tracing what the
// program asked of the sound system. Nothing is written when it is unset.
void Trace(const char* format, ...)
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

// Marks in the trace where the process exit begins, so that a trace shows
// whether the sound system was shut down before it or only by the exit.
void TraceProcessExit()
{
    static bool registered = false;
    if (registered || std::getenv("KEL_SOUND_LOG") == nullptr) return;
    registered = std::atexit([] { Trace("Process exit"); }) == 0;
}

class DeviceLock {
public:
    DeviceLock() : device_(System().device) { if (device_ != 0) SDL_LockAudioDevice(device_); }
    ~DeviceLock() { if (device_ != 0) SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

Play* FindPlay(PlayHandle handle)
{
    if (handle == 0 || handle > PlayHandle(kMaxPlays)) return nullptr;
    return &System().plays[handle - 1];
}

void Mix(void*, Uint8* stream, int bytes)
{
    SoundSystem& s = System();
    const int frames = bytes / int(2 * sizeof(float));
    s.mix.assign(std::size_t(frames) * 2, 0.0f);
    s.reached.clear();

    struct Reached {
        SyncCallback callback;
        std::size_t end;
    };
    std::array<Reached, kMaxPlays> callbacks;
    std::size_t callbackCount = 0;
    for (Play& play : s.plays) {
        if (play.stream == nullptr) continue;
        const float gain = float(std::clamp(play.volume.load(std::memory_order_relaxed), 0, 64)) / 64.0f;
        if (!play.stream->MixInto(s.mix.data(), frames, s.deviceRate, gain, s.reached)) play.stream = nullptr;
        callbacks[callbackCount++] = {play.callback, s.reached.size()};
    }
    for (Voice& voice : s.voices) voice.MixInto(s.mix.data(), frames);

    float* out = reinterpret_cast<float*>(stream);
    for (std::size_t i = 0; i < s.mix.size(); ++i) out[i] = std::clamp(s.mix[i], -1.0f, 1.0f);

    std::size_t begin = 0;
    for (std::size_t c = 0; c < callbackCount; ++c) {
        for (std::size_t i = begin; i < callbacks[c].end; ++i) {
            const SyncPoint& p = s.reached[i];
            if (callbacks[c].callback != nullptr) callbacks[c].callback(p.syncInfo, p.position, p.row);
        }
        begin = callbacks[c].end;
    }
}

// SDL's dummy driver plays nothing: it asks for each piece after sleeping the
// piece's length in whole milliseconds, the mixing's own time on top, so a
// module played through it falls behind the clock by a few percent, more on a
// busy machine, and its sync points with it. Nothing is heard there, so the
// music is mixed on to where the machine's clock says instead and the piece
// itself stays silent. After a stall it goes on from where it was, at most a
// second at a time.
void MixByClock(void*, Uint8* stream, int bytes)
{
    SoundSystem& s = System();
    std::memset(stream, 0, std::size_t(bytes));
    const auto now = std::chrono::steady_clock::now();
    if (s.framesByClock < 0) {
        s.clockStart = now;
        s.framesByClock = 0;
    }
    const double seconds = std::chrono::duration<double>(now - s.clockStart).count();
    const long long due = (long long)(seconds * s.deviceRate);
    const long long frames = std::min<long long>(due - s.framesByClock, s.deviceRate);
    if (frames <= 0) return;
    s.unheard.resize(std::size_t(frames) * 2);
    Mix(nullptr, reinterpret_cast<Uint8*>(s.unheard.data()), int(frames) * int(2 * sizeof(float)));
    s.framesByClock = due;
}

SDL_AudioDeviceID OpenDevice(SoundSystem& s)
{
    int frames = kMaxDeviceFrames;
    const long wanted = long(s.mixRate) * s.bufferMs / 1000;
    while (frames > 64 && frames > wanted) frames /= 2;

    SDL_AudioSpec want{};
    want.freq = s.mixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(frames);
    const char* driver = SDL_GetCurrentAudioDriver();
    s.byClock = driver != nullptr && std::strcmp(driver, "dummy") == 0;
    s.framesByClock = -1;
    want.callback = s.byClock ? MixByClock : Mix;
    SDL_AudioSpec have{};
    // SDL converts our float stereo to whatever the device takes, except the rate,
    // which libopenmpt renders directly.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0) s.deviceRate = have.freq;
    return device;
}

bool StartAudio(SoundSystem& s, const char* driver)
{
    if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) return false;
    s.audioUp = true;
    s.device = OpenDevice(s);
    if (s.device != 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.audioUp = false;
    return false;
}

}  // namespace

void Startup()
{
    Trace("Startup");
    TraceProcessExit();
    SoundSystem& s = System();
    if (s.device != 0) return;
    s.mixRate = kDefaultMixRate;
    s.bufferMs = kDefaultBufferMs;
}

bool SetOption(int option, int value)
{
    Trace("SetOption %d %d", option, value);
    SoundSystem& s = System();
    switch (option) {
    case kOptionMixRate:
        if (value < 8000 || value > 192000) return false;
        s.mixRate = value;
        return true;
    case kOptionMixBufferLength:
        if (value <= 0 || value > 10000) return false;
        s.bufferMs = value;
        return true;
    default:
        return false;
    }
}

bool Config()
{
    Trace("Config");
    return true;
}

bool Init()
{
    SoundSystem& s = System();
    if (s.device == 0 && !StartAudio(s, nullptr)) {
        const std::string reason = SDL_GetError();
        if (!StartAudio(s, "dummy")) {
            Trace("Init failed: %s", SDL_GetError());
            std::fprintf(stderr, "Sound: no audio device (%s), and SDL's dummy driver failed too (%s)\n",
                         reason.c_str(), SDL_GetError());
            return false;
        }
        std::fprintf(stderr, "Sound: no audio device (%s); playing silently on SDL's dummy driver\n",
                     reason.c_str());
    }
    Trace("Init %s %d Hz", DriverName(), s.deviceRate);
    return true;
}

bool StartBackgroundPlay(int pollRate)
{
    Trace("StartBackgroundPlay %d", pollRate);
    SoundSystem& s = System();
    if (s.device == 0) return false;
    {
        DeviceLock lock;
        s.framesByClock = -1;  // the clock starts with the play
    }
    if (!s.lockStep) SDL_PauseAudioDevice(s.device, 0);
    return true;
}

bool OpenChannels(int count)
{
    Trace("OpenChannels %d", count);
    if (count < 0 || count > kMaxChannels) return false;
    SoundSystem& s = System();
    DeviceLock lock;
    s.voices.assign(std::size_t(count), Voice{});
    s.autoChannels = 0;
    return true;
}

bool AllocAutoEffectChannels(int count)
{
    Trace("AllocAutoEffectChannels %d", count);
    SoundSystem& s = System();
    if (count < 0 || std::size_t(count) > s.voices.size()) return false;
    DeviceLock lock;
    s.autoChannels = count;
    return true;
}

ModuleHandle LoadModule(const char* fileName)
{
    SoundSystem& s = System();
    std::unique_ptr<ModuleStream> stream = ModuleStream::Load(fileName);
    ModuleHandle handle = 0;
    if (stream) {
        DeviceLock lock;
        s.modules.push_back(std::move(stream));
        handle = ModuleHandle(s.modules.size());
    }
    Trace("LoadModule %s -> %u", fileName != nullptr ? fileName : "(null)", handle);
    return handle;
}

PlayHandle PlayModule(ModuleHandle module, int loop)
{
    SoundSystem& s = System();
    PlayHandle handle = 0;
    if (module != 0 && module <= s.modules.size()) {
        ModuleStream* stream = s.modules[module - 1].get();
        DeviceLock lock;
        // A module has one playing position: playing it again starts it over.
        for (Play& play : s.plays) {
            if (play.stream == stream) play.stream = nullptr;
        }
        for (int i = 0; i < kMaxPlays && handle == 0; ++i) {
            Play& play = s.plays[std::size_t(i)];
            if (play.stream != nullptr) continue;
            stream->Restart(loop != 0);
            play.stream = stream;
            play.loop = loop != 0;
            play.callback = nullptr;
            play.volume.store(64, std::memory_order_relaxed);
            handle = PlayHandle(i + 1);
        }
    }
    Trace("PlayModule %u %d -> %u", module, loop, handle);
    return handle;
}

bool SetMusicSyncCallback(PlayHandle handle, SyncCallback callback)
{
    Trace("SetMusicSyncCallback %u", handle);
    Play* play = FindPlay(handle);
    if (play == nullptr) return false;
    DeviceLock lock;  // the mixer ends plays whose song is over
    if (play->stream == nullptr) return false;
    play->callback = callback;
    return true;
}

bool SetMusicVolume(PlayHandle handle, int volume)
{
    Play* play = FindPlay(handle);
    if (play == nullptr || volume < 0 || volume > 64) return false;
    play->volume.store(volume, std::memory_order_relaxed);
    return true;
}

int MusicVolume(PlayHandle handle)
{
    const Play* play = FindPlay(handle);
    return play != nullptr ? play->volume.load(std::memory_order_relaxed) : -1;
}

bool StopModule(PlayHandle handle)
{
    Trace("StopModule %u", handle);
    Play* play = FindPlay(handle);
    if (play == nullptr) return false;
    DeviceLock lock;
    if (play->stream == nullptr) return false;
    play->stream = nullptr;
    play->callback = nullptr;
    return true;
}

bool StopBackgroundPlay()
{
    Trace("StopBackgroundPlay");
    SoundSystem& s = System();
    if (s.device == 0) return false;
    SDL_PauseAudioDevice(s.device, 1);
    return true;
}

bool Close()
{
    Trace("Close");
    SoundSystem& s = System();
    if (s.device != 0) SDL_CloseAudioDevice(s.device);  // waits for the mixer to finish
    s.device = 0;
    if (s.audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.audioUp = false;
    for (Play& play : s.plays) {
        play.stream = nullptr;
        play.callback = nullptr;
    }
    s.modules.clear();
    s.samples.clear();
    s.voices.clear();
    s.autoChannels = 0;
    return true;
}

SampleHandle LoadWaveSample(const char* fileName, int loop)
{
    SoundSystem& s = System();
    std::shared_ptr<const WaveSample> sample = WaveSample::Load(fileName, loop != 0);
    SampleHandle handle = 0;
    if (sample) {
        s.samples.push_back(std::move(sample));
        handle = SampleHandle(s.samples.size());
    }
    Trace("LoadWaveSample %s %d -> %u", fileName != nullptr ? fileName : "(null)", loop, handle);
    return handle;
}

SamplePlayHandle PlaySample(SampleHandle sample, unsigned channel, int priority, unsigned rate, int volume,
                            int panning)
{
    SoundSystem& s = System();
    SamplePlayHandle handle = 0;
    const bool known = sample != 0 && sample <= s.samples.size() && rate > 0;
    if (known) {
        DeviceLock lock;
        Voice* voice = nullptr;
        if (channel == kAutoChannel) {
            // A free automatic channel, else the oldest one playing at no higher priority.
            for (std::size_t i = s.voices.size() - std::size_t(s.autoChannels); i < s.voices.size(); ++i) {
                Voice& candidate = s.voices[i];
                if (!candidate.Busy()) {
                    voice = &candidate;
                    break;
                }
                if (candidate.priority <= priority && (voice == nullptr || candidate.startedAt < voice->startedAt))
                    voice = &candidate;
            }
        } else if (channel < s.voices.size()) {
            voice = &s.voices[channel];
        }
        if (voice != nullptr) {
            voice->Start(s.samples[sample - 1], rate, s.deviceRate, volume, panning);
            voice->priority = priority;
            voice->startedAt = ++s.voiceStarts;
            if (++s.nextVoiceId == 0) ++s.nextVoiceId;  // 0 means failure
            voice->id = s.nextVoiceId;
            handle = voice->id;
        }
    }
    Trace("PlaySample %u %u %d %u %d %d -> %u", sample, channel, priority, rate, volume, panning, handle);
    return handle;
}

void SetLockStep(bool on)
{
    Trace("SetLockStep %d", on ? 1 : 0);
    System().lockStep = on;
}

void MixFrames(float* out, int frames)
{
    if (frames <= 0) return;
    DeviceLock lock;
    Mix(nullptr, reinterpret_cast<Uint8*>(out), frames * int(2 * sizeof(float)));
}

int DeviceRate() { return System().deviceRate; }

const char* DriverName()
{
    if (System().device == 0) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace platform::sound
