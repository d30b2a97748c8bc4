// The eight triangle fills: each reads its corners, picks its attribute set
// and pixel rule, and hands them to the one scanline walk.
#include "engine/math/Truncate.h"
#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"

using namespace software;

namespace {

enum class Carries { Depth, Colour, Texture, TextureColour };

template <Carries C>
constexpr int AttributeCount()
{
    switch (C) {
    case Carries::Depth: return 1;
    case Carries::Colour: return 4;
    case Carries::Texture: return 3;
    case Carries::TextureColour: return 6;
    }
    return 1;
}

// Attributes in walk order: depth, then u, v, then r, g, b.
template <Carries C>
void ReadCorners(const SoftwareRenderer& r, const Face* face, Corner<AttributeCount<C>()>* c)
{
    const Vertex* corners[3] = {face->a, face->b, face->c};
    for (int i = 0; i < 3; ++i) {
        const Vertex* v = corners[i];
        c[i].x = ToScreen(v->sx, r.centreX);
        c[i].y = ToScreen(v->sy, r.centreY);
        c[i].a[0] = TruncToInt(v->cz);
        int next = 1;
        if constexpr (C == Carries::Texture || C == Carries::TextureColour) {
            c[i].a[next++] = TruncToInt(r.textureWidth * face->u[i]);
            c[i].a[next++] = TruncToInt(r.textureHeight * face->v[i]);
        }
        if constexpr (C == Carries::Colour || C == Carries::TextureColour) {
            c[i].a[next++] = v->litR;
            c[i].a[next++] = v->litG;
            c[i].a[next++] = v->litB;
        }
        (void)next;
    }
}

template <Carries C, class Rule>
void Fill(SoftwareRenderer& r, const Face* face, const Rule& rule)
{
    static_assert(Rule::N == AttributeCount<C>());
    FrameTarget frame;
    if (!face || !face->a || !face->b || !face->c || !CurrentFrame(r.depthBuffer, r.additiveMark, &frame))
        return;
    Corner<Rule::N> corners[3];
    ReadCorners<C>(r, face, corners);
    // Geometry whose 16.16 values would overflow is not drawn at all.
    if (!FitsTheWalk(corners))
        return;
    WalkTriangle(frame, corners, rule, &SoftwareRenderer::SwapInts);
}

Texture TextureOf(const SoftwareRenderer& r, const Face* face)
{
    return Texture{r.textures[face->texture].pixels, r.textureMaskU, r.textureMaskV, r.textureShift};
}

// Textured fills are only reached for faces whose texture is loaded.
bool HasTexels(const SoftwareRenderer& r, const Face* face)
{
    return face && face->texture >= 0 && face->texture < r.textureCount && r.textures[face->texture].pixels;
}

}  // namespace

void SoftwareRenderer::SwapInts(int* a, int* b)
{
    const int t = *a;
    *a = *b;
    *b = t;
}

void SoftwareRenderer::FillFlat(Face* face, unsigned colour)
{
    Fill<Carries::Depth>(*this, face, FlatRule{static_cast<std::uint16_t>(colour)});
}

void SoftwareRenderer::FillGouraud(Face* face) { Fill<Carries::Colour>(*this, face, GouraudRule{CurrentMasks()}); }

void SoftwareRenderer::FillTextured(Face* face, unsigned colour)
{
    if (HasTexels(*this, face))
        Fill<Carries::Texture>(*this, face,
                               TexturedRule{CurrentMasks(), TextureOf(*this, face), static_cast<int>(colour & 0xFFFF)});
}

void SoftwareRenderer::FillTexturedGouraud(Face* face)
{
    if (HasTexels(*this, face))
        Fill<Carries::TextureColour>(*this, face, TexturedGouraudRule{CurrentMasks(), TextureOf(*this, face)});
}

void SoftwareRenderer::AddFlat(Face* face, unsigned colour)
{
    Fill<Carries::Depth>(*this, face, AddFlatRule{CurrentMasks(), static_cast<int>(colour & 0xFFFF)});
}

void SoftwareRenderer::AddGouraud(Face* face) { Fill<Carries::Colour>(*this, face, AddGouraudRule{CurrentMasks()}); }

void SoftwareRenderer::AddTextured(Face* face, unsigned colour)
{
    if (HasTexels(*this, face))
        Fill<Carries::Texture>(*this, face,
                               AddTexturedRule{CurrentMasks(), TextureOf(*this, face), static_cast<int>(colour & 0xFFFF)});
}

void SoftwareRenderer::AddTexturedGouraud(Face* face)
{
    if (HasTexels(*this, face))
        Fill<Carries::TextureColour>(*this, face, AddTexturedGouraudRule{CurrentMasks(), TextureOf(*this, face)});
}
