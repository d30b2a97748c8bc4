#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "platform/glide/GlideTypes.h"

// One loaded texture: how the board reads it and where it lies in the
// board's texture memory, the name it was loaded under (without ".bmp"), and
// the surface that holds its texels in the display's 16-bit layout.
struct GlideTexture {
    platform::GrTexInfo info;
    int address;     // above the lowest address of texture unit 0
    char name[256];
    int size;        // width and height in texels
    int memorySize;  // bytes of texture memory
    int refCount;    // loads of this name
    KelSurface* surface;
    void* pixels;    // the surface's memory
};

// The renderer for the 3-D board: the pipeline's projected vertices go to
// the board as points, lines and triangles, its textures live in the board's
// texture memory, and the video object shows the frame with the board's
// buffer swap. A face whose texture could not be loaded (a full table or a
// full texture memory) is drawn as DrawSolid draws it.
class GlideRenderer : public BackEnd<GlideTexture> {
public:
    GlideRenderer() = default;
    ~GlideRenderer() = default;
    GlideRenderer(const GlideRenderer&) = delete;
    GlideRenderer& operator=(const GlideRenderer&) = delete;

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

    // The background's 16-bit pixels, rows of backgroundWidth, or null.
    std::uint16_t* background = nullptr;
    int currentTexture = -1;      // the index last made the texture source
    int nextTextureAddress = 0;   // texture memory used above the lowest address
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
