/*
 * Writes lists of models as ASE text or binary 3DS and returns the vertex and face counts that
 * went into the file. Both writers take an object along one path: merge positions by the value the
 * format can hold, drop faces that collapse at that precision, settle the texture coordinates,
 * then emit the lists. ASE numbers texture coordinates apart from positions, while 3DS has one per
 * vertex, so a seam works in the first and is an error in the second. Output is gathered in memory
 * and saved last, so a rejected model leaves no half-written file.
 */
#include "ModelFiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

#include "Image.h"

namespace {

// Vertices merged the way the readers merge them: by the exact value they read back.
template <typename KeyFn>
std::vector<int> MergePositions(const Model& m, KeyFn key, std::vector<int>& firstOfMerged) {
    // firstOfMerged must come in empty, since its size is the next merged index. Places A, B, A
    // give the result {0, 1, 0} and firstOfMerged {0, 1}: one leads from old index to new, the
    // other from new back to a source vertex.
    std::map<decltype(key(Vec3{})), int> seen;
    std::vector<int> map(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        auto k = key(m.positions[i]);
        auto it = seen.find(k);
        if (it == seen.end()) {
            it = seen.emplace(k, static_cast<int>(firstOfMerged.size())).first;
            firstOfMerged.push_back(static_cast<int>(i));
        }
        map[i] = it->second;
    }
    return map;
}

// Faces that the mesh would reject (repeated corner after merging, zero normal) are never written.
bool Degenerate(const std::vector<Vec3>& p, int a, int b, int c) {
    if (a == b || b == c || a == c) return true;
    Vec3 n = Cross(p[a] - p[b], p[c] - p[b]);
    // Catches three different corners on one line. p has to hold the values as they read back,
    // because rounding can bring corners into line that were not so in the model.
    return n.x == 0 && n.y == 0 && n.z == 0;
}

std::string Fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    // A value such as -0.00001 prints with a minus sign. As the text is also the merge key,
    // keeping the sign would split one place into two vertices.
    if (std::strcmp(buf, "-0.0000") == 0) return "0.0000";
    return buf;
}

}  // namespace

std::vector<MeshStats> WriteAse(const std::string& path, const std::vector<Model>& objects) {
    std::vector<std::string> materials;
    std::vector<int> materialOf;
    for (const auto& o : objects) {
        if (o.materials.size() != 1) throw std::runtime_error(o.name + ": an ASE object takes exactly one material");
        // Objects with the same material name share one entry; materialOf runs parallel to
        // objects.
        int found = -1;
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == o.materials[0]) found = static_cast<int>(i);
        if (found < 0) {
            found = static_cast<int>(materials.size());
            materials.push_back(o.materials[0]);
        }
        materialOf.push_back(found);
    }

    std::string s;
    s += "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"Quorin demo data\"\n";
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole path is
    // kept.
    s += "*SCENE {\n\t*SCENE_FILENAME \"" + path.substr(path.find_last_of('/') + 1) +
         "\"\n\t*SCENE_FIRSTFRAME 0\n\t*SCENE_LASTFRAME 100\n\t*SCENE_FRAMESPEED 30\n\t*SCENE_TICKSPERFRAME 160\n}\n";
    s += "*MATERIAL_LIST {\n\t*MATERIAL_COUNT " + std::to_string(materials.size()) + "\n";
    for (size_t i = 0; i < materials.size(); ++i) {
        s += "\t*MATERIAL " + std::to_string(i) + " {\n";
        s += "\t\t*MATERIAL_NAME \"" + materials[i] + "\"\n\t\t*MATERIAL_CLASS \"Standard\"\n";
        s += "\t\t*MATERIAL_AMBIENT 0.1000\t0.1000\t0.1000\n\t\t*MATERIAL_DIFFUSE 1.0000\t1.0000\t1.0000\n";
        s += "\t\t*MATERIAL_SPECULAR 0.9000\t0.9000\t0.9000\n\t\t*MATERIAL_SHINE 0.1000\n";
        s += "\t\t*MAP_DIFFUSE {\n\t\t\t*MAP_NAME \"" + materials[i] + "\"\n\t\t\t*MAP_CLASS \"Bitmap\"\n";
        s += "\t\t\t*MAP_SUBNO 1\n\t\t\t*MAP_AMOUNT 1.0000\n\t\t\t*BITMAP \"" + materials[i] + ".bmp\"\n";
        s += "\t\t\t*MAP_TYPE Screen\n\t\t\t*UVW_U_OFFSET 0.0000\n\t\t\t*UVW_V_OFFSET 0.0000\n";
        s += "\t\t\t*UVW_U_TILING 1.0000\n\t\t\t*UVW_V_TILING 1.0000\n\t\t}\n\t}\n";
    }
    s += "}\n";

    std::vector<MeshStats> stats;
    for (size_t oi = 0; oi < objects.size(); ++oi) {
        const Model& o = objects[oi];
        std::vector<int> first;
        // The key is the printed text, so 0.00001 and 0.00002 count as the same coordinate, just
        // as they do once read from four decimals.
        auto map = MergePositions(
            o, [](Vec3 p) { return std::make_tuple(Fixed(p.x), Fixed(p.y), Fixed(p.z)); }, first);
        std::vector<Vec3> read;
        for (int i : first)
            read.push_back({std::stod(Fixed(o.positions[i].x)), std::stod(Fixed(o.positions[i].y)),
                            std::stod(Fixed(o.positions[i].z))});
        std::vector<std::array<int, 3>> faces;
        std::vector<std::array<int, 3>> tfaces;
        // Texture vertices get their own numbering, so one position can have u = 0 in one face and
        // u = 1 in another, as on the seam of Sphere.
        std::map<std::pair<std::string, std::string>, int> tvertIndex;
        std::vector<Vec2> tverts;
        for (const auto& t : o.tris) {
            int a = map[t.v[0]], b = map[t.v[1]], c = map[t.v[2]];
            // Skips before either list grows: entry i of faces and entry i of tfaces must describe
            // the same triangle.
            if (Degenerate(read, a, b, c)) continue;
            faces.push_back({a, b, c});
            std::array<int, 3> tf{};
            for (int k = 0; k < 3; ++k) {
                // The file holds v upward; the reader turns it back into 1 - v.
                Vec2 uv{t.uv[k].u, 1.0 - t.uv[k].v};
                auto key = std::make_pair(Fixed(uv.u), Fixed(uv.v));
                auto it = tvertIndex.find(key);
                if (it == tvertIndex.end()) {
                    it = tvertIndex.emplace(key, static_cast<int>(tverts.size())).first;
                    tverts.push_back(uv);
                }
                tf[k] = it->second;
            }
            tfaces.push_back(tf);
        }

        s += "*GEOMOBJECT {\n\t*NODE_NAME \"" + o.name + "\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"" + o.name + "\"\n";
        // Identity rows and a zero offset, because the vertices below are already in final
        // coordinates.
        s += "\t\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t\t*TM_ROW1 0.0000\t1.0000\t0.0000\n";
        s += "\t\t*TM_ROW2 0.0000\t0.0000\t1.0000\n\t\t*TM_ROW3 0.0000\t0.0000\t0.0000\n\t}\n";
        s += "\t*MESH {\n\t\t*TIMEVALUE 0\n";
        s += "\t\t*MESH_NUMVERTEX " + std::to_string(read.size()) + "\n";
        s += "\t\t*MESH_NUMFACES " + std::to_string(faces.size()) + "\n\t\t*MESH_VERTEX_LIST {\n";
        for (size_t i = 0; i < first.size(); ++i) {
            Vec3 p = o.positions[first[i]];
            s += "\t\t\t*MESH_VERTEX " + std::to_string(i) + "\t" + Fixed(p.x) + "\t" + Fixed(p.y) + "\t" + Fixed(p.z) + "\n";
        }
        s += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
        for (size_t i = 0; i < faces.size(); ++i) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "\t\t\t*MESH_FACE %5zu:    A: %5d B: %5d C: %5d AB:    1 BC:    1 CA:    1\t *MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                          i, faces[i][0], faces[i][1], faces[i][2]);
            s += line;
        }
        s += "\t\t}\n\t\t*MESH_NUMTVERTEX " + std::to_string(tverts.size()) + "\n\t\t*MESH_TVERTLIST {\n";
        for (size_t i = 0; i < tverts.size(); ++i)
            s += "\t\t\t*MESH_TVERT " + std::to_string(i) + "\t" + Fixed(tverts[i].u) + "\t" + Fixed(tverts[i].v) + "\t0.0000\n";
        s += "\t\t}\n\t\t*MESH_NUMTVFACES " + std::to_string(tfaces.size()) + "\n\t\t*MESH_TFACELIST {\n";
        for (size_t i = 0; i < tfaces.size(); ++i)
            s += "\t\t\t*MESH_TFACE " + std::to_string(i) + "\t" + std::to_string(tfaces[i][0]) + "\t" +
                 std::to_string(tfaces[i][1]) + "\t" + std::to_string(tfaces[i][2]) + "\n";
        s += "\t\t}\n\t}\n\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 1\n";
        s += "\t*MATERIAL_REF " + std::to_string(materialOf[oi]) + "\n}\n";
        stats.push_back({o.name, static_cast<int>(read.size()), static_cast<int>(faces.size())});
    }
    WriteFile(path, std::vector<unsigned char>(s.begin(), s.end()));
    return stats;
}

namespace {

// Builds nested chunks: a 2-byte id, a 4-byte length and the content, low byte first. The length
// counts the 6 header bytes and all inner chunks, so it is known only at the end: Begin leaves a
// zero and returns the start, and End fills it in. Inner chunks must be closed before outer ones.
// A chunk holding one Dword has length 2 + 4 + 4 = 10.
class ChunkWriter {
public:
    std::vector<unsigned char> bytes;

    size_t Begin(unsigned id) {
        // An offset, not a pointer, since bytes may move in memory as it grows.
        size_t at = bytes.size();
        Word(id);
        Dword(0);
        return at;
    }
    void End(size_t at) {
        unsigned len = static_cast<unsigned>(bytes.size() - at);
        for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = (len >> (8 * i)) & 0xFF;
    }
    void Word(unsigned v) {
        bytes.push_back(v & 0xFF);
        bytes.push_back((v >> 8) & 0xFF);
    }
    void Dword(unsigned v) {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    void Float(float f) {
        unsigned v;
        // Copies the bit pattern; a plain conversion would cut the fraction off.
        std::memcpy(&v, &f, 4);
        Dword(v);
    }
    void Name(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
};

}  // namespace

std::vector<MeshStats> Write3ds(const std::string& path, const std::vector<Model>& objects) {
    std::vector<std::string> materials;
    for (const auto& o : objects)
        for (const auto& m : o.materials) {
            if (m.size() > 11) throw std::runtime_error("3DS material name longer than 11 characters: " + m);
            bool known = false;
            // One entry per name is enough for all objects, because face groups refer to a
            // material by name.
            for (const auto& k : materials) known |= k == m;
            if (!known) materials.push_back(m);
        }

    ChunkWriter w;
    size_t main = w.Begin(0x4D4D);
    size_t version = w.Begin(0x0002);
    w.Dword(3);
    w.End(version);
    size_t editor = w.Begin(0x3D3D);
    // In the usual order the mesh version lands at offset 28, where the reader checks it.
    size_t meshVersion = w.Begin(0x3D3E);
    // The value starts at 6 (main) + 10 (version) + 6 (editor) + 6 (own header) = 28, so nothing
    // can be inserted ahead of it.
    w.Dword(3);
    w.End(meshVersion);
    for (const auto& m : materials) {
        size_t entry = w.Begin(0xAFFF);
        size_t name = w.Begin(0xA000);
        w.Name(m);
        w.End(name);
        size_t map = w.Begin(0xA200);
        size_t file = w.Begin(0xA300);
        w.Name(m + ".bmp");
        w.End(file);
        w.End(map);
        w.End(entry);
    }

    std::vector<MeshStats> stats;
    for (const auto& o : objects) {
        std::vector<int> first;
        // The key is the float that goes into the file. The sign repair of Fixed has no
        // counterpart here because -0 and 0 compare equal.
        auto map = MergePositions(
            o, [](Vec3 p) { return std::make_tuple(float(p.x), float(p.y), float(p.z)); }, first);
        std::vector<Vec3> read;
        for (int i : first) read.push_back({float(o.positions[i].x), float(o.positions[i].y), float(o.positions[i].z)});
        // One mapping coordinate per merged vertex: every corner at that place must agree.
        std::vector<Vec2> uv(first.size());
        std::vector<bool> hasUv(first.size(), false);
        std::vector<std::array<int, 3>> faces;
        std::vector<int> faceMaterial;
        for (const auto& t : o.tris) {
            int v[3] = {map[t.v[0]], map[t.v[1]], map[t.v[2]]};
            if (Degenerate(read, v[0], v[1], v[2])) continue;
            for (int k = 0; k < 3; ++k) {
                // uv still holds the previous corner seen at this place. A Sphere with its own
                // mapping fails here, as its pole has a different u in each triangle; coordinates
                // from MapPlanar depend on position alone and so agree.
                if (hasUv[v[k]] && (std::fabs(uv[v[k]].u - t.uv[k].u) > 1e-6 || std::fabs(uv[v[k]].v - t.uv[k].v) > 1e-6))
                    throw std::runtime_error(o.name + ": corners at one place disagree on their mapping");
                uv[v[k]] = t.uv[k];
                hasUv[v[k]] = true;
            }
            faces.push_back({v[0], v[1], v[2]});
            faceMaterial.push_back(t.material);
        }
        // Counts and indices go out as 16-bit words, and Word would drop higher bits without
        // notice.
        if (read.size() > 65535 || faces.size() > 65535) throw std::runtime_error(o.name + ": too big for 3DS");

        size_t object = w.Begin(0x4000);
        w.Name(o.name);
        size_t mesh = w.Begin(0x4100);
        size_t vertexList = w.Begin(0x4110);
        w.Word(static_cast<unsigned>(read.size()));
        for (const auto& p : read) {
            w.Float(float(p.x));
            w.Float(float(p.y));
            w.Float(float(p.z));
        }
        w.End(vertexList);
        // Mapping before faces: the reader copies the vertices' mapping into the faces as it reads them.
        size_t mapping = w.Begin(0x4140);
        // Has to match the vertex list in length and order; vertices left without a face still get
        // an entry.
        w.Word(static_cast<unsigned>(read.size()));
        for (const auto& c : uv) {
            w.Float(float(c.u));
            w.Float(float(1.0 - c.v));
        }
        w.End(mapping);
        size_t faceList = w.Begin(0x4120);
        w.Word(static_cast<unsigned>(faces.size()));
        for (const auto& f : faces) {
            w.Word(f[0]);
            w.Word(f[1]);
            w.Word(f[2]);
            w.Word(7);
        }
        // Groups sit inside the face list chunk, which stays open until the smoothing data is
        // done. t.material indexes this object's own list and the group stores the name, so no
        // translation to the file-wide list is needed. Face numbers count the faces that were
        // kept.
        for (size_t mi = 0; mi < o.materials.size(); ++mi) {
            std::vector<int> members;
            for (size_t f = 0; f < faces.size(); ++f)
                if (faceMaterial[f] == static_cast<int>(mi)) members.push_back(static_cast<int>(f));
            if (members.empty()) continue;
            size_t group = w.Begin(0x4130);
            w.Name(o.materials[mi]);
            w.Word(static_cast<unsigned>(members.size()));
            for (int f : members) w.Word(f);
            w.End(group);
        }
        size_t smoothing = w.Begin(0x4150);
        // One value per written face, so the count follows faces and not o.tris.
        for (size_t f = 0; f < faces.size(); ++f) w.Dword(1);
        w.End(smoothing);
        w.End(faceList);
        w.End(mesh);
        w.End(object);
        stats.push_back({o.name, static_cast<int>(read.size()), static_cast<int>(faces.size())});
    }
    w.End(editor);
    w.End(main);
    WriteFile(path, w.bytes);
    return stats;
}
