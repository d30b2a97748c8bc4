#pragma once
/// @file
/// MeshPieces, the building of one mesh of a model file that may hold more
/// than a Mesh can.
///
/// The readers fill the mesh the file names through it. What fits goes into
/// that mesh exactly as it always did, so a reading that cuts and the first
/// mesh of a reading that goes on are the same mesh. What does not fit is
/// dropped (MeshOverflow::Cut) or kept aside (MeshOverflow::Continue) and
/// becomes further meshes "<name> 2", "<name> 3"... once the file's mesh has
/// been read.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/loaders/ModelReaders.h"

class Mesh;
class Renderer;

/// A file's mesh as read: the mesh it names, the further pieces made of what
/// that mesh could not hold, and what the file gave for it.
struct ReadMesh {
    Mesh* first = nullptr;      ///< the mesh the file names
    std::vector<Mesh*> pieces;  ///< "<name> 2", "<name> 3"... in order (Continue only)
    int fileVertices = 0;       ///< vertex records the file gave
    int fileFaces = 0;          ///< face records the file gave
    bool cut = false;           ///< vertices or faces were dropped for lack of room
};

/// Hands a file's mesh and then its further pieces to the world (meshes it has
/// no room for are destroyed), telling `reading`, when given, what it took.
void GiveReadMeshToWorld(World& world, const ReadMesh& made, ModelReading* reading);

/// Fills one mesh of a file and keeps what does not fit it.
///
/// Corners: a number below MESH_MAX_VERTICES is the vertex of that index in the
/// first mesh; a higher one a vertex kept for the further pieces; -1 none.
/// Faces: a number from 0 is the face of that index in the first mesh; -2 and
/// below a face kept for the further pieces; -1 none.
class MeshPieces {
public:
    /// Building into `first`, which the caller gets back from Finish.
    MeshPieces(Mesh* first, MeshOverflow overflow);

    /// The mesh the file names.
    Mesh* First() const { return first_; }

    /// A vertex record of the file: the corner at (x, y, z), shared with any
    /// earlier one at exactly that position as Mesh::AddVertex shares them;
    /// -1 when the first mesh is full and the reading cuts.
    int AddVertex(double x, double y, double z);
    /// A vertex record that never goes into the first mesh, whatever room it
    /// has (a reader's table of vertex numbers ends before it); -1 when cutting.
    int AddVertexPastFirst(double x, double y, double z);
    /// Texture coordinates of a corner.
    void SetVertexMapping(int corner, double u, double v);

    /// A face record of the file on three corners, with the texture its name
    /// loads when both a name and a renderer are given (as Mesh::AddFace). -1
    /// when a corner is missing, the face is degenerate (the first mesh would
    /// refuse it) or it does not fit and the reading cuts.
    int AddFace(int a, int b, int c, const char* textureName, Renderer* renderer);
    /// The face takes its corners' texture coordinates as they stand now.
    void TakeCornerMapping(int face);
    /// Sets corner k's (0 to 2) texture coordinates of the face.
    void SetFaceMapping(int face, int k, double u, double v);
    /// Sets the face's texture index.
    void SetFaceTexture(int face, int texture);

    /// Makes the further pieces of what the first mesh could not hold and gives
    /// everything back; the builder is not used again.
    ReadMesh Finish();

private:
    struct KeptVertex {
        double x, y, z;
        double u = 0.0, v = 0.0;
    };
    struct KeptFace {
        int corner[3];
        double u[3] = {0.0, 0.0, 0.0};
        double v[3] = {0.0, 0.0, 0.0};
        std::string textureName;
        bool named = false;
        Renderer* renderer = nullptr;
        int texture = 0;
        bool textured = false;
    };
    struct PositionKey {
        double x, y, z;
        bool operator==(const PositionKey& other) const { return x == other.x && y == other.y && z == other.z; }
    };
    struct PositionHash {
        std::size_t operator()(const PositionKey& key) const;
    };

    struct Point {
        double x, y, z;
    };

    int Keep(double x, double y, double z);
    Point PositionOf(int corner) const;
    bool Exists(int corner) const;
    void MappingOf(int corner, double* u, double* v) const;
    bool Degenerate(int a, int b, int c) const;
    KeptFace* KeptFaceOf(int face);

    Mesh* first_;
    MeshOverflow overflow_;
    int fileVertices_ = 0;
    int fileFaces_ = 0;
    bool cut_ = false;
    std::vector<KeptVertex> kept_;
    std::unordered_map<PositionKey, int, PositionHash> keptAt_;  // first kept vertex at each position
    std::vector<KeptFace> keptFaces_;
};
