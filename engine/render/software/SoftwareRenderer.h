#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "engine/render/software/PreparedFace.h"

namespace software {
struct FillContext;
}

// One loaded texture: its surface, that surface's memory (128 x 128 pixels of
// the display format, rows 128 apart) and the name it was asked for by.
struct TextureSlot {
    KelSurface* surface = nullptr;
    std::uint16_t* pixels = nullptr;
    char name[256] = {};
};

// Draws every pixel with the processor into the back buffer of the video
// object, with a 16.16 depth buffer of its own and an additive guard plane.
class SoftwareRenderer : public BackEnd<TextureSlot> {
public:
    int* depthBuffer = nullptr;   // 16.16 depth of the nearest opaque pixel
    int* additiveMark = nullptr;  // integer depth of the last additive write
    int textureWidth = 0;
    int textureHeight = 0;
    int textureMaskU = 0;
    int textureMaskV = 0;
    int textureShift = 0;
    int additiveMode = 0;
    KelSurface* background = nullptr;
    // The fills' view of the frame, set while a drawing operation holds the
    // back buffer; fills called on their own work it out each time.
    const software::FillContext* heldContext = nullptr;

    SoftwareRenderer() = default;
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void Init() override;
    void BeginFrame() override;
    void EndFrame() override;
    int LoadTexture(const char* name) override;
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override;
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override;
    void BeginAdditive() override;
    void EndAdditive() override;
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override;
    void DrawText(int x, int y, const char* text, TextColour colour) override;
    int ReleaseTextures(int textureIndex) override;
    void SetColorKey(int colour) override;
    void SetBackground(KelSurface* surface) override;

    // The eight triangle fills; the back buffer is locked by the caller.
    void FillFlat(Face* face, unsigned colour);
    void FillGouraud(Face* face);
    void FillTextured(Face* face, unsigned colour);
    void FillTexturedGouraud(Face* face);
    void AddFlat(Face* face, unsigned colour);
    void AddGouraud(Face* face);
    void AddTextured(Face* face, unsigned colour);
    void AddTexturedGouraud(Face* face);

    // DrawLine with a saturating add at every pixel.
    void AddLine(Vertex* a, Vertex* b, unsigned colour);

    // Texels of the face's texture, or null when its index names no loaded
    // picture (the face is then filled without one). Inline: every textured
    // face asks it.
    const std::uint16_t* TexelsOf(const Face* face) const
    {
        const TextureSlot* slot = face ? TextureAt(face->texture) : nullptr;
        return slot ? slot->pixels : nullptr;
    }

private:
    bool Accepts(const Face* face, unsigned flags, int oneSided) const;
    // DrawSolid and DrawTextured: the accepted faces filled in list order.
    void DrawFaces(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided, bool textured);
    // What the fills need of an accepted face, with its colour for the
    // source; `textured`: the operation draws pictures.
    software::PreparedFace PrepareFace(Face* face, bool textured, ColourSource source, LightSet* lights,
                                       int oneSided) const;
    // The face by the fill its picture, colour source and the additive mode
    // choose.
    void DrawPrepared(const software::FillContext& context, const software::PreparedFace& face,
                      ColourSource source) const;
    template <class Plot>
    void WalkLine(Vertex* a, Vertex* b, Plot plot);

    int lockHeld = 0;  // set while a primitive operation holds the back buffer
    // Set by the additive fills: the guard plane then needs its clear again.
    // Frames without additive faces skip that second fill of the frame size.
    int additiveMarksUsed = 1;
    // The faces of an operation drawn on two threads, in list order, and the
    // work each thread found for every band of rows.
    std::vector<software::PreparedFace> prepared;
    std::vector<int> bandLoads[2];
    friend class BackBufferHold;
};
