#include "platform/device3d/GlDrawBatch.h"

#include "platform/device3d/GlRasterState.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"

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

void ApplyState(const DrawProgram& program, const RenderTarget& target, const DrawState& s,
                const ViewportDesc* scissor, unsigned texture)
{
    if (s.zEnable && target.depthBuffer) {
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
    gl::Uniform2f(variant.targetSize, static_cast<float>(target.target->width),
                  static_cast<float>(target.target->height));
    gl::Uniform1i(variant.picture, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MIN_FILTER, TextureFilter(s.minFilter));
    gl::SamplerParameteri(program.sampler, GL_TEXTURE_MAG_FILTER, TextureFilter(s.magFilter));
    gl::BindSampler(0, program.sampler);
}

}  // namespace

void DrawBatch::Draw(DrawProgram& program, RenderTarget* target, const DrawState& state,
                     const ViewportDesc* scissor)
{
    if (held_.Empty())
        return;
    const unsigned texture = PrepareTexture(state);
    if (BindTarget(target)) {
        ApplyState(program, *target, state, scissor, texture);
        DrawStreamed(program.vertexArray, &program.vertices, &program.indices, held_, mode_);
        MarkSurfaceDrawnOnGpu(target->target);
    }
    held_.Clear();
}

}  // namespace platform::gl3d
