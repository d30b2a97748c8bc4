// The 3-D device on OpenGL 3.3 core. A device draws into the GPU twin of its
// render-target surface through a framebuffer of its own that adds a depth
// renderbuffer for the attached depth surface. Vertices of consecutive
// DrawPrimitive calls that share every state are sent in one draw: the result
// is the same as one draw per call, and the per-call cost of the driver goes.
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend3D.h"
#include "platform/GlContext.h"
#include "platform/GlFunctions.h"
#include "platform/GlSurface.h"
#include "platform/SurfaceImpl.h"
#include "platform/Surfaces.h"

namespace platform {

namespace {

// What the device claims to do. FindDevice turns down a search that asks for a bit outside these
// masks, so a bit added here is a promise the drawing code has to keep.
constexpr std::uint32_t ALL_CULL = CULLCAP_NONE | CULLCAP_CW | CULLCAP_CCW;
constexpr std::uint32_t ALL_RASTER = RASTERCAP_ZTEST | RASTERCAP_WBUFFER;
constexpr std::uint32_t ALL_ZCMP = 0xFF;
constexpr std::uint32_t ALL_FILTER = FILTERCAP_LINEAR | FILTERCAP_NEAREST;

// Depth formats in the order the device offers them.
std::vector<PixelFormat> DepthFormats()
{
    // A depth format has no colours, so the colour fields carry its masks: depth bits in redMask,
    // stencil bits in greenMask.
    auto format = [](std::uint32_t flags, std::uint32_t bits, std::uint32_t depthMask) {
        PixelFormat f;
        f.flags = flags;
        f.bitCount = bits;
        f.redMask = depthMask;
        if (flags & PIXEL_STENCILBUFFER)
            f.greenMask = 0xFF000000u;
        return f;
    };
    // A caller that takes the first format it can use gets the one with a stencil: 24 bits of
    // depth (0xFFFFFF) and 8 of stencil (0xFF000000) in 32. The last, 32 bits of depth alone,
    // becomes floating-point storage in CreateDevice.
    return {format(PIXEL_ZBUFFER | PIXEL_STENCILBUFFER, 32, 0xFFFFFF), format(PIXEL_ZBUFFER, 24, 0xFFFFFF),
            format(PIXEL_ZBUFFER, 16, 0xFFFF), format(PIXEL_ZBUFFER, 32, 0xFFFFFFFFu)};
}

// Vertices arrive already projected, in pixels. On a target 640 wide, x = 0 gives (0 + 0.5) / 640
// * 2 - 1 = -0.998, the centre of the first column. Multiplying by w cancels the division OpenGL
// does afterwards, so the position stays put while w still serves the perspective-correct texture
// coordinates. Depth goes from 0..1 to -1..1. y is not flipped: row 0 lands at -1, the first row
// of the texture behind the target.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec4 position;   // sx, sy, sz, rhw
layout(location = 1) in vec4 diffuse;    // bytes B, G, R, A
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 texCoord;
uniform vec2 targetSize;
noperspective out vec4 colour;
noperspective out vec3 highlight;
smooth out vec2 uvPerspective;
noperspective out vec2 uvAffine;
void main() {
    // A reciprocal depth of 0 or below would put the vertex at infinity.
    float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
    // Pixel centres sit on whole screen coordinates; the surface's top row is row 0.
    vec2 ndc = (position.xy + 0.5) / targetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (position.z * 2.0 - 1.0) * w, w);
    colour = diffuse.zyxw;
    highlight = specular.zyx;
    uvPerspective = texCoord;
    uvAffine = texCoord;
})";

// The kind of interpolation is fixed when the program is linked, so the texture coordinates come
// in both ways and `perspective` picks one. With a texture the alpha is the texture's alone and
// the vertex alpha is dropped. The highlight is added after the texture, so it can brighten even a
// black texel, and the sum is cut at 1.
const char* FRAGMENT_SHADER = R"(#version 330 core
noperspective in vec4 colour;
noperspective in vec3 highlight;
smooth in vec2 uvPerspective;
noperspective in vec2 uvAffine;
uniform sampler2D picture;
uniform int textured;
uniform int perspective;
uniform int specularOn;
out vec4 result;
void main() {
    vec4 c = colour;
    if (textured != 0) {
        vec4 t = texture(picture, perspective != 0 ? uvPerspective : uvAffine);
        c = vec4(c.rgb * t.rgb, t.a);
    }
    if (specularOn != 0)
        c.rgb = min(c.rgb + highlight, vec3(1.0));
    result = c;
})";

// One program serves all devices. A uniform location of -1 is one OpenGL silently ignores, so a
// uniform the linker removed does no harm.
struct Program {
    unsigned id = 0;
    int targetSize = -1, textured = -1, perspective = -1, specularOn = -1, picture = -1;
    unsigned vertexArray = 0, vertexBuffer = 0, sampler = 0;
};

// The state's value is the index: 4 gives GL_LEQUAL. Both 0 and 1 give GL_NEVER, and 9 or more
// falls back to GL_LESS instead of reading past the table.
GLenum CompareFunction(std::uint32_t value)
{
    static const GLenum table[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value < sizeof table / sizeof table[0] ? table[value] : GL_LESS;
}

// The default covers BLEND_ONE as well as values with no case here.
GLenum BlendFactor(std::uint32_t value)
{
    switch (value) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// Both line types map to one mode, so a strip and a list can wait in the same batch.
GLenum DrawMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip: return GL_LINES;  // strips are sent as their segments
    default: return GL_TRIANGLES;
    }
}

// Declared ahead because the device and the viewport point at each other.
class GlViewport;

// Everything a draw depends on besides its vertices.
struct DrawState {
    // Values are kept as the caller gave them and turned into OpenGL's only in ApplyState.
    std::uint32_t cull = CULL_CCW;
    bool zEnable = false, zWrite = true, blend = false, perspective = false, dither = true, specular = false;
    std::uint32_t zFunc = CMP_LESSEQUAL, srcBlend = BLEND_ONE, destBlend = BLEND_ZERO;
    std::uint32_t minFilter = FILTER_POINT, magFilter = FILTER_POINT;
    // Owned by the back end's `textures` map; null draws with vertex colours alone.
    Texture3D* texture = nullptr;
    // Compares each field, so a field added above automatically counts as a change that ends a
    // batch.
    bool operator==(const DrawState&) const = default;
};

// Holds the state asked for and the vertices not yet sent. Both surfaces are the caller's and must
// live as long as the device draws.
class GlDevice : public Device3D {
public:
    using Device3D::Device3D;
    Surface* target = nullptr;
    Surface* depth = nullptr;
    // `attachedTexture` is the texture last put into the framebuffer, 0 for none yet; BindTarget
    // compares it to know when to attach again.
    unsigned framebuffer = 0, depthBuffer = 0, attachedTexture = 0;
    // Null until SetCurrentViewport; drawing is then not clipped to a rectangle.
    GlViewport* viewport = nullptr;
    DrawState state;
    // Every vertex in here was given under the present `state`, `viewport` and `batchMode`.
    // Whatever changes one of them has to call Flush first.
    std::vector<TLVertex> batch;
    GLenum batchMode = GL_TRIANGLES;
};

class GlViewport : public Viewport3D {
public:
    using Viewport3D::Viewport3D;
    ViewportDesc desc;
    // Set by SetViewport2. SetCurrentViewport refuses a viewport without it, so ApplyState does
    // not clip to a rectangle nobody gave.
    bool described = false;
    // Set by AddViewport, which then refuses any other device.
    GlDevice* device = nullptr;
};

class GlMaterial : public Material3D {
public:
    using Material3D::Material3D;
    MaterialDesc desc;
    // Counted from 1, so 0 is no material's handle.
    std::uint32_t handle = 0;
};

// Drawing is put off: DrawPrimitive only copies vertices into the device's batch, and the state
// setters only note what is wanted. Flush does the OpenGL work, in a fixed order: texture,
// framebuffer, state, vertices. It runs when a state really changes, when the primitive mode
// changes, at the end of a scene, and before a clear, a device context or a release. A new method
// that changes or reads the picture needs a Flush before it does so.
class GlBackend3D final : public Backend3D {
public:
    bool Open(Display* display) override
    {
        (void)display;
        // The context comes first: OpenGL's functions can be looked up only with one current.
        if (!MakeGlContextCurrent())
            return false;
        // Loaded once for the life of the back end; after a failure the next Open tries again.
        if (!loaded)
            loaded = gl::LoadFunctions();
        return loaded;
    }

    int FindDevice(const DeviceSearch* search, DeviceFound* result) override
    {
        if (!search || !result || !MakeGlContextCurrent())
            return PLATFORM_FAILED;
        // Only a search for hardware is refused on a software renderer; one that sets `hardware`
        // to false is accepted on either kind.
        if ((search->flags & FIND_HARDWARE) && search->hardware && !HardwareRenderer())
            return PLATFORM_FAILED;
        // A group of capabilities counts only if its flag is set in the search. Within a group no
        // bit may lie outside what the device offers: asking for linear filtering passes, asking
        // for linear and some unlisted filter fails the whole search.
        const bool fits = (!(search->flags & FIND_MISC_CAPS) || (search->cullCaps & ~ALL_CULL) == 0) &&
                          (!(search->flags & FIND_RASTER_CAPS) || (search->rasterCaps & ~ALL_RASTER) == 0) &&
                          (!(search->flags & FIND_ZCOMPARE_CAPS) || (search->zCompareCaps & ~ALL_ZCMP) == 0) &&
                          (!(search->flags & FIND_SHADE_CAPS) || (search->shadeCaps & ~SHADECAP_GOURAUD_RGB) == 0) &&
                          (!(search->flags & FIND_TEXTURE_CAPS) || (search->textureCaps & ~TEXCAP_PERSPECTIVE) == 0) &&
                          (!(search->flags & FIND_TEXTURE_FILTER_CAPS) ||
                           (search->textureFilterCaps & ~ALL_FILTER) == 0);
        if (!fits)
            return PLATFORM_FAILED;
        result->id = HardwareRenderer() ? HARDWARE_DEVICE : RGB_DEVICE;
        // OpenGL returns null here on an error, hence the fallback name below.
        const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        std::strncpy(result->description, name ? name : "OpenGL", sizeof result->description - 1);
        return PLATFORM_OK;
    }

    int EnumZBufferFormats(const DeviceId* device, DepthFormatCallback callback, void* context) override
    {
        if (!device || !callback || !KnownDevice(*device))
            return PLATFORM_FAILED;
        // Stopping early is the callback's choice and not a failure, so the result is still
        // PLATFORM_OK.
        for (const PixelFormat& f : DepthFormats())
            if (!callback(&f, context))
                break;
        return PLATFORM_OK;
    }

    int CreateDevice(const DeviceId* id, Surface* renderTarget, Device3D** out) override
    {
        // The tests run left to right and stop at the first that fails: the pointers are checked
        // before they are followed, and the context is current before ProgramReady compiles
        // shaders in it.
        if (!id || !renderTarget || !out || !KnownDevice(*id) || !(renderTarget->caps & CAPS_3DDEVICE) ||
            !MakeGlContextCurrent() || !ProgramReady())
            return PLATFORM_FAILED;
        auto device = std::make_unique<GlDevice>(this);
        device->target = renderTarget;
        // The attachment is looked up only here. A depth surface attached later does not reach a
        // device that already exists.
        auto found = attachments.find(renderTarget);
        device->depth = found != attachments.end() ? found->second : nullptr;
        // Depth testing starts switched on exactly when there is a depth surface to test against.
        device->state.zEnable = device->depth != nullptr;
        if (device->depth) {
            const PixelFormat& f = device->depth->format;
            const bool stencil = (f.flags & PIXEL_STENCILBUFFER) != 0;
            // The smallest storage that holds the format: 16 bits or fewer, up to 24, or floating
            // point for 32. A stencil means the packed 24 + 8 storage whatever the bit count.
            const GLenum storage = stencil ? GL_DEPTH24_STENCIL8
                                   : f.bitCount <= 16 ? GL_DEPTH_COMPONENT16
                                   : f.bitCount <= 24 ? GL_DEPTH_COMPONENT24
                                                      : GL_DEPTH_COMPONENT32F;
            gl::GenRenderbuffers(1, &device->depthBuffer);
            gl::BindRenderbuffer(GL_RENDERBUFFER, device->depthBuffer);
            // The target's size serves for the depth surface too, since AddAttachedSurface
            // accepted only equal sizes; pixels are not copied from the surface.
            gl::RenderbufferStorage(GL_RENDERBUFFER, storage, renderTarget->width, renderTarget->height);
            gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
        }
        gl::GenFramebuffers(1, &device->framebuffer);
        // Binding now attaches the textures and checks the framebuffer, so an unusable one fails
        // here and not at the first draw.
        if (!BindTarget(device.get())) {
            // ReleaseDevice deletes the OpenGL objects and the device, so the unique_ptr must give
            // it up or it would be deleted twice. It is not in `devices` yet, and erasing it there
            // does nothing.
            ReleaseDevice(device.release());
            return PLATFORM_FAILED;
        }
        // Only working devices are listed; GetDC and ReleaseViewport walk this list.
        devices.push_back(device.get());
        *out = device.release();
        return PLATFORM_OK;
    }

    int CreateViewport(Viewport3D** out) override
    {
        if (!out)
            return PLATFORM_FAILED;
        *out = new GlViewport(this);
        return PLATFORM_OK;
    }

    int CreateMaterial(Material3D** out) override
    {
        if (!out)
            return PLATFORM_FAILED;
        // The back end keeps ownership for its whole life. The vector holds pointers, so the
        // address given out stays good when the vector grows.
        materials.push_back(std::make_unique<GlMaterial>(this));
        // The size after the push: the first material gets 1, the second 2.
        materials.back()->handle = static_cast<std::uint32_t>(materials.size());
        *out = materials.back().get();
        return PLATFORM_OK;
    }

    // Nothing is kept per Direct3D, so devices and textures go on working after it is released.
    void ReleaseDirect3D(Direct3D*) override {}

    int AddAttachedSurface(Surface* surface, Surface* attached) override
    {
        // Both must have the same width and height, and a surface takes one depth surface only: a
        // second call for it fails and the first stays.
        if (!surface || !attached || !(attached->caps & CAPS_ZBUFFER) || !(attached->format.flags & PIXEL_ZBUFFER) ||
            attached->width != surface->width || attached->height != surface->height ||
            attachments.count(surface))
            return PLATFORM_FAILED;
        attachments[surface] = attached;
        return PLATFORM_OK;
    }

    int QueryTexture(Surface* surface, Texture3D** out) override
    {
        if (!surface || !out || !(surface->caps & CAPS_TEXTURE) || !(surface->format.flags & PIXEL_RGB))
            return PLATFORM_FAILED;
        // The lookup adds an empty entry for a new surface, filled just below. Asking twice gives
        // the same object, so comparing texture pointers in DrawState tells whether the surface is
        // the same.
        std::unique_ptr<Texture3D>& texture = textures[surface];
        if (!texture)
            texture = std::make_unique<Texture3D>(Texture3D{surface});
        *out = texture.get();
        return PLATFORM_OK;
    }

    int SetColorKey(Surface* surface, std::uint32_t low, std::uint32_t high) override
    {
        if (!surface)
            return PLATFORM_FAILED;
        colourKeys[surface] = {low, high};
        return PLATFORM_OK;
    }

    int GetDC(Surface* surface, DeviceContext** out) override
    {
        // Waiting triangles go out first; otherwise they would later land on top of what is drawn
        // through the device context.
        for (GlDevice* device : devices)
            if (device->target == surface)
                Flush(device);
        return GetSurfaceDC(surface, out);
    }

    void ReleaseDC(Surface* surface, DeviceContext* dc) override { ReleaseSurfaceDC(surface, dc); }

    int SetMaterial(Material3D* material, const MaterialDesc* desc) override
    {
        if (!material || !desc)
            return PLATFORM_FAILED;
        // Copied, so the caller's description need not outlive the call.
        static_cast<GlMaterial*>(material)->desc = *desc;
        return PLATFORM_OK;
    }

    // The handle is the same for any device; `device` is only checked for null.
    int GetHandle(Material3D* material, Device3D* device, std::uint32_t* handle) override
    {
        if (!material || !device || !handle)
            return PLATFORM_FAILED;
        *handle = static_cast<GlMaterial*>(material)->handle;
        return PLATFORM_OK;
    }

    int SetViewport2(Viewport3D* viewport, const ViewportDesc* desc) override
    {
        if (!viewport || !desc || desc->width < 0 || desc->height < 0)
            return PLATFORM_FAILED;
        auto* v = static_cast<GlViewport*>(viewport);
        // ApplyState reads the rectangle at the time of sending, so vertices already given have to
        // go out under the old one.
        if (v->device)
            Flush(v->device);
        v->desc = *desc;
        v->described = true;
        return PLATFORM_OK;
    }

    int Clear2(Viewport3D* viewport, int rectCount, const Rect3D* rects, std::uint32_t flags, std::uint32_t colour,
               float depth, std::uint32_t stencil) override
    {
        auto* v = static_cast<GlViewport*>(viewport);
        // The viewport must belong to a device but need not be its current one, and its own
        // rectangle is not used: only `rects` says what is cleared.
        if (!v || !v->device || rectCount < 0 || (rectCount > 0 && !rects))
            return PLATFORM_FAILED;
        GlDevice* device = v->device;
        // Earlier primitives go out first, or they would appear over the cleared area.
        Flush(device);
        if (!BindTarget(device))
            return PLATFORM_FAILED;
        GLbitfield mask = 0;
        if (flags & CLEAR_TARGET)
            mask |= GL_COLOR_BUFFER_BIT;
        // Without a depth buffer the request is dropped and the colour is still cleared. A packed
        // stencil is cleared along with the depth.
        if ((flags & CLEAR_ZBUFFER) && device->depthBuffer)
            mask |= GL_DEPTH_BUFFER_BIT | ((device->depth->format.flags & PIXEL_STENCILBUFFER) ? GL_STENCIL_BUFFER_BIT : 0);
        // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF204080 gives
        // red 0x20 / 255 = 0.125, green 0.251, blue 0.502, alpha 1.
        gl::ClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                       ((colour >> 24) & 0xFF) / 255.0f);
        gl::ClearDepth(depth);
        (void)stencil;
        // A clear writes whatever the masks of drawing say.
        gl::DepthMask(GL_TRUE);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // glClear ignores the viewport but obeys the scissor box, which is how one rectangle at a
        // time is cleared.
        gl::Enable(GL_SCISSOR_TEST);
        // With no rectangles, or nothing to clear in `mask`, the loop does not run and the call
        // still succeeds.
        for (int i = 0; i < rectCount && mask; ++i) {
            const Rect3D& r = rects[i];
            // An empty or reversed rectangle is skipped: a negative width or height is an error to
            // glScissor. From x1 = 10 to x2 = 50 the box is 40 wide, x2 itself left out.
            if (r.x2 <= r.x1 || r.y2 <= r.y1)
                continue;
            gl::Scissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
            gl::Clear(mask);
        }
        gl::Disable(GL_SCISSOR_TEST);
        // Records that the newest pixels are on the GPU, so that older ones are not sent over
        // them.
        MarkSurfaceDrawnOnGpu(device->target);
        return PLATFORM_OK;
    }

    void ReleaseViewport(Viewport3D* viewport) override
    {
        auto* v = static_cast<GlViewport*>(viewport);
        if (!v)
            return;
        // A device still pointing here would read freed memory at its next Flush; with null it
        // draws unclipped.
        for (GlDevice* device : devices)
            if (device->viewport == v)
                device->viewport = nullptr;
        delete v;
    }

    int AddViewport(Device3D* device, Viewport3D* viewport) override
    {
        auto* v = static_cast<GlViewport*>(viewport);
        // Adding it again to the same device is fine; moving it to another is refused.
        if (!device || !v || (v->device && v->device != device))
            return PLATFORM_FAILED;
        v->device = static_cast<GlDevice*>(device);
        return PLATFORM_OK;
    }

    int SetCurrentViewport(Device3D* device, Viewport3D* viewport) override
    {
        auto* d = static_cast<GlDevice*>(device);
        auto* v = static_cast<GlViewport*>(viewport);
        // Needs AddViewport on this very device and SetViewport2 beforehand, in either order.
        if (!d || !v || v->device != d || !v->described)
            return PLATFORM_FAILED;
        // The viewport is not part of DrawState, so ChangeState would not notice it and the batch
        // is sent here.
        Flush(d);
        d->viewport = v;
        return PLATFORM_OK;
    }

    int SetLightState(Device3D* device, std::uint32_t state, std::uint32_t value) override
    {
        (void)value;  // vertices come lit: the material has nothing to light
        return device && state == LIGHTSTATE_MATERIAL ? PLATFORM_OK : PLATFORM_FAILED;
    }

    int SetRenderState(Device3D* device, RenderState which, std::uint32_t value) override
    {
        auto* d = static_cast<GlDevice*>(device);
        if (!d)
            return PLATFORM_FAILED;
        // The change is made on a copy. ChangeState compares it with the present state, so setting
        // a value that is already set does not break up the batch.
        DrawState next = d->state;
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
        // An unknown state leaves the device as it was, batch included.
        default: return PLATFORM_FAILED;
        }
        ChangeState(d, next);
        return PLATFORM_OK;
    }

    int SetTextureStageState(Device3D* device, int stage, TextureStageState which, std::uint32_t value) override
    {
        auto* d = static_cast<GlDevice*>(device);
        // There is one texture unit, stage 0.
        if (!d || stage != 0)
            return PLATFORM_FAILED;
        DrawState next = d->state;
        if (which == TextureStageState::MinFilter)
            next.minFilter = value;
        else if (which == TextureStageState::MagFilter)
            next.magFilter = value;
        else
            return PLATFORM_FAILED;
        ChangeState(d, next);
        return PLATFORM_OK;
    }

    int SetTexture(Device3D* device, int stage, Texture3D* texture) override
    {
        auto* d = static_cast<GlDevice*>(device);
        if (!d || stage != 0)
            return PLATFORM_FAILED;
        DrawState next = d->state;
        // Null is allowed and turns texturing off. Only the pointer is kept; pixels are fetched at
        // Flush, so what counts is the surface's content then.
        next.texture = texture;
        ChangeState(d, next);
        return PLATFORM_OK;
    }

    // Nothing to prepare: a batch starts with the first vertices given.
    int BeginScene(Device3D* device) override { return device ? PLATFORM_OK : PLATFORM_FAILED; }

    int EndScene(Device3D* device) override
    {
        if (!device)
            return PLATFORM_FAILED;
        // Without this the last batch of a frame would wait for some later change of state before
        // showing.
        Flush(static_cast<GlDevice*>(device));
        return PLATFORM_OK;
    }

    int DrawPrimitive(Device3D* device, PrimitiveType type, std::uint32_t vertexFormat, const void* vertices,
                      int count, std::uint32_t flags) override
    {
        (void)flags;
        auto* d = static_cast<GlDevice*>(device);
        // Only ready-projected vertices are taken, the one layout the vertex array describes.
        if (!d || !vertices || count < 0 || vertexFormat != FVF_TLVERTEX)
            return PLATFORM_FAILED;
        const GLenum mode = DrawMode(type);
        // One draw call has one mode. The flush comes before `batchMode` changes, since Flush
        // draws with the mode stored there.
        if (mode != d->batchMode)
            Flush(d);
        d->batchMode = mode;
        const auto* v = static_cast<const TLVertex*>(vertices);
        switch (type) {
        case PrimitiveType::LineStrip:
            // Strips are cut up so that several can share a batch without being joined: A B C D
            // becomes AB, BC, CD, 6 vertices from 4. With 0 or 1 vertex nothing is added.
            for (int i = 0; i + 1 < count; ++i) {
                d->batch.push_back(v[i]);
                d->batch.push_back(v[i + 1]);
            }
            break;
        case PrimitiveType::LineList:
            // An odd last vertex is left out (5 become 4); it would otherwise pair up with the
            // first vertex of the next call.
            d->batch.insert(d->batch.end(), v, v + (count - count % 2));
            break;
        case PrimitiveType::TriangleList:
            // Likewise to a multiple of three: 8 become 6. Two stray vertices would shift every
            // later triangle in the batch.
            d->batch.insert(d->batch.end(), v, v + (count - count % 3));
            break;
        default:
            d->batch.insert(d->batch.end(), v, v + count);
            break;
        }
        return PLATFORM_OK;
    }

    void ReleaseDevice(Device3D* device) override
    {
        auto* d = static_cast<GlDevice*>(device);
        if (!d)
            return;
        // Off the list before it is deleted, so no later walk through `devices` meets it.
        std::erase(devices, d);
        if (MakeGlContextCurrent()) {
            // Draws still waiting belong in the target surface, and sending them needs the
            // framebuffer, so this precedes the deletions.
            Flush(d);
            if (d->framebuffer)
                gl::DeleteFramebuffers(1, &d->framebuffer);
            if (d->depthBuffer)
                gl::DeleteRenderbuffers(1, &d->depthBuffer);
        }
        // Done even if no context could be made current; only the OpenGL objects are left alone
        // then.
        delete d;
    }

private:
    bool loaded = false;
    // Set at the first attempt, so a program that fails to build is not compiled again for each
    // new device.
    bool programTried = false;
    // -1 while not yet asked, then 0 or 1.
    int hardware = -1;
    Program program;
    // Not owned: each belongs to its caller until ReleaseDevice.
    std::vector<GlDevice*> devices;
    std::vector<std::unique_ptr<GlMaterial>> materials;
    // From a render target to its depth surface.
    std::map<Surface*, Surface*> attachments;
    std::map<Surface*, std::unique_ptr<Texture3D>> textures;
    std::map<Surface*, std::pair<std::uint32_t, std::uint32_t>> colourKeys;

    // Mesa's llvmpipe and softpipe (and the old swrast) rasterise on the processor.
    bool HardwareRenderer()
    {
        // Asked once and remembered. A context has to be current at that first call: with none,
        // the name is null, which counts as software from then on.
        if (hardware < 0) {
            const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
            const std::string renderer = name ? name : "";
            hardware = !renderer.empty() && renderer.find("llvmpipe") == std::string::npos &&
                       renderer.find("softpipe") == std::string::npos &&
                       renderer.find("Software Rasterizer") == std::string::npos;
        }
        return hardware == 1;
    }

    // The RGB device is accepted on any renderer, the hardware one only where FindDevice would
    // offer it.
    bool KnownDevice(const DeviceId& id) { return id == RGB_DEVICE || (id == HARDWARE_DEVICE && HardwareRenderer()); }

    bool ProgramReady()
    {
        // Later calls repeat the first result; the id is still 0 if the build failed.
        if (programTried)
            return program.id != 0;
        programTried = true;
        const unsigned id = gl::BuildProgram(VERTEX_SHADER, FRAGMENT_SHADER);
        if (!id)
            return false;
        program.id = id;
        program.targetSize = gl::GetUniformLocation(id, "targetSize");
        program.textured = gl::GetUniformLocation(id, "textured");
        program.perspective = gl::GetUniformLocation(id, "perspective");
        program.specularOn = gl::GetUniformLocation(id, "specularOn");
        program.picture = gl::GetUniformLocation(id, "picture");

        gl::GenVertexArrays(1, &program.vertexArray);
        gl::BindVertexArray(program.vertexArray);
        gl::GenBuffers(1, &program.vertexBuffer);
        // The buffer is bound before the attribute pointers because the vertex array records, for
        // each attribute, the buffer bound at that moment. Flush can then refill the same buffer
        // without describing the layout again.
        gl::BindBuffer(GL_ARRAY_BUFFER, program.vertexBuffer);
        const GLsizei stride = sizeof(TLVertex);
        gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, sx)));
        // Attribute numbers match the `layout(location)` lines of the vertex shader. Bytes are
        // normalised, 255 becoming 1.0, and reach the shader in memory order, which is why it
        // swaps red and blue.
        gl::VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(TLVertex, diffuse)));
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(TLVertex, specular)));
        gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, tu)));
        for (unsigned i = 0; i < 4; ++i)
            gl::EnableVertexAttribArray(i);
        gl::BindVertexArray(0);
        gl::BindBuffer(GL_ARRAY_BUFFER, 0);

        // A sampler bound to the unit overrides the texture's own settings, so surfaces' textures
        // are filtered and repeated here without altering them.
        gl::GenSamplers(1, &program.sampler);
        gl::SamplerParameteri(program.sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl::SamplerParameteri(program.sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return true;
    }

    // The device's framebuffer bound for drawing, on the newest pixels of its target.
    bool BindTarget(GlDevice* d)
    {
        if (!MakeGlContextCurrent())
            return false;
        // Fetched before the framebuffer is bound, since making a surface's texture can bind
        // another one.
        const unsigned texture = SurfaceTexture(d->target);
        if (!texture)
            return false;
        gl::BindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
        // Attaching and checking are costly, so they are done only when the target's texture is
        // not the one attached last.
        if (texture != d->attachedTexture) {
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            if (d->depthBuffer) {
                const bool stencil = (d->depth->format.flags & PIXEL_STENCILBUFFER) != 0;
                gl::FramebufferRenderbuffer(GL_FRAMEBUFFER,
                                              stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                              GL_RENDERBUFFER, d->depthBuffer);
            }
            if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
                // `attachedTexture` keeps its old value, so the next call tries the attachment
                // again.
                return false;
            }
            d->attachedTexture = texture;
        }
        // The whole target, because the shader maps pixels over its full size; a viewport's
        // rectangle is applied as a scissor box instead.
        gl::Viewport(0, 0, d->target->width, d->target->height);
        return true;
    }

    void ChangeState(GlDevice* d, const DrawState& next)
    {
        if (!(next == d->state)) {
            // The batch goes out while `state` still holds what it was given under; storing the
            // new state first would draw old vertices with it.
            Flush(d);
            d->state = next;
        }
    }

    // Name of the texture to draw with, its pixels sent if need be. Done
    // before the device's framebuffer is bound: making a surface's GPU twin
    // binds framebuffers of its own.
    unsigned PrepareTexture(GlDevice* d)
    {
        Texture3D* t = d->state.texture;
        if (!t)
            return 0;
        // Brings the surface's texture up to date with its pixels; 0 makes ApplyState draw
        // untextured.
        const unsigned texture = SurfaceTexture(t->surface);
        // The texture now holds the surface's pixels; until the surface is
        // locked and written again there is nothing more to send.
        MarkSurfaceDrawnOnGpu(t->surface);
        return texture;
    }

    // Sets every switch it relies on, on or off, because surface code uses the same context and
    // Flush resets several of them after each draw.
    void ApplyState(GlDevice* d, unsigned texture)
    {
        const DrawState& s = d->state;
        // A state that asks for depth without a depth buffer is drawn as if it had not asked.
        if (s.zEnable && d->depthBuffer) {
            gl::Enable(GL_DEPTH_TEST);
            gl::DepthFunc(CompareFunction(s.zFunc));
        } else {
            gl::Disable(GL_DEPTH_TEST);
        }
        gl::DepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (s.blend) {
            gl::Enable(GL_BLEND);
            gl::BlendFunc(BlendFactor(s.srcBlend), BlendFactor(s.destBlend));
        } else {
            gl::Disable(GL_BLEND);
        }
        // The window coordinates are the screen's (y down), where a clockwise
        // triangle has a positive area: that is GL's counter-clockwise.
        if (s.cull == CULL_CW || s.cull == CULL_CCW) {
            gl::Enable(GL_CULL_FACE);
            gl::FrontFace(GL_CCW);
            // For example (0,0), (10,0), (0,10) runs clockwise on a screen with y down, and its
            // area comes out as +50: front-facing to OpenGL. CULL_CW therefore drops the front
            // faces and CULL_CCW the back ones.
            gl::CullFace(s.cull == CULL_CW ? GL_FRONT : GL_BACK);
        } else {
            gl::Disable(GL_CULL_FACE);
        }
        if (s.dither)
            gl::Enable(GL_DITHER);
        else
            gl::Disable(GL_DITHER);
        const GlViewport* v = d->viewport;
        if (v) {
            gl::Enable(GL_SCISSOR_TEST);
            // No flip of y is needed, since row 0 is the top row in the target's texture as well.
            // The viewport only clips; it does not move or scale vertices.
            gl::Scissor(v->desc.x, v->desc.y, v->desc.width, v->desc.height);
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::UseProgram(program.id);
        gl::Uniform2f(program.targetSize, static_cast<float>(d->target->width),
                        static_cast<float>(d->target->height));
        gl::Uniform1i(program.perspective, s.perspective ? 1 : 0);
        gl::Uniform1i(program.specularOn, s.specular ? 1 : 0);
        gl::Uniform1i(program.textured, texture ? 1 : 0);
        // The sampler uniform names a texture unit, 0, not a texture.
        gl::Uniform1i(program.picture, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        // Any value other than FILTER_LINEAR means nearest. No mipmap filter is chosen, so
        // textures need just their one level.
        gl::SamplerParameteri(program.sampler, GL_TEXTURE_MIN_FILTER,
                                s.minFilter == FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl::SamplerParameteri(program.sampler, GL_TEXTURE_MAG_FILTER,
                                s.magFilter == FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl::BindSampler(0, program.sampler);
    }

    void Flush(GlDevice* d)
    {
        // Makes a needless Flush almost free, so callers need not check first.
        if (d->batch.empty())
            return;
        const unsigned texture = PrepareTexture(d);
        // If the target cannot be bound, the drawing is skipped and the vertices are still dropped
        // below.
        if (BindTarget(d)) {
            ApplyState(d, texture);
            gl::BindVertexArray(program.vertexArray);
            gl::BindBuffer(GL_ARRAY_BUFFER, program.vertexBuffer);
            // Replaces the buffer's whole contents, which lets the driver give fresh memory and
            // not wait for an earlier draw still reading the old.
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d->batch.size() * sizeof(TLVertex)),
                             d->batch.data(), GL_STREAM_DRAW);
            gl::DrawArrays(d->batchMode, 0, static_cast<GLsizei>(d->batch.size()));
            // From here the context is put back to plain settings, so that surface code running
            // next is not clipped, blended or culled by this device's state.
            gl::BindVertexArray(0);
            gl::BindBuffer(GL_ARRAY_BUFFER, 0);
            gl::BindSampler(0, 0);
            gl::Disable(GL_SCISSOR_TEST);
            gl::Disable(GL_BLEND);
            gl::Disable(GL_DEPTH_TEST);
            gl::Disable(GL_CULL_FACE);
            gl::DepthMask(GL_TRUE);
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            // The target's newest pixels are now on the GPU, as after a clear.
            MarkSurfaceDrawnOnGpu(d->target);
        }
        // Keeps the vector's memory for the next batch.
        d->batch.clear();
    }
};

}  // namespace

// Outside the unnamed namespace so that Device3D.cpp can link to it, while the class itself stays
// private to this file. No OpenGL call is made until Open.
std::unique_ptr<Backend3D> MakeGlBackend3D() { return std::make_unique<GlBackend3D>(); }

}  // namespace platform
