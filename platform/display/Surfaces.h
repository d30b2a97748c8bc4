#pragma once
#include "platform/display/SurfaceTypes.h"

// Operations on surfaces. Every result is 0 on success, negative on failure.
namespace platform {

// Size, capabilities and pixel format (flags, bit count, masks).
int GetSurfaceDesc(Surface* surface, SurfaceDesc* desc);
// The back buffer attached to a primary with a flip chain.
int GetAttachedSurface(Surface* surface, const SurfaceCaps* caps, Surface** out);

// desc->bits receives the memory: rows of exactly `width` pixels. Pixels that
// the GPU drew are read back first.
int LockSurface(Surface* surface, SurfaceDesc* desc);
int UnlockSurface(Surface* surface);

// Shows the next buffer of the primary's chain on the window and rotates the
// chain: the back buffer is then the next one in line.
int FlipSurface(Surface* primary);

int FillSurface(Surface* surface, const BlitFx* fx);
// Whole `source` onto `destRect` of `dest` (whole dest when null), stretched
// to fit by nearest pixels. Both must have the same pixel size; a rectangle
// reaching outside `dest` is refused.
int BlitSurface(Surface* dest, const Rect* destRect, Surface* source);

void ReleaseSurface(Surface* surface);

}  // namespace platform
