/*
 * Each override hands its name, numbers and at most one object pointer to Record, which appends to
 * `calls` and answers whether the call may succeed. That answer becomes the result, and
 * out-parameters are written only on success. Devices and viewports are made with new and live
 * until their Release call deletes them, whereas materials and textures belong to this back end
 * and die with it. Device contexts are real ones, passed on from the surface functions.
 */
#include "platform/RecordingBackend3D.h"

#include <cmath>

namespace platform {

namespace {
constexpr int FAILED = PLATFORM_FAILED;
// Widens without a sign, so a colour of 0xFFFFFFFF is recorded as 4294967295 and not as -1.
std::int64_t Int(std::uint32_t v) { return static_cast<std::int64_t>(v); }
}  // namespace

RecordingBackend3D::RecordingBackend3D()
{
    // The stencil format comes first, so a callback that stops at the first format it is offered
    // gets the 32-bit one. The list is public, and a test can replace it before the enumeration.
    PixelFormat withStencil;
    withStencil.flags = PIXEL_ZBUFFER | PIXEL_STENCILBUFFER;
    withStencil.bitCount = 32;
    withStencil.redMask = 0xFFFFFF;
    PixelFormat plain;
    plain.flags = PIXEL_ZBUFFER;
    plain.bitCount = 16;
    plain.redMask = 0xFFFF;
    depthFormats = {withStencil, plain};
}

std::vector<std::string> RecordingBackend3D::Ops() const
{
    std::vector<std::string> names;
    for (const Call3D& call : calls)
        names.push_back(call.op);
    return names;
}

// The result holds copies, so it stays valid while further calls are recorded but does not show
// them.
std::vector<Call3D> RecordingBackend3D::CallsOf(const std::string& op) const
{
    std::vector<Call3D> found;
    for (const Call3D& call : calls)
        if (call.op == op)
            found.push_back(call);
    return found;
}

// The entry is appended before `failing` is consulted, so a call that was told to fail still
// appears in `calls`. The object pointer is only stored, never followed.
bool RecordingBackend3D::Record(const std::string& op, std::vector<std::int64_t> args, const void* object)
{
    calls.push_back(Call3D{op, std::move(args), object, {}});
    return failing.count(op) == 0;
}

bool RecordingBackend3D::Open(Display*) { return Record("QueryDirect3D"); }

int RecordingBackend3D::FindDevice(const DeviceSearch* s, DeviceFound* result)
{
    // The search is recorded even when hardwareFound is false; `result` is then left untouched.
    if (!Record("FindDevice", {Int(s->flags), Int(s->hardware), Int(s->cullCaps), Int(s->rasterCaps),
                               Int(s->zCompareCaps), Int(s->shadeCaps), Int(s->textureCaps),
                               Int(s->textureFilterCaps)}) ||
        !hardwareFound)
        return FAILED;
    result->id = HARDWARE_DEVICE;
    return PLATFORM_OK;
}

int RecordingBackend3D::EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context)
{
    if (!Record("EnumZBufferFormats", {*device == HARDWARE_DEVICE ? 1 : 0}))
        return FAILED;
    // A callback that returns false ends the enumeration early, which still counts as success.
    for (const PixelFormat& f : depthFormats)
        if (!callback(&f, context))
            break;
    return PLATFORM_OK;
}

int RecordingBackend3D::CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out)
{
    if (!Record("CreateDevice", {*device == HARDWARE_DEVICE ? 1 : 0}, renderTarget))
        return FAILED;
    *out = new Device3D(this);
    return PLATFORM_OK;
}

int RecordingBackend3D::CreateViewport(Viewport3D** out)
{
    if (!Record("CreateViewport"))
        return FAILED;
    *out = new Viewport3D(this);
    return PLATFORM_OK;
}

int RecordingBackend3D::CreateMaterial(Material3D** out)
{
    if (!Record("CreateMaterial"))
        return FAILED;
    // Growing the vector moves only the owning pointers, so material pointers handed out earlier
    // stay valid.
    materials.push_back(std::make_unique<Material3D>(this));
    *out = materials.back().get();
    return PLATFORM_OK;
}

void RecordingBackend3D::ReleaseDirect3D(Direct3D*) { Record("ReleaseDirect3D"); }

int RecordingBackend3D::AddAttachedSurface(Surface* surface, Surface* attached)
{
    (void)surface;
    // Only the attached surface is kept in the record, not the one it is attached to.
    return Record("AddAttachedSurface", {}, attached) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::QueryTexture(Surface* surface, Texture3D** out)
{
    if (!Record("QueryTexture", {}, surface))
        return FAILED;
    // The first query for a surface makes its texture and later ones return the same pointer, so a
    // test can match it against the object of a SetTexture call.
    std::unique_ptr<Texture3D>& texture = textures[surface];
    if (!texture)
        texture = std::make_unique<Texture3D>(Texture3D{surface});
    *out = texture.get();
    return PLATFORM_OK;
}

int RecordingBackend3D::SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high)
{
    return Record("SetColorKey", {Int(low), Int(high)}, surface) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::GetDC(Surface* surface, DeviceContext** out)
{
    if (!Record("GetDC", {}, surface))
        return FAILED;
    // The surface itself can still refuse here, after the call has been recorded.
    return GetSurfaceDC(surface, out);
}

void RecordingBackend3D::ReleaseDC(Surface* surface, DeviceContext* dc)
{
    // The answer is ignored, so the context is released even if "ReleaseDC" is listed in
    // `failing`.
    Record("ReleaseDC", {}, surface);
    ReleaseSurfaceDC(surface, dc);
}

int RecordingBackend3D::SetMaterial(Material3D*, const MaterialDesc* d)
{
    // Colours in thousandths, so that a test can compare whole numbers.
    auto milli = [](float v) { return static_cast<std::int64_t>(std::lround(v * 1000.0f)); };
    // A diffuse red of 0.5 is recorded as 500. Specular and emissive give only their red, so power
    // is args[10], the texture handle args[11] and the ramp size args[12].
    return Record("SetMaterial", {milli(d->diffuse.r), milli(d->diffuse.g), milli(d->diffuse.b), milli(d->diffuse.a),
                                  milli(d->ambient.r), milli(d->ambient.g), milli(d->ambient.b), milli(d->ambient.a),
                                  milli(d->specular.r), milli(d->emissive.r), milli(d->power),
                                  Int(d->textureHandle), Int(d->rampSize)})
               ? PLATFORM_OK
               : FAILED;
}

int RecordingBackend3D::GetHandle(Material3D*, Device3D*, std::uint32_t* handle)
{
    // Every material gets the same fixed handle, so handles cannot tell materials apart.
    if (!Record("GetHandle"))
        return FAILED;
    *handle = 7;
    return PLATFORM_OK;
}

int RecordingBackend3D::SetViewport2(Viewport3D* viewport, const ViewportDesc* d)
{
    // The clip and depth values are rounded to whole numbers, not thousandths: a maxZ of 1.0 is
    // recorded as 1, but so is 0.5.
    return Record("SetViewport2",
                  {d->x, d->y, d->width, d->height, std::lround(d->clipX), std::lround(d->clipY),
                   std::lround(d->clipWidth), std::lround(d->clipHeight), std::lround(d->minZ), std::lround(d->maxZ)},
                  viewport)
               ? PLATFORM_OK
               : FAILED;
}

int RecordingBackend3D::Clear2(Viewport3D* viewport, int rectCount, const Rect3D* rects, std::uint32_t flags,
                               std::uint32_t colour, float depth, std::uint32_t stencil)
{
    // Five fixed numbers come first, then four for each rectangle, so rectangle i starts at args[5
    // + 4 * i]; two rectangles make 13 numbers.
    std::vector<std::int64_t> args{rectCount, Int(flags), Int(colour), std::lround(depth), Int(stencil)};
    for (int i = 0; i < rectCount; ++i)
        args.insert(args.end(), {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    return Record("Clear2", args, viewport) ? PLATFORM_OK : FAILED;
}

void RecordingBackend3D::ReleaseViewport(Viewport3D* viewport)
{
    // Once the viewport is deleted, the recorded pointer serves only for comparing addresses.
    Record("ReleaseViewport", {}, viewport);
    delete viewport;
}

int RecordingBackend3D::AddViewport(Device3D*, Viewport3D* viewport)
{
    return Record("AddViewport", {}, viewport) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::SetCurrentViewport(Device3D*, Viewport3D* viewport)
{
    return Record("SetCurrentViewport", {}, viewport) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::SetLightState(Device3D*, std::uint32_t state, std::uint32_t value)
{
    return Record("SetLightState", {Int(state), Int(value)}) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::SetRenderState(Device3D*, RenderState state, std::uint32_t value)
{
    return Record("SetRenderState", {Int(static_cast<std::uint32_t>(state)), Int(value)}) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::SetTextureStageState(Device3D*, int stage, TextureStageState state, std::uint32_t value)
{
    return Record("SetTextureStageState", {stage, Int(static_cast<std::uint32_t>(state)), Int(value)}) ? PLATFORM_OK
                                                                                                          : FAILED;
}

int RecordingBackend3D::SetTexture(Device3D*, int stage, Texture3D* texture)
{
    // A null texture is recorded as a null object, with the stage in args[0].
    return Record("SetTexture", {stage}, texture) ? PLATFORM_OK : FAILED;
}

int RecordingBackend3D::BeginScene(Device3D*) { return Record("BeginScene") ? PLATFORM_OK : FAILED; }
int RecordingBackend3D::EndScene(Device3D*) { return Record("EndScene") ? PLATFORM_OK : FAILED; }

int RecordingBackend3D::DrawPrimitive(Device3D*, PrimitiveType type, std::uint32_t vertexFormat,
                                      const void* vertices, int count, std::uint32_t flags)
{
    if (!Record("DrawPrimitive", {Int(static_cast<std::uint32_t>(type)), Int(vertexFormat), count, Int(flags)}))
        return FAILED;
    const auto* v = static_cast<const TLVertex*>(vertices);
    // calls.back() is the entry Record has just appended. The vertices are copied because the
    // caller may reuse its array, which must hold `count` TLVertex items whatever vertexFormat
    // says.
    calls.back().vertices.assign(v, v + count);
    return PLATFORM_OK;
}

void RecordingBackend3D::ReleaseDevice(Device3D* device)
{
    Record("ReleaseDevice");
    delete device;
}

}  // namespace platform
