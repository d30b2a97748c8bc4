#pragma once
/// @file
/// The board's linear frame buffer: the frame of a target handed out as rows
/// of 16-bit pixels in memory, and put back into the target whole at unlock.
#include <cstdint>
#include <vector>

#include "platform/device3d/GlRenderTarget.h"

namespace platform::gl3d {

/// The memory of one frame buffer lock at a time, and the GL objects that put
/// it back into the target.
class FrameLockBuffer {
public:
    /// Rows `StrideBytes` apart, of pixels in the write mode's layout
    /// (GR_LFBWRITEMODE_565 or GR_LFBWRITEMODE_555), holding the target's frame: filled with
    /// `oneColour` (0xAARRGGBB) when the caller knows the frame is that colour
    /// throughout, else read from the target. Null when the target cannot be
    /// bound.
    std::uint16_t* Lock(RenderTarget* target, int writeMode, const std::uint32_t* oneColour);
    /// The pixels into the target, past every test. False without a lock.
    bool Unlock(RenderTarget* target);
    /// Bytes from one row's start to the next of the last lock: a row is 1024
    /// pixels, or the frame's width when that is wider.
    std::uint32_t StrideBytes() const { return strideBytes_; }
    /// True between Lock and Unlock.
    bool Locked() const { return locked_; }
    /// Deletes the texture and framebuffer that unlocks go through (the
    /// context must be current); the next unlock makes them again.
    void ReleaseGpuObjects();

private:
    std::vector<std::uint16_t> pixels_;
    std::uint32_t strideBytes_ = 0;
    int writeMode_ = 0;
    bool locked_ = false;
    unsigned texture_ = 0, framebuffer_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace platform::gl3d
