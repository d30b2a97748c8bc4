#pragma once
#include "platform/display/SurfaceTypes.h"
#include "platform/window/Window.h"

/// @file
/// The display: which driver, exclusive use of the main window, the frame size,
/// and the creation of every surface. The frame is 16-bit 5:5:5 (masks 0x7C00,
/// 0x3E0, 0x1F), or 5:6:5 (0xF800, 0x7E0, 0x1F) when the environment variable
/// below says "565"; the window scales it to the desktop as SetFrameScaling says.
namespace platform {

/// The environment variable that picks the frame's layout: "565" for 5:6:5;
/// unset, empty or "555" for 5:5:5 (anything else too, with a line on stderr).
constexpr const char* DISPLAY_FORMAT_VARIABLE = "QUORIN_DISPLAY_FORMAT";

struct Display;

/// Called once per display driver (driver none = the primary display); return
/// false to stop. The result is negative when no driver can be listed.
using DriverCallback = bool (*)(const DriverId* driver, const char* description, const char* name, void* context);
/// Lists the display drivers to `callback`: here only the primary display,
/// the window on the desktop.
int EnumerateDrivers(DriverCallback callback, void* context);

/// A display on the driver (every driver is the desktop's). The display's
/// pixel format is read from the environment here.
int CreateDisplay(const DriverId* driver, Display** out);
/// A second reference to the same display (as the newer interface of it).
int QueryDisplay(Display* display, Display** out);
/// Drops one reference; the last one gives the window back.
void ReleaseDisplay(Display* display);

/// Gives the display the main window for its frame; fails for a window that
/// is gone. Needed before the mode is set and a primary made.
int SetExclusive(Display* display, Window* window);
/// The frame's size in pixels, up to 16384 a side. Only 16 bits per pixel exist.
int SetDisplayMode(Display* display, int width, int height, int bitsPerPixel);

/// Primary (with a flip chain of desc->backBufferCount back buffers when
/// CAPS_FLIP is asked), or an off-screen surface of desc->width x desc->height,
/// in the display's format unless desc carries DESC_PIXELFORMAT. Memory of
/// off-screen surfaces stays in place for their whole life.
int CreateSurface(Display* display, const SurfaceDesc* desc, Surface** out);

/// How a frame fills a window of another size.
enum class FrameScaling {
    Fit,      ///< as large as fits keeping its shape, black bars around (the default)
    Integer,  ///< the largest whole multiple of its size that fits, pixels kept sharp; Fit below its own size
    Stretch,  ///< over the whole window
};
/// How every frame from now on fills the window; the process keeps one
/// setting for all displays.
void SetFrameScaling(FrameScaling scaling);

}  // namespace platform
