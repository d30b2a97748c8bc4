#pragma once
/// @file
/// The 3-D device of the platform layer: a small immediate-mode interface for
/// pre-transformed, pre-lit vertices, drawn into a surface that has a depth
/// surface attached. This header is the checklist of a 3-D back-end: it
/// implements the four interfaces below and a Backend3D that opens them on a
/// display. OpenGL is the one the program uses (platform/device3d/GlDevice3D.cpp); the
/// tests plug in one that records every call. A call reaches the back-end's
/// code directly, with no layer in between.
///
/// Every result is 0 on success and negative on failure, as with surfaces.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/device3d/Device3DTypes.h"
#include "platform/display/DeviceContext.h"

namespace platform {

struct Display;
class Device3D;

/// The colours the device lights with. The engine's vertices come lit, so a
/// back-end may only keep them. Materials live as long as the back-end.
class Material3D {
public:
    /// Takes the material's colours; fails for null.
    virtual int SetMaterial(const MaterialDesc* desc) = 0;
    /// A handle by which `device` knows the material.
    virtual int GetHandle(Device3D* device, std::uint32_t* handle) = 0;

protected:
    ~Material3D() = default;
};

/// The part of the target that drawing and clearing may touch.
class Viewport3D {
public:
    /// Describes the viewport; drawing is then kept inside its rectangle. A
    /// device draws what it holds under the old description first. Fails for
    /// a negative size.
    virtual int SetViewport2(const ViewportDesc* desc) = 0;
    /// Clears the rectangles of the colour target (CLEAR_TARGET) and of the
    /// depth (CLEAR_ZBUFFER) of the device the viewport was added to; fails
    /// before it is added to one. `colour` is 0xAARRGGBB, `depth` 0 to 1; the
    /// stencil is left alone.
    virtual int Clear2(int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour, float depth,
                       std::uint32_t stencil) = 0;
    /// Ends the viewport; a device whose current viewport it was has none.
    virtual void Release() = 0;

protected:
    ~Viewport3D() = default;
};

/// Draws into one render target with the depth surface attached to it.
class Device3D {
public:
    /// Gives the viewport to this device. A viewport belongs to one device:
    /// adding it to a second fails.
    virtual int AddViewport(Viewport3D* viewport) = 0;
    /// The viewport drawing and clears keep to from now on. Only a viewport
    /// added to this device and described by SetViewport2.
    virtual int SetCurrentViewport(Viewport3D* viewport) = 0;
    /// Only LIGHTSTATE_MATERIAL is known; its value, a material handle, changes
    /// nothing, since vertices come lit.
    virtual int SetLightState(std::uint32_t state, std::uint32_t value) = 0;
    /// States persist until set again; an unknown state fails.
    virtual int SetRenderState(RenderState state, std::uint32_t value) = 0;
    /// The filters (FILTER_*) of the texture stage. Stage 0 only: the texture
    /// colour times the diffuse colour.
    virtual int SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) = 0;
    /// The texture stage 0 draws with. None (null) leaves the stage untextured.
    virtual int SetTexture(int stage, Texture3D* texture) = 0;
    /// Opens a frame's drawing; there is nothing to prepare, but every frame
    /// pairs it with EndScene.
    virtual int BeginScene() = 0;
    /// What was drawn is in the render target after EndScene.
    virtual int EndScene() = 0;
    /// FVF_TLVERTEX vertices only; the result is the same as drawing each
    /// call at once, in call order, with the states set at the call. `flags`
    /// are accepted and ignored.
    virtual int DrawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int count,
                              std::uint32_t flags) = 0;
    /// Ends the device; what it still holds is drawn first.
    virtual void Release() = 0;

protected:
    ~Device3D() = default;
};

/// The display's 3-D interface. Besides the device objects it offers the 3-D
/// operations on surfaces: the platform's surfaces know nothing of depth
/// attachments, texture interfaces or colour keys, so these live here.
class Direct3D {
public:
    /// Fills `result` with the device that fits the search; fails when no
    /// device of the kind the search asks for is there.
    virtual int FindDevice(const DeviceSearch* search, DeviceFound* result) = 0;
    /// Calls back once per depth format of the device until told to stop.
    virtual int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) = 0;
    /// A device drawing on a render target surface (CAPS_3DDEVICE), with the
    /// depth surface attached to it if there is one.
    virtual int CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out) = 0;
    /// A new viewport, to be added to a device and described before use.
    virtual int CreateViewport(Viewport3D** out) = 0;
    /// A new material; it lives as long as the back-end.
    virtual int CreateMaterial(Material3D** out) = 0;
    /// Ends the interface; the devices it made stay.
    virtual void Release() = 0;

    /// A depth surface (CAPS_ZBUFFER) of the surface's size, which a device
    /// made on the surface afterwards draws with.
    virtual int AddAttachedSurface(Surface* surface, Surface* attached) = 0;
    /// The texture of a texture surface (CAPS_TEXTURE): the surface's pixels
    /// as they are when a draw uses it.
    virtual int QueryTexture(Surface* surface, Texture3D** out) = 0;
    /// Source-blit colour key of a surface (kept; blits of this layer do not key).
    virtual int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) = 0;
    /// A device context on a surface a device draws into; the device's pending
    /// drawing lands in the surface first.
    virtual int GetDC(Surface* surface, DeviceContext** out) = 0;
    /// Gives back a device context of GetDC, unlocking the surface.
    virtual void ReleaseDC(Surface* surface, DeviceContext* dc) = 0;

protected:
    ~Direct3D() = default;
};

/// What a back-end's QueryTexture hands out: one texture per surface, made at
/// the first query, for as long as the table lives.
class SurfaceTextures {
public:
    /// The surface's texture, the same one at every call; owned by the table.
    Texture3D* Of(Surface* surface);

private:
    std::map<Surface*, std::unique_ptr<Texture3D>> textures_;
};

/// A 3-D back-end: what makes the device interfaces of a display.
class Backend3D {
public:
    /// Opens the 3-D interface of a display: null when the display has no 3-D
    /// device.
    virtual Direct3D* Open(Display* display) = 0;

protected:
    ~Backend3D() = default;
};

/// The 3-D interface of a display, from the OpenGL back-end unless a test
/// installed another. Fails when the display has no 3-D device.
int QueryDirect3D(Display* display, Direct3D** out);

/// Tests replace the OpenGL back-end; null puts it back. The back-end stays
/// the caller's.
void SetBackend3D(Backend3D* backend);

}  // namespace platform
