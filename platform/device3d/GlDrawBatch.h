#pragma once
/// @file
/// Vertices of consecutive draws that share every state, sent to OpenGL in one
/// draw: the result is the same as one draw per call, and the driver's cost
/// per call goes. Equal vertices are sent once and drawn by index.
#include <cstdint>

#include "platform/device3d/Device3DTypes.h"
#include "platform/device3d/GlDrawProgram.h"
#include "platform/device3d/GlEnums.h"
#include "platform/device3d/GlIndexedVertices.h"
#include "platform/device3d/GlRasterState.h"
#include "platform/device3d/GlRenderTarget.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

/// Everything a draw depends on besides its vertices.
struct DrawState {
    std::uint32_t cull = CULL_CCW;  ///< CULL_*
    /// Switches of the render states: ZEnable, ZWriteEnable, AlphaBlendEnable,
    /// TexturePerspective, DitherEnable and SpecularEnable.
    ///@{
    bool zEnable = false, zWrite = true, blend = false, perspective = false, dither = true, specular = false;
    ///@}
    /// The depth test (CMP_*) and the two blend factors (BLEND_*).
    ///@{
    std::uint32_t zFunc = CMP_LESSEQUAL, srcBlend = BLEND_ONE, destBlend = BLEND_ZERO;
    ///@}
    /// The texture filters of stage 0 (FILTER_*).
    ///@{
    std::uint32_t minFilter = FILTER_POINT, magFilter = FILTER_POINT;
    ///@}
    Texture3D* texture = nullptr;  ///< stage 0's texture; null for none
    /// Equal when every field is: draws under equal states share a batch.
    bool operator==(const DrawState&) const = default;
};

/// The winding the state's cull mode leaves out.
inline ScreenWinding DroppedWinding(const DrawState& s)
{
    return s.cull == CULL_CW ? ScreenWinding::Clockwise : s.cull == CULL_CCW ? ScreenWinding::CounterClockwise
                                                                             : ScreenWinding::None;
}

/// The vertices of a 3-D device's draws that share one state, held until the
/// state changes or something needs the target's pixels.
class DrawBatch {
public:
    /// False when the vertices held draw in another mode (DrawMode): they
    /// must be drawn first.
    bool Takes(GLenum mode) const { return held_.Empty() || mode == mode_; }

    /// The primitive's whole points, lines or triangles, in `mode`; strips
    /// as segments; listed triangles going the `dropped` way round left out.
    /// Inline: every draw passes here.
    void Add(GLenum mode, PrimitiveType type, const TLVertex* v, int count, ScreenWinding dropped)
    {
        mode_ = mode;
        switch (type) {
        case PrimitiveType::LineStrip:
            for (int i = 0; i + 1 < count; ++i) {
                held_.Put(v[i]);
                held_.Put(v[i + 1]);
            }
            break;
        case PrimitiveType::LineList:
            for (int i = 0; i < count - count % 2; ++i)
                held_.Put(v[i]);
            break;
        case PrimitiveType::TriangleList:
            for (int i = 0; i + 2 < count; i += 3)
                if (!CulledOnScreen(dropped, v[i].sx, v[i].sy, v[i + 1].sx, v[i + 1].sy, v[i + 2].sx, v[i + 2].sy)) {
                    held_.Put(v[i]);
                    held_.Put(v[i + 1]);
                    held_.Put(v[i + 2]);
                }
            break;
        default:
            for (int i = 0; i < count; ++i)
                held_.Put(v[i]);
            break;
        }
    }

    /// Draws what is held into the target with the state and the viewport's
    /// scissor (none: the whole target), and empties the batch.
    void Draw(DrawProgram& program, RenderTarget* target, const DrawState& state, const ViewportDesc* scissor);

private:
    IndexedVertices<TLVertex> held_;
    GLenum mode_ = GL_TRIANGLES;
};

}  // namespace platform::gl3d
