/*
 * Puts one abstract class between the 3-D interface objects and whatever does the drawing. An
 * object passes its call on with itself as the first argument, and the back end finds its own data
 * from that pointer. Most calls answer with a platform result code, and what they make comes back
 * through `out`. Order matters in two places: a depth surface is attached before the device that
 * uses it is made, and a viewport is added to a device before it becomes current there.
 */
#pragma once
#include "platform/Device3D.h"

// What stands behind the 3-D interface objects: one back end answers every
// call of every object it made. OpenGL is the real one; tests plug in a
// recording one.
namespace platform {

// Objects hold a plain pointer to their back end, so it must outlive them.
class Backend3D {
public:
    // Virtual because the OpenGL back end is owned and deleted through a pointer to this base.
    virtual ~Backend3D() = default;

    // Made once per QueryDirect3D; false = no 3-D device on this display.
    virtual bool Open(Display* display) = 0;

    virtual int FindDevice(const DeviceSearch* search, DeviceFound* result) = 0;
    // The callback gets one format per call and returns false to stop the listing.
    virtual int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) = 0;
    virtual int CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out) = 0;
    virtual int CreateViewport(Viewport3D** out) = 0;
    virtual int CreateMaterial(Material3D** out) = 0;
    virtual void ReleaseDirect3D(Direct3D* direct3D) = 0;

    virtual int AddAttachedSurface(Surface* surface, Surface* attached) = 0;
    virtual int QueryTexture(Surface* surface, Texture3D** out) = 0;
    virtual int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) = 0;
    virtual int GetDC(Surface* surface, DeviceContext** out) = 0;
    virtual void ReleaseDC(Surface* surface, DeviceContext* dc) = 0;

    virtual int SetMaterial(Material3D* material, const MaterialDesc* desc) = 0;
    virtual int GetHandle(Material3D* material, Device3D* device, std::uint32_t* handle) = 0;

    virtual int SetViewport2(Viewport3D* viewport, const ViewportDesc* desc) = 0;
    virtual int Clear2(Viewport3D* viewport, int rectCount, const Rect3D* rects, std::uint32_t flags,
                       std::uint32_t colour, float depth, std::uint32_t stencil) = 0;
    virtual void ReleaseViewport(Viewport3D* viewport) = 0;

    virtual int AddViewport(Device3D* device, Viewport3D* viewport) = 0;
    virtual int SetCurrentViewport(Device3D* device, Viewport3D* viewport) = 0;
    virtual int SetLightState(Device3D* device, std::uint32_t state, std::uint32_t value) = 0;
    virtual int SetRenderState(Device3D* device, RenderState state, std::uint32_t value) = 0;
    virtual int SetTextureStageState(Device3D* device, int stage, TextureStageState state, std::uint32_t value) = 0;
    virtual int SetTexture(Device3D* device, int stage, Texture3D* texture) = 0;
    virtual int BeginScene(Device3D* device) = 0;
    virtual int EndScene(Device3D* device) = 0;
    // `count` is a number of vertices, not of primitives.
    virtual int DrawPrimitive(Device3D* device, PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                              int count, std::uint32_t flags) = 0;
    virtual void ReleaseDevice(Device3D* device) = 0;
};

}  // namespace platform
