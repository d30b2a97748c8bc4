/*
 * Turns the scene's projected vertices and faces into Glide calls, and keeps the board's texture
 * memory and the frame's background picture. A solid or textured operation sets combine and cull
 * state first; SendFacesInOrder then has Read gather each face into a ReadFace record, and Draw
 * sends that record to the board. LoadTexture lays textures one after another in texture memory,
 * and ReleaseTextures gives them back all together. Init has to run first, because the other
 * operations need the open board. The texture source, depth mask and blending outlast a single
 * operation, so currentTexture and the BeginAdditive/EndAdditive pair must stay in step with the
 * board.
 */
#include "engine/render/glide/GlideRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/common/FacesInOrder.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"
#include "platform/display/Surfaces.h"
#include "platform/glide/GlideBoard.h"
#include "tools/Globals.h"

using namespace platform;

namespace {

constexpr int DEFAULT_FAR_Z = 10000;
constexpr std::uint16_t DEPTH_FARTHEST = GR_WDEPTHVALUE_FARTHEST;
constexpr int NO_TEXTURE = -1;

// A bitmap's width up to a power of two, at most 256; a width of 1 or less
// (no level of detail is smaller than 1) gives 1.
int TextureSide(int width)
{
    // Halves the side while the width still fits in the half: 100 is not above 128 but is above
    // 64, so it gives 128. A width of 300 stops at once with 256.
    for (int side = 256; side > 1; side /= 2)
        if (width > side / 2)
            return side;
    return 1;
}

// A higher number means a smaller square. TextureSide returns only sizes listed here, so
// LoadTexture does not reach the default.
int LodFromSize(int size)
{
    switch (size) {
    case 256: return GR_LOD_256;
    case 128: return 1;
    case 64: return 2;
    case 32: return 3;
    case 16: return 4;
    case 8: return 5;
    case 4: return 6;
    case 2: return GR_LOD_2;
    case 1: return GR_LOD_1;
    default: return 1;
    }
}

// Texels in the display's own layout: 5:5:5 for a red shift of 10, else 5:6:5.
int TexelFormat() { return kelVideo.displayRedShift == 10 ? GR_TEXFMT_ARGB_1555 : GR_TEXFMT_RGB_565; }

// The colour combine of faces drawn without a texture.
void SetSolidCombine(ColourSource source)
{
    // Flat-lit and base colours both reach the board as its constant colour, so only vertex-lit
    // faces need the iterated one.
    guColorCombineFunction(source == ColourSource::VertexLit ? GR_COLORCOMBINE_ITRGB : GR_COLORCOMBINE_CCRGB);
}

// The texture scaled by the face's constant colour, by the iterated vertex
// colours, or unchanged.
void SetTexturedCombine(ColourSource source)
{
    // This routes the texture unit's output into the colour combine. The grColorCombine call of
    // the chosen case then replaces the decal colour setting, while the texture unit's own setting
    // stays.
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
    switch (source) {
    case ColourSource::FaceLit:
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_CONSTANT,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        break;
    case ColourSource::VertexLit:
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        break;
    case ColourSource::FaceBase:
        // A factor of one passes the texel through and ignores the constant colour, which is why
        // FaceConstant gives no constant for a textured base-colour face.
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        break;
    }
}

// The constant colour a face sets before it is drawn, if it sets one: its
// flat-lit colour, or its base colour when it is drawn without a texture.
bool FaceConstant(Face* face, LightSet* lights, unsigned flags, int oneSided, bool textured, unsigned* colour)
{
    // When the result is false, *colour is left unwritten, so the caller must test the result
    // before using it.
    const ColourSource source = ColourSourceOf(flags);
    if (source == ColourSource::FaceLit)
        *colour = FaceLitColour(face, lights, oneSided);
    else if (source == ColourSource::FaceBase && !textured)
        *colour = FaceBaseColour(face);
    else
        return false;
    return true;
}

}  // namespace

void GlideRenderer::Init()
{
    SetView(kelVideo.width, kelVideo.height, DEFAULT_FAR_Z);
    kelVideo.StartGlide();
    // The state calls need an open board, so they come after StartGlide.
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    // With a strict comparison, a pixel at equal depth does not replace the one drawn before it.
    grDepthBufferFunction(GR_CMP_LESS);
    // The depth mask must be on before the clear, since grBufferClear leaves the depth buffer
    // alone while depth writes are off.
    grDepthMask(FXTRUE);
    grBufferClear(0, 0, DEPTH_FARTHEST);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_DISABLE, FXFALSE);
    currentTexture = -1;
}

void GlideRenderer::BeginFrame()
{
    // This clears depth only if depth writes are on, so an additive pass must have been closed
    // with EndAdditive before the next frame begins.
    grBufferClear(0, 0, DEPTH_FARTHEST);
    if (!background)
        return;
    BoardState saved;
    // The state is saved before the direct frame-buffer access and put back after it, so the
    // drawing that follows finds the settings it left.
    grGlideGetState(&saved);
    FrameLock lock;
    const int writeMode = kelVideo.displayRedShift == 11 ? GR_LFBWRITEMODE_565 : GR_LFBWRITEMODE_555;
    // Only colour is written here. Depth keeps its cleared farthest value, so the scene draws over
    // the picture.
    if (grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, writeMode, GR_ORIGIN_UPPER_LEFT, FXFALSE, &lock))
        CopyBackground(lock);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    grGlideSetState(&saved);
}

// The picture's rows from the top, each but its last pixel, into the frame's
// rows but the last: the last row and column keep the clear colour. A
// picture smaller than the screen gives what it has, and no more.
void GlideRenderer::CopyBackground(const FrameLock& lock) const
{
    auto* frame = static_cast<std::uint16_t*>(lock.lfbPtr);
    if (!frame)
        return;
    const int rows = std::min(kelVideo.clipMaxY, backgroundHeight);
    const int columns = std::min(kelVideo.clipMaxX, backgroundWidth);
    // The board's row stride is in bytes and may be wider than the screen: 2048 bytes make 1024
    // pixels a row, even if only 640 are shown. The source rows are taken as backgroundWidth
    // pixels apart.
    const std::size_t rowPixels = lock.strideInBytes / 2;
    for (int y = 0; y < rows; ++y)
        std::copy_n(background + static_cast<std::size_t>(y) * backgroundWidth, columns, frame + y * rowPixels);
}

void GlideRenderer::EndFrame() {}

int GlideRenderer::LoadTexture(const char* name)
{
    // A name already in the table costs no texture memory and no file read; only its count goes
    // up.
    if (const int loaded = FindTexture(name); loaded >= 0) {
        ++textures[loaded].refCount;
        return loaded;
    }
    // A full table loads nothing more: faces naming such a texture are drawn
    // with their colours alone.
    if (TexturesFull())
        return NO_TEXTURE;
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "%s.bmp", name);
    int width = 0, height = 0;
    kelVideo.GetBitmapSize(fileName, &width, &height);
    // The side comes from the width alone: a picture 100 wide and 60 high gets a 128 x 128
    // surface. If the size stays at zero, the side is 1.
    const int size = TextureSide(width);

    // The entry is filled in place but joins the table only when textureCount goes up at the end,
    // so a return before that leaves the slot free for the next load.
    GlideTexture& entry = textures[textureCount];
    entry.info = GrTexInfo{};
    // Equal smallest and largest levels describe a single level, in keeping with the mipmapping
    // that Init turns off.
    entry.info.smallLod = entry.info.largeLod = LodFromSize(size);
    entry.info.aspectRatio = GR_ASPECT_1x1;
    entry.info.format = TexelFormat();
    // The size is worked out from the level, aspect ratio and format, so those must be set first.
    entry.memorySize = static_cast<int>(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &entry.info));
    // Nor does a full texture memory: the picture is not even read.
    const std::uint32_t start = grTexMinAddress(GR_TMU0) + static_cast<std::uint32_t>(nextTextureAddress);
    // Neither nextTextureAddress nor textureCount has changed yet, so a smaller texture asked for
    // later may still fit.
    if (start + static_cast<std::uint32_t>(entry.memorySize) > grTexMaxAddress(GR_TMU0))
        return NO_TEXTURE;

    // The address is kept relative to the unit's lowest one; grTexMinAddress has to be added again
    // wherever it is handed to the board.
    entry.address = nextTextureAddress;
    entry.refCount = 1;
    entry.pixels = nullptr;
    entry.surface = kelVideo.CreateSurface(size, size, &entry.pixels);
    kelVideo.LoadBitmap(entry.surface, fileName);
    // The download reads through this pointer, so the surface must exist and hold the picture by
    // now.
    entry.info.data = entry.pixels;
    grTexDownloadMipMap(GR_TMU0, grTexMinAddress(GR_TMU0) + static_cast<std::uint32_t>(entry.address),
                        GR_MIPMAPLEVELMASK_BOTH, &entry.info);
    entry.size = size;
    // Textures are packed end to end: if the first takes 32768 bytes, the second starts at 32768.
    // Single textures cannot be given back, as nothing tracks gaps.
    nextTextureAddress += entry.memorySize;
    KeepName(entry, name);
    return textureCount++;
}

// Fills position and depths only. Colour and texture coordinates stay unset, which suits points
// and lines drawn in the constant colour.
GrVertex GlideRenderer::Placed(const Vertex* v) const
{
    GrVertex out;
    // In double: a screen position that far out must not wrap round.
    out.x = static_cast<float>(static_cast<double>(v->sx) + centreX);
    out.y = static_cast<float>(static_cast<double>(v->sy) + centreY);
    out.ooz = static_cast<float>(v->cz);
    // The depth buffer works on w, so this value decides which pixel is nearer; ooz plays no part
    // in that test.
    out.oow = static_cast<float>(v->invZ);
    return out;
}

GrVertex GlideRenderer::PlacedAndLit(const Vertex* v) const
{
    GrVertex out = Placed(v);
    out.r = static_cast<float>(v->litR);
    out.g = static_cast<float>(v->litG);
    out.b = static_cast<float>(v->litB);
    return out;
}

void GlideRenderer::PlaceCorners(const Face* face, bool textured, GrVertex board[3]) const
{
    const Vertex* corners[3] = {face->a, face->b, face->c};
    for (int k = 0; k < 3; ++k) {
        board[k] = PlacedAndLit(corners[k]);
        if (textured) {
            const double invZ = corners[k]->invZ;
            // Glide expects coordinates already divided by depth and spanning about 256 units
            // whatever the texture's size. With u = 0.5 and invZ = 0.01, sow is 1.275; the board
            // divides by oow = 0.01 and gets 127.5, the middle of the texture. This keeps the
            // mapping correct in perspective.
            board[k].tmuvtx[0].sow = static_cast<float>(face->u[k] * 255.0 * invZ);
            board[k].tmuvtx[0].tow = static_cast<float>(face->v[k] * 255.0 * invZ);
            board[k].tmuvtx[0].oow = static_cast<float>(invZ);
        }
    }
}

GlideRenderer::ReadFace GlideRenderer::Read(Face* face, LightSet* lights, unsigned flags, int oneSided,
                                            bool textured) const
{
    ReadFace read;
    // For a face out of view the remaining fields are never filled, so users of the record must
    // check inView first. It also spares such a face its lighting.
    read.inView = InView(face);
    if (!read.inView)
        return read;
    read.texture = face->texture;
    read.entry = textured ? TextureAt(face->texture) : nullptr;
    // What counts is whether a texture was found, not whether one was asked for: an unlit face
    // with a missing texture still gets its base colour as the constant.
    read.hasConstant = FaceConstant(face, lights, flags, oneSided, read.entry != nullptr, &read.constant);
    PlaceCorners(face, read.entry != nullptr, read.corners);
    return read;
}

void GlideRenderer::Draw(const ReadFace& read) const
{
    // Without a constant of its own, a face leaves the previous one on the board; its combine mode
    // does not read it.
    if (read.hasConstant)
        grConstantColorValue(read.constant);
    guDrawTriangleWithClip(&read.corners[0], &read.corners[1], &read.corners[2]);
}

// The line through the screen's clipper; an edge wholly off the screen is
// not drawn. The clipped ends keep their own vertex's depths.
void GlideRenderer::DrawClippedLine(const Vertex* a, const Vertex* b) const
{
    int x0 = ToScreen(a->sx, centreX), y0 = ToScreen(a->sy, centreY);
    int x1 = ToScreen(b->sx, centreX), y1 = ToScreen(b->sy, centreY);
    if (!kelVideo.ClipLine(&x0, &y0, &x1, &y1))
        return;
    // Placed supplies the depths, and its unclipped positions are then overwritten with the
    // clipped whole-pixel ones.
    GrVertex ends[2] = {Placed(a), Placed(b)};
    ends[0].x = static_cast<float>(x0);
    ends[0].y = static_cast<float>(y0);
    ends[1].x = static_cast<float>(x1);
    ends[1].y = static_cast<float>(y1);
    grDrawLine(&ends[0], &ends[1]);
}

// The cull mode stays on the board until changed, so each triangle operation sets it anew from its
// own flags, which also replaces the mode BeginAdditive leaves.
void GlideRenderer::SetCullMode(unsigned flags, int oneSided) const
{
    const CulledTurn culled = CulledTurnOf(flags, oneSided);
    grCullMode(culled == CulledTurn::Clockwise          ? GR_CULL_POSITIVE
               : culled == CulledTurn::CounterClockwise ? GR_CULL_NEGATIVE
                                                        : GR_CULL_DISABLE);
}

void GlideRenderer::DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags)
{
    (void)lights;
    guColorCombineFunction(GR_COLORCOMBINE_CCRGB);
    for (int i = 0; i < count; ++i) {
        const Vertex* v = vertices[i];
        // Vertices marked as behind are passed over one by one; the rest of the list is still
        // drawn.
        if (v->behind != 0)
            continue;
        grConstantColorValue(PointColour(v, flags));
        const GrVertex point = Placed(v);
        grDrawPoint(&point);
    }
}

void GlideRenderer::DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    guColorCombineFunction(GR_COLORCOMBINE_CCRGB);
    for (int i = 0; i < count; ++i) {
        Face* face = faces[i];
        // Lines are never culled by the board, so the facing test is ours.
        if (!InView(face) || TurnedAway(face, flags, oneSided))
            continue;
        grConstantColorValue(FaceColour(face, lights, flags, oneSided));
        DrawClippedLine(face->a, face->b);
        DrawClippedLine(face->b, face->c);
        DrawClippedLine(face->c, face->a);
    }
}

void GlideRenderer::DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    // State is set once here because it holds for the whole list. The first function below only
    // reads the face, and the second makes the board calls.
    SetSolidCombine(ColourSourceOf(flags));
    SetCullMode(flags, oneSided);
    SendFacesInOrder(
        faces, count, readAhead, [&](Face* face) { return Read(face, lights, flags, oneSided, false); },
        [this](const ReadFace& read) {
            if (read.inView)
                Draw(read);
        });
}

void GlideRenderer::DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    const ColourSource source = ColourSourceOf(flags);
    SetTexturedCombine(source);
    SetCullMode(flags, oneSided);
    // Remembers which combine is on the board, so it changes only where textured and untextured
    // faces meet. For faces textured, missing, missing, textured, it switches at the second and
    // the fourth.
    bool texturedCombine = true;
    SendFacesInOrder(
        faces, count, readAhead, [&](Face* face) { return Read(face, lights, flags, oneSided, true); },
        [&](const ReadFace& read) {
            if (!read.inView)
                return;
            if (!read.entry) {
                // No texture of that index: drawn as DrawSolid would draw it.
                if (texturedCombine)
                    SetSolidCombine(source);
                texturedCombine = false;
            } else {
                if (!texturedCombine)
                    SetTexturedCombine(source);
                texturedCombine = true;
                // The source is sent only when the index changes, and the memory lasts across
                // operations, so meshes sharing a texture do not set it again. Any other code that
                // changes the source must update currentTexture too.
                if (read.texture != currentTexture) {
                    grTexSource(GR_TMU0, grTexMinAddress(GR_TMU0) + static_cast<std::uint32_t>(read.entry->address),
                                GR_MIPMAPLEVELMASK_BOTH, &read.entry->info);
                    currentTexture = read.texture;
                }
            }
            Draw(read);
        });
}

void GlideRenderer::DrawLine(Vertex* a, Vertex* b, unsigned colour)
{
    guColorCombineFunction(GR_COLORCOMBINE_CCRGB);
    grConstantColorValue(colour);
    // A line with only one end behind the viewer still goes on to the clipper.
    if (a->behind && b->behind)
        return;
    DrawClippedLine(a, b);
}

void GlideRenderer::BeginAdditive()
{
    // Only depth writes stop; the depth test goes on, so nearer opaque faces still hide additive
    // ones, while additive faces do not hide each other.
    grDepthMask(FXFALSE);
    // Source and frame are added in full and held at the channel's maximum: 100 in the frame plus
    // 50 gives 150.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO);
    grCullMode(GR_CULL_DISABLE);
}

void GlideRenderer::EndAdditive()
{
    // Culling is not restored here; the next DrawSolid or DrawTextured sets it.
    grDepthMask(FXTRUE);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
}

void GlideRenderer::FillRect(int x0, int y0, int x1, int y1, unsigned colour)
{
    guColorCombineFunction(GR_COLORCOMBINE_CCRGB);
    grConstantColorValue(colour);
    auto corner = [](int x, int y) {
        GrVertex v;
        v.x = static_cast<float>(x);
        v.y = static_cast<float>(y);
        v.ooz = 0.0f;
        v.oow = 0.0f;
        return v;
    };
    // The corners go round from (x0, y0), and the two triangles share the diagonal from a to c.
    // Both are listed in the same turning direction, so a cull mode treats them alike.
    const GrVertex a = corner(x0, y0), b = corner(x1, y0), c = corner(x1, y1), d = corner(x0, y1);
    guDrawTriangleWithClip(&a, &b, &c);
    guDrawTriangleWithClip(&d, &a, &c);
}

void GlideRenderer::DrawText(int x, int y, const char* text, TextColour colour)
{
    // The board has no text.
    (void)x;
    (void)y;
    (void)text;
    (void)colour;
}

int GlideRenderer::ReleaseTextures(int textureIndex)
{
    (void)textureIndex;  // the board's memory goes back whole
    // Reference counts are not consulted: a texture loaded several times goes too. Indices handed
    // out earlier no longer name their textures, and new loads start again from 0.
    for (int i = 0; i < textureCount; ++i)
        ReleaseSurface(textures[i].surface);
    textureCount = 0;
    nextTextureAddress = 0;
    // The next load of index 0 may be another texture at the same address:
    // its first face must set it as the source again.
    currentTexture = -1;
    return 1;
}

void GlideRenderer::SetColorKey(int colour)
{
    // -1 is reserved for switching off and so is never passed on as a key colour.
    if (colour == -1) {
        grChromakeyMode(GR_CHROMAKEY_DISABLE);
        return;
    }
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    grChromakeyValue(static_cast<std::uint32_t>(colour));
}

void GlideRenderer::SetBackground(KelSurface* surface)
{
    // The old background is dropped before anything is tested, so a null or unsuitable surface
    // leaves none set.
    background = nullptr;
    backgroundWidth = backgroundHeight = 0;
    if (!surface)
        return;
    // Only the pointer is kept, and BeginFrame reads through it every frame, so the surface's
    // memory must stay valid until another background or null is set.
    background = static_cast<std::uint16_t*>(kelVideo.GetSurfacePointer(surface));
    SurfaceDesc desc;
    // CopyBackground moves 16-bit pixels without converting them, so another depth is refused. The
    // width and height are set only together with a usable pointer.
    if (background && GetSurfaceDesc(surface, &desc) == PLATFORM_OK && desc.pixelFormat.bitCount == 16) {
        backgroundWidth = desc.width;
        backgroundHeight = desc.height;
    } else {
        background = nullptr;
    }
}
