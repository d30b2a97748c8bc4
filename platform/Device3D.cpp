/*
 * Turns the methods of the 3-D interface objects into calls on the back end that made them; no
 * drawing is decided here. QueryDirect3D is the way in: it picks the test back end if one is set,
 * else the OpenGL one, opens it on the display and wraps it in a Direct3D. Devices, viewports and
 * materials then come from that object, and their methods pass `this` along with the arguments.
 * Result codes travel back unchanged.
 */
#include "platform/Device3D.h"

#include <memory>

#include "platform/Backend3D.h"

namespace platform {

// FindDevice hands one of these out and the caller gives it back to CreateDevice, which compares
// it whole, so the two must stay different.
const DeviceId HARDWARE_DEVICE = {{'K', 'e', 'l', '3', 'D', '-', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e', 0, 1}};
const DeviceId RGB_DEVICE = {{'K', 'e', 'l', '3', 'D', '-', 'R', 'G', 'B', 0, 0, 0, 0, 0, 0, 2}};

// Declared here because GlBackend below is its one caller in this file; it keeps OpenGL headers
// out.
std::unique_ptr<Backend3D> MakeGlBackend3D();  // GlDevice3D.cpp

namespace {

// Not owned: whoever sets it keeps it alive while objects made from it are in use. Null selects
// OpenGL.
Backend3D* testBackend = nullptr;

// The static is built on the first call and kept until the process ends, so with a test back end
// in place OpenGL is not touched at all.
Backend3D* GlBackend()
{
    static std::unique_ptr<Backend3D> gl = MakeGlBackend3D();
    return gl.get();
}

}  // namespace

// Takes effect at the next QueryDirect3D; objects already made stay with the back end they came
// from. Null goes back to OpenGL.
void SetBackend3D(Backend3D* backend) { testBackend = backend; }

// Opens the back end at each call, before anything is allocated, so on failure `*out` is left as
// it was and there is nothing to free.
int QueryDirect3D(Display* display, Direct3D** out)
{
    if (!display || !out)
        return PLATFORM_FAILED;
    Backend3D* backend = testBackend ? testBackend : GlBackend();
    if (!backend->Open(display))
        return PLATFORM_FAILED;
    *out = new Direct3D(backend);
    return PLATFORM_OK;
}

int Direct3D::FindDevice(const DeviceSearch* search, DeviceFound* result)
{
    return backend->FindDevice(search, result);
}
int Direct3D::EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context)
{
    return backend->EnumZBufferFormats(device, callback, context);
}
int Direct3D::CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out)
{
    return backend->CreateDevice(device, renderTarget, out);
}
int Direct3D::CreateViewport(Viewport3D** out) { return backend->CreateViewport(out); }
int Direct3D::CreateMaterial(Material3D** out) { return backend->CreateMaterial(out); }
// The back end hears of it while the object still exists; after that the object deletes itself and
// the pointer is dead.
void Direct3D::Release()
{
    backend->ReleaseDirect3D(this);
    delete this;
}
int Direct3D::AddAttachedSurface(Surface* surface, Surface* attached)
{
    return backend->AddAttachedSurface(surface, attached);
}
int Direct3D::QueryTexture(Surface* surface, Texture3D** out) { return backend->QueryTexture(surface, out); }
int Direct3D::SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high)
{
    return backend->SetColorKey(surface, low, high);
}
int Direct3D::GetDC(Surface* surface, DeviceContext** out) { return backend->GetDC(surface, out); }
void Direct3D::ReleaseDC(Surface* surface, DeviceContext* dc) { backend->ReleaseDC(surface, dc); }

int Material3D::SetMaterial(const MaterialDesc* desc) { return backend->SetMaterial(this, desc); }
int Material3D::GetHandle(Device3D* device, std::uint32_t* handle) { return backend->GetHandle(this, device, handle); }

int Viewport3D::SetViewport2(const ViewportDesc* desc) { return backend->SetViewport2(this, desc); }
int Viewport3D::Clear2(int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour, float depth,
                       std::uint32_t stencil)
{
    return backend->Clear2(this, rectCount, rects, flags, colour, depth, stencil);
}
// Unlike Direct3D::Release, there is no `delete this`: the back end made the viewport as a type of
// its own and deletes it there. A second delete here would free it twice.
void Viewport3D::Release() { backend->ReleaseViewport(this); }

int Device3D::AddViewport(Viewport3D* viewport) { return backend->AddViewport(this, viewport); }
int Device3D::SetCurrentViewport(Viewport3D* viewport) { return backend->SetCurrentViewport(this, viewport); }
int Device3D::SetLightState(std::uint32_t state, std::uint32_t value)
{
    return backend->SetLightState(this, state, value);
}
int Device3D::SetRenderState(RenderState state, std::uint32_t value)
{
    return backend->SetRenderState(this, state, value);
}
int Device3D::SetTextureStageState(int stage, TextureStageState state, std::uint32_t value)
{
    return backend->SetTextureStageState(this, stage, state, value);
}
int Device3D::SetTexture(int stage, Texture3D* texture) { return backend->SetTexture(this, stage, texture); }
int Device3D::BeginScene() { return backend->BeginScene(this); }
int Device3D::EndScene() { return backend->EndScene(this); }
int Device3D::DrawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int count,
                            std::uint32_t flags)
{
    return backend->DrawPrimitive(this, type, vertexFormat, vertices, count, flags);
}
// The back end deletes the device, as with a viewport, after letting go of what it holds for it.
void Device3D::Release() { backend->ReleaseDevice(this); }

}  // namespace platform
