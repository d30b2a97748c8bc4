#pragma once
/// @file
/// The Direct3D back-end: the renderer that draws through the platform's 3-D device.
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "platform/device3d/Device3D.h"

/// One loaded texture: its surface, the texture interface made from it, and
/// the name it was loaded under (without ".bmp").
struct TextureEntry {
    KelSurface* surface;           ///< textureWidth x textureHeight, the picture loaded into it
    platform::Texture3D* texture;  ///< the device's interface to that surface, as SetTexture takes it
    char name[256];                ///< the name asked for, cut to 255 characters
};

/// The renderer the demo binds: the one that draws through the 3-D device.
///
/// The pipeline's projected, lit vertices go to
/// the platform's 3-D device as pre-transformed vertices, drawn with a depth
/// buffer into an off-screen render target that EndFrame copies into the
/// video object's back buffer.
class Direct3DRenderer : public BackEnd<TextureEntry> {
public:
    /// A renderer with its default far distance (4000) and no device yet: Init makes it.
    Direct3DRenderer();
    /// Releases the viewport, the 3-D interface and the device.
    ~Direct3DRenderer();
    /// Not copied: the renderer owns its device, viewport and 3-D interface.
    Direct3DRenderer(const Direct3DRenderer&) = delete;
    /// Not assigned: the renderer owns its device, viewport and 3-D interface.
    Direct3DRenderer& operator=(const Direct3DRenderer&) = delete;

    /// Takes the view from the video object's mode and makes the device and all
    /// it draws with; any failure ends the program.
    ///
    /// The video object's 3-D mode starts, a device is picked (the display's
    /// hardware one, else the software RGB one), and the render target, depth
    /// buffer, viewport, material and the render states every frame draws with
    /// are made.
    void Init() override;
    /// Clears the depth buffer, and the render target to black or to the
    /// background when one is set, then begins the device's scene.
    void BeginFrame() override;
    /// Ends the scene and copies the render target into the video object's back buffer.
    void EndFrame() override;
    /// Index of the texture `name` (the file name.bmp), loaded into a texture
    /// surface the first time; -1 once the table is full. A picture that cannot
    /// be read ends the program.
    int LoadTexture(const char* name) override;
    /// Each vertex in front of the viewer as a one-pixel point in its PointColour;
    /// `lights` is not used.
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override;
    /// The three edges of each face in view and not TurnedAway, in the face's
    /// FaceColour: lines are not culled by the device, so the facing test is made here.
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// The faces in view as triangles in list order, in the colours of their
    /// ColourSource, the turned-away ones culled by the device (CulledTurnOf).
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// As DrawSolid, each face with its texture at its (u, v) corners; a face
    /// whose index names no loaded texture is drawn without one.
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override;
    /// A depth-tested line in `colour` between the two vertices.
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override;
    /// Drawing from now on adds to the frame (one + one blending) and writes no depth.
    void BeginAdditive() override;
    /// Back to opaque drawing with depth writes.
    void EndAdditive() override;
    /// The rectangle between the corners (x0, y0) and (x1, y1), in screen
    /// pixels, filled with `colour` untextured at depth 0, in a scene of its own.
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override;
    /// `text` at (x, y) in `colour` on the render target, over a transparent
    /// background; nothing when the target gives no device context.
    void DrawText(int x, int y, const char* text, TextColour colour) override;
    /// Releases nothing (textures stay loaded for the renderer's life); returns 0.
    int ReleaseTextures(int textureIndex) override;
    /// -1 turns colour keying off; any other value turns it on with that colour
    /// as the render target's key.
    void SetColorKey(int colour) override;
    /// The surface BeginFrame copies into the render target instead of clearing
    /// it to black; null for none. The renderer does not own it.
    void SetBackground(KelSurface* surface) override;

    platform::Direct3D* direct3D = nullptr;  ///< the display's 3-D interface, from the video object
    platform::Device3D* device = nullptr;    ///< the device that draws into renderTarget
    /// The viewport over the whole screen, with depths from 0 to the far distance at Init.
    platform::Viewport3D* viewport = nullptr;
    platform::Material3D* material = nullptr;  ///< the white material the device lights with
    /// The off-screen surface the device draws into; EndFrame copies it to the back buffer.
    KelSurface* renderTarget = nullptr;
    KelSurface* depthSurface = nullptr;  ///< the depth buffer attached to renderTarget
    KelSurface* background = nullptr;    ///< what each frame starts from, or null for black
    /// @var textureWidth
    /// Width in texels of every texture surface.
    /// @var textureHeight
    /// Height in texels of every texture surface.
    int textureWidth = 256, textureHeight = 256;
    platform::Rect3D clearRect;  ///< the whole screen, as BeginFrame clears it
    /// The device Init chose: the display's hardware device, or the software RGB one.
    platform::DeviceId deviceId{};
    /// 1 when deviceId is a hardware device: the depth buffer and the textures
    /// then go in video memory, else in system memory.
    int hardware = 0;
    /// The texture index set on the device within a textured operation; -1 between them.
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
