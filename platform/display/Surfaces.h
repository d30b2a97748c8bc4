#pragma once
#include "platform/display/SurfaceTypes.h"

/// @file
/// Operations on surfaces. Every result is 0 on success, negative on failure.
namespace platform {

/// Size, capabilities and pixel format (flags, bit count, masks), with the
/// back buffer count of a primary's chain.
int GetSurfaceDesc(Surface* surface, SurfaceDesc* desc);
/// The back buffer attached to a primary with a flip chain; `caps` must ask
/// for CAPS_BACKBUFFER.
int GetAttachedSurface(Surface* surface, const SurfaceCaps* caps, Surface** out);

/// desc->bits receives the memory: rows of exactly `width` pixels. Pixels that
/// the GPU drew are read back first.
int LockSurface(Surface* surface, SurfaceDesc* desc);
/// Ends a lock. A primary without back buffers is the screen itself, and is
/// shown on the window here.
int UnlockSurface(Surface* surface);

/// Shows the next buffer of the primary's chain on the window and rotates the
/// chain: the back buffer is then the next one in line.
int FlipSurface(Surface* primary);

/// Sets every pixel of the surface to `fx->fillColour`, the packed pixel value.
int FillSurface(Surface* surface, const BlitFx* fx);
/// Whole `source` onto `destRect` of `dest` (whole dest when null), stretched
/// to fit by nearest pixels. Both must have the same pixel size; a rectangle
/// reaching outside `dest` is refused.
int BlitSurface(Surface* dest, const Rect* destRect, Surface* source);

/// Frees a surface and its GPU twin; a primary takes its back buffers with it,
/// and a back buffer is only freed with its primary.
void ReleaseSurface(Surface* surface);

}  // namespace platform
