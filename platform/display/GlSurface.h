#pragma once

/// @file
/// Surfaces whose pixels live on the GPU. A hardware renderer draws into a
/// surface's framebuffer in the main window's GL context and then tells the
/// surface so; the surface is read back to memory only when someone locks it.
/// A blit from such a surface into the back buffer stays on the GPU, and
/// the flip presents it straight away.
///
/// Orientation: row 0 of the texture is the top row of the surface, so a
/// renderer flips its y axis when it draws into the framebuffer.
/// Names are GL object names; no GL types cross this header.
namespace platform {

struct Surface;

/// RGBA8 texture holding the surface's pixels (created on first use, and
/// filled from memory whenever memory holds the newer pixels); 0 without GL,
/// and for surfaces other than 16-bit RGB.
unsigned SurfaceTexture(Surface* surface);
/// Framebuffer with that texture as its colour attachment; 0 without GL.
unsigned SurfaceFramebuffer(Surface* surface);
/// The GPU copy is now the newer one: the next lock reads it back. Nothing for
/// a surface that has no GPU twin yet.
void MarkSurfaceDrawnOnGpu(Surface* surface);
/// The surface's texture when it exists and holds the newest pixels, found
/// without calling OpenGL (work for the context's own thread can be made
/// without taking the context back); 0 otherwise.
unsigned TextureOnGpu(const Surface* surface);

}  // namespace platform
