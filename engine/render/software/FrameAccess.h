#pragma once
#include <climits>
#include <cstdint>

#include "engine/render/software/PixelRules.h"
#include "engine/render/software/TriangleWalk.h"
#include "tools/Globals.h"

namespace software {

// The frame as the video object last locked it, with the renderer's depth
// planes. False when there is nothing to draw into.
inline bool CurrentFrame(int* depth, int* mark, FrameTarget* out)
{
    if (!kelVideo.backBits || !depth || !mark || kelVideo.width <= 0 || kelVideo.height <= 0)
        return false;
    *out = FrameTarget{static_cast<std::uint16_t*>(kelVideo.backBits), depth, mark, kelVideo.width,
                       kelVideo.clipMaxX, kelVideo.clipMaxY};
    return true;
}

inline ChannelMasks CurrentMasks()
{
    return ChannelMasks{static_cast<int>(kelVideo.redMask), static_cast<int>(kelVideo.greenMask),
                        static_cast<int>(kelVideo.blueMask), kelVideo.redShift, kelVideo.greenShift};
}

// A screen coordinate plus the centre, kept inside int: values that far out
// are refused later anyway.
inline int ToScreen(int relative, int centre)
{
    int value;
    if (__builtin_add_overflow(relative, centre, &value))
        return relative > 0 ? INT_MAX : INT_MIN;
    return value;
}

// A double truncated toward zero for the walk. Values far outside what the
// walk accepts (NaN too) come back as one it refuses.
inline int ToWalkValue(double value)
{
    constexpr double far = 1 << 20;
    if (value > -far && value < far)
        return static_cast<int>(value);
    return 1 << 20;
}

}  // namespace software
