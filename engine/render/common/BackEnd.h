#pragma once
/// @file
/// What every renderer back-end keeps and decides alike.
///
/// That is the screen centre, the
/// six view bounds with their getters, the texture table with its lookup by
/// name, which faces are in view, turned away or left to the device to cull,
/// and where a colour comes from by the mesh's shading bits. A back-end derives from BackEnd with its own
/// texture record (which has a `name` of 256 characters) and overrides the
/// remaining operations of Renderer.
#include <climits>
#include <cstddef>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"

/// Textures a back-end holds at once. A load past them is refused: the software
/// renderer ends the program, the 3-D back-ends return -1 and draw such faces
/// untextured.
constexpr int RENDERER_MAX_TEXTURES = 128;

/// Face operations with fewer faces than this are done by one thread: handing
/// part of them to the helper thread costs more than it saves.
constexpr int MIN_SHARED_FACES = 256;

/// Where a face's colours come from. Flat lighting wins when a mesh has both
/// lighting bits.
enum class ColourSource {
    FaceLit,    ///< FaceLitColour of the face (MESH_FLAT_LIGHTING)
    VertexLit,  ///< the pipeline's lit colour of each corner (MESH_SMOOTH_LIGHTING)
    FaceBase,   ///< FaceBaseColour of the face (an unlit mesh)
};

/// The colour source of a mesh drawn with `flags` (its MESH_* bits).
inline ColourSource ColourSourceOf(unsigned flags)
{
    if (flags & MESH_FLAT_LIGHTING)
        return ColourSource::FaceLit;
    if (flags & MESH_SMOOTH_LIGHTING)
        return ColourSource::VertexLit;
    return ColourSource::FaceBase;
}

/// One colour for a whole face: lit with flat lighting, else its base colour.
/// `oneSided` is the mesh's facing sign, 1 or -1, as FaceLitColour takes it.
inline unsigned FaceColour(Face* face, LightSet* lights, unsigned flags, int oneSided)
{
    return (flags & MESH_FLAT_LIGHTING) ? FaceLitColour(face, lights, oneSided) : FaceBaseColour(face);
}

/// A point's colour: the pipeline's lit colour when its mesh is lit at all,
/// else the vertex's base colour.
inline unsigned PointColour(const Vertex* vertex, unsigned flags)
{
    return (flags & (MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING)) ? vertex->litColour : VertexBaseColour(vertex);
}

/// Whether the face belongs to a mesh that culls back faces and is turned away
/// from the viewer.
///
/// Its camera-space normal, times the facing sign `oneSided`,
/// points away by more than a small margin.
inline bool TurnedAway(const Face* face, unsigned flags, int oneSided)
{
    return (flags & MESH_BACKFACE_CULL) && oneSided * face->cameraNormal.z < -0.2;
}

/// Which way round on the screen go the faces a device should not draw: with
/// MESH_BACKFACE_CULL, clockwise ones (y down) for a facing sign of 1, the
/// others for -1.
enum class CulledTurn {
    None,             ///< the device draws both turns (no MESH_BACKFACE_CULL)
    Clockwise,        ///< clockwise faces are culled
    CounterClockwise  ///< counter-clockwise faces are culled
};

/// The turn a device should cull for a mesh's `flags` and facing sign `oneSided`.
inline CulledTurn CulledTurnOf(unsigned flags, int oneSided)
{
    if (!(flags & MESH_BACKFACE_CULL))
        return CulledTurn::None;
    return oneSided == 1 ? CulledTurn::Clockwise : CulledTurn::CounterClockwise;
}

/// A screen coordinate relative to the centre, plus the centre, kept inside
/// int (INT_MIN or INT_MAX on overflow): values that far out are refused later anyway.
inline int ToScreen(int relative, int centre)
{
    int value;
    if (__builtin_add_overflow(relative, centre, &value))
        return relative > 0 ? INT_MAX : INT_MIN;
    return value;
}

/// The state and decisions every back-end shares, over its own texture record
/// `Texture` (which has a `char name[256]`). SetView gives the centre and the
/// bounds; the getters report them; LoadTexture of a back-end fills `textures`
/// through FindTexture, TexturesFull and KeepName.
template <class Texture>
class BackEnd : public Renderer {
public:
    /// The loaded textures, by the index LoadTexture returned; entries from
    /// textureCount on are unused.
    Texture textures[RENDERER_MAX_TEXTURES] = {};
    int textureCount = 0;  ///< entries in use; the next index to give out
    /// @var centreX
    /// Screen column of the view centre, which vertices' `sx` are relative to: half the width.
    /// @var centreY
    /// Screen row of the view centre, which vertices' `sy` are relative to: half the height.
    int centreX = 0, centreY = 0;
    /// @var nearZ
    /// Nearest camera depth of the view: always 0.
    /// @var farZ
    /// Farthest camera depth of the view: a face with no corner nearer is not drawn.
    /// @var minX
    /// Left bound of the view in pixels: 0.
    /// @var maxX
    /// Right bound of the view: the screen width in pixels.
    /// @var minY
    /// Top bound of the view in pixels: 0.
    /// @var maxY
    /// Bottom bound of the view: the screen height in pixels.
    int nearZ = 0, farZ = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;

    /// The loaded texture of an index, or null for one that names none.
    const Texture* TextureAt(int index) const
    {
        return index >= 0 && index < textureCount ? &textures[index] : nullptr;
    }

    int GetMaxX() override { return maxX; }    ///< The screen width in pixels (maxX).
    int GetMaxY() override { return maxY; }    ///< The screen height in pixels (maxY).
    int GetFarZ() override { return farZ; }    ///< The far distance of the view (farZ).
    int GetMinX() override { return minX; }    ///< The left bound of the view: 0.
    int GetMinY() override { return minY; }    ///< The top bound of the view: 0.
    int GetNearZ() override { return nearZ; }  ///< The near distance of the view: 0.
    /// Moves the far distance: faces with no corner nearer than `far` are left
    /// out from the next drawing operation on.
    void SetFarZ(int far) override { farZ = far; }

protected:
    ~BackEnd() = default;

    /// The centre and the bounds of a screen of width x height, with the
    /// back-end's own far distance; the near distance becomes 0.
    void SetView(int width, int height, int defaultFarZ)
    {
        centreX = width / 2;
        centreY = height / 2;
        nearZ = 0;
        farZ = defaultFarZ;
        minX = 0;
        maxX = width;
        minY = 0;
        maxY = height;
    }

    /// Whether the face may be seen: some corner is in front of the viewer and
    /// some is nearer than farZ.
    bool InView(const Face* face) const { return FaceAnyBeyond(face, 0) && FaceAnyBefore(face, farZ); }

    /// Characters of a texture name that are kept and compared (the record's
    /// `name` less its terminator): a longer name is known by its start.
    static constexpr std::size_t KEPT_NAME = sizeof(Texture::name) - 1;

    /// Index of the texture loaded under `name`, or -1.
    int FindTexture(const char* name) const
    {
        for (int i = 0; i < textureCount; ++i)
            if (std::strncmp(textures[i].name, name, KEPT_NAME) == 0)
                return i;
        return -1;
    }

    /// Whether all RENDERER_MAX_TEXTURES entries are in use.
    bool TexturesFull() const { return textureCount >= RENDERER_MAX_TEXTURES; }

    /// Stores `name` in the texture's record, cut to KEPT_NAME characters.
    static void KeepName(Texture& texture, const char* name)
    {
        std::strncpy(texture.name, name, KEPT_NAME);
        texture.name[KEPT_NAME] = '\0';
    }
};
