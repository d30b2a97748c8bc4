#include "platform/device3d/GlRasterState.h"

namespace platform::gl3d {

void CullScreenWinding(ScreenWinding dropped)
{
    if (dropped == ScreenWinding::None) {
        gl::Disable(GL_CULL_FACE);
        return;
    }
    // The window coordinates are the screen's (y down), where a clockwise
    // triangle has a positive area: that is GL's counter-clockwise.
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::CullFace(dropped == ScreenWinding::Clockwise ? GL_FRONT : GL_BACK);
}

void DrawStreamedIndexed(unsigned vertexArray, VertexStream* vertexStream, VertexStream* indexStream,
                         const void* vertices, std::size_t stride, std::size_t vertexCount,
                         const std::uint32_t* indices, std::size_t indexCount, GLenum mode)
{
    gl::BindVertexArray(vertexArray);
    const int firstVertex = StreamVertices(vertexStream, vertices, stride, vertexCount);
    // Streamed through the vertex array's own index binding, which it keeps.
    const int firstIndex = StreamIndices(indexStream, indices, indexCount);
    DrawIndexedRun(mode, static_cast<std::size_t>(firstIndex), indexCount, firstVertex);
    RestoreContextDefaults();
}

void DrawIndexedRun(GLenum mode, std::size_t firstIndex, std::size_t indexCount, int firstVertex)
{
    const auto indexOffset = static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t);
#if KEL_GL_ES
    // No base vertex here: the stream puts every batch at the buffer's front.
    (void)firstVertex;
    gl::DrawElements(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, reinterpret_cast<const void*>(indexOffset));
#else
    gl::DrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(indexOffset), firstVertex);
#endif
}

void RestoreContextDefaults()
{
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    gl::BindSampler(0, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
#if !KEL_GL_ES
    gl::Disable(GL_DEPTH_CLAMP);
#endif
    gl::DepthMask(GL_TRUE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform::gl3d
