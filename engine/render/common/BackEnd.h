#pragma once
// What every renderer back-end keeps and decides alike: the screen centre, the
// six view bounds with their getters, the texture table with its lookup by
// name, which faces are in view, turned away or left to the device to cull,
// and where a colour comes from by the mesh's shading bits. A back-end derives from BackEnd with its own
// texture record (which has a `name` of 256 characters) and overrides the
// remaining operations of Renderer.
#include <climits>
#include <cstddef>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"

constexpr int RENDERER_MAX_TEXTURES = 128;

// Face operations with fewer faces than this are done by one thread: handing
// part of them to the helper thread costs more than it saves.
constexpr int MIN_SHARED_FACES = 256;

// Where a face's colours come from. Flat lighting wins when a mesh has both
// lighting bits.
enum class ColourSource {
    FaceLit,    // FaceLitColour of the face
    VertexLit,  // the pipeline's lit colour of each corner
    FaceBase,   // FaceBaseColour of the face
};

inline ColourSource ColourSourceOf(unsigned flags)
{
    if (flags & MESH_FLAT_LIGHTING)
        return ColourSource::FaceLit;
    if (flags & MESH_SMOOTH_LIGHTING)
        return ColourSource::VertexLit;
    return ColourSource::FaceBase;
}

// One colour for a whole face: lit with flat lighting, else its base colour.
inline unsigned FaceColour(Face* face, LightSet* lights, unsigned flags, int oneSided)
{
    return (flags & MESH_FLAT_LIGHTING) ? FaceLitColour(face, lights, oneSided) : FaceBaseColour(face);
}

// A point takes the pipeline's lit colour when its mesh is lit at all.
inline unsigned PointColour(const Vertex* vertex, unsigned flags)
{
    return (flags & (MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING)) ? vertex->litColour : VertexBaseColour(vertex);
}

// A face of a mesh that culls back faces, turned away from the viewer.
inline bool TurnedAway(const Face* face, unsigned flags, int oneSided)
{
    return (flags & MESH_BACKFACE_CULL) && oneSided * face->cameraNormal.z < -0.2;
}

// Which way round on the screen go the faces a device should not draw: with
// MESH_BACKFACE_CULL, clockwise ones (y down) for a facing sign of 1, the
// others for -1.
enum class CulledTurn { None, Clockwise, CounterClockwise };

inline CulledTurn CulledTurnOf(unsigned flags, int oneSided)
{
    if (!(flags & MESH_BACKFACE_CULL))
        return CulledTurn::None;
    return oneSided == 1 ? CulledTurn::Clockwise : CulledTurn::CounterClockwise;
}

// A screen coordinate relative to the centre, plus the centre, kept inside
// int: values that far out are refused later anyway.
inline int ToScreen(int relative, int centre)
{
    int value;
    if (__builtin_add_overflow(relative, centre, &value))
        return relative > 0 ? INT_MAX : INT_MIN;
    return value;
}

template <class Texture>
class BackEnd : public Renderer {
public:
    Texture textures[RENDERER_MAX_TEXTURES] = {};
    int textureCount = 0;  // entries in use; the next index to give out
    int centreX = 0, centreY = 0;
    int nearZ = 0, farZ = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;

    // The loaded texture of an index, or null for one that names none.
    const Texture* TextureAt(int index) const
    {
        return index >= 0 && index < textureCount ? &textures[index] : nullptr;
    }

    int GetMaxX() override { return maxX; }
    int GetMaxY() override { return maxY; }
    int GetFarZ() override { return farZ; }
    int GetMinX() override { return minX; }
    int GetMinY() override { return minY; }
    int GetNearZ() override { return nearZ; }
    void SetFarZ(int far) override { farZ = far; }

protected:
    ~BackEnd() = default;

    // The centre and the bounds of a screen of width x height, with the
    // back-end's own far distance.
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

    // Some corner in front of the viewer and some nearer than farZ.
    bool InView(const Face* face) const { return FaceAnyBeyond(face, 0) && FaceAnyBefore(face, farZ); }

    // Names are kept in 256 characters: a longer one is known by its start.
    static constexpr std::size_t KEPT_NAME = sizeof(Texture::name) - 1;

    // Index of the texture loaded under `name`, or -1.
    int FindTexture(const char* name) const
    {
        for (int i = 0; i < textureCount; ++i)
            if (std::strncmp(textures[i].name, name, KEPT_NAME) == 0)
                return i;
        return -1;
    }

    bool TexturesFull() const { return textureCount >= RENDERER_MAX_TEXTURES; }

    static void KeepName(Texture& texture, const char* name)
    {
        std::strncpy(texture.name, name, KEPT_NAME);
        texture.name[KEPT_NAME] = '\0';
    }
};
