#pragma once
#include <string>
#include <vector>

#include "Vec.h"

// One triangle: corner vertex indices, per-corner texture coordinates (u to the right, v downward from the top
// row of the picture, as the engine holds them) and a material index of its model.
struct Tri {
    int v[3] = {0, 0, 0};
    Vec2 uv[3];
    int material = 0;
};

// A triangle mesh as it will be written to a model file. Triangles wind so that (b - a) x (c - a) points out of
// the solid; the engine's face normal (a - b) x (c - b) then points inward, which is what its lighting and
// back-face test take as a face turned toward the viewer.
struct Model {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Tri> tris;
    std::vector<std::string> materials;

    int Material(const std::string& materialName);
    int AddVertex(Vec3 p) {
        positions.push_back(p);
        return static_cast<int>(positions.size()) - 1;
    }
    void AddTri(int a, int b, int c, int material = 0);
};

using Polygon2 = std::vector<Vec2>;  // counter-clockwise, x in u, y in v

void Append(Model& into, const Model& part);
// Rotates (or mirrors) and moves every position; a mirroring basis also turns the winding around.
void Transform(Model& model, const Basis& basis, Vec3 offset);
void Scale(Model& model, double s);
// Texture coordinates as a function of position (so that corners at one place always agree):
// u = (p - origin) . uAxis, v = (p - origin) . vAxis, clamped to [0, 1].
void MapPlanar(Model& model, Vec3 origin, Vec3 uAxis, Vec3 vAxis);
void SetMaterial(Model& model, const std::string& materialName);

// UV sphere around the origin, poles on -y (top of the picture) and +y, equirectangular mapping with a seam.
Model Sphere(double radius, int segments, int rings);
// Solid extrusion along z of a set of convex pieces that meet edge to edge (T-junctions allowed), from z = -depth/2
// to +depth/2, with a 45-degree chamfer of size `bevel` round both caps.
Model Extrude(const std::vector<Polygon2>& pieces, double depth, double bevel);
Model RegularPolygonPrism(double radius, int sides, double length, double bevel);
Model Box(Vec3 size, double bevel);
// Body of revolution round the z axis: rings of (z, radius), first and last closed by a point or a flat cap.
struct LoftRing {
    double z;
    double radiusX;
    double radiusY;
};
Model Loft(const std::vector<LoftRing>& rings, int sides);

// Volume enclosed, positive when every triangle winds outward.
double SignedVolume(const Model& model);
