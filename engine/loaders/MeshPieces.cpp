#include "engine/loaders/MeshPieces.h"

#include <string>

#include "engine/math/PositionHash.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Mesh.h"
#include "engine/world/World.h"

namespace {

// "<name> <number>": where the name field would cut the number off, the name
// is shortened instead, so that pieces of a long name stay told apart.
std::string PieceName(const char* name, int number)
{
    const std::string suffix = " " + std::to_string(number);
    constexpr std::size_t FIELD = sizeof(Mesh::name) - 1;
    std::string base(name);
    if (base.size() + suffix.size() > FIELD)
        base.resize(FIELD - suffix.size());
    return base + suffix;
}

// A piece is drawn, placed and mapped as the mesh it continues.
void CopyLook(const Mesh& from, Mesh& to)
{
    to.flags = from.flags;
    for (int k = 0; k < 3; ++k) {
        to.position[k] = from.position[k];
        to.angles[k] = from.angles[k];
    }
    to.hasMapping = from.hasMapping;
    to.oneSided = from.oneSided;
}

} // namespace

void GiveReadMeshToWorld(World& world, const ReadMesh& made, ModelReading* reading)
{
    const int at = world.meshCount;
    GiveMeshToWorld(world, made.first);
    if (reading && world.meshCount > at)
        reading->meshes.push_back({at, made.fileVertices, made.fileFaces, made.cut});
    for (Mesh* piece : made.pieces) {
        const int before = world.meshCount;
        GiveMeshToWorld(world, piece);
        if (reading && world.meshCount > before)
            ++reading->extraPieces;
    }
}

// The same mixing as Mesh's own position index.
std::size_t MeshPieces::PositionHash::operator()(const PositionKey& key) const
{
    return HashPosition(key.x, key.y, key.z);
}

MeshPieces::MeshPieces(Mesh* first, MeshOverflow overflow) : first_(first), overflow_(overflow) {}

int MeshPieces::AddVertex(double x, double y, double z)
{
    ++fileVertices_;
    if (Vertex* vertex = first_->AddVertex(x, y, z))
        return vertex->index;
    if (overflow_ == MeshOverflow::Cut) {
        cut_ = true;
        return -1;
    }
    return Keep(x, y, z);
}

int MeshPieces::AddVertexPastFirst(double x, double y, double z)
{
    ++fileVertices_;
    if (overflow_ == MeshOverflow::Cut) {
        cut_ = true;
        return -1;
    }
    return Keep(x, y, z);
}

// Kept vertices share positions among themselves as a mesh's do: -0 is 0,
// and a position with a NaN shares with nothing.
int MeshPieces::Keep(double x, double y, double z)
{
    const int corner = MESH_MAX_VERTICES + static_cast<int>(kept_.size());
    if (x == x && y == y && z == z) {
        auto [at, added] = keptAt_.try_emplace(PositionKey{x + 0.0, y + 0.0, z + 0.0}, corner);
        if (!added)
            return at->second;
    }
    kept_.push_back({x, y, z});
    return corner;
}

MeshPieces::Point MeshPieces::PositionOf(int corner) const
{
    if (corner < MESH_MAX_VERTICES) {
        const Vertex* vertex = first_->GetVertex(corner);
        return {vertex->x, vertex->y, vertex->z};
    }
    const KeptVertex& kept = kept_[static_cast<std::size_t>(corner - MESH_MAX_VERTICES)];
    return {kept.x, kept.y, kept.z};
}

bool MeshPieces::Exists(int corner) const
{
    if (corner < 0)
        return false;
    if (corner < MESH_MAX_VERTICES)
        return first_->GetVertex(corner) != nullptr;
    return static_cast<std::size_t>(corner - MESH_MAX_VERTICES) < kept_.size();
}

void MeshPieces::MappingOf(int corner, double* u, double* v) const
{
    if (corner < MESH_MAX_VERTICES) {
        const Vertex* vertex = first_->GetVertex(corner);
        *u = vertex->u;
        *v = vertex->v;
        return;
    }
    const KeptVertex& kept = kept_[static_cast<std::size_t>(corner - MESH_MAX_VERTICES)];
    *u = kept.u;
    *v = kept.v;
}

void MeshPieces::SetVertexMapping(int corner, double u, double v)
{
    if (!Exists(corner))
        return;
    if (corner < MESH_MAX_VERTICES) {
        Vertex* vertex = first_->GetVertex(corner);
        vertex->u = u;
        vertex->v = v;
        return;
    }
    KeptVertex& kept = kept_[static_cast<std::size_t>(corner - MESH_MAX_VERTICES)];
    kept.u = u;
    kept.v = v;
}

// The test Mesh::AddFace makes, on the corners' positions: a face it would
// refuse in any piece is never kept, so no piece gets vertices for nothing.
bool MeshPieces::Degenerate(int a, int b, int c) const
{
    if (a == b || b == c || a == c)
        return true;
    const Point pa = PositionOf(a);
    const Point pb = PositionOf(b);
    const Point pc = PositionOf(c);
    Vector3 ab(pa.x - pb.x, pa.y - pb.y, pa.z - pb.z);
    Vector3 cb(pc.x - pb.x, pc.y - pb.y, pc.z - pb.z);
    return ab.Cross(cb).IsZero();
}

int MeshPieces::AddFace(int a, int b, int c, const char* textureName, Renderer* renderer)
{
    ++fileFaces_;
    if (a < 0 || b < 0 || c < 0)
        return -1;
    const bool inFirst = a < MESH_MAX_VERTICES && b < MESH_MAX_VERTICES && c < MESH_MAX_VERTICES;
    if (inFirst && first_->GetFaceCount() < MESH_MAX_FACES)
        return first_->AddFace(a, b, c, textureName, renderer);
    if (!Exists(a) || !Exists(b) || !Exists(c) || Degenerate(a, b, c))
        return -1;
    if (overflow_ == MeshOverflow::Cut) {
        cut_ = true;
        return -1;
    }
    KeptFace face;
    face.corner[0] = a;
    face.corner[1] = b;
    face.corner[2] = c;
    if (textureName) {
        face.textureName = textureName;
        face.named = true;
    }
    face.renderer = renderer;
    keptFaces_.push_back(std::move(face));
    return -2 - static_cast<int>(keptFaces_.size() - 1);
}

MeshPieces::KeptFace* MeshPieces::KeptFaceOf(int face)
{
    if (face > -2)
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(-2 - static_cast<long long>(face));
    return index < keptFaces_.size() ? &keptFaces_[index] : nullptr;
}

void MeshPieces::TakeCornerMapping(int face)
{
    if (Face* added = first_->GetFace(face)) {
        const Vertex* corners[3] = {added->a, added->b, added->c};
        for (int k = 0; k < 3; ++k) {
            added->u[k] = corners[k]->u;
            added->v[k] = corners[k]->v;
        }
    } else if (KeptFace* kept = KeptFaceOf(face)) {
        for (int k = 0; k < 3; ++k)
            MappingOf(kept->corner[k], &kept->u[k], &kept->v[k]);
    }
}

void MeshPieces::SetFaceMapping(int face, int k, double u, double v)
{
    if (k < 0 || k > 2)
        return;
    if (Face* added = first_->GetFace(face)) {
        added->u[k] = u;
        added->v[k] = v;
    } else if (KeptFace* kept = KeptFaceOf(face)) {
        kept->u[k] = u;
        kept->v[k] = v;
    }
}

void MeshPieces::SetFaceTexture(int face, int texture)
{
    if (face >= 0) {
        first_->SetFaceTexture(face, texture);
    } else if (KeptFace* kept = KeptFaceOf(face)) {
        kept->texture = texture;
        kept->textured = true;
    }
}

// The kept faces fill pieces in file order, each piece taking copies of the
// vertices its faces use (the first mesh's among them) until it is full; kept
// vertices no face used follow where no mesh has their position yet, so that
// drawn as points the model is whole.
// Every step is a table look-up: reading stays linear in the file.
ReadMesh MeshPieces::Finish()
{
    ReadMesh made;
    made.first = first_;
    made.fileVertices = fileVertices_;
    made.fileFaces = fileFaces_;
    made.cut = cut_;
    if (keptFaces_.empty() && kept_.empty())
        return made;

    // For each corner, the number of the last piece it was placed in (0: none
    // yet) and its vertex index there.
    const std::size_t corners = static_cast<std::size_t>(MESH_MAX_VERTICES) + kept_.size();
    std::vector<int> pieceOf(corners, 0);
    std::vector<int> indexIn(corners, -1);
    Mesh* piece = nullptr;
    int number = 1;
    auto startPiece = [&] {
        ++number;
        piece = new Mesh(PieceName(first_->name, number).c_str());
        CopyLook(*first_, *piece);
        made.pieces.push_back(piece);
    };
    auto place = [&](int corner) {
        const std::size_t at = static_cast<std::size_t>(corner);
        if (pieceOf[at] == number)
            return indexIn[at];
        const Point p = PositionOf(corner);
        const int before = piece->GetVertexCount();
        Vertex* vertex = piece->AddVertex(p.x, p.y, p.z);
        if (!vertex)
            return -1;
        if (piece->GetVertexCount() > before) {
            MappingOf(corner, &vertex->u, &vertex->v);
            if (corner < MESH_MAX_VERTICES) {
                const Vertex* source = first_->GetVertex(corner);
                vertex->baseR = source->baseR;
                vertex->baseG = source->baseG;
                vertex->baseB = source->baseB;
            }
        }
        pieceOf[at] = number;
        indexIn[at] = vertex->index;
        return vertex->index;
    };

    for (const KeptFace& face : keptFaces_) {
        int missing = 0;
        for (int corner : face.corner)
            if (pieceOf[static_cast<std::size_t>(corner)] != number)
                ++missing;
        if (!piece || piece->GetVertexCount() + missing > MESH_MAX_VERTICES ||
            piece->GetFaceCount() >= MESH_MAX_FACES)
            startPiece();
        const int a = place(face.corner[0]);
        const int b = place(face.corner[1]);
        const int c = place(face.corner[2]);
        const int added = piece->AddFace(a, b, c, face.named ? face.textureName.c_str() : nullptr, face.renderer);
        if (Face* f = piece->GetFace(added)) {
            for (int k = 0; k < 3; ++k) {
                f->u[k] = face.u[k];
                f->v[k] = face.v[k];
            }
            if (face.textured)
                f->texture = face.texture;
        }
    }
    for (std::size_t k = 0; k < kept_.size(); ++k) {
        const int corner = MESH_MAX_VERTICES + static_cast<int>(k);
        if (pieceOf[static_cast<std::size_t>(corner)] != 0)
            continue;
        // A 3DS number past the reader's table may stand where the first mesh has a vertex already.
        if (first_->FindVertexAt(kept_[k].x, kept_[k].y, kept_[k].z))
            continue;
        if (!piece || piece->GetVertexCount() >= MESH_MAX_VERTICES)
            startPiece();
        place(corner);
    }
    return made;
}
