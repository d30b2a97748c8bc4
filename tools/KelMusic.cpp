#include "tools/KelMusic.h"

#include "tools/ErrorBox.h"
#include "tools/Globals.h"

namespace sound = platform::sound;

namespace {
constexpr const char* kTitle = "KelMusic Error";
constexpr int kMixRate = 44100;
constexpr int kMixBufferMs = 1000;
constexpr int kChannels = 32;
constexpr int kAutoEffectChannels = 1;
constexpr unsigned kSampleRate = 22050;
constexpr double kFadeStep = 0.00001;
}  // namespace

void MusicSync(unsigned, unsigned, unsigned) { kelMusic.syncCount.fetch_add(1, std::memory_order_relaxed); }

void KelMusic::Start(int noConfig)
{
    sound::Startup();
    sound::SetOption(sound::kOptionMixRate, kMixRate);
    sound::SetOption(sound::kOptionMixBufferLength, kMixBufferMs);
    if (noConfig == 0) sound::Config();
    sound::Init();
    sound::StartBackgroundPlay(0);
    sound::OpenChannels(kChannels);
    sound::AllocAutoEffectChannels(kAutoEffectChannels);
}

void KelMusic::PlayModule(const char* fileName)
{
    module = sound::LoadModule(fileName);
    playHandle = sound::PlayModule(module, 1);
    sound::SetMusicSyncCallback(playHandle, MusicSync);
}

void KelMusic::ChangeModule(const char* fileName)
{
    // The fade takes as long as the calls take: there is no pause between them.
    for (double v = 63.0; v > 0.0;) {
        v -= kFadeStep;
        sound::SetMusicVolume(playHandle, int(v));
    }
    sound::StopModule(playHandle);
    PlayModule(fileName);
    for (double v = 0.0; v < 63.0;) {
        v += kFadeStep;
        sound::SetMusicVolume(playHandle, int(v));
    }
}

void KelMusic::Stop()
{
    if (module != 0) sound::StopBackgroundPlay();
    sound::Close();
}

void KelMusic::LoadSample(const char* fileName)
{
    // The table is full: the sample has nowhere to go, which is a failed load
    // rather than a write past the table.
    if (sampleCount >= kMaxSamples) FatalError(kTitle, "Couldn't load WAV file", 155);
    const sound::SampleHandle h = sound::LoadWaveSample(fileName, 0);
    samples[sampleCount] = h;
    if (h == 0) FatalError(kTitle, "Couldn't load WAV file", 155);
    ++sampleCount;
}

void KelMusic::PlaySample(int index)
{
    // An index outside the table has no sample, so it cannot be played.
    const sound::SampleHandle h = index >= 0 && index < kMaxSamples ? samples[index] : 0;
    if (sound::PlaySample(h, sound::kAutoChannel, 0, kSampleRate, 64, 0) == 0)
        FatalError(kTitle, "Couldn't play Sample", 155);
}
