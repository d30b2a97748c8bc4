/*
 * Draws into a surface's texture through a framebuffer object and clears rectangles of it. Opening
 * makes the GL objects and ends in the bind step; a bind attaches the texture again only when its
 * name differs from the one last attached. A clear is posted to the context's thread if that
 * thread runs and the attachment is current, and otherwise binds and clears in the calling thread.
 * Unless the bind fails, the surface is then marked as drawn on the GPU.
 */
#include "platform/device3d/GlRenderTarget.h"

#include <vector>

#include "platform/device3d/GlEnums.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"

namespace platform::gl3d {

namespace {

bool HasDepth(const RenderTarget& t) { return (t.depthFormat.flags & PIXEL_ZBUFFER) != 0; }
// A stencil flag without the depth flag counts for nothing: stencil bits share the depth
// renderbuffer, which is made only for formats with depth.
bool HasStencil(const RenderTarget& t) { return HasDepth(t) && (t.depthFormat.flags & PIXEL_STENCILBUFFER) != 0; }

}  // namespace

bool OpenTarget(RenderTarget* t)
{
    if (HasDepth(*t)) {
        gl::GenRenderbuffers(1, &t->depthBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t->depthBuffer);
        gl::RenderbufferStorage(GL_RENDERBUFFER, DepthStorage(t->depthFormat), t->target->width,
                                t->target->height);
        gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    gl::GenFramebuffers(1, &t->framebuffer);
    // On a fresh target attachedTexture is 0, so this call attaches and checks completeness. After
    // a failure the names stay in t for CloseTarget to delete.
    return BindTarget(t);
}

void CloseTarget(RenderTarget* t)
{
    if (t->framebuffer)
        gl::DeleteFramebuffers(1, &t->framebuffer);
    if (t->depthBuffer)
        gl::DeleteRenderbuffers(1, &t->depthBuffer);
    // With the names at 0 a second call deletes nothing and TargetOnGpu answers false.
    t->framebuffer = t->depthBuffer = 0;
}

bool TargetOnGpu(const RenderTarget& t)
{
    // After a flip the two texture names can differ; ClearTarget then goes through BindTarget,
    // which attaches the new one. The test for a nonzero name keeps 0 from matching 0.
    return t.framebuffer && t.attachedTexture && TextureOnGpu(t.target) == t.attachedTexture;
}

void BindTargetFramebuffer(unsigned framebuffer, int width, int height)
{
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
}

bool BindTarget(RenderTarget* t)
{
    if (!MakeGlContextCurrent())
        return false;
    const unsigned texture = SurfaceTexture(t->target);
    if (!texture)
        return false;
    if (texture != t->attachedTexture) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (t->depthBuffer)
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, HasStencil(*t) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                        GL_RENDERBUFFER, t->depthBuffer);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        // Recorded only once the framebuffer is complete, so a texture that failed is attached
        // anew at the next bind.
        t->attachedTexture = texture;
    }
    // Needed even when nothing was attached, since another target's framebuffer and viewport may
    // be in force.
    BindTargetFramebuffer(t->framebuffer, t->target->width, t->target->height);
    return true;
}

namespace {

void ClearRects(const Rect3D* rects, int rectCount, GLbitfield mask, std::uint32_t colour, float depth)
{
    if (!mask)
        return;
    // Alpha is the top byte: 0x80FF4000 gives red 1.0, green 64/255, blue 0 and alpha 128/255.
    gl::ClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                   ((colour >> 24) & 0xFF) / 255.0f);
#if KEL_GL_ES
    gl::ClearDepthf(depth);
#else
    gl::ClearDepth(depth);
#endif
    // glClear obeys the write masks, so they are opened first. They stay open, and the scissor
    // test ends up off: later drawing that wants otherwise must set them itself.
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::Enable(GL_SCISSOR_TEST);
    for (int i = 0; i < rectCount; ++i) {
        const Rect3D& r = rects[i];
        // glScissor refuses a negative size and keeps its old box, so an inverted rectangle would
        // clear the previous one again.
        if (r.x2 <= r.x1 || r.y2 <= r.y1)
            continue;
        gl::Scissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        gl::Clear(mask);
    }
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace

bool ClearTarget(RenderTarget* t, int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour,
                 float depth)
{
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    // A depth clear on a target without a depth buffer is dropped, not an error; with no bits left
    // ClearRects returns at once.
    if ((flags & CLEAR_ZBUFFER) && t->depthBuffer)
        mask |= GL_DEPTH_BUFFER_BIT | (HasStencil(*t) ? GL_STENCIL_BUFFER_BIT : 0);
    // The work may run after this call has returned, so it captures plain values and never the
    // pointer t.
    if (GlThreadRunning() && TargetOnGpu(*t)) {
        // The rectangles are the caller's: the work keeps a copy.
        PostGl([framebuffer = t->framebuffer, width = t->target->width, height = t->target->height,
                cleared = std::vector<Rect3D>(rects, rects + rectCount), mask, colour, depth] {
            BindTargetFramebuffer(framebuffer, width, height);
            ClearRects(cleared.data(), static_cast<int>(cleared.size()), mask, colour, depth);
        });
    } else {
        if (!BindTarget(t))
            return false;
        ClearRects(rects, rectCount, mask, colour, depth);
    }
    MarkSurfaceDrawnOnGpu(t->target);
    return true;
}

}  // namespace platform::gl3d
