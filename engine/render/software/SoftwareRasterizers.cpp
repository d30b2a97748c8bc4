// The eight triangle fills: each reads its corners, picks its attribute set
// and pixel rule, and hands them to the one scanline walk.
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

template <Carries C, class Rule>
void Fill(const FillContext& context, const SoftwareRenderer& r, const Face* face, const Rule& rule)
{
    static_assert(Rule::N == AttributeCount<C>());
    if (!face || !face->a || !face->b || !face->c)
        return;
    Corner<Rule::N> corners[3];
    ReadCorners<C>(r, face, corners);
    // Geometry whose 16.16 values would overflow is not drawn at all.
    if (!FitsTheWalk(corners))
        return;
    WalkTriangle(context.frame, corners, rule);
}

// The rule built for constant masks when the display has one of its two
// usual layouts, else for the masks it reports.
template <Carries C, template <class> class Rule, class... Extra>
void FillWith(const FillContext& context, const SoftwareRenderer& r, const Face* face, Extra... extra)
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
template <Carries C, template <class, class> class Rule, class... Extra>
void FillTexturedWith(const FillContext& context, const SoftwareRenderer& r, const Face* face, Extra... extra)
{
    const std::uint16_t* texels = r.TexelsOf(face);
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

void SoftwareRenderer::FillFlat(const FillContext& context, Face* face, unsigned colour) const
{
    Fill<Carries::Depth>(context, *this, face, FlatRule{static_cast<std::uint16_t>(colour)});
}

void SoftwareRenderer::FillGouraud(const FillContext& context, Face* face) const
{
    FillWith<Carries::Colour, GouraudRule>(context, *this, face);
}

void SoftwareRenderer::FillTextured(const FillContext& context, Face* face, unsigned colour) const
{
    FillTexturedWith<Carries::Texture, TexturedRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
}

void SoftwareRenderer::FillTexturedGouraud(const FillContext& context, Face* face) const
{
    FillTexturedWith<Carries::TextureColour, TexturedGouraudRule>(context, *this, face);
}

void SoftwareRenderer::AddFlat(const FillContext& context, Face* face, unsigned colour) const
{
    FillWith<Carries::Depth, AddFlatRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
}

void SoftwareRenderer::AddGouraud(const FillContext& context, Face* face) const
{
    FillWith<Carries::Colour, AddGouraudRule>(context, *this, face);
}

void SoftwareRenderer::AddTextured(const FillContext& context, Face* face, unsigned colour) const
{
    FillTexturedWith<Carries::Texture, AddTexturedRule>(context, *this, face, static_cast<int>(colour & 0xFFFF));
}

void SoftwareRenderer::AddTexturedGouraud(const FillContext& context, Face* face) const
{
    FillTexturedWith<Carries::TextureColour, AddTexturedGouraudRule>(context, *this, face);
}

// Called on their own, the fills work out the frame's view for themselves
// unless an operation holding the back buffer has it already.
template <class FillCall>
void SoftwareRenderer::WithContext(FillCall fill)
{
    if (heldContext) {
        fill(*heldContext);
        return;
    }
    FillContext context;
    if (MakeFillContext(*this, &context))
        fill(context);
}

void SoftwareRenderer::FillFlat(Face* face, unsigned colour)
{
    WithContext([&](const FillContext& context) { FillFlat(context, face, colour); });
}

void SoftwareRenderer::FillGouraud(Face* face)
{
    WithContext([&](const FillContext& context) { FillGouraud(context, face); });
}

void SoftwareRenderer::FillTextured(Face* face, unsigned colour)
{
    WithContext([&](const FillContext& context) { FillTextured(context, face, colour); });
}

void SoftwareRenderer::FillTexturedGouraud(Face* face)
{
    WithContext([&](const FillContext& context) { FillTexturedGouraud(context, face); });
}

void SoftwareRenderer::AddFlat(Face* face, unsigned colour)
{
    additiveMarksUsed = 1;
    WithContext([&](const FillContext& context) { AddFlat(context, face, colour); });
}

void SoftwareRenderer::AddGouraud(Face* face)
{
    additiveMarksUsed = 1;
    WithContext([&](const FillContext& context) { AddGouraud(context, face); });
}

void SoftwareRenderer::AddTextured(Face* face, unsigned colour)
{
    additiveMarksUsed = 1;
    WithContext([&](const FillContext& context) { AddTextured(context, face, colour); });
}

void SoftwareRenderer::AddTexturedGouraud(Face* face)
{
    additiveMarksUsed = 1;
    WithContext([&](const FillContext& context) { AddTexturedGouraud(context, face); });
}
