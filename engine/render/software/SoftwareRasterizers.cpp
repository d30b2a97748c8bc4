// The eight triangle fills: each reads its corners, picks its attribute set
// and pixel rule, and hands them to the one scanline walk.
#include <algorithm>

#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/PreparedFace.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"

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

// Attributes in walk order: depth, then u, v, then r, g, b. A corner's x
// and attributes go in as one vector, the form in which the walk reads them.
template <Carries C>
void ReadCorners(const SoftwareRenderer& r, const Face* face, Corner<AttributeCount<C>()>* c)
{
    const Vertex* corners[3] = {face->a, face->b, face->c};
    for (int i = 0; i < 3; ++i) {
        const Vertex* v = corners[i];
        const int x = ToScreen(v->sx, r.centreX);
        const int z = ToWalkValue(v->cz);
        c[i].y = ToScreen(v->sy, r.centreY);
        if constexpr (C == Carries::Depth) {
            c[i].v = WalkValues<1>{x, z};
        } else if constexpr (C == Carries::Texture) {
            c[i].v = WalkValues<3>{x, z, ToWalkValue(r.textureWidth * face->u[i]),
                                   ToWalkValue(r.textureHeight * face->v[i])};
        } else if constexpr (C == Carries::Colour) {
            c[i].v = WalkValues<4>{x, z, v->litR, v->litG, v->litB};
        } else {
            c[i].v = WalkValues<6>{x, z, ToWalkValue(r.textureWidth * face->u[i]),
                                   ToWalkValue(r.textureHeight * face->v[i]), v->litR, v->litG, v->litB};
        }
    }
}

// The corners of a face as the fill carrying C reads them: from the face and
// its vertices, or from the face's prepared record. False when the face has
// no three corners.
template <Carries C>
bool CornersOf(const SoftwareRenderer& r, const Face* face, Corner<AttributeCount<C>()>* c)
{
    if (!face || !face->a || !face->b || !face->c)
        return false;
    ReadCorners<C>(r, face, c);
    return true;
}

template <Carries C>
bool CornersOf(const SoftwareRenderer&, const PreparedFace& face, Corner<AttributeCount<C>()>* c)
{
    for (int i = 0; i < 3; ++i) {
        const WalkValues<6>& all = face.corners[i].v;  // x, z, u, v, r, g, b
        c[i].y = face.corners[i].y;
        if constexpr (C == Carries::Depth)
            c[i].v = WalkValues<1>{all[0], all[1]};
        else if constexpr (C == Carries::Texture)
            c[i].v = WalkValues<3>{all[0], all[1], all[2], all[3]};
        else if constexpr (C == Carries::Colour)
            c[i].v = WalkValues<4>{all[0], all[1], all[4], all[5], all[6]};
        else
            c[i].v = all;
    }
    return true;
}

// Calls fill(context) with the context of the operation holding the back
// buffer, or with one made now for a fill called on its own.
template <class FillCall>
void WithContext(const SoftwareRenderer& r, FillCall fill)
{
    if (r.heldContext) {
        fill(*r.heldContext);
        return;
    }
    FillContext context;
    if (MakeFillContext(r, &context))
        fill(context);
}

const std::uint16_t* TexelsFrom(const SoftwareRenderer& r, const Face* face) { return r.TexelsOf(face); }
const std::uint16_t* TexelsFrom(const SoftwareRenderer&, const PreparedFace& face) { return face.texels; }

template <Carries C, class Source, class Rule>
void Fill(const FillContext& context, const SoftwareRenderer& r, const Source& face, const Rule& rule)
{
    static_assert(Rule::N == AttributeCount<C>());
    Corner<Rule::N> corners[3];
    if (!CornersOf<C>(r, face, corners))
        return;
    // Geometry whose 16.16 values would overflow is not drawn at all.
    if (!FitsTheWalk(corners))
        return;
    WalkTriangle(context.frame, corners, rule);
}

// The rule built for constant masks when the display has one of its two
// usual layouts, else for the masks it reports.
template <Carries C, template <class> class Rule, class Source, class... Extra>
void FillWith(const FillContext& context, const SoftwareRenderer& r, const Source& face, Extra... extra)
{
    switch (context.maskKind) {
    case MaskKind::Rgb555: Fill<C>(context, r, face, Rule<Rgb555Masks>{Rgb555Masks{}, extra...}); break;
    case MaskKind::Rgb565: Fill<C>(context, r, face, Rule<Rgb565Masks>{Rgb565Masks{}, extra...}); break;
    case MaskKind::Reported: Fill<C>(context, r, face, Rule<ChannelMasks>{context.masks, extra...}); break;
    }
}

// The textured rules, built for constant masks and a constant 128 x 128
// picture in the usual cases, else for what the display and renderer report.
// Faces whose texture is not loaded are left out.
template <Carries C, template <class, class> class Rule, class Source, class... Extra>
void FillTexturedWith(const FillContext& context, const SoftwareRenderer& r, const Source& face, Extra... extra)
{
    const std::uint16_t* texels = TexelsFrom(r, face);
    if (!texels)
        return;
    const MaskKind kind = context.texture128 ? context.maskKind : MaskKind::Reported;
    switch (kind) {
    case MaskKind::Rgb555:
        Fill<C>(context, r, face, Rule<Rgb555Masks, Texture128>{Rgb555Masks{}, Texture128{texels, {}}, extra...});
        break;
    case MaskKind::Rgb565:
        Fill<C>(context, r, face, Rule<Rgb565Masks, Texture128>{Rgb565Masks{}, Texture128{texels, {}}, extra...});
        break;
    case MaskKind::Reported:
        Fill<C>(context, r, face, Rule<ChannelMasks, Texture>{context.masks, Texture{texels, context.layout}, extra...});
        break;
    }
}

}  // namespace

PreparedFace SoftwareRenderer::PrepareFace(Face* face, bool textured, ColourSource source, LightSet* lights,
                                          int oneSided) const
{
    PreparedFace prepared;
    prepared.top = prepared.bottom = 0;
    if (!face || !face->a || !face->b || !face->c)
        return prepared;
    ReadCorners<Carries::TextureColour>(*this, face, prepared.corners);
    prepared.texels = textured ? TexelsOf(face) : nullptr;
    switch (source) {
    case ColourSource::FaceLit: prepared.colour = FaceLitColour(face, lights, oneSided); break;
    // A picture is drawn as it is: no colour is added to its texels.
    case ColourSource::FaceBase: prepared.colour = prepared.texels ? 0 : FaceBaseColour(face); break;
    case ColourSource::VertexLit: prepared.colour = 0; break;
    }
    const int y0 = prepared.corners[0].y, y1 = prepared.corners[1].y, y2 = prepared.corners[2].y;
    prepared.top = std::min({y0, y1, y2});
    prepared.bottom = std::max({y0, y1, y2});
    return prepared;
}

void SoftwareRenderer::DrawPrepared(const FillContext& context, const PreparedFace& face, ColourSource source) const
{
    const bool vertexLit = source == ColourSource::VertexLit;
    if (face.texels) {
        if (vertexLit)
            additiveMode ? FillTexturedWith<Carries::TextureColour, AddTexturedGouraudRule>(context, *this, face)
                         : FillTexturedWith<Carries::TextureColour, TexturedGouraudRule>(context, *this, face);
        else
            additiveMode ? FillTexturedWith<Carries::Texture, AddTexturedRule>(context, *this, face,
                                                                                static_cast<int>(face.colour & 0xFFFF))
                         : FillTexturedWith<Carries::Texture, TexturedRule>(context, *this, face,
                                                                             static_cast<int>(face.colour & 0xFFFF));
        return;
    }
    // Untextured faces, and textured ones naming no loaded picture.
    if (vertexLit)
        additiveMode ? FillWith<Carries::Colour, AddGouraudRule>(context, *this, face)
                     : FillWith<Carries::Colour, GouraudRule>(context, *this, face);
    else if (additiveMode)
        FillWith<Carries::Depth, AddFlatRule>(context, *this, face, static_cast<int>(face.colour & 0xFFFF));
    else
        Fill<Carries::Depth>(context, *this, face, FlatRule{static_cast<std::uint16_t>(face.colour)});
}

void SoftwareRenderer::FillFlat(Face* face, unsigned colour)
{
    WithContext(*this, [&](const FillContext& context) {
        Fill<Carries::Depth>(context, *this, face, FlatRule{static_cast<std::uint16_t>(colour)});
    });
}

void SoftwareRenderer::FillGouraud(Face* face)
{
    WithContext(*this, [&](const FillContext& context) { FillWith<Carries::Colour, GouraudRule>(context, *this, face); });
}

void SoftwareRenderer::FillTextured(Face* face, unsigned colour)
{
    WithContext(*this, [&](const FillContext& context) {
        FillTexturedWith<Carries::Texture, TexturedRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
    });
}

void SoftwareRenderer::FillTexturedGouraud(Face* face)
{
    WithContext(*this, [&](const FillContext& context) {
        FillTexturedWith<Carries::TextureColour, TexturedGouraudRule>(context, *this, face);
    });
}

void SoftwareRenderer::AddFlat(Face* face, unsigned colour)
{
    additiveMarksUsed = 1;
    WithContext(*this, [&](const FillContext& context) {
        FillWith<Carries::Depth, AddFlatRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
    });
}

void SoftwareRenderer::AddGouraud(Face* face)
{
    additiveMarksUsed = 1;
    WithContext(*this, [&](const FillContext& context) { FillWith<Carries::Colour, AddGouraudRule>(context, *this, face); });
}

void SoftwareRenderer::AddTextured(Face* face, unsigned colour)
{
    additiveMarksUsed = 1;
    WithContext(*this, [&](const FillContext& context) {
        FillTexturedWith<Carries::Texture, AddTexturedRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
    });
}

void SoftwareRenderer::AddTexturedGouraud(Face* face)
{
    additiveMarksUsed = 1;
    WithContext(*this, [&](const FillContext& context) {
        FillTexturedWith<Carries::TextureColour, AddTexturedGouraudRule>(context, *this, face);
    });
}
