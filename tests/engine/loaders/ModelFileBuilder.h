#pragma once
// Pieces of model files, written by tests and benchmarks themselves.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::string;

// Little-endian pieces of a 3DS file.
inline Bytes Word(unsigned w) { return Bytes{char(w & 0xFF), char((w >> 8) & 0xFF)}; }
inline Bytes Dword(std::uint32_t d) { return Word(d & 0xFFFF) + Word(d >> 16); }
inline Bytes Float(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Dword(bits);
}
inline Bytes Name(const std::string& name) { return name + Bytes(1, '\0'); }
inline Bytes Chunk(unsigned id, const Bytes& body)
{
    return Word(id) + Dword(static_cast<std::uint32_t>(body.size() + 6)) + body;
}

struct Pos { float x, y, z; };
inline Bytes VertexList(const std::vector<Pos>& positions)
{
    Bytes body = Word(static_cast<unsigned>(positions.size()));
    for (const Pos& p : positions)
        body += Float(p.x) + Float(p.y) + Float(p.z);
    return Chunk(0x4110, body);
}
struct Tri { unsigned a, b, c; };
// A face list with its material groups (each a chunk 0x4130) after the faces.
inline Bytes FaceList(const std::vector<Tri>& faces, const Bytes& groups = "")
{
    Bytes body = Word(static_cast<unsigned>(faces.size()));
    for (const Tri& t : faces)
        body += Word(t.a) + Word(t.b) + Word(t.c) + Word(0);
    return Chunk(0x4120, body + groups);
}
inline Bytes MaterialGroup(const std::string& material, const std::vector<unsigned>& faces)
{
    Bytes body = Name(material) + Word(static_cast<unsigned>(faces.size()));
    for (unsigned f : faces)
        body += Word(f);
    return Chunk(0x4130, body);
}
struct UV { float u, v; };
inline Bytes Mapping(const std::vector<UV>& uvs)
{
    Bytes body = Word(static_cast<unsigned>(uvs.size()));
    for (const UV& m : uvs)
        body += Float(m.u) + Float(m.v);
    return Chunk(0x4140, body);
}
inline Bytes TriMesh(const Bytes& body) { return Chunk(0x4100, body); }
inline Bytes Object(const std::string& name, const Bytes& body) { return Chunk(0x4000, Name(name) + body); }
inline Bytes Material(const std::string& name) { return Chunk(0xAFFF, Chunk(0xA000, Name(name))); }
// A whole file: main chunk, a version chunk, then the editor data, laid out so
// that the mesh version's low byte sits at offset 28 as in real files.
inline Bytes File3DS(const Bytes& editorBody, unsigned version = 3)
{
    Bytes editor = Chunk(0x3D3D, Chunk(0x3D3E, Dword(version)) + editorBody);
    return Chunk(0x4D4D, Chunk(0x0002, Dword(3)) + editor);
}
// The same in another order of chunks, as other tools write it: the file's
// version chunk comes last, so that offset 28 falls in the master scale
// after the mesh version (the float 1.0 puts a 0 there).
inline Bytes File3DSReordered(const Bytes& editorBody, unsigned version = 3)
{
    Bytes editor = Chunk(0x3D3D, Chunk(0x3D3E, Dword(version)) + Chunk(0x0100, Float(1.0f)) + editorBody);
    return Chunk(0x4D4D, editor + Chunk(0x0002, Dword(version)));
}
// Four corners of a unit square and its two triangles.
inline Bytes SquareMesh()
{
    return VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) + FaceList({{0, 1, 2}, {1, 3, 2}});
}
