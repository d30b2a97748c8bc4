#pragma once
// Vertices of consecutive draws that share every state, sent to OpenGL in one
// draw: the result is the same as one draw per call, and the driver's cost
// per call goes.
#include <cstdint>
#include <vector>

#include "platform/Device3DTypes.h"
#include "platform/GlDrawProgram.h"
#include "platform/GlEnums.h"
#include "platform/GlFunctions.h"
#include "platform/GlRenderTarget.h"

namespace platform::gl3d {

// Everything a draw depends on besides its vertices.
struct DrawState {
    std::uint32_t cull = CULL_CCW;
    bool zEnable = false, zWrite = true, blend = false, perspective = false, dither = true, specular = false;
    std::uint32_t zFunc = CMP_LESSEQUAL, srcBlend = BLEND_ONE, destBlend = BLEND_ZERO;
    std::uint32_t minFilter = FILTER_POINT, magFilter = FILTER_POINT;
    Texture3D* texture = nullptr;
    bool operator==(const DrawState&) const = default;
};

class DrawBatch {
public:
    // False when the vertices held draw in another mode (DrawMode): they
    // must be drawn first.
    bool Takes(GLenum mode) const { return vertices_.empty() || mode == mode_; }

    // The primitive's whole points, lines or triangles, in `mode`; strips
    // as segments. Inline: every draw passes here.
    void Add(GLenum mode, PrimitiveType type, const TLVertex* v, int count)
    {
        mode_ = mode;
        switch (type) {
        case PrimitiveType::LineStrip:
            for (int i = 0; i + 1 < count; ++i) {
                vertices_.push_back(v[i]);
                vertices_.push_back(v[i + 1]);
            }
            break;
        case PrimitiveType::LineList:
            vertices_.insert(vertices_.end(), v, v + (count - count % 2));
            break;
        case PrimitiveType::TriangleList:
            vertices_.insert(vertices_.end(), v, v + (count - count % 3));
            break;
        default:
            vertices_.insert(vertices_.end(), v, v + count);
            break;
        }
    }

    // Draws what is held into the target with the state and the viewport's
    // scissor (none: the whole target), and empties the batch.
    void Draw(DrawProgram& program, RenderTarget* target, const DrawState& state, const ViewportDesc* scissor);

private:
    std::vector<TLVertex> vertices_;
    GLenum mode_ = GL_TRIANGLES;
};

}  // namespace platform::gl3d
