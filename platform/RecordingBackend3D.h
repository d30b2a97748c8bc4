#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend3D.h"

// A 3-D back end that draws nothing: it writes down every call with its
// arguments, in order, and answers as a test tells it to. Installed with
// SetBackend3D, it stands behind every 3-D object made afterwards.
namespace platform {

struct Call3D {
    std::string op;                   // e.g. "SetRenderState"
    std::vector<std::int64_t> args;   // the call's numbers, in argument order
    const void* object = nullptr;     // surface, texture or viewport the call names
    std::vector<TLVertex> vertices;   // DrawPrimitive only
};

class RecordingBackend3D final : public Backend3D {
public:
    std::vector<Call3D> calls;
    // Calls named here fail (negative result) and change nothing.
    std::set<std::string> failing;
    // FindDevice finds a hardware device only when this is true.
    bool hardwareFound = false;
    // Offered by EnumZBufferFormats, in this order.
    std::vector<PixelFormat> depthFormats;

    RecordingBackend3D();

    std::vector<std::string> Ops() const;
    std::vector<Call3D> CallsOf(const std::string& op) const;

    bool Open(Display* display) override;
    int FindDevice(const DeviceSearch* search, DeviceFound* result) override;
    int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) override;
    int CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out) override;
    int CreateViewport(Viewport3D** out) override;
    int CreateMaterial(Material3D** out) override;
    void ReleaseDirect3D(Direct3D* direct3D) override;
    int AddAttachedSurface(Surface* surface, Surface* attached) override;
    int QueryTexture(Surface* surface, Texture3D** out) override;
    int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) override;
    int GetDC(Surface* surface, DeviceContext** out) override;
    void ReleaseDC(Surface* surface, DeviceContext* dc) override;
    int SetMaterial(Material3D* material, const MaterialDesc* desc) override;
    int GetHandle(Material3D* material, Device3D* device, std::uint32_t* handle) override;
    int SetViewport2(Viewport3D* viewport, const ViewportDesc* desc) override;
    int Clear2(Viewport3D* viewport, int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour,
               float depth, std::uint32_t stencil) override;
    void ReleaseViewport(Viewport3D* viewport) override;
    int AddViewport(Device3D* device, Viewport3D* viewport) override;
    int SetCurrentViewport(Device3D* device, Viewport3D* viewport) override;
    int SetLightState(Device3D* device, std::uint32_t state, std::uint32_t value) override;
    int SetRenderState(Device3D* device, RenderState state, std::uint32_t value) override;
    int SetTextureStageState(Device3D* device, int stage, TextureStageState state, std::uint32_t value) override;
    int SetTexture(Device3D* device, int stage, Texture3D* texture) override;
    int BeginScene(Device3D* device) override;
    int EndScene(Device3D* device) override;
    int DrawPrimitive(Device3D* device, PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                      int count, std::uint32_t flags) override;
    void ReleaseDevice(Device3D* device) override;

private:
    std::vector<std::unique_ptr<Material3D>> materials;
    std::map<Surface*, std::unique_ptr<Texture3D>> textures;

    // Writes the call down; false when the test asked it to fail.
    bool Record(const std::string& op, std::vector<std::int64_t> args = {}, const void* object = nullptr);
};

}  // namespace platform
