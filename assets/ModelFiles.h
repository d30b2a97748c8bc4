#pragma once
#include <string>
#include <vector>

#include "Geometry.h"

// What a reader that merges equal positions will build from a written object.
struct MeshStats {
    std::string name;
    int vertices = 0;
    int faces = 0;
};

// ASCII scene export: one material (and bitmap "<material>.bmp") per object, per-corner mapping.
std::vector<MeshStats> WriteAse(const std::string& path, const std::vector<Model>& objects);
// 3D Studio mesh file: one named object per model, mapping per vertex, material groups per face.
std::vector<MeshStats> Write3ds(const std::string& path, const std::vector<Model>& objects);
