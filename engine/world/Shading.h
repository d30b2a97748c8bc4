#pragma once
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"

// Colour and depth helpers the renderers call while drawing faces and points.
// Colours are packed in the working colour format of the video object.

// 1 when some corner has cz > z (the renderers pass 0: something in front of the viewer).
// Inline: the renderers ask it of every face.
inline int FaceAnyBeyond(const Face* face, int z)
{
    return face->a->cz > z || face->b->cz > z || face->c->cz > z ? 1 : 0;
}
// 1 when some corner has cz < z (the renderers pass the far distance).
inline int FaceAnyBefore(const Face* face, int z)
{
    return face->a->cz < z || face->b->cz < z || face->c->cz < z ? 1 : 0;
}
// Lit colour of a face from its cameraNormal; also stores litR, litG, litB.
unsigned FaceLitColour(Face* face, const LightSet* lights, int oneSided);
// Components, each from 0 to its maximum, packed in the working format.
unsigned PackColour(int r, int g, int b);
// Packed base colour of a face.
unsigned FaceBaseColour(const Face* face);
// Lights a vertex from its cameraNormal; stores litR, litG, litB and litColour.
void VertexLitColour(Vertex* vertex, const LightSet* lights, int oneSided);
// Packed base colour of a vertex.
unsigned VertexBaseColour(const Vertex* vertex);
