/*
 * Hands projected, lit geometry to the 3-D device as pre-transformed vertices and draws it into an
 * off-screen target, which EndFrame copies to the back buffer. Init has to come before any
 * drawing, since the other methods use the device and viewport without a test. A face operation
 * sets the cull mode, then Read gathers what each face needs, partly on the helper thread in long
 * lists, and Send makes the device calls in list order. Blending, culling and texture settings
 * stay in the device between calls, so operations that change them also put them back or set them
 * afresh.
 */
#include "engine/render/direct3d/Direct3DRenderer.h"

#include <cstdio>
#include <cstring>

#include "engine/render/common/FacesInOrder.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"
#include "tools/ErrorBox.h"
#include "tools/Globals.h"

using namespace platform;

namespace {

constexpr const char* D3D_ERROR = "Kel3d Error";
constexpr int DEFAULT_FAR_Z = 4000;

// Callers rely on this not returning: Init goes straight on to use the interface that the failed
// call should have given.
void Fail(const char* message, int code) { FatalError(D3D_ERROR, message, code); }

// Takes the first format that is a plain depth buffer (no stencil or other
// flag) and ends the enumeration there.
bool PickDepthFormat(const PixelFormat* format, void* context)
{
    // Compares the whole flag word, not one bit, so a format with depth and stencil flags together
    // is passed over.
    if (format->flags != PIXEL_ZBUFFER)
        return true;
    // Copied whole because Init needs the format after the enumeration is over.
    auto* picked = static_cast<PixelFormat*>(context);
    std::memcpy(picked, format, sizeof *picked);
    return false;
}

}  // namespace

// Gives GetFarZ an answer before Init; Init sets the same distance again, so a SetFarZ made before
// it is lost.
Direct3DRenderer::Direct3DRenderer() { farZ = DEFAULT_FAR_Z; }

// The null tests let a renderer be destroyed on which Init never ran.
Direct3DRenderer::~Direct3DRenderer()
{
    if (viewport) {
        viewport->Release();
        viewport = nullptr;
    }
    if (direct3D) {
        direct3D->Release();
        direct3D = nullptr;
    }
    if (device) {
        device->Release();
        device = nullptr;
    }
}

void Direct3DRenderer::Init()
{
    const int width = kelVideo.width;
    const int height = kelVideo.height;
    // A 640 x 480 mode gives centre (320, 240) and bounds 0 to 640 and 0 to 480.
    SetView(width, height, DEFAULT_FAR_Z);
    textureWidth = textureHeight = 256;
    currentTexture = -1;

    kelVideo.StartDirect3D(&direct3D);
    renderTarget = kelVideo.Create3DSurface(width, height, 1);
    // Has to precede the depth buffer and the device: it settles `hardware`, which picks the
    // memory they use, and `deviceId`.
    FindDevice();

    PixelFormat depthFormat{};
    depthFormat.size = 0;  // stays empty unless a plain depth format is offered
    // The enumeration can succeed without a format being picked, so the flags are tested as well
    // as the result.
    if (direct3D->EnumZBufferFormats(&deviceId, PickDepthFormat, &depthFormat) < 0 ||
        depthFormat.flags != PIXEL_ZBUFFER)
        Fail("Couldn't get ZBuffer device", -16);
    depthSurface = kelVideo.CreateZBuffer(&depthFormat, hardware == 1);
    // The depth buffer is attached before CreateDevice, because the device takes it from the
    // target it is created on.
    if (direct3D->AddAttachedSurface(renderTarget, depthSurface) < 0)
        Fail("Couldn't attach ZBuffer surface", -17);
    if (direct3D->CreateDevice(&deviceId, renderTarget, &device) < 0)
        Fail("Couldn't get D3D device", -6);

    clearRect = Rect3D{0, 0, width, height};
    ViewportDesc view;
    view.x = 0;
    view.y = 0;
    view.width = width;
    view.height = height;
    view.clipX = 0.0f;
    view.clipY = 0.0f;
    view.clipWidth = static_cast<float>(width);
    view.clipHeight = static_cast<float>(height);
    view.minZ = 0.0f;
    // Fixed at Init: a later SetFarZ leaves the viewport alone and acts through InView and
    // MakeVertex, which read farZ each time.
    view.maxZ = static_cast<float>(farZ);
    if (direct3D->CreateViewport(&viewport) < 0)
        Fail("Couldn't get D3D viewport", -7);
    // The viewport must belong to the device before its data can be set or it can be made current.
    if (device->AddViewport(viewport) < 0)
        Fail("Couldn't add D3D viewport", -9);
    if (viewport->SetViewport2(&view) < 0)
        Fail("Couldn't set D3D viewport", -10);
    if (device->SetCurrentViewport(viewport) < 0)
        Fail("Couldn't set current D3D viewport", -11);

    if (direct3D->CreateMaterial(&material) < 0)
        Fail("Couldn't create material", -12);
    MaterialDesc look;
    look.ambient = ColourValue{1.0f, 1.0f, 1.0f, 0.0f};
    material->SetMaterial(&look);
    // A material handle is valid for one device, so this waits until the device exists.
    std::uint32_t handle = 0;
    material->GetHandle(device, &handle);
    device->SetLightState(LIGHTSTATE_MATERIAL, handle);

    device->SetRenderState(RenderState::TexturePerspective, 1);
    device->SetRenderState(RenderState::ZEnable, 1);
    // At equal depth the face drawn first stays. As the buffer is cleared to 1.0, a pixel exactly
    // at farZ is not drawn either.
    device->SetRenderState(RenderState::ZFunc, CMP_LESS);
    device->SetRenderState(RenderState::DitherEnable, 1);
    // These factors have no effect until BeginAdditive turns blending on, so they need setting
    // only once.
    device->SetRenderState(RenderState::SrcBlend, BLEND_ONE);
    device->SetRenderState(RenderState::DestBlend, BLEND_ONE);
    device->SetTextureStageState(0, TextureStageState::MinFilter, FILTER_LINEAR);
    device->SetTextureStageState(0, TextureStageState::MagFilter, FILTER_LINEAR);
    device->SetRenderState(RenderState::SpecularEnable, 0);
}

void Direct3DRenderer::FindDevice()
{
    hardware = 1;
    DeviceSearch search;
    // The flags name which of the fields below the search compares; a field without its flag would
    // be ignored.
    search.flags = FIND_HARDWARE | FIND_MISC_CAPS | FIND_RASTER_CAPS | FIND_ZCOMPARE_CAPS | FIND_SHADE_CAPS |
                   FIND_TEXTURE_CAPS | FIND_TEXTURE_FILTER_CAPS;
    search.hardware = 1;
    search.cullCaps = CULLCAP_NONE | CULLCAP_CW | CULLCAP_CCW;
    search.rasterCaps = RASTERCAP_ZTEST | RASTERCAP_WBUFFER;
    search.zCompareCaps = ZCMPCAP_LESS | ZCMPCAP_GREATER;
    search.shadeCaps = SHADECAP_GOURAUD_RGB;
    search.textureCaps = TEXCAP_PERSPECTIVE;
    search.textureFilterCaps = FILTERCAP_LINEAR;
    DeviceFound found;
    // With no hardware match the software device is taken without a search, and `hardware` 0 moves
    // depth buffer and textures to system memory.
    if (direct3D->FindDevice(&search, &found) < 0) {
        hardware = 0;
        deviceId = RGB_DEVICE;
    } else {
        deviceId = found.id;
    }
}

void Direct3DRenderer::BeginFrame()
{
    int result;
    if (background) {
        // Only the depth is cleared here, as the background copy covers the colours.
        result = viewport->Clear2(1, &clearRect, CLEAR_ZBUFFER, 0, 1.0f, 0);
        if (result >= 0)
            kelVideo.Blit(renderTarget, background);
    } else {
        result = viewport->Clear2(1, &clearRect, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    if (result < 0)
        Fail("Couldn't clear D3D viewport", -8);
    device->BeginScene();
}

void Direct3DRenderer::EndFrame()
{
    device->EndScene();
    kelVideo.Blit(kelVideo.backBuffer, renderTarget);
}

int Direct3DRenderer::LoadTexture(const char* name)
{
    // Looked up before the table is tested for room, so a loaded name still gives its index when
    // the table is full.
    if (const int loaded = FindTexture(name); loaded >= 0)
        return loaded;
    // A full table loads nothing more: faces naming such a texture are drawn
    // with their colours alone.
    if (TexturesFull())
        return -1;
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "%s.bmp", name);
    TextureEntry& entry = textures[textureCount];
    entry.surface = kelVideo.CreateTextureSurface(textureWidth, textureHeight, hardware == 1);
    kelVideo.LoadBitmap(entry.surface, fileName);
    if (direct3D->QueryTexture(entry.surface, &entry.texture) < 0)
        Fail("Couldn't get D3D texture interface", -18);
    KeepName(entry, name);
    // Counted only once the entry is complete, so FindTexture and TextureAt never meet a
    // half-filled one.
    return textureCount++;
}

TLVertex Direct3DRenderer::MakeVertex(const Vertex* v, unsigned colour, double tu, double tv) const
{
    TLVertex out;
    // Summed in double: a vertex far off the screen would overflow an int
    // sum, and every sum that fits an int comes out the same.
    out.sx = static_cast<float>(static_cast<double>(v->sx) + centreX);
    out.sy = static_cast<float>(static_cast<double>(v->sy) + centreY);
    // Scales camera depth to the device's 0 to 1 range: with farZ 4000, a depth of 1000 becomes
    // 0.25.
    out.sz = static_cast<float>(v->cz / farZ);
    // The device needs the reciprocal depth to interpolate texture coordinates in perspective.
    out.rhw = static_cast<float>(v->invZ);
    out.diffuse = colour;
    out.specular = 0;
    out.tu = static_cast<float>(tu);
    out.tv = static_cast<float>(tv);
    return out;
}

void Direct3DRenderer::FaceColours(Face* face, LightSet* lights, unsigned flags, int oneSided,
                                   unsigned colours[3]) const
{
    if (flags & MESH_SMOOTH_LIGHTING) {
        colours[0] = face->a->litColour;
        colours[1] = face->b->litColour;
        colours[2] = face->c->litColour;
        return;
    }
    // The same colour at all three corners leaves the device nothing to blend, so the face comes
    // out flat.
    colours[0] = colours[1] = colours[2] = FaceColour(face, lights, flags, oneSided);
}

void Direct3DRenderer::SetCullMode(unsigned flags, int oneSided)
{
    // The setting outlasts the operation, so each face operation sets its own. With culling on and
    // a facing sign of 1 this gives CULL_CW.
    const CulledTurn culled = CulledTurnOf(flags, oneSided);
    device->SetRenderState(RenderState::CullMode, culled == CulledTurn::Clockwise          ? CULL_CW
                                                  : culled == CulledTurn::CounterClockwise ? CULL_CCW
                                                                                           : CULL_NONE);
}

void Direct3DRenderer::DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags)
{
    (void)lights;
    for (int i = 0; i < count; ++i) {
        const Vertex* v = vertices[i];
        // This is the only view test for points; farZ is not compared here.
        if (v->behind != 0)
            continue;
        const TLVertex point = MakeVertex(v, PointColour(v, flags));
        device->DrawPrimitive(PrimitiveType::PointList, FVF_TLVERTEX, &point, 1, 0);
    }
}

void Direct3DRenderer::DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    for (int i = 0; i < count; ++i) {
        Face* face = faces[i];
        // Lines are never culled by the device, so the facing test is ours.
        if (!InView(face) || TurnedAway(face, flags, oneSided))
            continue;
        const unsigned colour = FaceColour(face, lights, flags, oneSided);
        // The first corner is repeated to close the strip: a to b, b to c, c to a.
        const TLVertex edges[4] = {MakeVertex(face->a, colour), MakeVertex(face->b, colour),
                                   MakeVertex(face->c, colour), MakeVertex(face->a, colour)};
        device->DrawPrimitive(PrimitiveType::LineStrip, FVF_TLVERTEX, edges, 4, 0);
    }
}

// May run on the helper thread, so it must make no device call and change no member of the
// renderer.
Direct3DRenderer::ReadFace Direct3DRenderer::Read(Face* face, LightSet* lights, unsigned flags, int oneSided,
                                                  bool textured) const
{
    ReadFace read;
    // Filled in even for a face out of view, because Send compares the texture before it looks at
    // `inView`.
    read.texture = face->texture;
    read.inView = InView(face);
    // The corners stay unset here; Send does not read them when `inView` is false.
    if (!read.inView)
        return read;
    unsigned colours[3];
    FaceColours(face, lights, flags, oneSided, colours);
    const Vertex* corners[3] = {face->a, face->b, face->c};
    for (int k = 0; k < 3; ++k)
        read.corners[k] = textured ? MakeVertex(corners[k], colours[k], face->u[k], face->v[k])
                                   : MakeVertex(corners[k], colours[k]);
    return read;
}

void Direct3DRenderer::Send(const ReadFace& read, bool textured)
{
    // Neighbouring faces with one texture share a single SetTexture: indices 3, 3, 5 cost two
    // calls. An index of -1 at the start costs none, as the stage is already empty.
    if (textured && read.texture != currentTexture) {
        // An index the table does not hold draws the face untextured.
        const TextureEntry* entry = TextureAt(read.texture);
        device->SetTexture(0, entry ? entry->texture : nullptr);
        // Keeps the index asked for even when it names no texture, so a run of such faces also
        // costs one call.
        currentTexture = read.texture;
    }
    if (read.inView)
        device->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, read.corners, 3, 0);
}

void Direct3DRenderer::DrawFaces(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided,
                                 bool textured)
{
    SetCullMode(flags, oneSided);
    SendFacesInOrder(
        faces, count, readAhead, [&](Face* face) { return Read(face, lights, flags, oneSided, textured); },
        [&](const ReadFace& read) { Send(read, textured); });
    if (textured) {
        // Empties the stage so that later points, lines and solid faces are not drawn with the
        // last texture; currentTexture goes back to -1 to match.
        device->SetTexture(0, nullptr);
        currentTexture = -1;
    }
}

void Direct3DRenderer::DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    DrawFaces(faces, count, lights, flags, oneSided, false);
}

void Direct3DRenderer::DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    DrawFaces(faces, count, lights, flags, oneSided, true);
}

void Direct3DRenderer::DrawLine(Vertex* a, Vertex* b, unsigned colour)
{
    const TLVertex line[2] = {MakeVertex(a, colour), MakeVertex(b, colour)};
    device->DrawPrimitive(PrimitiveType::LineList, FVF_TLVERTEX, line, 2, 0);
}

void Direct3DRenderer::BeginAdditive()
{
    // Depth testing stays on, so nearer opaque faces still hide additive ones, but additive faces
    // do not hide one another.
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    // Each channel is summed and stops at full: 0x40 over 0x30 gives 0x70.
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
}

void Direct3DRenderer::EndAdditive()
{
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void Direct3DRenderer::FillRect(int x0, int y0, int x1, int y1, unsigned colour)
{
    device->SetTexture(0, nullptr);
    auto corner = [colour](int x, int y) {
        return TLVertex{static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f, colour, 0, 0.0f, 0.0f};
    };
    // Two triangles along the diagonal from (x0, y0) to (x1, y1), both listed in the same turn so
    // that culling treats them alike.
    const TLVertex rectangle[6] = {corner(x0, y0), corner(x1, y0), corner(x1, y1),
                                   corner(x0, y1), corner(x0, y0), corner(x1, y1)};
    device->BeginScene();
    device->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, rectangle, 6, 0);
    device->EndScene();
}

void Direct3DRenderer::DrawText(int x, int y, const char* text, TextColour colour)
{
    if (!text)
        return;
    DeviceContext* dc = nullptr;
    // The surface is locked while its device context is out, so the context is held just for the
    // text and then given back.
    if (direct3D->GetDC(renderTarget, &dc) < 0)
        return;
    SetTextColour(dc, colour);
    SetTransparentBackground(dc, true);
    platform::DrawText(dc, x, y, text, static_cast<int>(std::strlen(text)));
    direct3D->ReleaseDC(renderTarget, dc);
}

int Direct3DRenderer::ReleaseTextures(int textureIndex)
{
    (void)textureIndex;
    return 0;
}

void Direct3DRenderer::SetColorKey(int colour)
{
    if (colour == -1) {
        device->SetRenderState(RenderState::ColorKeyEnable, 0);
        return;
    }
    device->SetRenderState(RenderState::ColorKeyEnable, 1);
    const auto key = static_cast<std::uint32_t>(colour);
    // Low and high end of the key range are the same, so exactly one colour is keyed.
    direct3D->SetColorKey(renderTarget, key, key);
}

// Only the pointer is kept: the surface must outlive its use by each BeginFrame, until another or
// null is set.
void Direct3DRenderer::SetBackground(KelSurface* surface) { background = surface; }
