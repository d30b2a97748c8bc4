#include "platform/device3d/GlDrawBatch.h"

#include "platform/device3d/GlRasterState.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/window/GlThread.h"

namespace platform::gl3d {

namespace {

// Name of the texture to draw with, its pixels sent if need be. Done before
// the target's framebuffer is bound: making a surface's GPU twin binds
// framebuffers of its own.
unsigned PrepareTexture(const DrawState& state)
{
    if (!state.texture)
        return 0;
    const unsigned texture = SurfaceTexture(state.texture->surface);
    // The texture now holds the surface's pixels; until the surface is
    // locked and written again there is nothing more to send.
    MarkSurfaceDrawnOnGpu(state.texture->surface);
    return texture;
}

void ApplyState(const DrawProgram& program, const TargetSize& target, const DrawState& s,
                const ViewportDesc* scissor, unsigned texture)
{
    if (s.zEnable && target.depth) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(CompareFunction(s.zFunc));
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (s.blend) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(BlendFactor(s.srcBlend), BlendFactor(s.destBlend));
    } else {
        gl::Disable(GL_BLEND);
    }
    CullScreenWinding(DroppedWinding(s));
    if (s.dither)
        gl::Enable(GL_DITHER);
    else
        gl::Disable(GL_DITHER);
    if (scissor) {
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(scissor->x, scissor->y, scissor->width, scissor->height);
    } else {
        gl::Disable(GL_SCISSOR_TEST);
    }
    const DrawVariant& variant = program.Variant(texture != 0, s.perspective, s.specular);
    gl::UseProgram(variant.id);
    gl::Uniform2f(variant.targetSize, static_cast<float>(target.width), static_cast<float>(target.height));
    gl::Uniform1i(variant.picture, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MIN_FILTER, TextureFilter(s.minFilter));
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MAG_FILTER, TextureFilter(s.magFilter));
    gl::BindSampler(0, program.sampler);
}

}  // namespace

bool DrawBatch::Samples(const Surface* surface) const
{
    for (const HeldDraw& d : draws_)
        if (d.state.texture && d.state.texture->surface == surface)
            return true;
    return false;
}

void DrawBatch::Open(GLenum mode, const DrawState& state, const ViewportDesc* scissor)
{
    if (!draws_.empty()) {
        const HeldDraw& last = draws_.back();
        const bool sameScissor = last.scissored == (scissor != nullptr) &&
                                 (!scissor || (last.scissor.x == scissor->x && last.scissor.y == scissor->y &&
                                               last.scissor.width == scissor->width &&
                                               last.scissor.height == scissor->height));
        if (last.mode == mode && sameScissor && last.state == state)
            return;
        if (last.indexCount == 0)
            draws_.pop_back();  // nothing of it reached the batch
    }
    HeldDraw next;
    next.state = state;
    next.mode = mode;
    next.scissored = scissor != nullptr;
    if (scissor)
        next.scissor = *scissor;
    next.firstIndex = held_.Indices().size();
    draws_.push_back(next);
}

// Every held draw, its vertices in one upload, into the bound target.
void DrawBatch::Send(DrawProgram& program, const TargetSize& target, const HeldWork& work)
{
    gl::BindVertexArray(program.vertexArray);
    const int firstVertex =
        StreamVertices(&program.vertices, work.vertices.data(), sizeof(TLVertex), work.vertices.size());
    const int firstIndex = StreamIndices(&program.indices, work.indices.data(), work.indices.size());
    for (std::size_t i = 0; i < work.draws.size(); ++i) {
        const HeldDraw& d = work.draws[i];
        if (d.indexCount == 0)
            continue;
        ApplyState(program, target, d.state, d.scissored ? &d.scissor : nullptr, work.textures[i]);
        DrawIndexedRun(d.mode, firstIndex + d.firstIndex, d.indexCount, firstVertex);
    }
    RestoreContextDefaults();
}

void DrawBatch::Draw(DrawProgram& program, RenderTarget* target)
{
    if (draws_.empty())
        return;
    const TargetSize size{target->depthBuffer != 0, target->target->width, target->target->height};
    HeldWork work;
    held_.MoveInto(&work.vertices, &work.indices);
    work.draws.swap(draws_);
    // With every texture and the target on the GPU already, the context's
    // thread sends the whole of it while this one goes on.
    bool onGpu = GlThreadRunning() && TargetOnGpu(*target);
    for (const HeldDraw& d : work.draws) {
        const unsigned texture = d.state.texture ? TextureOnGpu(d.state.texture->surface) : 0;
        onGpu = onGpu && (texture || !d.state.texture);
        work.textures.push_back(texture);
    }
    if (onGpu) {
        PostGl([&program, size, framebuffer = target->framebuffer, work = std::move(work)] {
            BindTargetFramebuffer(framebuffer, size.width, size.height);
            Send(program, size, work);
        });
        MarkSurfaceDrawnOnGpu(target->target);
        return;
    }
    // Every texture's pixels are sent before the target's framebuffer is bound.
    for (std::size_t i = 0; i < work.draws.size(); ++i)
        work.textures[i] = PrepareTexture(work.draws[i].state);
    if (BindTarget(target)) {
        Send(program, size, work);
        MarkSurfaceDrawnOnGpu(target->target);
    }
}

}  // namespace platform::gl3d
