#pragma once
#include "platform/display/SurfaceTypes.h"
#include "platform/window/Window.h"

// The display: which driver, exclusive use of the main window, the frame size,
// and the creation of every surface. The frame is 16-bit 5:5:5 (masks 0x7C00,
// 0x3E0, 0x1F), or 5:6:5 (0xF800, 0x7E0, 0x1F) when the environment variable
// below says "565"; the window scales it to the desktop as SetFrameScaling says.
namespace platform {

constexpr const char* DISPLAY_FORMAT_VARIABLE = "QUORIN_DISPLAY_FORMAT";

struct Display;

// Called once per display driver (driver none = the primary display); return
// false to stop. The result is negative when no driver can be listed.
using DriverCallback = bool (*)(const DriverId* driver, const char* description, const char* name, void* context);
int EnumerateDrivers(DriverCallback callback, void* context);

// The display's pixel format is read from the environment here.
int CreateDisplay(const DriverId* driver, Display** out);
// A second reference to the same display (as the newer interface of it).
int QueryDisplay(Display* display, Display** out);
// Drops one reference; the last one gives the window back.
void ReleaseDisplay(Display* display);

int SetExclusive(Display* display, Window* window);
// Only 16 bits per pixel exist.
int SetDisplayMode(Display* display, int width, int height, int bitsPerPixel);

// Primary (with a flip chain of desc->backBufferCount back buffers when
// CAPS_FLIP is asked), or an off-screen surface of desc->width x desc->height,
// in the display's format unless desc carries DESC_PIXELFORMAT. Memory of
// off-screen surfaces stays in place for their whole life.
int CreateSurface(Display* display, const SurfaceDesc* desc, Surface** out);

// How a frame fills a window of another size.
enum class FrameScaling {
    Fit,      // as large as fits keeping its shape, black bars around (the default)
    Integer,  // the largest whole multiple of its size that fits, pixels kept sharp; Fit below its own size
    Stretch,  // over the whole window
};
void SetFrameScaling(FrameScaling scaling);

}  // namespace platform
