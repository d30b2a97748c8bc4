#pragma once
/// @file
/// Vertices streamed to the GPU through one buffer that lives as long as its
/// owner. Each batch goes after the previous one, so the driver neither makes
/// new storage nor waits for a draw in flight; when the buffer is full its
/// storage is orphaned (the GPU keeps the old one until it is done with it) and
/// filling starts again at the front; behind a driver that rasterises on the
/// processor, which has taken a draw's vertices when the call returns, at the
/// front of the same storage. Allocating the storage anew for every batch cost
/// a page fault per 4 KB sent.
#include <cstddef>
#include <cstdint>

namespace platform::gl3d {

/// One GL buffer streamed into batch after batch.
struct VertexStream {
    unsigned buffer = 0;       ///< the GL buffer; 0 until first used
    std::size_t capacity = 0;  ///< bytes of the buffer's storage
    std::size_t used = 0;      ///< bytes of it written since the last orphaning
};

/// Copies `count` vertices of `stride` bytes into the stream's buffer, made on
/// first use, and leaves the buffer bound to GL_ARRAY_BUFFER. The result is
/// the index of the first of them in the buffer, for the draw's first vertex.
int StreamVertices(VertexStream* stream, const void* vertices, std::size_t stride, std::size_t count);

/// StreamVertices of 32-bit indices, through the GL_ELEMENT_ARRAY_BUFFER
/// binding of the vertex array bound now (WebGL keeps a buffer to the one
/// kind of binding it was first given): the result is the first one's index
/// in the buffer.
int StreamIndices(VertexStream* stream, const std::uint32_t* indices, std::size_t count);

/// Deletes the buffer (the context must be current).
void CloseStream(VertexStream* stream);

}  // namespace platform::gl3d
