#pragma once
// Inside of the platform layer's surfaces; only platform/*.cpp include this.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/SurfaceTypes.h"
#include "platform/window/Window.h"

struct SDL_Window;

namespace platform {

struct Display {
    int references = 1;
    Window* window = nullptr;
    bool exclusive = false;
    int width = 0, height = 0, bitsPerPixel = 0;
    PixelFormat format;  // of the frame and of every surface not asked otherwise
};

// One block of pixels with its GPU twin. The flip chain moves buffers between
// its surfaces; every other surface keeps its buffer (and memory) for life.
struct SurfaceBuffer {
    std::unique_ptr<std::uint8_t[]> pixels;
    unsigned texture = 0;
    unsigned framebuffer = 0;
    bool gpuNewer = false;  // the texture holds pixels that memory does not
    // A primary's frames drawn in memory are shown from a texture in their own
    // 16-bit layout, made at the first such present.
    unsigned memoryFrame = 0;
};

struct Surface {
    Display* display = nullptr;
    int width = 0, height = 0;
    PixelFormat format;
    std::uint32_t caps = 0;
    SurfaceBuffer buffer;
    // The primary owns its chain: chain[0] is the primary, then the back buffers.
    std::vector<Surface*> chain;
    bool inChain = false;

    int BytesPerPixel() const { return static_cast<int>(format.bitCount / 8); }
    std::size_t ByteCount() const
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               static_cast<std::size_t>(BytesPerPixel());
    }
};

namespace detail {
// Display.cpp: frees a surface and takes it off the list of live ones.
void ForgetSurface(Surface* surface);
// GPU side (GlSurface.cpp).
bool SurfaceOnGpu(const Surface* surface);
void ReadBackIfNeeded(Surface* surface);
// The GPU twin's pixels as 32-bit B, G, R, x bytes into rows `pitch` bytes
// apart, top row first, leaving memory alone; false without GL.
bool ReadGpuFrame(Surface* surface, void* pixels, int pitch);
void ReleaseGpuObjects(SurfaceBuffer& buffer);
// GPU copy of the whole source into destRect of dest; false when not possible.
bool GpuBlit(Surface* dest, const Rect& destRect, Surface* source);
// Puts the primary's buffer on the window letterboxed.
void Present(Surface* primary);
// WindowSurface.cpp: where a frame goes in a window, as the frame scaling
// says, and whether its pixels stay sharp when scaled; and the frame drawn in
// memory put on the window at its own size without the GPU, false when it
// cannot be.
Rect FrameOnWindow(int windowWidth, int windowHeight, int frameWidth, int frameHeight);
bool FrameScaledSharp();
bool ShowOnWindowSurface(Surface* primary);
// Window.cpp.
bool MainDrawable(int* width, int* height);
void SwapMainWindow();
SDL_Window* MainSdlWindow();  // null once the window is gone
}  // namespace detail

}  // namespace platform
