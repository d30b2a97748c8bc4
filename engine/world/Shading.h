#pragma once
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"

/// @file
/// Colour and depth helpers the renderers call while drawing faces and points.
/// Colours are packed in the working colour format of the video object.
///
/// A lit component is the base component times the sum, over the omni lights,
/// of the light's factor by the cosine between normal and light direction (a
/// light behind the surface gives 0 when oneSided is 1, and acts as in front
/// with -1), plus, over the halos, of the halo's factor by its intensity at the
/// surface; each sum ends at the component's maximum.

/// 1 when some corner has cz > z (the renderers pass 0: something in front of the viewer).
// Inline: the renderers ask it of every face.
inline int FaceAnyBeyond(const Face* face, int z)
{
    return face->a->cz > z || face->b->cz > z || face->c->cz > z ? 1 : 0;
}
/// 1 when some corner has cz < z (the renderers pass the far distance).
inline int FaceAnyBefore(const Face* face, int z)
{
    return face->a->cz < z || face->b->cz < z || face->c->cz < z ? 1 : 0;
}
/// Lit colour of a face from its cameraNormal; also stores litR, litG, litB.
/// Halos are taken at the mean distance of the three corners.
unsigned FaceLitColour(Face* face, const LightSet* lights, int oneSided);
/// Components, each from 0 to its maximum, packed in the working format.
unsigned PackColour(int r, int g, int b);
/// Packed base colour of a face.
unsigned FaceBaseColour(const Face* face);
/// Lights a vertex from its cameraNormal; stores litR, litG, litB and litColour.
void VertexLitColour(Vertex* vertex, const LightSet* lights, int oneSided);
/// Packed base colour of a vertex.
unsigned VertexBaseColour(const Vertex* vertex);
