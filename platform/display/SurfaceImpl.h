#pragma once
/// @file
/// Inside of the platform layer's surfaces; only platform/*.cpp include this.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/SurfaceTypes.h"
#include "platform/window/Window.h"

struct SDL_Window;

namespace platform {

/// The display (Display.h): the window it has the use of and the frame's mode.
/// Never freed: surfaces made on it may outlive its last reference.
struct Display {
    int references = 1;        ///< QueryDisplay adds one, ReleaseDisplay takes one off
    Window* window = nullptr;  ///< the window of SetExclusive; null once the last reference goes
    bool exclusive = false;    ///< SetExclusive has given it the window
    /// The frame's mode, from SetDisplayMode; 0 until it is set.
    ///@{
    int width = 0, height = 0, bitsPerPixel = 0;
    ///@}
    PixelFormat format;  ///< of the frame and of every surface not asked otherwise
};

/// One block of pixels with its GPU twin. The flip chain moves buffers between
/// its surfaces; every other surface keeps its buffer (and memory) for life.
struct SurfaceBuffer {
    std::unique_ptr<std::uint8_t[]> pixels;  ///< rows of exactly the surface's width, top first
    unsigned texture = 0;       ///< the GPU twin: an RGBA8 texture, 0 until first used
    unsigned framebuffer = 0;   ///< framebuffer with `texture` as its colour attachment
    bool gpuNewer = false;  ///< the texture holds pixels that memory does not
    /// A primary's frames drawn in memory are shown from a texture in their own
    /// 16-bit layout, made at the first such present.
    unsigned memoryFrame = 0;
};

/// A surface (Surface.h): a block of pixels in memory, its GPU twin, and for a
/// primary its flip chain.
struct Surface {
    Display* display = nullptr;  ///< the display it was made on
    /// Size in pixels.
    ///@{
    int width = 0, height = 0;
    ///@}
    PixelFormat format;          ///< how its pixels are laid out
    std::uint32_t caps = 0;      ///< CAPS_* it was made with
    SurfaceBuffer buffer;        ///< its pixels, for now: a flip changes them for the next buffer's
    /// The primary owns its chain: chain[0] is the primary, then the back buffers.
    std::vector<Surface*> chain;
    bool inChain = false;  ///< a back buffer, freed only with its primary

    /// Bytes of one pixel.
    int BytesPerPixel() const { return static_cast<int>(format.bitCount / 8); }
    /// Bytes of all its pixels.
    std::size_t ByteCount() const
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               static_cast<std::size_t>(BytesPerPixel());
    }
};

namespace detail {
/// Display.cpp: frees a surface and takes it off the list of live ones.
void ForgetSurface(Surface* surface);
// GPU side (GlSurface.cpp).
/// True when the surface's GPU twin holds pixels its memory does not.
bool SurfaceOnGpu(const Surface* surface);
/// Reads the GPU twin back into memory when it is the newer copy; memory is
/// then the newer one, even when there is no GL to read with.
void ReadBackIfNeeded(Surface* surface);
/// The GPU twin's pixels as 32-bit B, G, R, x bytes into rows `pitch` bytes
/// apart, top row first, leaving memory alone; false without GL.
bool ReadGpuFrame(Surface* surface, void* pixels, int pitch);
/// The same of a framebuffer of width x height pixels, with OpenGL's calls
/// alone (for the context's own thread); false where OpenGL has no such layout.
bool ReadFramebufferBgrx(unsigned framebuffer, int width, int height, void* pixels, int pitch);
/// Deletes the buffer's texture, framebuffer and memory frame; memory is then
/// the only copy.
void ReleaseGpuObjects(SurfaceBuffer& buffer);
/// GPU copy of the whole source into destRect of dest; false when not possible.
bool GpuBlit(Surface* dest, const Rect& destRect, Surface* source);
/// Puts the primary's buffer on the window, placed as the frame scaling says.
void Present(Surface* primary);
// WindowSurface.cpp.
/// Where a frame goes in a window, as the frame scaling says.
Rect FrameOnWindow(int windowWidth, int windowHeight, int frameWidth, int frameHeight);
/// Whether the frame's pixels stay sharp when scaled (FrameScaling::Integer).
bool FrameScaledSharp();
/// Whether frames may be scaled on the processor where that is the faster
/// way (the default); else OpenGL scales every one (to compare the two).
void SetScalingOnProcessor(bool allowed);
/// The frame put on the window's own image without OpenGL's presenting: at
/// its own size, or scaled on the processor where the driver draws on the
/// processor too (or there is no OpenGL); false when it cannot be.
bool ShowOnWindowSurface(Surface* primary);
// Window.cpp.
/// The size in pixels of what the main window's context draws on; false when
/// there is no window or no context.
bool MainDrawable(int* width, int* height);
/// Shows what the main window's context has drawn.
void SwapMainWindow();
SDL_Window* MainSdlWindow();  ///< the main window's SDL window; null once the window is gone
}  // namespace detail

}  // namespace platform
