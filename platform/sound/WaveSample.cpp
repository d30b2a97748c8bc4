/*
 * Turns WAV files into float stereo held in memory and adds playing voices to a mix. Load does the
 * format conversion once, so the mixing loop meets a single layout. Start turns rate, volume and
 * panning into a step and two gains, which MixInto applies frame by frame, carrying the position
 * over from one call to the next.
 */
#include "platform/sound/WaveSample.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sound {

std::shared_ptr<const WaveSample> WaveSample::Load(const char* fileName, bool loop)
{
    if (fileName == nullptr) return nullptr;
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    if (SDL_LoadWAV(fileName, &spec, &raw, &rawBytes) == nullptr) return nullptr;

    // Same rate, float stereo: the play rate decides the pitch later.
    SDL_AudioCVT cvt;
    auto sample = std::make_shared<WaveSample>();
    sample->loop = loop;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq);
    if (built >= 0 && rawBytes > 0) {
        // SDL converts in place, so the buffer needs room for the largest stage of the conversion,
        // len_mult times the input.
        std::vector<Uint8> work(std::size_t(rawBytes) * cvt.len_mult);
        std::memcpy(work.data(), raw, rawBytes);
        cvt.buf = work.data();
        cvt.len = int(rawBytes);
        if (SDL_ConvertAudio(&cvt) == 0) {
            // Rounds down to whole stereo frames, so that left and right stay paired.
            sample->frames.resize(std::size_t(cvt.len_cvt) / sizeof(float) / 2 * 2);
            std::memcpy(sample->frames.data(), work.data(), sample->frames.size() * sizeof(float));
        }
    }
    SDL_FreeWAV(raw);
    if (sample->frames.empty()) return nullptr;
    return sample;
}

void Voice::Start(std::shared_ptr<const WaveSample> s, unsigned rate, int mixRate, int volume, int panning)
{
    sample = std::move(s);
    position = 0.0;
    // A 22050 Hz play on a 44100 Hz mix steps by 0.5, so a sample frame spans two mixed frames.
    step = double(rate) / mixRate;
    const float gain = float(std::clamp(volume, 0, 64)) / 64.0f;
    const int pan = std::clamp(panning, -64, 64);
    // Panning only lowers the far side: at volume 64 and panning 32, left is 0.5 and right stays
    // 1.
    left = gain * float(std::min(64, 64 - pan)) / 64.0f;
    right = gain * float(std::min(64, 64 + pan)) / 64.0f;
}

void Voice::MixInto(float* mix, int frames)
{
    if (!sample) return;
    const std::vector<float>& data = sample->frames;
    const double length = double(sample->FrameCount());
    for (int i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!sample->loop) {
                sample.reset();
                return;
            }
            // Keeps the overshoot so that the loop stays in time, even when a step passes the end
            // several times: 10.5 in a 4-frame sample becomes 2.5.
            position -= length * std::floor(position / length);
        }
        // Linear interpolation between this frame and the next (the first
        // one again for a loop, silence after the end otherwise).
        const std::size_t at = std::size_t(position);
        const float t = float(position - double(at));
        const std::size_t next = at + 1 < sample->FrameCount() ? at + 1 : (sample->loop ? 0 : at);
        const float nextWeight = next == at && !sample->loop ? 0.0f : t;
        const float l = data[at * 2] * (1.0f - t) + data[next * 2] * nextWeight;
        const float r = data[at * 2 + 1] * (1.0f - t) + data[next * 2 + 1] * nextWeight;
        mix[i * 2] += l * left;
        mix[i * 2 + 1] += r * right;
        position += step;
    }
}

}  // namespace platform::sound
