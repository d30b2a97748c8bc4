#pragma once
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "platform/device3d/Device3D.h"

// One loaded texture: its surface, the texture interface made from it, and
// the name it was loaded under (without ".bmp").
struct TextureEntry {
    KelSurface* surface;
    platform::Texture3D* texture;
    char name[256];
};

// The renderer the demo binds: the pipeline's projected, lit vertices go to
// the platform's 3-D device as pre-transformed vertices, drawn with a depth
// buffer into an off-screen render target that EndFrame copies into the
// video object's back buffer.
class Direct3DRenderer : public BackEnd<TextureEntry> {
public:
    Direct3DRenderer();
    ~Direct3DRenderer();
    Direct3DRenderer(const Direct3DRenderer&) = delete;
    Direct3DRenderer& operator=(const Direct3DRenderer&) = delete;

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

    platform::Direct3D* direct3D = nullptr;
    platform::Device3D* device = nullptr;
    platform::Viewport3D* viewport = nullptr;
    platform::Material3D* material = nullptr;
    KelSurface* renderTarget = nullptr;
    KelSurface* depthSurface = nullptr;
    KelSurface* background = nullptr;
    int textureWidth = 256, textureHeight = 256;
    platform::Rect3D clearRect;
    platform::DeviceId deviceId{};
    int hardware = 0;
    int currentTexture = -1;

private:
    void FindDevice();
    void SetCullMode(unsigned flags, int oneSided);
    platform::TLVertex MakeVertex(const Vertex* v, unsigned colour, double tu = 0, double tv = 0) const;
    void FaceColours(Face* face, LightSet* lights, unsigned flags, int oneSided, unsigned colours[3]) const;
    void DrawFaces(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided, bool textured);

    // A face of an operation read ahead of its draw call: its texture,
    // whether it is in view, and its three corners when it is. Sending it
    // then touches nothing of the face.
    struct ReadFace {
        int texture;
        bool inView;
        platform::TLVertex corners[3];
    };
    ReadFace Read(Face* face, LightSet* lights, unsigned flags, int oneSided, bool textured) const;
    void Send(const ReadFace& read, bool textured);
    std::vector<ReadFace> readAhead;  // kept from operation to operation
};
