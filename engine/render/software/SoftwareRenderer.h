#pragma once
/// @file
/// The software back-end: the renderer that draws every pixel with the processor.
#include <cstdint>
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "engine/render/software/PreparedFace.h"

/// The software renderer's drawing parts.
///
/// The one triangle walk in 16.16 fixed point, the pixel rules of its eight
/// fills, and the view of the locked frame they draw into.
namespace software {
struct FillContext;
}

/// One loaded texture: its surface, that surface's memory (128 x 128 pixels of
/// the display format, rows 128 apart) and the name it was asked for by.
struct TextureSlot {
    KelSurface* surface = nullptr;    ///< the system-memory surface the picture was loaded into
    std::uint16_t* pixels = nullptr;  ///< the surface's memory: the texels the fills read
    char name[256] = {};              ///< the name asked for, cut to 255 characters
};

/// Draws every pixel with the processor into the back buffer of the video
/// object, with a 16.16 depth buffer of its own and an additive guard plane.
/// The eight triangle fills (FillFlat to AddTexturedGouraud) draw into the
/// back buffer the caller has locked.
class SoftwareRenderer : public BackEnd<TextureSlot> {
public:
    /// 16.16 depth of the nearest opaque pixel, one entry per pixel of the
    /// screen, rows of its width; owned by the renderer.
    int* depthBuffer = nullptr;
    /// Integer depth of the last additive write, laid out as depthBuffer: an
    /// additive pixel is added to once per whole depth, so the shared edges of
    /// additive faces do not light twice.
    int* additiveMark = nullptr;
    int textureWidth = 0;   ///< width of every picture in texels: 128 once Init has run
    int textureHeight = 0;  ///< height of every picture in texels: 128 once Init has run
    int textureMaskU = 0;   ///< the last texel column: textureWidth - 1
    int textureMaskV = 0;   ///< the last texel row: textureHeight - 1
    int textureShift = 0;   ///< texel (u, v) lies at u + (v << textureShift)
    /// 1 between BeginAdditive and EndAdditive: faces, lines and points are then
    /// added to the frame.
    int additiveMode = 0;
    /// What BeginFrame copies into the back buffer, or null for black; not owned.
    KelSurface* background = nullptr;
    /// The fills' view of the frame, set while a drawing operation holds the
    /// back buffer; fills called on their own work it out each time.
    const software::FillContext* heldContext = nullptr;

    /// A renderer with no depth planes yet: Init makes them.
    SoftwareRenderer() = default;
    /// Frees the two depth planes.
    ~SoftwareRenderer();
    /// Not copied: the renderer owns its depth planes.
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    /// Not assigned: the renderer owns its depth planes.
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// Takes the view from the video object's mode (far distance 4000), makes
    /// both depth planes at the screen's size and sets the 128 x 128 picture
    /// layout. Too little memory ends the program.
    void Init() override;
    /// Clears the depth planes (the guard plane only after additive drawing) and
    /// the back buffer, to black or to the background; the planes on the helper
    /// thread where it is of use.
    void BeginFrame() override;
    /// Nothing: the video object shows the back buffer.
    void EndFrame() override;
    /// Index of the texture `name` (the file name.bmp), loaded into a 128 x 128
    /// surface the first time. A full table or a picture that cannot be read
    /// ends the program.
    int LoadTexture(const char* name) override;
    /// Each vertex in front of the viewer and on the screen as one depth-tested
    /// pixel in its PointColour, added to the frame in additive mode; `lights`
    /// is not used.
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override;
    /// The three edges of each face in view and not TurnedAway, in the face's
    /// FaceColour, as DrawLine draws them (AddLine in additive mode).
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// The faces in view and not turned away, filled in list order in the colours
    /// of their ColourSource (the additive fills in additive mode). An operation
    /// of many faces is shared with the helper thread by bands of rows.
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// As DrawSolid, each face with its picture; a face whose index names no
    /// loaded picture is filled without one.
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// A line in `colour` between the two vertices, clipped to the screen with
    /// both ends drawn, over the frame without a depth test; none when both lie
    /// behind the viewer.
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override;
    /// Faces, lines and points from now on are added to the frame.
    void BeginAdditive() override;
    /// Back to opaque drawing.
    void EndAdditive() override;
    /// Adds `colour` to the rectangle between the corners (x0, y0) and (x1, y1),
    /// in screen pixels, as two additive flat triangles at depth 0.
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override;
    /// `text` at (x, y) in `colour` on the back buffer, over a transparent
    /// background; nothing without video or a device context.
    void DrawText(int x, int y, const char* text, TextColour colour) override;
    /// Releases nothing (pictures stay loaded for the renderer's life); returns 0.
    int ReleaseTextures(int textureIndex) override;
    /// Nothing: the software renderer has no colour key.
    void SetColorKey(int colour) override;
    /// The surface BeginFrame copies into the back buffer instead of clearing it
    /// to black; null for none. The renderer does not own it.
    void SetBackground(KelSurface* surface) override;

    /// Fills the face in `colour` (a packed 16-bit pixel), testing and writing depth.
    void FillFlat(Face* face, unsigned colour);
    /// Fills the face with its corners' lit colours interpolated across it.
    void FillGouraud(Face* face);
    /// Fills the face with its picture plus `colour`, added per channel up to
    /// the channel's maximum; a face with no loaded picture is left out.
    void FillTextured(Face* face, unsigned colour);
    /// Fills the face with its picture averaged with its corners' interpolated
    /// lit colours; a face with no loaded picture is left out.
    void FillTexturedGouraud(Face* face);
    /// Adds `colour` to the pixels the face covers, per channel up to the
    /// channel's maximum: depth-tested, writing no depth.
    void AddFlat(Face* face, unsigned colour);
    /// Adds the face's interpolated corner colours, as AddFlat adds.
    void AddGouraud(Face* face);
    /// Adds the face's picture plus `colour`, as AddFlat adds.
    void AddTextured(Face* face, unsigned colour);
    /// Adds the face's picture averaged with its corner colours, as AddFlat adds.
    void AddTexturedGouraud(Face* face);

    /// DrawLine with a saturating add at every pixel.
    void AddLine(Vertex* a, Vertex* b, unsigned colour);

    /// Texels of the face's texture, or null when its index names no loaded
    /// picture (the face is then filled without one). Inline: every textured
    /// face asks it.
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
    /// Takes and gives back the back-buffer lock for an operation (lockHeld).
    friend class BackBufferHold;
};
