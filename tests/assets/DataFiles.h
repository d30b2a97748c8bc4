/*
 * Loads whole files into memory and rebuilds meshes from 3DS and ASE bytes, so that tests can
 * check them as plain numbers. Both parsers do all their work in the constructor and end each mesh
 * with a call to Measure, which derives the merged vertex count, valid faces and volume. The 3DS
 * side walks nested chunks by offset and notes broken lengths in a list; the ASE side moves one
 * cursor forward over tokens. A read past the end of the data throws.
 */
#pragma once
// Reading back the generated data the way the demo's readers take it.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace data {

inline std::string Path(const std::string& name) { return std::string(KEL_DATA_DIR) + "/" + name; }

inline std::vector<std::uint8_t> Read(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot open " + path);
    // Stream buffer iterators take raw bytes, whitespace included; an empty file gives an empty
    // vector, not an error.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> ExpectedFiles()
{
    std::vector<std::string> names;
    std::stringstream list(KEL_DATA_FILES);
    std::string name;
    while (std::getline(list, name, ','))
        names.push_back(name);
    return names;
}

// Low byte first: bytes 34 12 give 0x1234. at() throws when the file is cut short.
inline unsigned U16(const std::vector<std::uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
inline std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) { return U16(b, at) | (std::uint32_t(U16(b, at + 2)) << 16); }
inline float F32(const std::vector<std::uint8_t>& b, size_t at)
{
    std::uint32_t v = U32(b, at);
    float f;
    // Copies the bits unchanged, so 0x3F800000 becomes 1.0; converting the value would give about
    // 1.07e9.
    std::memcpy(&f, &v, 4);
    return f;
}

struct Position {
    double x, y, z;
};

// One mesh as a reader that merges equal positions builds it.
struct MeshData {
    std::string name;
    std::vector<Position> positions;             // as listed in the file
    std::vector<std::tuple<int, int, int>> faces; // file vertex numbers
    std::vector<std::pair<double, double>> uv;    // per file vertex (3DS) or per mapping vertex (ASE)
    std::vector<std::string> materials;           // material group names (3DS) or bitmap (ASE)
    int mergedVertices = 0;
    int validFaces = 0;    // faces a mesh keeps: three distinct merged corners, non-zero normal
    double volume = 0;     // enclosed volume, positive when faces wind outward
};

// Call once per mesh: validFaces and volume are added to, not reset.
inline void Measure(MeshData& m)
{
    std::map<std::tuple<double, double, double>, int> merged;
    std::vector<int> id;
    // emplace keeps the first entry for a place, so places A, B, A get ids 0, 1, 0 and count as
    // two merged vertices. Equality is exact, with no tolerance.
    for (const auto& p : m.positions)
        id.push_back(merged.emplace(std::make_tuple(p.x, p.y, p.z), int(merged.size())).first->second);
    m.mergedVertices = int(merged.size());
    for (auto [a, b, c] : m.faces) {
        // at() throws on a corner number outside the list, which also covers the plain id[]
        // lookups below, since id has one entry per position.
        const Position &pa = m.positions.at(a), &pb = m.positions.at(b), &pc = m.positions.at(c);
        double ux = pa.x - pb.x, uy = pa.y - pb.y, uz = pa.z - pb.z;
        double vx = pc.x - pb.x, vy = pc.y - pb.y, vz = pc.z - pb.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (id[a] != id[b] && id[b] != id[c] && id[a] != id[c] && (nx != 0 || ny != 0 || nz != 0))
            ++m.validFaces;
        // Signed volume of the tetrahedron between the origin and the face. Corners (1,0,0),
        // (0,1,0), (0,0,1) add 1/6; swapping two of them subtracts it.
        m.volume += (pa.x * (pb.y * pc.z - pb.z * pc.y) - pa.y * (pb.x * pc.z - pb.z * pc.x) +
                     pa.z * (pb.x * pc.y - pb.y * pc.x)) / 6.0;
    }
}

// Walks a 3DS file's chunk tree, checking every length against its parent, and collects the meshes.
class ThreeDs {
public:
    std::vector<MeshData> meshes;
    std::vector<std::string> materials;
    std::vector<std::string> problems;
    bool mappingBeforeFaces = true;

    // The bytes are held by reference and read only while the constructor runs, so a temporary
    // vector may be passed.
    explicit ThreeDs(const std::vector<std::uint8_t>& bytes) : b(bytes)
    {
        if (b.size() < 6 || U16(b, 0) != 0x4D4D) {
            problems.push_back("no main chunk");
            return;
        }
        if (U32(b, 2) != b.size())
            problems.push_back("main chunk length is not the file size");
        Container(6, U32(b, 2), 0x4D4D);
        for (auto& m : meshes)
            Measure(m);
    }

private:
    const std::vector<std::uint8_t>& b;

    // Leaves at just past the terminating zero, which is where the caller's next data starts.
    std::string Name(size_t& at) const
    {
        std::string s;
        while (b.at(at) != 0)
            s += char(b[at++]);
        ++at;
        return s;
    }

    // Children of [at, end) must tile it exactly.
    void Container(size_t at, size_t end, unsigned parent)
    {
        while (at < end) {
            if (at + 6 > end) {
                problems.push_back("chunk header past its parent's end");
                return;
            }
            unsigned id = U16(b, at);
            size_t len = U32(b, at + 2);
            // The length counts the six header bytes, and a length of 0 would keep the loop on the
            // same spot forever. After a bad length the next sibling cannot be located, so the
            // rest of this parent is left unread.
            if (len < 6 || at + len > end) {
                problems.push_back("chunk length past its parent's end");
                return;
            }
            Chunk(id, at, at + len, parent);
            at += len;
        }
    }

    void Chunk(unsigned id, size_t start, size_t end, unsigned parent)
    {
        size_t body = start + 6;
        switch (id) {
        case 0x3D3D: case 0xAFFF: case 0xA200:
            Container(body, end, id);
            break;
        case 0x4000: {
            // Added before its children are read, because the list chunks below fill
            // meshes.back().
            meshes.push_back({});
            meshes.back().name = Name(body);
            Container(body, end, id);
            break;
        }
        case 0x4100:
            Container(body, end, id);
            break;
        case 0xA000:
            if (parent == 0xAFFF)
                materials.push_back(Name(body));
            break;
        case 0x4110: {
            unsigned n = U16(b, body);
            // A two-byte count, then 12 bytes per vertex: 8 vertices need 98 bytes after the
            // header.
            if (body + 2 + 12 * n != end)
                problems.push_back("vertex list length");
            for (unsigned i = 0; i < n; ++i)
                meshes.back().positions.push_back(
                    {F32(b, body + 2 + 12 * i), F32(b, body + 6 + 12 * i), F32(b, body + 10 + 12 * i)});
            break;
        }
        case 0x4140: {
            unsigned n = U16(b, body);
            if (body + 2 + 8 * n != end)
                problems.push_back("mapping list length");
            // v is turned over: 0.25 in the file is stored as 0.75.
            for (unsigned i = 0; i < n; ++i)
                meshes.back().uv.push_back({F32(b, body + 2 + 8 * i), 1.0 - F32(b, body + 6 + 8 * i)});
            break;
        }
        case 0x4120: {
            MeshData& m = meshes.back();
            // A mesh with no mapping at all clears the flag too.
            if (m.uv.empty())
                mappingBeforeFaces = false;
            unsigned n = U16(b, body);
            // Each face takes 8 bytes: three vertex numbers, then two bytes that are passed over.
            for (unsigned i = 0; i < n; ++i)
                m.faces.push_back({int(U16(b, body + 2 + 8 * i)), int(U16(b, body + 4 + 8 * i)), int(U16(b, body + 6 + 8 * i))});
            size_t at = body + 2 + 8 * n;
            // Counts the groups that claim each face, so a face in none or in two ends at 0 or 2
            // and is reported below.
            std::vector<int> owner(n, 0);
            while (at < end) {
                unsigned sub = U16(b, at);
                size_t len = U32(b, at + 2);
                if (len < 6 || at + len > end) {
                    problems.push_back("face list sub-chunk length");
                    return;
                }
                if (sub == 0x4130) {
                    size_t p = at + 6;
                    m.materials.push_back(Name(p));
                    unsigned count = U16(b, p);
                    if (p + 2 + 2 * count != at + len)
                        problems.push_back("material group length");
                    for (unsigned k = 0; k < count; ++k)
                        owner.at(U16(b, p + 2 + 2 * k))++;
                }
                at += len;
            }
            for (int o : owner)
                if (o != 1)
                    problems.push_back("a face is not in exactly one material group");
            break;
        }
        default:
            break;
        }
    }
};

// The tokens of an ASE file and the reader's view of its one object.
class Ase {
public:
    std::vector<std::string> tokens;
    std::vector<std::string> bitmaps;
    std::vector<MeshData> meshes;
    // Corner numbers into uv, whereas faces index positions. The list is shared by the whole file,
    // so it pairs with one mesh's faces only when there is a single object.
    std::vector<std::tuple<int, int, int>> tfaces;
    int materialRef = -1;

    explicit Ase(const std::vector<std::uint8_t>& bytes)
    {
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string t;
        while (in >> t)
            tokens.push_back(t);
        int count = std::stoi(After("*MATERIAL_COUNT"));
        for (int i = 0; i < count; ++i)
            bitmaps.push_back(After("*BITMAP"));
        while (Scan("*GEOMOBJECT") < tokens.size()) {
            MeshData m;
            std::string quoted = After("*NODE_NAME");
            // "Moon" with its quotes has 6 characters, so 4 are kept from index 1.
            m.name = quoted.substr(1, quoted.size() - 2);  // the reader drops the quotes
            int nv = std::stoi(After("*MESH_NUMVERTEX"));
            int nf = std::stoi(After("*MESH_NUMFACES"));
            for (int i = 0; i < nv; ++i) {
                // The token after the word is the vertex's own number, which is not checked; the
                // coordinates follow it.
                size_t at = Scan("*MESH_VERTEX");
                m.positions.push_back({std::stod(tokens.at(at + 2)), std::stod(tokens.at(at + 3)), std::stod(tokens.at(at + 4))});
            }
            for (int i = 0; i < nf; ++i) {
                size_t at = Scan("*MESH_FACE");
                // The layout is "*MESH_FACE 0: A: 0 B: 1 C: 2", with the labels as separate
                // tokens, so the corners sit at 3, 5 and 7.
                m.faces.push_back({std::stoi(tokens.at(at + 3)), std::stoi(tokens.at(at + 5)), std::stoi(tokens.at(at + 7))});
            }
            int nt = std::stoi(After("*MESH_NUMTVERTEX"));
            for (int i = 0; i < nt; ++i) {
                size_t at = Scan("*MESH_TVERT");
                m.uv.push_back({std::stod(tokens.at(at + 2)), 1.0 - std::stod(tokens.at(at + 3))});
            }
            int ntf = std::stoi(After("*MESH_NUMTVFACES"));
            for (int i = 0; i < ntf; ++i) {
                size_t at = Scan("*MESH_TFACE");
                tfaces.push_back({std::stoi(tokens.at(at + 2)), std::stoi(tokens.at(at + 3)), std::stoi(tokens.at(at + 4))});
            }
            materialRef = std::stoi(After("*MATERIAL_REF"));
            Measure(m);
            meshes.push_back(m);
        }
    }

private:
    // Never moves back, so sections must come in the order in which the constructor asks for them.
    size_t cursor = 0;

    // Index of the next token equal to word (the size of the list when there is none); reading goes on after it.
    size_t Scan(const std::string& word)
    {
        while (cursor < tokens.size() && tokens[cursor] != word)
            ++cursor;
        return cursor < tokens.size() ? cursor++ : cursor;
    }
    // A missing word gives an index past the end, and at() throws.
    std::string After(const std::string& word) { return tokens.at(Scan(word) + 1); }
};

}  // namespace data
