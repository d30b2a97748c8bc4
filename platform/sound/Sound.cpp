// The modules, their plays and sync callbacks, the channels and the WAV
// samples, as the music toolkit asks for them; the mixer plays them.
#include <memory>

#include "platform/sound/SoundSystem.h"

namespace platform::sound {

// Starts over with fresh voices, so the state of earlier sample plays is lost. The automatic
// channels go back to none and have to be allocated again afterwards.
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

// The automatic channels are the last `count` voices: with 8 voices and a count of 3, PlaySample
// searches 5 to 7. A new count replaces the old one. It may not exceed the number of voices, or
// the start of that search would wrap below zero.
bool AllocAutoEffectChannels(int count)
{
    Trace("AllocAutoEffectChannels %d", count);
    SoundSystem& s = System();
    if (count < 0 || std::size_t(count) > s.voices.size()) return false;
    DeviceLock lock;
    s.autoChannels = count;
    return true;
}

// A handle is the module's index plus one, which keeps 0 for failure. The file is read and parsed
// before the lock is taken, so that slow work doesn't hold it.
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

double ModuleDurationSeconds(ModuleHandle module)
{
    SoundSystem& s = System();
    return module != 0 && module <= s.modules.size() ? s.modules[module - 1]->DurationSeconds() : 0.0;
}

// The handle is the slot's number plus one, so a later play in the same slot gets the same handle.
// Returns 0 for an unknown module or when all slots are taken.
PlayHandle PlayModule(ModuleHandle module, int loop)
{
    SoundSystem& s = System();
    PlayHandle handle = 0;
    if (module != 0 && module <= s.modules.size()) {
        ModuleStream* stream = s.modules[module - 1].get();
        DeviceLock lock;
        // A module has one playing position: playing it again starts it over.
        for (Play& play : s.plays) {
            // Done before the search for a slot, so a module that is already playing can be
            // restarted even when every slot is in use.
            if (play.stream == stream) play.stream = nullptr;
        }
        for (int i = 0; i < kMaxPlays && handle == 0; ++i) {
            Play& play = s.plays[std::size_t(i)];
            if (play.stream != nullptr) continue;
            stream->Restart(loop != 0);
            play.stream = stream;
            play.loop = loop != 0;
            // The slot may still hold the last play's settings, so callback and volume are set
            // anew; callers set theirs after each PlayModule.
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

// Volume runs from 0 to 64, and values outside are refused, not clamped. It is atomic and no other
// data depends on it, so relaxed order is enough and no device lock is taken.
bool SetMusicVolume(PlayHandle handle, int volume)
{
    Play* play = FindPlay(handle);
    if (play == nullptr || volume < 0 || volume > 64) return false;
    play->volume.store(volume, std::memory_order_relaxed);
    return true;
}

// -1 cannot be mistaken for a volume, as 0 is a valid one.
int MusicVolume(PlayHandle handle)
{
    const Play* play = FindPlay(handle);
    return play != nullptr ? play->volume.load(std::memory_order_relaxed) : -1;
}

// Frees the slot but keeps the module loaded; playing it again starts from the first order. False
// also when the song ended before the lock was taken.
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

// Looping is fixed here for the sample, while a module is given it at each play.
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

// Returns an id for this one play, not the channel. A channel asked for by number is taken over
// even when busy, whatever its priority; only the automatic choice compares priorities.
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
                // For a new sound of priority 5 and busy voices of priority 3 started 10th, 7
                // started 4th and 5 started 8th, the last is taken: the 7 is protected, and 8 is
                // older than 10. If all rank higher, nothing plays and the result is 0.
                if (candidate.priority <= priority && (voice == nullptr || candidate.startedAt < voice->startedAt))
                    voice = &candidate;
            }
        } else if (channel < s.voices.size()) {
            voice = &s.voices[channel];
        }
        if (voice != nullptr) {
            voice->Start(s.samples[sample - 1], rate, s.deviceRate, volume, panning);
            voice->priority = priority;
            // Counts starts rather than time, so a smaller number means an older play. Channels
            // chosen by number are stamped too, as they may lie in the automatic range.
            voice->startedAt = ++s.voiceStarts;
            if (++s.nextVoiceId == 0) ++s.nextVoiceId;  // 0 means failure
            voice->id = s.nextVoiceId;
            handle = voice->id;
        }
    }
    Trace("PlaySample %u %u %d %u %d %d -> %u", sample, channel, priority, rate, volume, panning, handle);
    return handle;
}

}  // namespace platform::sound
