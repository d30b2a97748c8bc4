#include "platform/display/GlSurface.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/display/GlPixelTransfer.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"

namespace platform {

namespace {

gl3d::PixelTransfer TransferOf(const PixelFormat& f) { return gl3d::TransferOf16(f.redMask, f.greenMask, f.blueMask); }

// Only the 16-bit RGB surfaces of the two display layouts have GPU twins;
// depth, 8-bit and other ones stay in memory.
bool GpuCapable(const Surface* s)
{
    return s->format.bitCount == 16 && (s->format.flags & PIXEL_RGB) && TransferOf(s->format).type != 0 &&
           MakeGlContextCurrent();
}

bool EnsureGpuObjects(Surface* s)
{
    SurfaceBuffer& b = s->buffer;
    if (b.texture)
        return true;
    gl::GenTextures(1, &b.texture);
    gl::BindTexture(GL_TEXTURE_2D, b.texture);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#if KEL_GL_ES
    // WebGL has no swizzles: the alpha is whatever drawing left, which no
    // blend of the 3-D device reads.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->width, s->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // A 16-bit surface is opaque, whatever its unused bit or the alpha that
    // drawing left in the texture.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Described as B, G, R, A bytes: a driver that picks its storage by what
    // it is given keeps it in the order in which a frame is read out for a
    // desktop, which then is a plain copy.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->width, s->height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
    gl::GenFramebuffers(1, &b.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        detail::ReleaseGpuObjects(b);
        return false;
    }
    return true;
}

void Upload(Surface* s)
{
    gl::BindTexture(GL_TEXTURE_2D, s->buffer.texture);
    gl3d::SendPixels16(TransferOf(s->format), GL_RGBA8, s->width, s->height, s->buffer.pixels.get(), false);
}

// Twin made and holding the surface's newest pixels.
bool GpuCurrent(Surface* s)
{
    if (!GpuCapable(s) || !EnsureGpuObjects(s))
        return false;
    if (!s->buffer.gpuNewer)
        Upload(s);
    return true;
}

// A frame drawn in memory reaches the window through a texture of its own
// 16-bit layout: its pixels are copied in as they are, with no conversion on
// the processor, and the primary's RGBA8 twin (for frames drawn on the GPU)
// is left alone.
struct Presenter {
    bool tried = false;
    unsigned program = 0;
    unsigned vertexArray = 0;
    int frameLocation = -1;
};
Presenter presenter;

bool PresenterReady()
{
    if (presenter.tried)
        return presenter.program != 0;
    presenter.tried = true;
    // A quad over the viewport; texture row 0 is the frame's top row.
    const std::string vertexSource = std::string(gl::GLSL_PRELUDE) + R"(
        out vec2 uv;
        void main() {
            vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
            uv = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);
            gl_Position = vec4(corner, 0.0, 1.0);
        })";
    const std::string fragmentSource = std::string(gl::GLSL_PRELUDE) + R"(
        in vec2 uv;
        out vec4 colour;
        uniform sampler2D frame;
        void main() { colour = vec4(texture(frame, uv).rgb, 1.0); })";
    const unsigned program = gl::BuildProgram(vertexSource.c_str(), fragmentSource.c_str());
    if (!program)
        return false;
    presenter.program = program;
    presenter.frameLocation = gl::GetUniformLocation(program, "frame");
    gl::GenVertexArrays(1, &presenter.vertexArray);
    return true;
}

// The texture holding the primary's memory, sent now; 0 when the layout has
// no 16-bit texture format.
unsigned UploadMemoryFrame(Surface* primary)
{
    const gl3d::PixelTransfer transfer = TransferOf(primary->format);
    if (!transfer.type)
        return 0;
    unsigned& frame = primary->buffer.memoryFrame;
    const bool made = frame != 0;
    if (!made) {
        gl::GenTextures(1, &frame);
        gl::BindTexture(GL_TEXTURE_2D, frame);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl::BindTexture(GL_TEXTURE_2D, frame);
    // Stored in the layout it arrives in, so that the driver copies it. A
    // surface keeps its size and layout, so the storage is made once.
    const GLint internal = transfer.greenBits == 6 ? GL_RGB565 : GL_RGB5_A1;
    gl3d::SendPixels16(transfer, internal, primary->width, primary->height, primary->buffer.pixels.get(), !made);
    return frame;
}

// The texture to show the primary from: its GPU twin when the GPU drew the
// frame, else its memory.
unsigned FrameToShow(Surface* primary)
{
    if (primary->buffer.gpuNewer)
        return GpuCurrent(primary) ? primary->buffer.texture : 0;
    return GpuCapable(primary) ? UploadMemoryFrame(primary) : 0;
}

// Frames drawn onto the window and swapped by the context's thread: those
// posted and those done.
struct Swaps {
    std::mutex mutex;
    std::condition_variable done;
    unsigned posted = 0, finished = 0;
};
Swaps swaps;

// The frame's texture over the part `shown` of the window's drawable of
// dw x dh pixels, the rest black; OpenGL's calls alone.
void DrawFrameOnWindow(unsigned frame, const Rect& shown, int dw, int dh, bool smoothed)
{
    const int vw = shown.right - shown.left, vh = shown.bottom - shown.top;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (vw != dw || vh != dh) {
        // Only bars need clearing: the quad covers everything else.
        gl::Viewport(0, 0, dw, dh);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::Viewport(shown.left, dh - shown.bottom, vw, vh);
    gl::UseProgram(presenter.program);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, frame);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smoothed ? GL_LINEAR : GL_NEAREST);
    gl::Uniform1i(presenter.frameLocation, 0);
    gl::BindVertexArray(presenter.vertexArray);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::BindVertexArray(0);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

unsigned SurfaceTexture(Surface* surface)
{
    return surface && GpuCurrent(surface) ? surface->buffer.texture : 0;
}

unsigned SurfaceFramebuffer(Surface* surface)
{
    return surface && GpuCurrent(surface) ? surface->buffer.framebuffer : 0;
}

unsigned TextureOnGpu(const Surface* surface)
{
    return surface && surface->buffer.gpuNewer && surface->buffer.framebuffer ? surface->buffer.texture : 0;
}

void MarkSurfaceDrawnOnGpu(Surface* surface)
{
    if (surface && surface->buffer.texture)
        surface->buffer.gpuNewer = true;
}

namespace detail {

bool SurfaceOnGpu(const Surface* surface) { return surface->buffer.gpuNewer; }

void ReadBackIfNeeded(Surface* s)
{
    if (!s->buffer.gpuNewer)
        return;
    s->buffer.gpuNewer = false;
    if (!MakeGlContextCurrent())
        return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, s->buffer.framebuffer);
    gl3d::ReadPixels16(TransferOf(s->format), s->width, s->height, s->buffer.pixels.get());
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // 5:5:5 comes back with the texture's alpha in its unused top bit, which
    // no channel mask covers: cleared, so that equal colours are equal pixels.
    const std::uint32_t used = s->format.redMask | s->format.greenMask | s->format.blueMask;
    if (used != 0xFFFF) {
        auto* pixels = reinterpret_cast<std::uint16_t*>(s->buffer.pixels.get());
        const std::size_t count = static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height);
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] = static_cast<std::uint16_t>(pixels[i] & used);
    }
}

bool ReadFramebufferBgrx(unsigned framebuffer, int width, int height, void* pixels, int pitch)
{
#if KEL_GL_ES
    // Only the X11 window's shared-memory image asks for this layout.
    (void)framebuffer, (void)width, (void)height, (void)pixels, (void)pitch;
    return false;
#else
    if (!framebuffer || pitch % 4 != 0)
        return false;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::PixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    gl::ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    gl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
#endif
}

bool ReadGpuFrame(Surface* s, void* pixels, int pitch)
{
    return MakeGlContextCurrent() && ReadFramebufferBgrx(s->buffer.framebuffer, s->width, s->height, pixels, pitch);
}

void ReleaseGpuObjects(SurfaceBuffer& b)
{
    if ((b.texture || b.framebuffer || b.memoryFrame) && MakeGlContextCurrent()) {
        gl::DeleteFramebuffers(1, &b.framebuffer);
        gl::DeleteTextures(1, &b.texture);
        gl::DeleteTextures(1, &b.memoryFrame);
    }
    b.texture = b.framebuffer = b.memoryFrame = 0;
    b.gpuNewer = false;
}

bool GpuBlit(Surface* dest, const Rect& r, Surface* source)
{
    const bool whole = r.left == 0 && r.top == 0 && r.right == dest->width && r.bottom == dest->height;
    if (GlThreadRunning() && TextureOnGpu(source) && dest->buffer.framebuffer && (whole || dest->buffer.gpuNewer)) {
        // Both framebuffers are made: the copy is the context thread's.
        PostGl([from = source->buffer.framebuffer, to = dest->buffer.framebuffer, width = source->width,
                height = source->height, r] {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
            gl::BlitFramebuffer(0, 0, width, height, r.left, r.top, r.right, r.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        });
        dest->buffer.gpuNewer = true;
        return true;
    }
    if (!source->buffer.gpuNewer || !GpuCapable(dest))
        return false;
    if (whole ? !EnsureGpuObjects(dest) : !GpuCurrent(dest))
        return false;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source->buffer.framebuffer);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, dest->buffer.framebuffer);
    gl::BlitFramebuffer(0, 0, source->width, source->height, r.left, r.top, r.right, r.bottom, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    dest->buffer.gpuNewer = true;
    return true;
}

void Present(Surface* primary)
{
    if (ShowOnWindowSurface(primary))
        return;
    int dw = 0, dh = 0;
    if (!MainDrawable(&dw, &dh))
        return;
    const Rect shown = FrameOnWindow(dw, dh, primary->width, primary->height);
    const bool smoothed = (shown.right - shown.left != primary->width || shown.bottom - shown.top != primary->height) &&
                          !FrameScaledSharp();
    // A frame the GPU drew is drawn onto the window and swapped by the
    // context's own thread, after the frame's own drawing.
    SDL_Window* window = MainSdlWindow();
    if (GlThreadRunning() && presenter.program && TextureOnGpu(primary) && window) {
        // One frame on its way at a time: the one before must be on the
        // window first.
        std::unique_lock lock(swaps.mutex);
        swaps.done.wait(lock, [] { return swaps.finished == swaps.posted; });
        const unsigned posted = ++swaps.posted;
        lock.unlock();
        PostGl([frame = primary->buffer.texture, shown, dw, dh, smoothed, window, posted] {
            DrawFrameOnWindow(frame, shown, dw, dh, smoothed);
            SDL_GL_SwapWindow(window);
            {
                std::lock_guard finished(swaps.mutex);
                swaps.finished = posted;
            }
            swaps.done.notify_all();
        });
        return;
    }
    if (!MakeGlContextCurrent() || !PresenterReady())
        return;
    const unsigned frame = FrameToShow(primary);
    if (!frame)
        return;
    DrawFrameOnWindow(frame, shown, dw, dh, smoothed);
    SwapMainWindow();
}

}  // namespace detail

}  // namespace platform
