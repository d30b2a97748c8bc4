#pragma once
#include <cstdint>

#include "platform/display/Surface.h"

/// @file
/// Drawing of pictures and text onto a surface, in the manner of a device
/// context: get one for the surface, draw, give it back.
namespace platform {

struct DeviceContext;
struct Picture;

/// A device context drawing into the surface, which stays locked until the
/// context is released. Fails (negative) for surfaces without an RGB format
/// of 16 bits or more.
int GetSurfaceDC(Surface* surface, DeviceContext** out);
/// Unlocks the surface (shown at once if it is a primary without back
/// buffers) and frees the context.
void ReleaseSurfaceDC(Surface* surface, DeviceContext* dc);

/// The whole picture at (x, y), converted to the surface's format and clipped
/// to it. 0 on success.
int DrawPicture(DeviceContext* dc, int x, int y, const Picture* picture);

/// Text colour as 0x00BBGGRR (red in the low byte).
void SetTextColour(DeviceContext* dc, std::uint32_t colour);
/// Transparent: only the glyphs are drawn; otherwise on a white box.
void SetTransparentBackground(DeviceContext* dc, bool transparent);
/// `length` bytes of `text` at (x, y) (top left), in DejaVu Sans Mono, clipped
/// to the surface. 0 on success.
int DrawText(DeviceContext* dc, int x, int y, const char* text, int length);

}  // namespace platform
