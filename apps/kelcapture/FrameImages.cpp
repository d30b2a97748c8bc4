/*
 * Enlarges frames by repeating pixels and averages them byte by byte, taking rows as packed RGB
 * with no padding. FrameMean's Add and Take share the sums and the count: Take resets only the
 * count, and the next Add, finding it zero, takes over the new frame's size and clears the sums.
 */
#include "apps/kelcapture/FrameImages.h"

#include <algorithm>
#include <cstring>

void EnlargeFrame(const platform::RgbImage& frame, int factor, platform::RgbImage* enlarged)
{
    enlarged->width = frame.width * factor;
    enlarged->height = frame.height * factor;
    enlarged->rgb.resize(std::size_t(enlarged->width) * enlarged->height * 3);
    const std::size_t rowBytes = std::size_t(enlarged->width) * 3;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* in = frame.rgb.data() + std::size_t(y) * frame.width * 3;
        std::uint8_t* out = enlarged->rgb.data() + std::size_t(y) * factor * rowBytes;
        for (int x = 0; x < frame.width; ++x)
            for (int k = 0; k < factor; ++k)
                std::memcpy(out + (std::size_t(x) * factor + k) * 3, in + std::size_t(x) * 3, 3);
        // The other rows of the pixel are copies of the first.
        for (int k = 1; k < factor; ++k)
            std::memcpy(out + k * rowBytes, out, rowBytes);
    }
}

void FrameMean::Add(const platform::RgbImage& frame)
{
    if (count_ == 0) {
        width_ = frame.width;
        height_ = frame.height;
        sums_.assign(frame.rgb.size(), 0);
    }
    // Stops at the shorter buffer, so a frame of another size than the first overruns neither.
    const std::size_t n = std::min(sums_.size(), frame.rgb.size());
    for (std::size_t i = 0; i < n; ++i)
        sums_[i] += frame.rgb[i];
    ++count_;
}

void FrameMean::Take(platform::RgbImage* mean)
{
    mean->width = width_;
    mean->height = height_;
    mean->rgb.resize(sums_.size());
    const std::uint32_t half = std::uint32_t(count_ / 2);
    // Half the count is added before dividing, to round: 10 and 13 sum to 23, and (23 + 1) / 2
    // gives 12.
    for (std::size_t i = 0; i < sums_.size(); ++i)
        mean->rgb[i] = std::uint8_t(count_ > 0 ? (sums_[i] + half) / std::uint32_t(count_) : 0);
    count_ = 0;
}
