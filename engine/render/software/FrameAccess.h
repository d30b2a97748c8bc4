#pragma once
/// @file
/// The frame as the software renderer's fills see it: the video object's locked
/// back buffer, the working colour format and the renderer's depth planes.
#include <climits>
#include <cstdint>

#include "engine/render/ColourFormat.h"
#include "engine/render/software/PixelRules.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/render/software/TriangleWalk.h"
#include "tools/Globals.h"

namespace software {

/// The frame as the video object last locked it, with the renderer's depth
/// planes, into `out`. False when there is nothing to draw into.
inline bool CurrentFrame(int* depth, int* mark, FrameTarget* out)
{
    if (!kelVideo.backBits || !depth || !mark || kelVideo.width <= 0 || kelVideo.height <= 0)
        return false;
    *out = FrameTarget{static_cast<std::uint16_t*>(kelVideo.backBits), depth, mark, kelVideo.width,
                       kelVideo.clipMaxX, kelVideo.clipMaxY};
    return true;
}

/// The masks and shifts of the working colour format.
inline ChannelMasks CurrentMasks()
{
    const ColourFormat format = WorkingColourFormat();
    return ChannelMasks{static_cast<int>(format.redMask), static_cast<int>(format.greenMask),
                        static_cast<int>(format.blueMask), format.redShift, format.greenShift};
}

/// What every triangle fill needs of the frame, its colour format and the
/// renderer's picture layout. A drawing operation works it out once for all
/// its faces while it holds the back buffer.
struct FillContext {
    FrameTarget frame;     ///< the locked frame and depth planes, and the rows to draw
    ChannelMasks masks;    ///< the working colour format's masks and shifts
    TextureLayout layout;  ///< the renderer's picture size
    MaskKind maskKind;  ///< constant 5:5:5 or 5:6:5 masks, or the reported ones
    bool texture128;  ///< the layout is the constant 128 x 128 one
};

/// The renderer's frame and pictures as the fills see them now, into `out`.
/// False when there is nothing to draw into.
inline bool MakeFillContext(const SoftwareRenderer& renderer, FillContext* out)
{
    if (!CurrentFrame(renderer.depthBuffer, renderer.additiveMark, &out->frame))
        return false;
    out->masks = CurrentMasks();
    out->layout = TextureLayout{renderer.textureMaskU, renderer.textureMaskV, renderer.textureShift};
    out->maskKind = KindOf(out->masks);
    out->texture128 = IsTexture128(out->layout);
    return true;
}

/// A double truncated toward zero for the walk. Values far outside what the
/// walk accepts (NaN too) come back as one it refuses.
inline int ToWalkValue(double value)
{
    constexpr double far = 1 << 20;
    if (value > -far && value < far)
        return static_cast<int>(value);
    return 1 << 20;
}

}  // namespace software
