#pragma once
/// @file
/// The Glide back-end: the renderer that draws through the platform's 3-D board.
#include <cstdint>
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "platform/glide/GlideTypes.h"

/// One loaded texture in the board's texture memory.
///
/// It keeps how the board reads it and where it lies in the
/// board's texture memory, the name it was loaded under (without ".bmp"), and
/// the surface that holds its texels in the display's 16-bit layout.
struct GlideTexture {
    /// The board's description of it: one square level of detail in the
    /// display's texel format, its texels at `pixels`.
    platform::GrTexInfo info;
    int address;     ///< bytes above the lowest address of texture unit 0
    char name[256];  ///< the name asked for, cut to 255 characters
    int size;        ///< width and height in texels: a power of two up to 256
    int memorySize;  ///< bytes of texture memory
    int refCount;    ///< loads of this name
    KelSurface* surface;  ///< the system-memory surface the picture was loaded into
    void* pixels;    ///< the surface's memory
};

/// The renderer for the 3-D board.
///
/// The pipeline's projected vertices go to
/// the board as points, lines and triangles, its textures live in the board's
/// texture memory, and the video object shows the frame with the board's
/// buffer swap. A face whose texture could not be loaded (a full table or a
/// full texture memory) is drawn as DrawSolid draws it.
class GlideRenderer : public BackEnd<GlideTexture> {
public:
    /// A renderer with no view and no textures yet: Init opens the board.
    GlideRenderer() = default;
    /// Leaves the board to the video object, which closes it.
    ~GlideRenderer() = default;
    /// Not copied: one board, one renderer keeping its texture memory.
    GlideRenderer(const GlideRenderer&) = delete;
    /// Not assigned: one board, one renderer keeping its texture memory.
    GlideRenderer& operator=(const GlideRenderer&) = delete;

    /// Takes the view from the video object's mode (far distance 10000) and opens
    /// the board through the video object's StartGlide.
    ///
    /// Depth is w-buffered; textures are filtered bilinearly and wrap, without mipmaps.
    void Init() override;
    /// Clears the board's back buffer to black and the farthest depth, then
    /// copies the background into it when one is set.
    void BeginFrame() override;
    /// Nothing: the video object's Flip swaps the board's buffers.
    void EndFrame() override;
    /// Index of the texture `name` (the file name.bmp), one more load of it
    /// counted. The first load reads the picture square, its width rounded up to
    /// a power of two up to 256, into texture memory; -1 when the table or the
    /// texture memory is full.
    int LoadTexture(const char* name) override;
    /// Each vertex in front of the viewer as a point in its PointColour;
    /// `lights` is not used.
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override;
    /// The three edges of each face in view and not TurnedAway, clipped to the
    /// screen, in the face's FaceColour: the board culls no lines.
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// The faces in view as triangles in list order, the turned-away ones culled
    /// by the board (CulledTurnOf).
    ///
    /// Their colour is a constant one per face or the corners' lit colours, by
    /// the mesh's ColourSource.
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// As DrawSolid, each face's texture scaled by its flat-lit colour or its
    /// corners' lit colours, or shown as it is on an unlit mesh.
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// A line in `colour` between the two vertices, clipped to the screen; none
    /// when both lie behind the viewer.
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override;
    /// Drawing from now on adds to the frame (one + one blending) and writes no
    /// depth; culling is off until the next face operation sets its own.
    void BeginAdditive() override;
    /// Back to opaque drawing with depth writes.
    void EndAdditive() override;
    /// The rectangle between the corners (x0, y0) and (x1, y1), in screen
    /// pixels, filled with `colour` untextured.
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override;
    /// Draws nothing: the board has no text.
    void DrawText(int x, int y, const char* text, TextColour colour) override;
    /// Gives back every texture whatever `textureIndex`: their surfaces are
    /// released, the table empties and texture memory is used again from its
    /// start. Returns 1.
    int ReleaseTextures(int textureIndex) override;
    /// -1 turns the board's chroma key off; any other value turns it on, so that
    /// pixels of that colour are not drawn.
    void SetColorKey(int colour) override;
    /// Keeps the surface's 16-bit pixels for BeginFrame to copy; null, or a
    /// surface of another depth, leaves the frame black. The renderer does not own it.
    void SetBackground(KelSurface* surface) override;

    /// The background's 16-bit pixels, rows of backgroundWidth, or null.
    std::uint16_t* background = nullptr;
    int currentTexture = -1;      ///< the index last made the texture source, -1 for none
    int nextTextureAddress = 0;   ///< bytes of texture memory used above the lowest address
    /// @var backgroundWidth
    /// Width of the background in pixels, 0 without one.
    /// @var backgroundHeight
    /// Height of the background in pixels, 0 without one.
    int backgroundWidth = 0, backgroundHeight = 0;

private:
    // The board's record of a vertex: position with the centre and depths;
    // with its lit colour too.
    platform::GrVertex Placed(const Vertex* v) const;
    platform::GrVertex PlacedAndLit(const Vertex* v) const;
    void PlaceCorners(const Face* face, bool textured, platform::GrVertex board[3]) const;
    void DrawClippedLine(const Vertex* a, const Vertex* b) const;
    void SetCullMode(unsigned flags, int oneSided) const;
    void CopyBackground(const platform::FrameLock& lock) const;

    // A face of an operation read ahead of its board calls: whether it is in
    // view, and when it is, its texture (none: drawn as DrawSolid draws it),
    // the constant colour it sets if it sets one, and its corners.
    struct ReadFace {
        bool inView;
        int texture;
        const GlideTexture* entry;
        bool hasConstant;
        unsigned constant;
        platform::GrVertex corners[3];
    };
    ReadFace Read(Face* face, LightSet* lights, unsigned flags, int oneSided, bool textured) const;
    void Draw(const ReadFace& read) const;
    std::vector<ReadFace> readAhead;  // kept from operation to operation
};
