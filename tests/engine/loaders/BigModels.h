#pragma once
// A model bigger than a mesh holds, written by the tests themselves in each of
// the three formats: a mapped, textured torus. Every position and texture
// coordinate is a short binary fraction, so that the float of a 3DS file and
// the decimal text of the others both hold it exactly and a test can compare
// what was read with ==.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ModelFileBuilder.h"

// A face as the engine holds it, by what it is rather than by numbers: its
// corners' positions in order, then their texture coordinates as stored (u, 1 - v).
using FaceKey = std::array<double, 9>;
using FaceMapping = std::array<double, 6>;

enum class ModelFormatKind { ASC, ASE, ThreeDS };

inline const char* ExtensionOf(ModelFormatKind format)
{
    switch (format) {
    case ModelFormatKind::ASC: return ".asc";
    case ModelFormatKind::ASE: return ".ase";
    case ModelFormatKind::ThreeDS: return ".3ds";
    }
    return "";
}

struct BigTorus {
    struct Point { double x, y, z; };
    struct Corners { int a, b, c; };

    std::vector<Point> positions;
    std::vector<UV> mapping;        // per vertex, as written in the file
    std::vector<Corners> faces;     // in file order

    // rings x sides vertices, two faces for each; with `shuffled` the faces
    // come in an order of their own (fixed), so that a face's corners lie
    // anywhere in the vertex list.
    BigTorus(int rings, int sides, bool shuffled)
    {
        const double pi = std::acos(-1.0);
        auto eighths = [](double value) { return std::round(value * 8.0) / 8.0; };
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < sides; ++j) {
                const double theta = 2 * pi * i / rings;
                const double phi = 2 * pi * j / sides;
                const double around = 300 + 100 * std::cos(phi);
                positions.push_back({eighths(around * std::cos(theta)), eighths(around * std::sin(theta)),
                                     eighths(100 * std::sin(phi))});
                mapping.push_back({float((i * 256 / rings) / 256.0), float((j * 256 / sides) / 256.0)});
            }
        auto at = [&](int i, int j) { return (i % rings) * sides + j % sides; };
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < sides; ++j) {
                faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        if (shuffled)
            std::shuffle(faces.begin(), faces.end(), std::mt19937(12345));
    }

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int FaceCount() const { return static_cast<int>(faces.size()); }

    FaceKey KeyOf(const Corners& f) const
    {
        const Point& a = positions[f.a];
        const Point& b = positions[f.b];
        const Point& c = positions[f.c];
        return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    }

    FaceMapping MappingOf(const Corners& f) const
    {
        auto u = [&](int n) { return double(mapping[n].u); };
        auto v = [&](int n) { return 1.0 - double(mapping[n].v); };
        return {u(f.a), v(f.a), u(f.b), v(f.b), u(f.c), v(f.c)};
    }

    // Each face of the file with how many times it is there (once), and its mapping.
    std::map<FaceKey, int> FaceCounts(int firstFaces = -1) const
    {
        std::map<FaceKey, int> counts;
        const int n = firstFaces < 0 ? FaceCount() : firstFaces;
        for (int i = 0; i < n; ++i)
            ++counts[KeyOf(faces[i])];
        return counts;
    }

    // The file in a format, its one mesh named `name`, every face on material
    // "Skin" (a bitmap "skin.bmp" in an ASE file).
    Bytes Write(ModelFormatKind format, const std::string& name = "Torus") const
    {
        switch (format) {
        case ModelFormatKind::ASC: return Asc(name);
        case ModelFormatKind::ASE: return Ase(name);
        case ModelFormatKind::ThreeDS: return ThreeDS(name);
        }
        return "";
    }

    Bytes Asc(const std::string& name) const
    {
        std::string text = "Named object: \"" + name + "\"\nTri-mesh, Vertices: " + std::to_string(VertexCount()) +
                           "     Faces: " + std::to_string(FaceCount()) + "\nMapped\nVertex list:\n";
        char line[200];
        for (int i = 0; i < VertexCount(); ++i) {
            const Point& p = positions[i];
            std::snprintf(line, sizeof line, "Vertex %d:  X:%.3f Y:%.3f Z:%.3f U:%.8f V:%.8f\n", i, p.x, p.y, p.z,
                          double(mapping[i].u), double(mapping[i].v));
            text += line;
        }
        text += "Face list:\n";
        for (int i = 0; i < FaceCount(); ++i) {
            std::snprintf(line, sizeof line, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:1\nMaterial:\"Skin\"\n", i,
                          faces[i].a, faces[i].b, faces[i].c);
            text += line;
        }
        return text;
    }

    Bytes Ase(const std::string& name) const
    {
        std::string text = "*3DSMAX_ASCIIEXPORT 200\n*MATERIAL_LIST {\n *MATERIAL_COUNT 1\n *MATERIAL 0 {\n"
                           "  *MAP_DIFFUSE {\n   *BITMAP \"skin.bmp\"\n  }\n }\n}\n";
        text += "*GEOMOBJECT {\n *NODE_NAME \"" + name + "\"\n *MESH {\n  *MESH_NUMVERTEX " +
                std::to_string(VertexCount()) + "\n  *MESH_NUMFACES " + std::to_string(FaceCount()) +
                "\n  *MESH_VERTEX_LIST {\n";
        char line[200];
        for (int i = 0; i < VertexCount(); ++i) {
            const Point& p = positions[i];
            std::snprintf(line, sizeof line, "   *MESH_VERTEX %d %.3f %.3f %.3f\n", i, p.x, p.y, p.z);
            text += line;
        }
        text += "  }\n  *MESH_FACE_LIST {\n";
        for (int i = 0; i < FaceCount(); ++i) {
            std::snprintf(line, sizeof line, "   *MESH_FACE %d: A: %d B: %d C: %d AB: 1 BC: 1 CA: 0\n", i, faces[i].a,
                          faces[i].b, faces[i].c);
            text += line;
        }
        text += "  }\n  *MESH_NUMTVERTEX " + std::to_string(VertexCount()) + "\n  *MESH_TVERTLIST {\n";
        for (int i = 0; i < VertexCount(); ++i) {
            std::snprintf(line, sizeof line, "   *MESH_TVERT %d %.8f %.8f 0.0\n", i, double(mapping[i].u),
                          double(mapping[i].v));
            text += line;
        }
        text += "  }\n  *MESH_NUMTVFACES " + std::to_string(FaceCount()) + "\n  *MESH_TFACELIST {\n";
        for (int i = 0; i < FaceCount(); ++i) {
            std::snprintf(line, sizeof line, "   *MESH_TFACE %d %d %d %d\n", i, faces[i].a, faces[i].b, faces[i].c);
            text += line;
        }
        return text + "  }\n }\n *MATERIAL_REF 0\n}\n";
    }

    Bytes ThreeDS(const std::string& name) const
    {
        std::vector<Pos> list;
        for (const Point& p : positions)
            list.push_back({float(p.x), float(p.y), float(p.z)});
        std::vector<Tri> tris;
        std::vector<unsigned> all;
        for (int i = 0; i < FaceCount(); ++i) {
            tris.push_back({unsigned(faces[i].a), unsigned(faces[i].b), unsigned(faces[i].c)});
            all.push_back(unsigned(i));
        }
        return File3DS(Material("Skin") +
                       Object(name, TriMesh(VertexList(list) + Mapping(mapping) +
                                            FaceList(tris, MaterialGroup("Skin", all)))));
    }
};

// One 3DS mesh of 10400 vertex records: 9600 positions on a grid, then the
// first 800 of them again. Numbers past 9999 lie beyond the reader's table of
// vertex numbers, so although the mesh has room, face 1 (numbers 10000,
// 10001, 10100: the positions of 400, 401 and 500) is not in it.
inline Bytes PastTheTable3DS(const std::string& name = "Big")
{
    std::vector<Pos> positions;
    for (int i = 0; i < 10400; ++i) {
        const int k = i < 9600 ? i : i - 9600;
        positions.push_back({float(k % 100), float(k / 100), float(k % 7)});
    }
    return File3DS(Object(name, TriMesh(VertexList(positions) + FaceList({{0, 1, 100}, {10000, 10001, 10100}}))));
}
