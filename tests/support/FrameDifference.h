#pragma once
// How far apart two frames of the same size are, for renderers that draw the
// same scene by different rules: the mean difference of a channel over the
// whole frame, and the share of pixels that some channel sets far apart
// (edges a pixel off, texels from another place, or a wrong picture).
#include <algorithm>
#include <cstdlib>

#include "platform/display/PngFile.h"

struct FrameDifference {
    double meanLevels = 0;  // in 8-bit levels, over every channel of every pixel
    double farShare = 1;    // of the pixels, from 0 to 1
};

inline FrameDifference CompareFrames(const platform::RgbImage& a, const platform::RgbImage& b, int farLevels = 48)
{
    FrameDifference d;
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return d;
    long long sum = 0, far = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        far += worst > farLevels;
    }
    const double pixels = double(a.rgb.size() / 3);
    d.meanLevels = double(sum) / (3.0 * pixels);
    d.farShare = double(far) / pixels;
    return d;
}

// Within this, a frame of the Glide renderer agrees with the demo's
// renderer's frame of the same scene.
constexpr double GLIDE_MEAN_LEVELS = 10.0;
constexpr double GLIDE_FAR_SHARE = 0.05;
