#pragma once
/// @file
/// Where a 3-D device or the board draws: the GPU twin of a surface as the
/// colour attachment of a framebuffer of its own, with a depth renderbuffer
/// of the depth format (for a device, that of the depth surface attached to
/// its render target).
#include <cstdint>

#include "platform/device3d/Device3DTypes.h"

namespace platform::gl3d {

/// The surface drawn into, its depth format, and the GL objects that draw there.
struct RenderTarget {
    Surface* target = nullptr;  ///< the surface whose GPU twin is the colour attachment
    PixelFormat depthFormat;    ///< flags 0: no depth buffer
    unsigned framebuffer = 0;   ///< the target's own framebuffer; 0 until OpenTarget
    unsigned depthBuffer = 0;   ///< renderbuffer, 0 without a depth surface
    unsigned attachedTexture = 0;  ///< the GPU twin last attached; a flip can change the twin under the surface
};

/// Makes the framebuffer and the depth renderbuffer; false when the
/// framebuffer cannot be completed.
bool OpenTarget(RenderTarget* t);
/// Deletes the framebuffer and the depth renderbuffer (the context must be
/// current); the surface stays.
void CloseTarget(RenderTarget* t);
/// The framebuffer bound for drawing, on the newest pixels of the target.
/// False without GL or when the framebuffer cannot be completed.
bool BindTarget(RenderTarget* t);
/// True when the target's framebuffer holds the surface's newest pixels, found
/// without calling OpenGL: drawing into it can be left to the context's thread.
bool TargetOnGpu(const RenderTarget& t);
/// Binds the framebuffer for drawing and sets the viewport over it (BindTarget's
/// GL calls alone, for the context's thread).
void BindTargetFramebuffer(unsigned framebuffer, int width, int height);
/// Clears the rectangles (x2, y2 exclusive) of the colour (CLEAR_TARGET) and
/// of the depth (CLEAR_ZBUFFER), whatever the masks of drawing say; the
/// target is then newer on the GPU.
bool ClearTarget(RenderTarget* t, int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour,
                 float depth);

}  // namespace platform::gl3d
