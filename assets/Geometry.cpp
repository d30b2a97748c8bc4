/*
 * Builds triangle meshes from a few shape parameters and offers the edits that fit them together.
 * Sphere, Loft and Extrude do the actual building, while Box and RegularPolygonPrism make one
 * convex outline and hand it to Extrude. A fresh shape has no material names and its triangles
 * carry index 0, so it needs SetMaterial, or else Append files it under "default". Outward winding
 * ties the code together: the builders set it up, Transform keeps it under mirroring, and the sign
 * of SignedVolume shows it.
 */
#include "Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

// Completes one direction to a right-handed frame. Cross(z, x) needs no normalising because both
// are unit vectors at right angles. The axis (0, 0, 1) gives x = (1, 0, 0) and y = (0, 1, 0).
Basis AxisBasis(Vec3 axis) {
    Vec3 z = Normalised(axis);
    // A helper nearly parallel to z would make the cross product vanish, so a steep axis such as
    // (0, 1, 0) takes the x direction instead.
    Vec3 helper = std::fabs(z.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 x = Normalised(Cross(helper, z));
    Vec3 y = Cross(z, x);
    return {x, y, z};
}

int Model::Material(const std::string& materialName) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] == materialName) return static_cast<int>(i);
    materials.push_back(materialName);
    return static_cast<int>(materials.size()) - 1;
}

void Model::AddTri(int a, int b, int c, int material) {
    Tri t;
    t.v[0] = a;
    t.v[1] = b;
    t.v[2] = c;
    t.material = material;
    tris.push_back(t);
}

void Append(Model& into, const Model& part) {
    // Has to be taken before the insert: with 8 positions already present, the part's vertex 3
    // becomes vertex 11.
    int base = static_cast<int>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    std::vector<int> materialMap;
    for (const auto& m : part.materials) materialMap.push_back(into.Material(m));
    for (Tri t : part.tris) {
        for (int& v : t.v) v += base;
        t.material = part.materials.empty() ? into.Material("default") : materialMap[t.material];
        into.tris.push_back(t);
    }
}

void Transform(Model& model, const Basis& basis, Vec3 offset) {
    for (auto& p : model.positions) p = basis.Apply(p) + offset;
    // Mirroring reverses the turn of a triangle, so corners 1 and 2 trade places, and their
    // texture coordinates go with them to stay on the same points.
    if (basis.Determinant() < 0)
        for (auto& t : model.tris) {
            std::swap(t.v[1], t.v[2]);
            std::swap(t.uv[1], t.uv[2]);
        }
}

void Scale(Model& model, double s) {
    for (auto& p : model.positions) p = p * s;
}

void MapPlanar(Model& model, Vec3 origin, Vec3 uAxis, Vec3 vAxis) {
    for (auto& t : model.tris)
        for (int k = 0; k < 3; ++k) {
            Vec3 d = model.positions[t.v[k]] - origin;
            // The length of the axes sets the scale. Over a face 4 units wide uAxis has length
            // 0.25, and a corner 2 units along gets u = 0.5.
            t.uv[k].u = std::clamp(Dot(d, uAxis), 0.0, 1.0);
            t.uv[k].v = std::clamp(Dot(d, vAxis), 0.0, 1.0);
        }
}

void SetMaterial(Model& model, const std::string& materialName) {
    model.materials = {materialName};
    for (auto& t : model.tris) t.material = 0;
}

namespace {

// Puts (b - a) x (c - a) on the side of `outward`.
void AddOriented(Model& m, int a, int b, int c, Vec3 outward) {
    Vec3 n = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (Dot(n, outward) < 0) std::swap(b, c);
    m.AddTri(a, b, c);
}

}  // namespace

Model Sphere(double radius, int segments, int rings) {
    Model m;
    const double pi = 3.14159265358979323846;
    auto point = [&](int ring, int seg) {
        double lat = pi * ring / rings;  // 0 at the top pole (-y)
        double lon = 2 * pi * (seg % segments) / segments;
        return Vec3{radius * std::sin(lat) * std::cos(lon), -radius * std::cos(lat), radius * std::sin(lat) * std::sin(lon)};
    };
    // One vertex per distinct place; the seam exists only in the texture coordinates.
    std::vector<int> index((rings + 1) * segments);
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The columns of a pole ring share one vertex. With 8 segments and 4 rings that leaves
            // 2 + 3 * 8 = 26 vertices.
            if ((r == 0 || r == rings) && s > 0)
                index[r * segments + s] = index[r * segments];
            else
                index[r * segments + s] = m.AddVertex(point(r, s));
        }
    // Column s = segments wraps to column 0 here, while uv does not wrap and gives it u = 1.
    auto vertex = [&](int r, int s) { return index[r * segments + (s % segments)]; };
    auto uv = [&](int r, double s) { return Vec2{s / segments, static_cast<double>(r) / rings}; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // s is fractional so that a pole corner can sit midway between two columns: for s = 7
            // of 8 the pole gets u = 7.5 / 8 = 0.9375.
            struct Corner {
                int r;
                double s;
            };
            std::vector<std::array<Corner, 3>> quads;
            if (r == 0) {
                quads.push_back({Corner{0, s + 0.5}, Corner{1, double(s)}, Corner{1, s + 1.0}});
            } else if (r == rings - 1) {
                quads.push_back({Corner{r, double(s)}, Corner{r + 1, s + 0.5}, Corner{r, s + 1.0}});
            } else {
                quads.push_back({Corner{r, double(s)}, Corner{r + 1, double(s)}, Corner{r + 1, s + 1.0}});
                quads.push_back({Corner{r, double(s)}, Corner{r + 1, s + 1.0}, Corner{r, s + 1.0}});
            }
            for (auto& q : quads) {
                int ids[3];
                Vec3 centre{};
                for (int k = 0; k < 3; ++k) {
                    ids[k] = vertex(q[k].r, static_cast<int>(std::floor(q[k].s)));
                    centre = centre + m.positions[ids[k]];
                }
                Tri t;
                for (int k = 0; k < 3; ++k) {
                    t.v[k] = ids[k];
                    t.uv[k] = uv(q[k].r, q[k].s);
                }
                // The sphere is centred on the origin, so the sum of the corners points outward;
                // only its sign against n matters.
                Vec3 n = Cross(m.positions[t.v[1]] - m.positions[t.v[0]], m.positions[t.v[2]] - m.positions[t.v[0]]);
                if (Dot(n, centre) < 0) {
                    std::swap(t.v[1], t.v[2]);
                    std::swap(t.uv[1], t.uv[2]);
                }
                m.tris.push_back(t);
            }
        }
    return m;
}

namespace {

// Points are snapped to a fine grid so that pieces designed to meet share exactly equal corners.
struct Key {
    long long x, y;
    bool operator<(const Key& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const Key& o) const { return x == o.x && y == o.y; }
};
// Rounds to millionths: 0.1 + 0.2 and 0.3 both become 300000, although the doubles differ.
Key KeyOf(Vec2 p) { return {std::llround(p.u * 1e6), std::llround(p.v * 1e6)}; }
Vec2 PointOf(Key k) { return {k.x * 1e-6, k.y * 1e-6}; }

// Inserts into each piece every corner of another piece that lies inside one of its edges.
std::vector<std::vector<Key>> SplitPieces(const std::vector<Polygon2>& pieces) {
    std::vector<Key> all;
    for (const auto& piece : pieces)
        for (auto p : piece) all.push_back(KeyOf(p));
    std::vector<std::vector<Key>> out;
    for (const auto& piece : pieces) {
        std::vector<Key> ring;
        for (size_t i = 0; i < piece.size(); ++i) {
            Key a = KeyOf(piece[i]), b = KeyOf(piece[(i + 1) % piece.size()]);
            ring.push_back(a);
            double ax = a.x, ay = a.y, dx = double(b.x - a.x), dy = double(b.y - a.y);
            double len2 = dx * dx + dy * dy;
            std::vector<std::pair<double, Key>> inner;
            for (Key k : all) {
                // Position along the edge, 0 at a and 1 at b, so len2 must not be zero. On an edge
                // from (0, 0) to (10, 0) another piece's corner (4, 0) gives t = 0.4 and cross =
                // 0, and the edge is split there.
                double t = ((k.x - ax) * dx + (k.y - ay) * dy) / len2;
                if (t <= 1e-9 || t >= 1 - 1e-9) continue;
                double cross = (k.x - ax) * dy - (k.y - ay) * dx;
                if (std::fabs(cross) / std::sqrt(len2) > 2.0) continue;  // within 2e-6 of the edge
                inner.push_back({t, k});
            }
            // Sorting by t keeps the ring in running order and brings equal corners of several
            // pieces together, so the test against ring.back() drops the repeats.
            std::sort(inner.begin(), inner.end());
            for (auto& [t, k] : inner)
                if (!(k == ring.back())) ring.push_back(k);
        }
        out.push_back(ring);
    }
    return out;
}

}  // namespace

// Makes the caps piece by piece, then finds the outline of the union and hangs three bands of side
// faces on it. The caps keep the given size and the sides stand out by bevel: a 4 x 2 box with
// bevel 0.1 measures 4.2 x 2.2 across the sides. 2 * bevel must not exceed depth, or the chamfers
// would cross.
Model Extrude(const std::vector<Polygon2>& pieces, double depth, double bevel) {
    Model m;
    const double h = depth / 2;
    auto rings = SplitPieces(pieces);

    // Caps: a fan round each piece's centre, so that corners added on straight edges make no slivers.
    for (const auto& ring : rings) {
        Vec2 c{0, 0};
        for (Key k : ring) c = {c.u + PointOf(k).u, c.v + PointOf(k).v};
        c = {c.u / ring.size(), c.v / ring.size()};
        int front = m.AddVertex({c.u, c.v, h});
        int back = m.AddVertex({c.u, c.v, -h});
        std::vector<int> f, b;
        for (Key k : ring) {
            Vec2 p = PointOf(k);
            f.push_back(m.AddVertex({p.u, p.v, h}));
            b.push_back(m.AddVertex({p.u, p.v, -h}));
        }
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t j = (i + 1) % ring.size();
            m.AddTri(front, f[i], f[j]);
            m.AddTri(back, b[j], b[i]);
        }
    }

    // Outline: the directed edges that no other piece runs back along.
    std::map<std::pair<Key, Key>, int> edges;
    // A shared side cancels only if both pieces have the same points on it, which is why
    // SplitPieces runs first. Two unit squares side by side have 8 edges; the 2 on the shared side
    // run opposite ways, leaving 6.
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) edges[{ring[i], ring[(i + 1) % ring.size()]}]++;
    std::vector<std::pair<Key, Key>> outline;
    for (auto& [e, count] : edges)
        if (!edges.count({e.second, e.first})) outline.push_back(e);
    std::map<Key, Key> next, prev;
    for (auto& [a, b] : outline) {
        // An outline corner may have one edge in and one out. Pieces that meet only at a corner
        // give two of each, and no single offset would fit that point.
        if (next.count(a) || prev.count(b)) throw std::runtime_error("outline touches itself");
        next[a] = b;
        prev[b] = a;
    }
    auto outwardOf = [](Vec2 a, Vec2 b) {
        double dx = b.u - a.u, dy = b.v - a.v, l = std::sqrt(dx * dx + dy * dy);
        return Vec2{dy / l, -dx / l};
    };
    std::map<Key, Vec2> offset;
    for (auto& [k, n] : next) {
        Vec2 p = PointOf(k);
        Vec2 n1 = outwardOf(PointOf(prev.at(k)), p), n2 = outwardOf(p, PointOf(n));
        // Dividing the summed normals by s moves both adjoining edges out by exactly bevel. At a
        // convex square corner s = 1 and the point moves by bevel along both normals; on a
        // straight run s = 2 and it moves by bevel along the one normal.
        double s = 1.0 + n1.u * n2.u + n1.v * n2.v;
        offset[k] = {p.u + bevel * (n1.u + n2.u) / s, p.v + bevel * (n1.v + n2.v) / s};
    }
    for (auto& [a, b] : outline) {
        Vec2 pa = PointOf(a), pb = PointOf(b), oa = offset[a], ob = offset[b];
        // These vertices repeat places used by the caps and the neighbouring edges; the writers
        // merge them by position. With bevel 0 the chamfer triangles collapse and the writers drop
        // them.
        int pf = m.AddVertex({pa.u, pa.v, h}), qf = m.AddVertex({pb.u, pb.v, h});
        int po = m.AddVertex({oa.u, oa.v, h - bevel}), qo = m.AddVertex({ob.u, ob.v, h - bevel});
        int pO = m.AddVertex({oa.u, oa.v, -h + bevel}), qO = m.AddVertex({ob.u, ob.v, -h + bevel});
        int pb2 = m.AddVertex({pa.u, pa.v, -h}), qb2 = m.AddVertex({pb.u, pb.v, -h});
        m.AddTri(pf, qo, qf);
        m.AddTri(pf, po, qo);
        m.AddTri(po, qO, qo);
        m.AddTri(po, pO, qO);
        m.AddTri(pb2, qb2, qO);
        m.AddTri(pb2, qO, pO);
    }
    return m;
}

Model RegularPolygonPrism(double radius, int sides, double length, double bevel) {
    const double pi = 3.14159265358979323846;
    Polygon2 p;
    for (int i = 0; i < sides; ++i) {
        // The half step turns a flat side, not a corner, toward +x: four sides give corners at 45,
        // 135, 225 and 315 degrees.
        double a = 2 * pi * (i + 0.5) / sides;
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return Extrude({p}, length, bevel);
}

Model Box(Vec3 size, double bevel) {
    double x = size.x / 2, y = size.y / 2;
    return Extrude({{{-x, -y}, {x, -y}, {x, y}, {-x, y}}}, size.z, bevel);
}

Model Loft(const std::vector<LoftRing>& rings, int sides) {
    const double pi = 3.14159265358979323846;
    Model m;
    std::vector<std::vector<int>> ids;
    for (const auto& r : rings) {
        std::vector<int> ring;
        if (r.radiusX == 0 && r.radiusY == 0) {
            // A point ring repeats one vertex for all sides, so the walls can index it like an
            // open ring and recognise it by equal indices.
            ring.assign(sides, m.AddVertex({0, 0, r.z}));
        } else {
            for (int i = 0; i < sides; ++i) {
                double a = 2 * pi * (i + 0.5) / sides;
                ring.push_back(m.AddVertex({r.radiusX * std::cos(a), r.radiusY * std::sin(a), r.z}));
            }
        }
        ids.push_back(ring);
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int i = 0; i < sides; ++i) {
            int j = (i + 1) % sides;
            int a = ids[k][i], b = ids[k][j], c = ids[k + 1][j], d = ids[k + 1][i];
            // Outward in the profile: (dz, -dr) across the radial direction and the axis.
            Vec3 mid = (m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d]) * 0.25;
            double dz = rings[k + 1].z - rings[k].z;
            double dr = (rings[k + 1].radiusX + rings[k + 1].radiusY - rings[k].radiusX - rings[k].radiusY) / 2;
            // A wall from radius 2 at z = 0 to radius 1 at z = 1 has dz = 1 and dr = -1, so out
            // leans outward and up. An outer profile must therefore run toward +z; the other way
            // its walls would face inward.
            Vec3 out = Normalised(Vec3{mid.x, mid.y, 0}) * dz + Vec3{0, 0, -dr};
            // Next to a point ring one of the two triangles would repeat a corner and is left out.
            if (a != b) AddOriented(m, a, b, c, out);
            if (c != d) AddOriented(m, a, c, d, out);
        }
    }
    // Flat ends where the first or last ring is open.
    for (int end = 0; end < 2; ++end) {
        const auto& r = end == 0 ? rings.front() : rings.back();
        const auto& ring = end == 0 ? ids.front() : ids.back();
        if (r.radiusX == 0 && r.radiusY == 0) continue;
        int centre = m.AddVertex({0, 0, r.z});
        Vec3 out{0, 0, end == 0 ? -1.0 : 1.0};
        for (int i = 0; i < sides; ++i) AddOriented(m, centre, ring[i], ring[(i + 1) % sides], out);
    }
    return m;
}

// Sums signed tetrahedra from the origin to the triangles; for a closed mesh the parts outside the
// solid cancel, wherever the origin lies. A tetrahedron with unit legs along the axes gets 1/6
// from its slanted face and 0 from the three faces through the origin.
double SignedVolume(const Model& model) {
    double v = 0;
    for (const auto& t : model.tris)
        v += Dot(model.positions[t.v[0]], Cross(model.positions[t.v[1]], model.positions[t.v[2]])) / 6.0;
    return v;
}
