#include "platform/device3d/GlVertexStream.h"

#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

namespace {

// Room for a few frames of the demo's busiest scenes before the first orphaning.
constexpr std::size_t FIRST_CAPACITY = std::size_t(4) << 20;

int Stream(GLenum target, VertexStream* stream, const void* vertices, std::size_t stride, std::size_t count)
{
    if (!stream->buffer)
        gl::GenBuffers(1, &stream->buffer);
    gl::BindBuffer(target, stream->buffer);
    const std::size_t bytes = stride * count;
#if KEL_GL_ES
    // Without a base vertex for indexed draws every batch starts at the front,
    // in storage of its own (the browser copies it across in any case).
    (void)FIRST_CAPACITY;
    gl::BufferData(target, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
    stream->capacity = stream->used = bytes;
    return 0;
#endif
    // Draws address vertices by index: the batch starts on a whole vertex.
    std::size_t at = (stream->used + stride - 1) / stride * stride;
    if (at + bytes > stream->capacity) {
        const bool grows = stream->capacity < bytes;
        while (stream->capacity < bytes)
            stream->capacity = stream->capacity ? stream->capacity * 2 : FIRST_CAPACITY;
        // A driver that rasterises on the processor has taken a draw's
        // vertices by the time the call returns: filling starts again at the
        // front of the same storage. New storage from such a driver is
        // zeroed page by page, megabytes of it every few frames.
        if (grows || !GlRasterisesOnProcessor())
            gl::BufferData(target, static_cast<GLsizeiptr>(stream->capacity), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    gl::BufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), vertices);
    stream->used = at + bytes;
    return static_cast<int>(at / stride);
}

}  // namespace

int StreamVertices(VertexStream* stream, const void* vertices, std::size_t stride, std::size_t count)
{
    return Stream(GL_ARRAY_BUFFER, stream, vertices, stride, count);
}

int StreamIndices(VertexStream* stream, const std::uint32_t* indices, std::size_t count)
{
    return Stream(GL_ELEMENT_ARRAY_BUFFER, stream, indices, sizeof *indices, count);
}

void CloseStream(VertexStream* stream)
{
    if (stream->buffer)
        gl::DeleteBuffers(1, &stream->buffer);
    *stream = VertexStream{};
}

}  // namespace platform::gl3d
