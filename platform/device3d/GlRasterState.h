#pragma once
/// @file
/// What the 3-D device and the board do alike in the context around a draw:
/// culling by the winding seen on the screen, the upload and the draw of a run
/// of vertices, and the defaults left behind for the rest of the context.
#include <cstddef>
#include <cstdint>

#include "platform/device3d/GlIndexedVertices.h"
#include "platform/device3d/GlVertexStream.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

/// Triangles whose corners go this way round on the screen (y down) are not drawn.
enum class ScreenWinding {
    None,             ///< every triangle is drawn
    Clockwise,        ///< clockwise triangles are dropped
    CounterClockwise  ///< counter-clockwise triangles are dropped
};
/// Sets the context's culling to drop triangles of that winding on the screen
/// (none: culling off).
void CullScreenWinding(ScreenWinding dropped);

/// True when culling by `dropped` would leave the triangle out, from its
/// corners' screen positions. Such triangles are left out before they reach
/// the driver: a software driver would carry each of their corners through its
/// whole vertex stage first. Triangles of no area are left to the driver.
inline bool CulledOnScreen(ScreenWinding dropped, float ax, float ay, float bx, float by, float cx, float cy)
{
    if (dropped == ScreenWinding::None)
        return false;
    const double area = (double(bx) - ax) * (double(cy) - ay) - (double(cx) - ax) * (double(by) - ay);
    return dropped == ScreenWinding::Clockwise ? area > 0 : area < 0;
}

/// Streams the distinct vertices (`stride` bytes each) into the buffer the
/// program's vertex array reads and the indices into theirs, draws them in
/// `mode` into the bound target, and leaves the context's defaults behind.
void DrawStreamedIndexed(unsigned vertexArray, VertexStream* vertexStream, VertexStream* indexStream,
                         const void* vertices, std::size_t stride, std::size_t vertexCount,
                         const std::uint32_t* indices, std::size_t indexCount, GLenum mode);
/// Draws `indexCount` of the bound vertex array's indices from `firstIndex`
/// in `mode`, each index counted from the vertex `firstVertex` of the buffer.
void DrawIndexedRun(GLenum mode, std::size_t firstIndex, std::size_t indexCount, int firstVertex);
/// DrawStreamedIndexed of the vertices and indices held.
template <class Vertex>
void DrawStreamed(unsigned vertexArray, VertexStream* vertexStream, VertexStream* indexStream,
                  const IndexedVertices<Vertex>& held, GLenum mode)
{
    DrawStreamedIndexed(vertexArray, vertexStream, indexStream, held.Vertices().data(), sizeof(Vertex),
                        held.Vertices().size(), held.Indices().data(), held.Indices().size(), mode);
}

/// What other drawing in the context (the display's presenting) expects:
/// nothing bound, no test, blending, culling or depth clamp.
void RestoreContextDefaults();

}  // namespace platform::gl3d
