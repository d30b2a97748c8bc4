/*
 * Builds triangle meshes and prepares the geometry derived from them. Faces can be given as
 * vertices, positions or indices; each way ends in one routine that refuses degenerate triangles
 * and sets the face normal. Vertices are shared through a lazily built hash index on exact
 * positions, which must be dropped or rebuilt when vertices move. The bounding box and vertex
 * normals are computed separately from the finished lists, so they have to be computed again after
 * later additions. Vertices and faces are allocated one by one and belong to the mesh until its
 * destructor runs.
 */
#include "engine/scene/Mesh.h"

#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/math/PositionHash.h"
#include "engine/render/ColourFormat.h"
#include "engine/render/Renderer.h"

Vertex::Vertex() : Vertex(0, 0, 0) {}

Vertex::Vertex(int x_, int y_, int z_)
    : x(x_), y(y_), z(z_), u(0.0), v(0.0), invZ(0.0), wx(0.0), wy(0.0), wz(0.0), cx(0.0), cy(0.0), cz(0.0),
      sx(0), sy(0), litR(0), litG(0), litB(0), index(-1), litColour(0), behind(0), used(0)
{
    const ColourFormat format = WorkingColourFormat();
    baseR = format.maxR / 2;
    baseG = format.maxG / 2;
    baseB = format.maxB / 2;
}

Face::Face() : Face(nullptr, nullptr, nullptr) {}

Face::Face(Vertex* a_, Vertex* b_, Vertex* c_)
    : a(a_), b(b_), c(c_), litR(0), litG(0), litB(0), u{0.0, 0.0, 0.0}, v{0.0, 0.0, 0.0}, texture(0),
      centre{0.0, 0.0, 0.0}, displacement{0.0, 0.0, 0.0}, velocity{0.0, 0.0, 0.0}
{
    const ColourFormat format = WorkingColourFormat();
    baseR = format.maxR / 2;
    baseG = format.maxG / 2;
    baseB = format.maxB / 2;
}

// The first vertex at each exact position, in an open-addressed table of the
// positions as they were filed. -0 is filed under 0; positions with a NaN are
// never filed, as they equal nothing.
struct Mesh::PositionIndex {
    struct Key {
        double x, y, z;
        bool operator==(const Key& other) const { return x == other.x && y == other.y && z == other.z; }
    };
    struct Slot {
        Key key;
        int vertex;  // -1: empty
    };

    // The slot count starts at 64 and only doubles, so it stays a power of two and Find can use
    // size - 1 as a mask.
    std::vector<Slot> slots = std::vector<Slot>(64, Slot{{0.0, 0.0, 0.0}, -1});
    int used = 0;
    int indexed = 0;  // vertices [0, indexed) are filed

    // Only a NaN differs from itself, which is what the first test looks for. Filed, such a key
    // would match no search and would take a fresh slot each time.
    static bool MakeKey(double x, double y, double z, Key* key)
    {
        if (x != x || y != y || z != z)
            return false;
        // Adding 0.0 turns -0 into +0 and leaves every other value alone.
        *key = {x + 0.0, y + 0.0, z + 0.0};
        return true;
    }

    static std::size_t Hash(const Key& key) { return HashPosition(key.x, key.y, key.z); }

    // The slot holding the key, or the empty slot where it would go.
    Slot& Find(const Key& key)
    {
        std::size_t mask = slots.size() - 1;
        // Linear probing ends because File keeps at least half of the slots empty. No key is ever
        // removed singly, so an empty slot proves the key is absent.
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask)
            if (slots[i].vertex < 0 || slots[i].key == key)
                return slots[i];
    }

    void File(const Key& key, int vertex)
    {
        Slot& slot = Find(key);
        if (slot.vertex >= 0)
            return;  // an earlier vertex holds this position
        slot = {key, vertex};
        // Growth comes when more than half is used: the 33rd key in 64 slots gives 66 > 64 and
        // doubles the table to 128. Keys must be placed anew since the mask has changed; used
        // stays the same. The reference slot is dead after the swap.
        if (++used * 2 > static_cast<int>(slots.size())) {
            std::vector<Slot> old(slots.size() * 2, Slot{{0.0, 0.0, 0.0}, -1});
            old.swap(slots);
            for (const Slot& moved : old)
                if (moved.vertex >= 0)
                    Find(moved.key) = moved;
        }
    }

    void CatchUp(Vertex* const* vertices, int count)
    {
        // Filing in rising index order makes the first vertex at a position the one that is found.
        // Vertices appended since the last search are picked up here, so the Add methods need not
        // touch the index.
        for (; indexed < count; ++indexed) {
            Key key;
            if (MakeKey(vertices[indexed]->x, vertices[indexed]->y, vertices[indexed]->z, &key))
                File(key, indexed);
        }
    }
};

Mesh::Mesh() { Construct("Not Specified", 0, 0, 0); }
Mesh::Mesh(const char* name_) { Construct(name_, 0, 0, 0); }
Mesh::Mesh(const char* name_, int x, int y, int z) { Construct(name_, x, y, z); }
Mesh::Mesh(int x, int y, int z) { Construct("Not Specified", x, y, z); }

// The common body of the constructors. Both arrays get their full capacity at once, so appending
// never moves them and needs only a count check.
void Mesh::Construct(const char* name_, int x, int y, int z)
{
    // Longer names are cut to the 255 characters the field holds.
    std::strncpy(name, name_ ? name_ : "", sizeof name - 1);
    // strncpy writes no terminator when the source fills all 255 characters it may copy.
    name[sizeof name - 1] = '\0';
    vertexCount = 0;
    faceCount = 0;
    faces = new Face*[MESH_MAX_FACES];
    vertices = new Vertex*[MESH_MAX_VERTICES];
    lookAtPoint = nullptr;
    lookAtMesh = nullptr;
    flags = MESH_POINTS;
    orientationMode = 0;
    orbitMode = 0;
    orbitPoint = nullptr;
    orbitMesh = nullptr;
    orbitAngles[0] = orbitAngles[1] = orbitAngles[2] = 0.0;
    lookAtLatched = 0;
    exploding = 0;
    gravity = 0;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    angles[0] = angles[1] = angles[2] = 0.0;
    hasMapping = 0;
    oneSided = 1;
    showBox = 0;
    additive = 0;
    enabled = 1;
    cameraRelative = 1;
    inView = 0;
    faceLimit = -1;
}

// Faces merely point at vertices, so each vertex is deleted once, from the vertex list. The facing
// and orbit targets belong to others and are left alone.
Mesh::~Mesh()
{
    for (int i = 0; i < faceCount; ++i)
        delete faces[i];
    for (int i = 0; i < vertexCount; ++i)
        delete vertices[i];
    delete[] faces;
    delete[] vertices;
    delete positionIndex;
}

// Needed whenever vertices are moved in bulk: FindVertexAt notices a moved vertex only when its
// old position is searched for, and a search for the new one would miss it. The next search builds
// a new index.
void Mesh::ForgetPositions()
{
    delete positionIndex;
    positionIndex = nullptr;
}

const char* Mesh::GetName() const { return name; }
int Mesh::GetVertexCount() const { return vertexCount; }
int Mesh::GetFaceCount() const { return faceCount; }

Vertex* Mesh::GetVertex(int i) const { return i >= 0 && i < vertexCount ? vertices[i] : nullptr; }
Face* Mesh::GetFace(int i) const { return i >= 0 && i < faceCount ? faces[i] : nullptr; }

void Mesh::SetFlags(unsigned flags_) { flags = flags_; }

Mesh* Mesh::AddFlags(unsigned flags_)
{
    flags |= flags_;
    return this;
}

// Reaches only the faces and vertices present now; those added later bring their own base colour.
void Mesh::SetColour(int r, int g, int b)
{
    for (int i = 0; i < faceCount; ++i) {
        faces[i]->baseR = r;
        faces[i]->baseG = g;
        faces[i]->baseB = b;
    }
    for (int i = 0; i < vertexCount; ++i) {
        vertices[i]->baseR = r;
        vertices[i]->baseG = g;
        vertices[i]->baseB = b;
    }
}

void Mesh::SetFaceTexture(int face, int texture)
{
    if (Face* f = GetFace(face))
        f->texture = texture;
}

void Mesh::SetAllTextures(int texture)
{
    for (int i = 0; i < faceCount; ++i)
        faces[i]->texture = texture;
}

void Mesh::FlipSides() { oneSided = -oneSided; }

void Mesh::LookAtPoint(const double* point)
{
    orientationMode = 1;
    lookAtPoint = point;
}

void Mesh::LookAtMesh(Mesh* mesh)
{
    orientationMode = 2;
    lookAtMesh = mesh;
}

// The target pointers stay set, but facing one again takes a new LookAtPoint or LookAtMesh call.
void Mesh::SetFree() { orientationMode = 0; }

void Mesh::CopyVertices(Vertex* out) const
{
    for (int i = 0; i < vertexCount; ++i)
        out[i] = *vertices[i];
}

Vertex* Mesh::FindVertex(const Vertex& v) const { return FindVertexAt(v.x, v.y, v.z); }

Vertex* Mesh::FindVertexAt(double x, double y, double z) const
{
    PositionIndex::Key key;
    if (!PositionIndex::MakeKey(x, y, z, &key))
        return nullptr;
    // The first pass may meet a vertex that has moved since it was filed. The second works on an
    // index just built from the current coordinates, so its answer is final.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!positionIndex)
            positionIndex = new PositionIndex;
        // Even this const search changes the index, so searches on one mesh must not run on
        // several threads at once.
        positionIndex->CatchUp(vertices, vertexCount);
        int found = positionIndex->Find(key).vertex;
        if (found < 0)
            return nullptr;
        Vertex* candidate = vertices[found];
        if (candidate->x == x && candidate->y == y && candidate->z == z)
            return candidate;
        // Moved since it was filed: file everything again from scratch.
        delete positionIndex;
        positionIndex = nullptr;
    }
    return nullptr;
}

Vertex* Mesh::AddVertexCopy(const Vertex& v)
{
    if (vertexCount >= MESH_MAX_VERTICES)
        return nullptr;
    Vertex* copy = new Vertex(v);
    // The copy brought along the index of its source, which may belong to another mesh or be -1.
    copy->index = vertexCount;
    vertices[vertexCount++] = copy;
    return copy;
}

Vertex* Mesh::AddSharedVertex(const Vertex& v)
{
    if (Vertex* found = FindVertex(v))
        return found;
    return AddVertexCopy(v);
}

Vertex* Mesh::AddVertex(double x, double y, double z)
{
    if (Vertex* found = FindVertexAt(x, y, z))
        return found;
    if (vertexCount >= MESH_MAX_VERTICES)
        return nullptr;
    // The position is assigned afterwards because the constructor with coordinates takes ints and
    // would cut 1.5 to 1.
    Vertex* vertex = new Vertex();
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    vertex->index = vertexCount;
    vertices[vertexCount++] = vertex;
    return vertex;
}

int Mesh::AddFaceFromVertices(const Vertex& a, const Vertex& b, const Vertex& c, const char* textureName,
                              Renderer* renderer)
{
    // Separate statements fix the order in which new vertices are appended; as call arguments
    // their order would be unspecified. Vertices added here stay in the mesh even if the face is
    // then refused.
    Vertex* va = AddSharedVertex(a);
    Vertex* vb = AddSharedVertex(b);
    Vertex* vc = AddSharedVertex(c);
    return AddFaceWithCorners(va, vb, vc, textureName, renderer);
}

int Mesh::AddFaceAtPositions(const double* a, const double* b, const double* c, const char* textureName,
                             Renderer* renderer)
{
    Vertex* va = AddVertex(a[0], a[1], a[2]);
    Vertex* vb = AddVertex(b[0], b[1], b[2]);
    Vertex* vc = AddVertex(c[0], c[1], c[2]);
    return AddFaceWithCorners(va, vb, vc, textureName, renderer);
}

int Mesh::AddFace(int ia, int ib, int ic, const char* textureName, Renderer* renderer)
{
    // An index outside the mesh names no vertex: the face is refused.
    return AddFaceWithCorners(GetVertex(ia), GetVertex(ib), GetVertex(ic), textureName, renderer);
}

int Mesh::AddFaceWithCorners(Vertex* a, Vertex* b, Vertex* c, const char* textureName, Renderer* renderer)
{
    // A null corner stands for a vertex refused by a full mesh or an index out of range, so
    // callers pass their results on unchecked.
    if (!a || !b || !c || faceCount >= MESH_MAX_FACES)
        return -1;
    if (a == b || b == c || a == c)
        return -1;

    // The order of the corners decides the side the normal points to: a = (1,0,0), b = (0,0,0), c
    // = (0,1,0) gives (0,0,1), and swapping a and c gives (0,0,-1).
    Vector3 ab(a->x - b->x, a->y - b->y, a->z - b->z);
    Vector3 cb(c->x - b->x, c->y - b->y, c->z - b->z);
    Vector3 normal = ab.Cross(cb);
    // Corners on one line span no area and give no direction. This also stops distinct vertices
    // that stand at the same position, which the pointer test lets through.
    if (normal.IsZero())
        return -1;
    normal.Normalize();

    Face* face = new Face(a, b, c);
    face->normal = normal;
    // Loading waits until the face is accepted, so a refused face loads no texture. Without a name
    // or a renderer the index stays 0.
    if (textureName && renderer)
        face->texture = renderer->LoadTexture(textureName);
    faces[faceCount] = face;
    return faceCount++;
}

void Mesh::Scale(double sx, double sy, double sz)
{
    ForgetPositions();
    auto scale = [&](Vertex& v) {
        v.x *= sx;
        v.y *= sy;
        v.z *= sz;
    };
    for (int i = 0; i < vertexCount; ++i)
        scale(*vertices[i]);
    // The box is scaled along with the vertices, so it need not be fitted again. A negative factor
    // swaps its sides, after which box[0] no longer holds the minimum on that axis.
    for (Vertex& corner : box)
        scale(corner);
}

void Mesh::Translate(int dx, int dy, int dz)
{
    ForgetPositions();
    auto move = [&](Vertex& v) {
        v.x += dx;
        v.y += dy;
        v.z += dz;
    };
    for (int i = 0; i < vertexCount; ++i)
        move(*vertices[i]);
    for (Vertex& corner : box)
        move(corner);
}

void Mesh::ComputeBoundingBox()
{
    // A mesh without vertices gets all eight corners at the origin.
    double minX = 0.0, minY = 0.0, minZ = 0.0, maxX = 0.0, maxY = 0.0, maxZ = 0.0;
    // Starting from a real vertex keeps the origin out of the box: for x values 5 and 9 the
    // minimum is 5, not 0.
    if (vertexCount > 0) {
        minX = maxX = vertices[0]->x;
        minY = maxY = vertices[0]->y;
        minZ = maxZ = vertices[0]->z;
    }
    for (int i = 1; i < vertexCount; ++i) {
        const Vertex& v = *vertices[i];
        if (v.x < minX) minX = v.x;
        if (v.x > maxX) maxX = v.x;
        if (v.y < minY) minY = v.y;
        if (v.y > maxY) maxY = v.y;
        if (v.z < minZ) minZ = v.z;
        if (v.z > maxZ) maxZ = v.z;
    }
    // Corners 0 to 3 go round the side at minZ and 4 to 7 repeat that order at maxZ, so corners i
    // and i + 4 differ only in z.
    const double corners[8][3] = {
        {minX, minY, minZ}, {minX, maxY, minZ}, {maxX, maxY, minZ}, {maxX, minY, minZ},
        {minX, minY, maxZ}, {minX, maxY, maxZ}, {maxX, maxY, maxZ}, {maxX, minY, maxZ},
    };
    for (int i = 0; i < 8; ++i) {
        box[i].x = corners[i][0];
        box[i].y = corners[i][1];
        box[i].z = corners[i][2];
    }
}

namespace {

// The array position of a corner; a vertex whose index field was changed from
// outside is found by searching.
int SlotOf(const Vertex* corner, Vertex* const* vertices, int count)
{
    // The index field counts only if it is in range and that slot really holds this corner; the
    // range is tested first to keep the array access valid.
    if (corner->index >= 0 && corner->index < count && vertices[corner->index] == corner)
        return corner->index;
    for (int i = 0; i < count; ++i)
        if (vertices[i] == corner)
            return i;
    return -1;
}

} // namespace

void Mesh::ComputeVertexNormals()
{
    // One pass over the faces adds each face normal to its three corners in
    // face order, the same sums a search per vertex would build.
    std::vector<Vector3> sums(vertexCount, Vector3(0.0, 0.0, 0.0));
    std::vector<int> counts(vertexCount, 0);
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = *faces[f];
        for (const Vertex* corner : {face.a, face.b, face.c}) {
            int slot = SlotOf(corner, vertices, vertexCount);
            // A corner that is not in this mesh's list has no sum to add to.
            if (slot < 0)
                continue;
            sums[slot].x += face.normal.x;
            sums[slot].y += face.normal.y;
            sums[slot].z += face.normal.z;
            ++counts[slot];
        }
    }
    for (int i = 0; i < vertexCount; ++i) {
        Vector3& normal = vertices[i]->normal;
        if (counts[i] == 0) {
            // A vertex that no face uses has no average; it points along +z.
            normal = Vector3();
            continue;
        }
        // Face normals have unit length, so a large face weighs no more than a small one. Normals
        // (1,0,0) and (0,1,0) average to (0.5,0.5,0), normalised to about (0.71,0.71,0). Opposite
        // normals cancel out, and the zero vector is then left as it is.
        normal.Set(sums[i].x / counts[i], sums[i].y / counts[i], sums[i].z / counts[i]);
        if (!normal.IsZero())
            normal.Normalize();
    }
}
