// The sound device: SDL's audio device opened and fed by the mixer, the
// start-up options, and the mixing on request for a recorded show.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sound/SoundSystem.h"

namespace platform::sound {
namespace {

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
