#pragma once
// What the 3-D device and the board do alike in the context around a draw:
// culling by the winding seen on the screen, the upload and the draw of a run
// of vertices, and the defaults left behind for the rest of the context.
#include <cstddef>

#include "platform/GlFunctions.h"
#include "platform/GlVertexStream.h"

namespace platform::gl3d {

// Triangles whose corners go this way round on the screen (y down) are not drawn.
enum class ScreenWinding { None, Clockwise, CounterClockwise };
void CullScreenWinding(ScreenWinding dropped);

// Streams `count` vertices of `stride` bytes into the buffer the program's
// vertex array reads, draws them in `mode` into the bound target, and leaves
// the context's defaults behind.
void DrawStreamed(unsigned vertexArray, VertexStream* stream, const void* vertices, std::size_t stride,
                  std::size_t count, GLenum mode);

// What other drawing in the context (the display's presenting) expects:
// nothing bound, no test, blending, culling or depth clamp.
void RestoreContextDefaults();

}  // namespace platform::gl3d
