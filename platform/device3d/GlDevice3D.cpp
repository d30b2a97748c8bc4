// The 3-D device on OpenGL 3.3 core: the objects of the device interface and
// the state they share in the window's one context. A device draws into the
// GPU twin of its render-target surface (GlRenderTarget), with the one shader
// program (GlDrawProgram), batching the vertices of draws that share every
// state (GlDrawBatch).
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device3d/Device3D.h"
#include "platform/device3d/GlDrawBatch.h"
#include "platform/device3d/GlDrawProgram.h"
#include "platform/device3d/GlEnums.h"
#include "platform/device3d/GlRenderTarget.h"
#include "platform/display/PendingDrawing.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/Surfaces.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"

namespace platform {

namespace {

using gl3d::DrawBatch;
using gl3d::DrawState;
using gl3d::RenderTarget;

// Together these are 0x7. FindDevice masks a request with the complement, so any bit left over is
// a capability the device lacks: a request of 0xA leaves 0x8 and fails.
constexpr std::uint32_t ALL_CULL = CULLCAP_NONE | CULLCAP_CW | CULLCAP_CCW;
constexpr std::uint32_t ALL_RASTER = RASTERCAP_ZTEST | RASTERCAP_WBUFFER;
constexpr std::uint32_t ALL_ZCMP = 0xFF;
constexpr std::uint32_t ALL_FILTER = FILTERCAP_LINEAR | FILTERCAP_NEAREST;

// Depth formats in the order the device offers them.
std::vector<PixelFormat> DepthFormats()
{
    auto format = [](std::uint32_t flags, std::uint32_t bits, std::uint32_t depthMask) {
        PixelFormat f;
        f.flags = flags;
        f.bitCount = bits;
        f.redMask = depthMask;
        // The stencil format splits its 32 bits in two: the low 24 are the depth mask 0xFFFFFF and
        // the high 8 the stencil mask 0xFF000000. Without the flag, greenMask keeps its initial
        // value.
        if (flags & PIXEL_STENCILBUFFER)
            f.greenMask = 0xFF000000u;
        return f;
    };
    return {format(PIXEL_ZBUFFER | PIXEL_STENCILBUFFER, 32, 0xFFFFFF), format(PIXEL_ZBUFFER, 24, 0xFFFFFF),
            format(PIXEL_ZBUFFER, 16, 0xFFFF), format(PIXEL_ZBUFFER, 32, 0xFFFFFFFFu)};
}

// Owned by GlShared::materials, so a caller's pointer outlives the Direct3D interface that made
// it. The colours are copied in and drawing never reads them.
class GlMaterial final : public Material3D {
public:
    MaterialDesc desc;
    std::uint32_t handle = 0;

    int SetMaterial(const MaterialDesc* d) override
    {
        if (!d)
            return PLATFORM_FAILED;
        desc = *d;
        return PLATFORM_OK;
    }

    int GetHandle(Device3D* device, std::uint32_t* out) override
    {
        // The device is checked for null and not otherwise used: a material has one handle, the
        // same for whichever device asks.
        if (!device || !out)
            return PLATFORM_FAILED;
        *out = handle;
        return PLATFORM_OK;
    }
};

class GlDevice;

// What every object of the process's OpenGL device shares: the program, the
// devices (a device context on a surface first lands their pending drawing),
// and what the interface keeps for surfaces.
struct GlShared {
    // Set once the GL functions are loaded. While it is false, each Open tries to load them again.
    bool loaded = false;
    bool programTried = false;
    // Cached answer of HardwareRenderer: -1 not asked yet, 0 no, 1 yes.
    int hardware = -1;
    gl3d::DrawProgram program;
    // Not owned. CreateDevice adds a device once its target is open and GlDevice::Release takes it
    // out, so GlViewport::Release can walk the list without meeting a deleted device.
    std::vector<GlDevice*> devices;
    // Materials live as long as the process's device does.
    std::vector<std::unique_ptr<GlMaterial>> materials;
    // Render target to its depth surface, at most one each. The surfaces are not owned;
    // CreateDevice looks here once, when the device is made.
    std::map<Surface*, Surface*> attachments;
    SurfaceTextures textures;
    std::map<Surface*, std::pair<std::uint32_t, std::uint32_t>> colourKeys;

    bool HardwareRenderer()
    {
        // A missing renderer string counts as no hardware. The answer is kept from the first call
        // on, so a GL context has to be current by then.
        if (hardware < 0)
            hardware = gl::GetString(GL_RENDERER) != nullptr && !GlRasterisesOnProcessor();
        return hardware == 1;
    }

    // The RGB device is known on any driver, the hardware device only where the driver does not
    // rasterise on the processor. CreateDevice and EnumZBufferFormats refuse other ids.
    bool KnownDevice(const DeviceId& id) { return id == RGB_DEVICE || (id == HARDWARE_DEVICE && HardwareRenderer()); }

    bool ProgramReady()
    {
        // The flag is set before the build, so a failed build is not repeated: program.id stays 0
        // and later CreateDevice calls fail straight away. Building needs the context current,
        // which CreateDevice sees to first.
        if (!programTried) {
            programTried = true;
            gl3d::BuildDrawProgram(&program);
        }
        return program.id != 0;
    }
};

class GlViewport;

// Setters change state_, DrawPrimitive hands vertices with that state to batch_, and Flush sends
// the batch to the target. Flush runs at EndScene, before a clear, before a surface involved in
// held draws is accessed, and on Release. Created with new and ended by Release, which deletes it.
class GlDevice final : public Device3D, public PendingDrawing {
public:
    GlDevice(GlShared& shared, Surface* renderTarget, Surface* depth) : shared_(shared)
    {
        target.target = renderTarget;
        if (depth)
            target.depthFormat = depth->format;
        // The depth test starts on exactly when a depth surface was attached before the device was
        // made. Of that surface the device takes just the format; its pixels are not used here.
        state_.zEnable = depth != nullptr;
        // From here on LandDrawingInto can be called on this device, so even one whose target
        // fails to open must go through Release to be unregistered.
        AddPendingDrawing(this);
    }

    RenderTarget target;
    GlViewport* viewport = nullptr;

    // Draws what the batch holds.
    void Flush();

    int AddViewport(Viewport3D* added) override;
    int SetCurrentViewport(Viewport3D* current) override;

    int SetLightState(std::uint32_t which, std::uint32_t value) override
    {
        (void)value;  // vertices come lit: the material has nothing to light
        return which == LIGHTSTATE_MATERIAL ? PLATFORM_OK : PLATFORM_FAILED;
    }

    int SetRenderState(RenderState which, std::uint32_t value) override
    {
        // The change is made on a copy, so an unknown state returns from the switch with state_
        // untouched.
        DrawState next = state_;
        switch (which) {
        case RenderState::TexturePerspective: next.perspective = value != 0; break;
        case RenderState::ZEnable: next.zEnable = value != 0; break;
        case RenderState::ZWriteEnable: next.zWrite = value != 0; break;
        case RenderState::SrcBlend: next.srcBlend = value; break;
        case RenderState::DestBlend: next.destBlend = value; break;
        case RenderState::CullMode: next.cull = value; break;
        case RenderState::ZFunc: next.zFunc = value; break;
        case RenderState::DitherEnable: next.dither = value != 0; break;
        case RenderState::AlphaBlendEnable: next.blend = value != 0; break;
        case RenderState::SpecularEnable: next.specular = value != 0; break;
        case RenderState::ColorKeyEnable: return PLATFORM_OK;  // no texture carries a key
        default: return PLATFORM_FAILED;
        }
        ChangeState(next);
        return PLATFORM_OK;
    }

    int SetTextureStageState(int stage, TextureStageState which, std::uint32_t value) override
    {
        if (stage != 0)
            return PLATFORM_FAILED;
        DrawState next = state_;
        if (which == TextureStageState::MinFilter)
            next.minFilter = value;
        else if (which == TextureStageState::MagFilter)
            next.magFilter = value;
        else
            return PLATFORM_FAILED;
        ChangeState(next);
        return PLATFORM_OK;
    }

    int SetTexture(int stage, Texture3D* texture) override
    {
        if (stage != 0)
            return PLATFORM_FAILED;
        // A null texture is a valid value and leaves the stage untextured. The pointer is kept,
        // not the pixels, so the texture must outlive the draws made with it.
        DrawState next = state_;
        next.texture = texture;
        ChangeState(next);
        return PLATFORM_OK;
    }

    int BeginScene() override { return PLATFORM_OK; }

    int EndScene() override
    {
        Flush();
        return PLATFORM_OK;
    }

    int DrawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int count,
                      std::uint32_t flags) override
    {
        (void)flags;
        // The vertices are read as an array of 32-byte TLVertex, so another format would be
        // misread and is refused. A count of zero passes.
        if (!vertices || count < 0 || vertexFormat != FVF_TLVERTEX)
            return PLATFORM_FAILED;
        batch_.Add(gl3d::DrawMode(type), type, static_cast<const TLVertex*>(vertices), count, state_, Scissor());
        return PLATFORM_OK;
    }

    void LandDrawingInto(Surface* surface) override
    {
        // Held draws matter to a surface in two ways: they draw into it, or they sample it as a
        // texture and must see its pixels before they change. A null surface stands for any
        // surface and flushes regardless.
        if (!surface || surface == target.target || batch_.Samples(surface))
            Flush();
    }

    void Release() override
    {
        // Unregistering comes first, so that nothing reaches this device through either list while
        // it is being taken down.
        RemovePendingDrawing(this);
        std::erase(shared_.devices, this);
        // What is held may go to the context's thread; the context comes
        // back once that is drawn.
        Flush();
        // Closing the target needs the context current. If that fails, the closing is skipped and
        // the object is still deleted.
        if (MakeGlContextCurrent())
            gl3d::CloseTarget(&target);
        delete this;
    }

private:
    GlShared& shared_;
    DrawState state_;
    DrawBatch batch_;

    // Draws held keep the state they were made under.
    void ChangeState(const DrawState& next) { state_ = next; }

    // The current viewport's rectangle, which draws keep to; null for none.
    const ViewportDesc* Scissor() const;
};

// Goes through three steps before drawing keeps to it: AddViewport sets device, SetViewport2 sets
// described, and SetCurrentViewport checks both. Clear2 needs only the first.
class GlViewport final : public Viewport3D {
public:
    explicit GlViewport(GlShared& shared) : shared_(shared) {}

    ViewportDesc desc;
    bool described = false;
    GlDevice* device = nullptr;

    int SetViewport2(const ViewportDesc* d) override
    {
        // A width or height of zero is accepted. On failure the earlier description stays in
        // force.
        if (!d || d->width < 0 || d->height < 0)
            return PLATFORM_FAILED;
        desc = *d;
        described = true;
        return PLATFORM_OK;
    }

    int Clear2(int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour, float depth,
               std::uint32_t stencil) override
    {
        (void)stencil;
        // No rectangles with a null pointer is a valid call; a null pointer with a positive count
        // is not.
        if (!device || rectCount < 0 || (rectCount > 0 && !rects))
            return PLATFORM_FAILED;
        // Held draws were made before the clear. Drawn after it, they would reappear on top of the
        // cleared pixels.
        device->Flush();
        return gl3d::ClearTarget(&device->target, rectCount, rects, flags, colour, depth) ? PLATFORM_OK
                                                                                        : PLATFORM_FAILED;
    }

    void Release() override
    {
        // Without this a device would keep a pointer to the deleted viewport and Scissor would
        // read through it at the next draw. Devices that lose their viewport here draw with no
        // rectangle until another is set.
        for (GlDevice* d : shared_.devices)
            if (d->viewport == this)
                d->viewport = nullptr;
        delete this;
    }

private:
    GlShared& shared_;
};

// Defined down here with the members below, because Scissor and the viewport calls need GlViewport
// complete.
void GlDevice::Flush() { batch_.Draw(shared_.program, &target); }

const ViewportDesc* GlDevice::Scissor() const { return viewport ? &viewport->desc : nullptr; }

int GlDevice::AddViewport(Viewport3D* added)
{
    // The cast is unchecked: the viewport has to come from this back-end's CreateViewport. Null
    // stays null through the cast and is caught below. Adding a viewport again to the device that
    // has it succeeds.
    auto* v = static_cast<GlViewport*>(added);
    if (!v || (v->device && v->device != this))
        return PLATFORM_FAILED;
    v->device = this;
    return PLATFORM_OK;
}

int GlDevice::SetCurrentViewport(Viewport3D* current)
{
    auto* v = static_cast<GlViewport*>(current);
    // Refusing a viewport that is not described keeps drawing from being cut to the default
    // rectangle of zero size.
    if (!v || v->device != this || !v->described)
        return PLATFORM_FAILED;
    viewport = v;
    return PLATFORM_OK;
}

// Holds nothing but a reference to GlShared, so several can be open at once and see the same
// attachments, textures and devices. Releasing one leaves all of that in place.
class GlDirect3D final : public Direct3D {
public:
    explicit GlDirect3D(GlShared& shared) : shared_(shared) {}

    int FindDevice(const DeviceSearch* search, DeviceFound* result) override
    {
        if (!search || !result || !MakeGlContextCurrent())
            return PLATFORM_FAILED;
        // The search fails here only when the flag is set and the field is non-zero; a flagged
        // zero asks for nothing.
        if ((search->flags & FIND_HARDWARE) && search->hardware && !shared_.HardwareRenderer())
            return PLATFORM_FAILED;
        // A field counts only when its flag is set; then it may not hold a bit outside the
        // supported mask. A flagged field of zero fits.
        const bool fits = (!(search->flags & FIND_MISC_CAPS) || (search->cullCaps & ~ALL_CULL) == 0) &&
                          (!(search->flags & FIND_RASTER_CAPS) || (search->rasterCaps & ~ALL_RASTER) == 0) &&
                          (!(search->flags & FIND_ZCOMPARE_CAPS) || (search->zCompareCaps & ~ALL_ZCMP) == 0) &&
                          (!(search->flags & FIND_SHADE_CAPS) || (search->shadeCaps & ~SHADECAP_GOURAUD_RGB) == 0) &&
                          (!(search->flags & FIND_TEXTURE_CAPS) || (search->textureCaps & ~TEXCAP_PERSPECTIVE) == 0) &&
                          (!(search->flags & FIND_TEXTURE_FILTER_CAPS) ||
                           (search->textureFilterCaps & ~ALL_FILTER) == 0);
        if (!fits)
            return PLATFORM_FAILED;
        // The id follows the driver, not the request: a search that never mentions hardware still
        // gets HARDWARE_DEVICE where there is one.
        result->id = shared_.HardwareRenderer() ? HARDWARE_DEVICE : RGB_DEVICE;
        const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        // Copies at most 255 bytes. A longer name leaves the last byte alone, which is the
        // terminator because DeviceFound starts out zeroed.
        std::strncpy(result->description, name ? name : "OpenGL", sizeof result->description - 1);
        return PLATFORM_OK;
    }

    int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) override
    {
        if (!device || !callback || !shared_.KnownDevice(*device))
            return PLATFORM_FAILED;
        for (const PixelFormat& f : DepthFormats())
            if (!callback(&f, context))
                break;
        return PLATFORM_OK;
    }

    int CreateDevice(const DeviceId* id, Surface* renderTarget, Device3D** out) override
    {
        // The order counts: the context is made current before ProgramReady, which may compile the
        // program in it.
        if (!id || !renderTarget || !out || !shared_.KnownDevice(*id) || !(renderTarget->caps & CAPS_3DDEVICE) ||
            !MakeGlContextCurrent() || !shared_.ProgramReady())
            return PLATFORM_FAILED;
        // A depth surface attached after this lookup has no effect on the device; it must be
        // attached first.
        auto found = shared_.attachments.find(renderTarget);
        auto* device = new GlDevice(shared_, renderTarget, found != shared_.attachments.end() ? found->second : nullptr);
        if (!gl3d::OpenTarget(&device->target)) {
            // Release rather than delete, since the constructor has already registered the device
            // for pending drawing. It is not in shared_.devices yet, so the erase there finds
            // nothing.
            device->Release();
            return PLATFORM_FAILED;
        }
        // On a driver that draws on the processor, the frame's drawing, copy
        // and read-out run on a thread of the context's own from now on.
        StartGlThread();
        ShareCoresWithDriver();
        shared_.devices.push_back(device);
        *out = device;
        return PLATFORM_OK;
    }

    int CreateViewport(Viewport3D** out) override
    {
        if (!out)
            return PLATFORM_FAILED;
        *out = new GlViewport(shared_);
        return PLATFORM_OK;
    }

    int CreateMaterial(Material3D** out) override
    {
        if (!out)
            return PLATFORM_FAILED;
        shared_.materials.push_back(std::make_unique<GlMaterial>());
        // Taken after the push, so handles count from 1 and 0 is never given out. Materials are
        // not removed, which keeps the handles unique.
        shared_.materials.back()->handle = static_cast<std::uint32_t>(shared_.materials.size());
        *out = shared_.materials.back().get();
        return PLATFORM_OK;
    }

    void Release() override { delete this; }

    int AddAttachedSurface(Surface* surface, Surface* attached) override
    {
        // The size must match the surface exactly, and a surface that already has a depth surface
        // keeps it: a second attachment fails.
        if (!surface || !attached || !(attached->caps & CAPS_ZBUFFER) || !(attached->format.flags & PIXEL_ZBUFFER) ||
            attached->width != surface->width || attached->height != surface->height ||
            shared_.attachments.count(surface))
            return PLATFORM_FAILED;
        shared_.attachments[surface] = attached;
        return PLATFORM_OK;
    }

    int QueryTexture(Surface* surface, Texture3D** out) override
    {
        if (!surface || !out || !(surface->caps & CAPS_TEXTURE) || !(surface->format.flags & PIXEL_RGB))
            return PLATFORM_FAILED;
        *out = shared_.textures.Of(surface);
        return PLATFORM_OK;
    }

    int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) override
    {
        if (!surface)
            return PLATFORM_FAILED;
        // A second call for the same surface replaces the earlier key.
        shared_.colourKeys[surface] = {low, high};
        return PLATFORM_OK;
    }

    // The surface's lock lands the devices' pending drawing first.
    int GetDC(Surface* surface, DeviceContext** out) override { return GetSurfaceDC(surface, out); }

    void ReleaseDC(Surface* surface, DeviceContext* dc) override { ReleaseSurfaceDC(surface, dc); }

private:
    GlShared& shared_;
};

class GlBackend final : public Backend3D {
public:
    Direct3D* Open(Display* display) override
    {
        (void)display;
        // Comes before loading because the GL functions are looked up with the context current.
        if (!MakeGlContextCurrent())
            return nullptr;
        if (!shared_.loaded)
            shared_.loaded = gl::LoadFunctions();
        return shared_.loaded ? new GlDirect3D(shared_) : nullptr;
    }

private:
    GlShared shared_;
};

}  // namespace

Backend3D& GlBackend3D()
{
    // Built at the first call and kept until the program ends, so the GlShared that interfaces,
    // devices and viewports refer to outlives each Direct3D.
    static GlBackend backend;
    return backend;
}

}  // namespace platform
