#pragma once
#include "engine/scene/Mesh.h"

// A vertex as the frame pipeline hands it to a renderer: screen position
// relative to the screen centre, camera depth, its reciprocal, and the flag
// of a corner behind the camera.
inline Vertex Projected(int sx, int sy, double cz)
{
    Vertex v;
    v.sx = sx;
    v.sy = sy;
    v.cz = cz;
    v.invZ = cz != 0 ? 1.0 / (cz < 0 ? -cz : cz) : 0;
    v.behind = cz < 0 ? 1 : 0;
    return v;
}

// A face over three such vertices with its base colour.
inline Face MakeFace(Vertex* a, Vertex* b, Vertex* c, int r, int g, int bl)
{
    Face f(a, b, c);
    f.baseR = r;
    f.baseG = g;
    f.baseB = bl;
    return f;
}
