#pragma once
// What becomes of a frame before it is written: enlarged by whole pixels, and
// the mean of several.
#include <cstdint>
#include <vector>

#include "platform/display/PngFile.h"

// Each pixel of `frame` as `factor` x `factor` pixels into `enlarged`.
void EnlargeFrame(const platform::RgbImage& frame, int factor, platform::RgbImage* enlarged);

// The mean of the frames added since the last Take, rounded to nearest.
class FrameMean {
public:
    void Add(const platform::RgbImage& frame);
    // The mean into `mean`; the sum starts again.
    void Take(platform::RgbImage* mean);

private:
    std::vector<std::uint32_t> sums_;
    int width_ = 0, height_ = 0, count_ = 0;
};
