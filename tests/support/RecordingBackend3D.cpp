/*
 * Stands in for a 3D driver by drawing nothing and writing every call into a shared log. Open
 * hands out the root interface, and the devices, viewports and materials made from it hold a
 * reference to the same recorder, so the log keeps one order across them and the recorder must
 * outlive them. Nearly every method goes through Record, which appends the call and then says
 * whether it should succeed. A failure therefore appears in the log too, and the caller's output
 * pointer stays untouched.
 */
#include "tests/support/RecordingBackend3D.h"

#include <cmath>

namespace platform {

namespace {

constexpr int FAILED = PLATFORM_FAILED;
// Widens without a sign, so 0xFFFFFFFF is logged as 4294967295 and not as -1.
std::int64_t Int(std::uint32_t v) { return static_cast<std::int64_t>(v); }

}  // namespace

// Each object writes into the recorder that opened its interface.
class RecordingMaterial3D final : public Material3D {
public:
    explicit RecordingMaterial3D(RecordingBackend3D& log) : log_(log) {}

    int SetMaterial(const MaterialDesc* d) override
    {
        // Colours in thousandths, so that a test can compare whole numbers.
        auto milli = [](float v) { return static_cast<std::int64_t>(std::lround(v * 1000.0f)); };
        // Thirteen arguments: diffuse at 0 to 3, ambient at 4 to 7, then specular red, emissive
        // red, power, texture handle and ramp size. Green, blue and alpha of the specular and
        // emissive colours are not logged, so a change there leaves no trace. A diffuse red of 0.5
        // becomes 500.
        return log_.Record("SetMaterial", {milli(d->diffuse.r), milli(d->diffuse.g), milli(d->diffuse.b),
                                           milli(d->diffuse.a), milli(d->ambient.r), milli(d->ambient.g),
                                           milli(d->ambient.b), milli(d->ambient.a), milli(d->specular.r),
                                           milli(d->emissive.r), milli(d->power), Int(d->textureHandle),
                                           Int(d->rampSize)})
                   ? PLATFORM_OK
                   : FAILED;
    }

    // Each material answers with the same handle, 7, so a handle in a later call cannot tell two
    // materials apart.
    int GetHandle(Device3D*, std::uint32_t* handle) override
    {
        if (!log_.Record("GetHandle"))
            return FAILED;
        *handle = 7;
        return PLATFORM_OK;
    }

private:
    RecordingBackend3D& log_;
};

namespace {

class RecordingViewport3D final : public Viewport3D {
public:
    explicit RecordingViewport3D(RecordingBackend3D& log) : log_(log) {}

    int SetViewport2(const ViewportDesc* d) override
    {
        // Floats are rounded to whole numbers, so a minZ of 0.4 is logged as 0 and one of 0.5 as
        // 1. Self() gives the base pointer that AddViewport and SetCurrentViewport also log, which
        // lets a test match the calls by address.
        return log_.Record("SetViewport2",
                           {d->x, d->y, d->width, d->height, std::lround(d->clipX), std::lround(d->clipY),
                            std::lround(d->clipWidth), std::lround(d->clipHeight), std::lround(d->minZ),
                            std::lround(d->maxZ)},
                           Self())
                   ? PLATFORM_OK
                   : FAILED;
    }

    int Clear2(int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour, float depth,
               std::uint32_t stencil) override
    {
        // Five fixed arguments come first, then four for each rectangle, so rectangle i starts at
        // 5 + 4 * i: two rectangles give 13 arguments, the second from index 9. With a count of 0,
        // rects is not read and may be null.
        std::vector<std::int64_t> args{rectCount, Int(flags), Int(colour), std::lround(depth), Int(stencil)};
        for (int i = 0; i < rectCount; ++i)
            args.insert(args.end(), {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
        return log_.Record("Clear2", args, Self()) ? PLATFORM_OK : FAILED;
    }

    void Release() override
    {
        // Logged before the delete, since log_ and Self() belong to this object. There is no
        // reference count: one Release ends it, and a failure set for this name does not stop
        // that.
        log_.Record("ReleaseViewport", {}, Self());
        delete this;
    }

private:
    RecordingBackend3D& log_;

    // The viewport as the renderer knows it.
    const Viewport3D* Self() const { return this; }
};

class RecordingDevice3D final : public Device3D {
public:
    explicit RecordingDevice3D(RecordingBackend3D& log) : log_(log) {}

    int AddViewport(Viewport3D* viewport) override { return Result("AddViewport", {}, viewport); }
    int SetCurrentViewport(Viewport3D* viewport) override { return Result("SetCurrentViewport", {}, viewport); }
    int SetLightState(std::uint32_t state, std::uint32_t value) override
    {
        return Result("SetLightState", {Int(state), Int(value)});
    }
    int SetRenderState(RenderState state, std::uint32_t value) override
    {
        return Result("SetRenderState", {Int(static_cast<std::uint32_t>(state)), Int(value)});
    }
    int SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) override
    {
        return Result("SetTextureStageState", {stage, Int(static_cast<std::uint32_t>(state)), Int(value)});
    }
    int SetTexture(int stage, Texture3D* texture) override { return Result("SetTexture", {stage}, texture); }
    int BeginScene() override { return Result("BeginScene"); }
    int EndScene() override { return Result("EndScene"); }

    int DrawPrimitive(PrimitiveType type, std::uint32_t vertexFormat, const void* vertices, int count,
                      std::uint32_t flags) override
    {
        // The vertex format is only logged; the data is read as TLVertex whatever it says, so
        // callers must pass that layout.
        if (!log_.Record("DrawPrimitive",
                         {Int(static_cast<std::uint32_t>(type)), Int(vertexFormat), count, Int(flags)}))
            return FAILED;
        const auto* v = static_cast<const TLVertex*>(vertices);
        // Works on the entry Record has just appended, so no other call may be logged in between.
        // The vertices are copied because the caller may reuse its buffer; a draw made to fail
        // keeps none.
        log_.calls.back().vertices.assign(v, v + count);
        return PLATFORM_OK;
    }

    void Release() override
    {
        log_.Record("ReleaseDevice");
        delete this;
    }

private:
    RecordingBackend3D& log_;

    // The common path of device calls that give nothing back but success or failure.
    int Result(const std::string& op, std::vector<std::int64_t> args = {}, const void* object = nullptr)
    {
        return log_.Record(op, std::move(args), object) ? PLATFORM_OK : FAILED;
    }
};

}  // namespace

class RecordingDirect3D final : public Direct3D {
public:
    explicit RecordingDirect3D(RecordingBackend3D& log) : log_(log) {}

    int FindDevice(const DeviceSearch* s, DeviceFound* result) override
    {
        // Record stands first in the condition, so the search is logged even when hardwareFound is
        // false and the answer is failure anyway.
        if (!log_.Record("FindDevice", {Int(s->flags), Int(s->hardware), Int(s->cullCaps), Int(s->rasterCaps),
                                        Int(s->zCompareCaps), Int(s->shadeCaps), Int(s->textureCaps),
                                        Int(s->textureFilterCaps)}) ||
            !log_.hardwareFound)
            return FAILED;
        result->id = HARDWARE_DEVICE;
        return PLATFORM_OK;
    }

    int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) override
    {
        if (!log_.Record("EnumZBufferFormats", {*device == HARDWARE_DEVICE ? 1 : 0}))
            return FAILED;
        // Formats are offered in list order until the callback returns false. Stopping early, or
        // an empty list, still counts as success.
        for (const PixelFormat& f : log_.depthFormats)
            if (!callback(&f, context))
                break;
        return PLATFORM_OK;
    }

    int CreateDevice(const DeviceId* device, Surface* renderTarget, Device3D** out) override
    {
        if (!log_.Record("CreateDevice", {*device == HARDWARE_DEVICE ? 1 : 0}, renderTarget))
            return FAILED;
        *out = new RecordingDevice3D(log_);
        return PLATFORM_OK;
    }

    int CreateViewport(Viewport3D** out) override
    {
        if (!log_.Record("CreateViewport"))
            return FAILED;
        *out = new RecordingViewport3D(log_);
        return PLATFORM_OK;
    }

    int CreateMaterial(Material3D** out) override
    {
        if (!log_.Record("CreateMaterial"))
            return FAILED;
        // Materials have no Release here, so the recorder owns them. Growth of the container moves
        // only the owning pointers, and materials handed out earlier keep their addresses.
        log_.materials_.push_back(std::make_unique<RecordingMaterial3D>(log_));
        *out = log_.materials_.back().get();
        return PLATFORM_OK;
    }

    void Release() override
    {
        log_.Record("ReleaseDirect3D");
        delete this;
    }

    int AddAttachedSurface(Surface* surface, Surface* attached) override
    {
        (void)surface;
        // Only the attached surface is logged, not the one it is attached to.
        return log_.Record("AddAttachedSurface", {}, attached) ? PLATFORM_OK : FAILED;
    }

    int QueryTexture(Surface* surface, Texture3D** out) override
    {
        if (!log_.Record("QueryTexture", {}, surface))
            return FAILED;
        *out = log_.textures_.Of(surface);
        return PLATFORM_OK;
    }

    int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) override
    {
        return log_.Record("SetColorKey", {Int(low), Int(high)}, surface) ? PLATFORM_OK : FAILED;
    }

    int GetDC(Surface* surface, DeviceContext** out) override
    {
        // A failure set for this name returns before a context is obtained, so the caller then has
        // nothing to give back. Otherwise the result is that of GetSurfaceDC, which can differ
        // from what Record said.
        if (!log_.Record("GetDC", {}, surface))
            return FAILED;
        return GetSurfaceDC(surface, out);
    }

    void ReleaseDC(Surface* surface, DeviceContext* dc) override
    {
        log_.Record("ReleaseDC", {}, surface);
        ReleaseSurfaceDC(surface, dc);
    }

private:
    RecordingBackend3D& log_;
};

RecordingBackend3D::RecordingBackend3D()
{
    // The stencil format comes first, so a callback that takes the first entry gets 32 bits with a
    // 24-bit mask, and one that refuses stencil goes on to the 16-bit format.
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

RecordingBackend3D::~RecordingBackend3D() = default;

std::vector<std::string> RecordingBackend3D::Ops() const
{
    std::vector<std::string> names;
    for (const Call3D& call : calls)
        names.push_back(call.op);
    return names;
}

// Returns copies in call order, failed calls included, which stay valid while the log grows.
std::vector<Call3D> RecordingBackend3D::CallsOf(const std::string& op) const
{
    std::vector<Call3D> found;
    for (const Call3D& call : calls)
        if (call.op == op)
            found.push_back(call);
    return found;
}

// Failure goes by name and lasts as long as the name is in `failing`: with "CreateViewport" there,
// each such call is logged and then refused. Appending may move the entries, so a reference into
// `calls` must not be kept across this.
bool RecordingBackend3D::Record(const std::string& op, std::vector<std::int64_t> args, const void* object)
{
    calls.push_back(Call3D{op, std::move(args), object, {}});
    return failing.count(op) == 0;
}

Direct3D* RecordingBackend3D::Open(Display*)
{
    // Null when "QueryDirect3D" is set to fail. Otherwise each call makes a new interface, which
    // the caller must end with Release.
    return Record("QueryDirect3D") ? new RecordingDirect3D(*this) : nullptr;
}

}  // namespace platform
