#pragma once

// Surfaces whose pixels live on the GPU. A hardware renderer draws into a
// surface's framebuffer in the main window's GL context and then tells the
// surface so; the surface is read back to memory only when someone locks it.
// A blit from such a surface into the back buffer stays on the GPU, and
// the flip presents it straight away.
//
// Orientation: row 0 of the texture is the top row of the surface, so a
// renderer flips its y axis when it draws into the framebuffer.
// Names are GL object names; no GL types cross this header.
namespace platform {

struct Surface;

// RGBA8 texture holding the surface's pixels (created, and filled from
// memory, on first use); 0 without GL.
unsigned SurfaceTexture(Surface* surface);
// Framebuffer with that texture as its colour attachment; 0 without GL.
unsigned SurfaceFramebuffer(Surface* surface);
// The GPU copy is now the newer one.
void MarkSurfaceDrawnOnGpu(Surface* surface);

}  // namespace platform
