#pragma once
/// @file
/// A 3-D device's draws, held back until something needs the target's pixels
/// and then sent to OpenGL together: their vertices in one upload, and
/// consecutive draws that share every state in one draw. The result is the
/// same as one draw per call, and the driver's cost per call goes. Equal
/// vertices are sent once and drawn by index.
#include <cstddef>
#include <cstdint>
#include <vector>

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

/// The target drawn into, as the context's thread needs it.
struct TargetSize {
    bool depth = false;  ///< it has a depth buffer
    int width = 0;   ///< pixels across
    int height = 0;  ///< pixels down
};

/// A 3-D device's draws held back, each with its state, until something needs
/// the target's pixels: then all of them go to OpenGL at once, their vertices
/// in one upload. Consecutive draws under one state and mode share one
/// OpenGL draw.
class DrawBatch {
public:
    /// True when a draw held samples the surface.
    bool Samples(const Surface* surface) const;

    /// The primitive's whole points, lines or triangles, in `mode`, under
    /// `state` and the viewport's scissor (null: the whole target); strips as
    /// segments; listed triangles that the state's culling drops left out.
    /// Inline: every draw passes here.
    void Add(GLenum mode, PrimitiveType type, const TLVertex* v, int count, const DrawState& state,
             const ViewportDesc* scissor)
    {
        Open(mode, state, scissor);
        const ScreenWinding dropped = DroppedWinding(state);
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
        draws_.back().indexCount = held_.Indices().size() - draws_.back().firstIndex;
    }

    /// Draws everything held into the target, in the order it came, and
    /// empties the batch.
    void Draw(DrawProgram& program, RenderTarget* target);

private:
    // One OpenGL draw: a run of the held indices under one state.
    struct HeldDraw {
        DrawState state;
        GLenum mode = GL_TRIANGLES;
        bool scissored = false;
        ViewportDesc scissor;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    // The held draw that the next primitive joins: the last one when it has
    // the same state, mode and scissor, else a new one.
    void Open(GLenum mode, const DrawState& state, const ViewportDesc* scissor);

    // What one Draw sends: the held draws, their vertices, and the name of
    // each one's texture.
    struct HeldWork {
        std::vector<TLVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<HeldDraw> draws;
        std::vector<unsigned> textures;
    };
    static void Send(DrawProgram& program, const TargetSize& target, const HeldWork& work);

    IndexedVertices<TLVertex> held_;  // every held draw's vertices; indices count from the first
    std::vector<HeldDraw> draws_;
};

}  // namespace platform::gl3d
