#pragma once
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"

class Renderer;
struct Camera;
struct LightSet;

// The mesh flag word. Other bits have no meaning.
constexpr unsigned MESH_POINTS = 0x1;
constexpr unsigned MESH_WIREFRAME = 0x10;
constexpr unsigned MESH_SOLID = 0x100;
constexpr unsigned MESH_TEXTURED = 0x1000;
constexpr unsigned MESH_FLAT_LIGHTING = 0x10000;
constexpr unsigned MESH_SMOOTH_LIGHTING = 0x100000;
constexpr unsigned MESH_BACKFACE_CULL = 0x1000000;

// Fixed capacities of one mesh; building past them is refused.
constexpr int MESH_MAX_VERTICES = 10000;
constexpr int MESH_MAX_FACES = 10000;

// One corner of a mesh, with everything the pipeline computes for it each frame.
// A new vertex takes half of each colour maximum of the working colour format
// as it stands at construction.
struct Vertex {
    double x, y, z;        // local position
    double u, v;           // texture coordinates
    double invZ;           // 1 / |camera depth|, set by projection
    double wx, wy, wz;     // world position
    double cx, cy, cz;     // camera-space position; cz grows away from the viewer
    int sx, sy;            // screen position relative to the centre, y down
    int baseR, baseG, baseB;
    int litR, litG, litB;
    int index;             // position in the owning mesh, -1 outside one
    Vector3 normal;
    Vector3 worldNormal;
    Vector3 cameraNormal;
    unsigned litColour;    // packed lit colour
    int behind;            // 1 when the depth was negative at the last projection
    int used;              // mark while unsharing corners for an explosion

    Vertex();
    Vertex(int x, int y, int z);
};

// A triangle of a mesh.
struct Face {
    Vertex* a;
    Vertex* b;
    Vertex* c;
    int baseR, baseG, baseB;
    int litR, litG, litB;
    double u[3], v[3];     // texture coordinates of corners a, b, c
    Vector3 normal;
    Vector3 worldNormal;
    Vector3 cameraNormal;
    int texture;           // renderer texture index
    double centre[3];      // explosion state
    double displacement[3];
    double velocity[3];

    Face();
    Face(Vertex* a, Vertex* b, Vertex* c);
};

// One 3-D object: vertices, triangles, flags, placement, bounding box and the
// per-frame state of the pipeline. The mesh owns its vertices and faces.
class Mesh {
public:
    char name[256];
    int vertexCount;
    int faceCount;
    Face** faces;               // capacity MESH_MAX_FACES
    Vertex** vertices;          // capacity MESH_MAX_VERTICES
    const double* lookAtPoint;
    Mesh* lookAtMesh;
    unsigned flags;
    int orientationMode;        // 0 angles, 1 lookAtPoint, 2 lookAtMesh
    Matrix rotation;            // row i: world direction of local axis i
    Matrix view;                // camera rotation for this mesh, transposed
    int orbitMode;              // 0 none, 1 around orbitPoint, 2 around orbitMesh
    const double* orbitPoint;
    Mesh* orbitMesh;
    double orbitAngles[3];
    int lookAtLatched;
    int exploding;
    int gravity;
    double position[3];
    double angles[3];
    int hasMapping;
    int oneSided;               // +1 or -1
    int showBox;
    Vertex box[8];
    int additive;
    int enabled;
    int cameraRelative;
    int inView;
    int faceLimit;              // -1: all faces

    Mesh();
    explicit Mesh(const char* name);
    Mesh(const char* name, int x, int y, int z);
    Mesh(int x, int y, int z);
    ~Mesh();
    // A mesh owns raw records: it is never copied.
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Reading and simple setting.
    const char* GetName() const;
    int GetVertexCount() const;
    int GetFaceCount() const;
    Vertex* GetVertex(int i) const;
    Face* GetFace(int i) const;
    void SetFlags(unsigned flags);
    Mesh* AddFlags(unsigned flags);
    void SetColour(int r, int g, int b);
    void SetFaceTexture(int face, int texture);
    void SetAllTextures(int texture);
    void FlipSides();
    void LookAtPoint(const double* point);
    void LookAtMesh(Mesh* mesh);
    void SetFree();
    void CopyVertices(Vertex* out) const;

    // Building. A refused vertex (mesh full) is null, a refused face -1.
    // The searches give the first vertex at exactly the position (-0 equals 0,
    // NaN equals nothing) through an index on positions, so that building a
    // mesh stays linear; Scale and Translate drop the index, and a position
    // found changed since it was indexed rebuilds it.
    Vertex* FindVertex(const Vertex& v) const;
    Vertex* FindVertexAt(double x, double y, double z) const;
    Vertex* AddVertexCopy(const Vertex& v);
    Vertex* AddSharedVertex(const Vertex& v);
    Vertex* AddVertex(double x, double y, double z);
    int AddFaceFromVertices(const Vertex& a, const Vertex& b, const Vertex& c, const char* textureName,
                            Renderer* renderer);
    int AddFaceAtPositions(const double* a, const double* b, const double* c, const char* textureName,
                           Renderer* renderer);
    int AddFace(int ia, int ib, int ic, const char* textureName, Renderer* renderer);

    // Geometry.
    void Scale(double sx, double sy, double sz);
    void Translate(int dx, int dy, int dz);
    void ComputeBoundingBox();
    void ComputeVertexNormals();

    // Motion effects.
    void OrbitAroundPoint(const double* centre, double ax, double ay, double az);
    void OrbitAroundMesh(Mesh* mesh, double ax, double ay, double az);
    void ApplyOrbit();
    void SetGravity(int g);
    void PrepareExplosion(double speed, int gravity, int randomize);
    void Explode(double spin);
    void ApplyExplosion();

    // One frame.
    void Render(Renderer* renderer, Camera* camera, LightSet* lights);
    void BuildRotation();
    void PrepareView(Camera* camera);
    bool IsInView(Renderer* renderer);
    // The frame's transforms: the explosion's step, the faces' normals for
    // flat lighting, the lights placed in this mesh's view, then every vertex
    // placed in the world and before the camera, projected and lit (on two
    // threads for a big mesh).
    void TransformAndProject(Camera* camera, LightSet* lights);
    void PlaceLights(Camera* camera, LightSet* lights);
    // The vertex steps for vertices first to end - 1.
    void TransformVertices(int first, int end, Camera* camera, const LightSet* lights);
    void DrawBox(Renderer* renderer);
    void Submit(Renderer* renderer, LightSet* lights);

private:
    struct PositionIndex;
    mutable PositionIndex* positionIndex = nullptr;  // built on the first search

    void Construct(const char* name, int x, int y, int z);
    void ForgetPositions();
    int AddFaceWithCorners(Vertex* a, Vertex* b, Vertex* c, const char* textureName, Renderer* renderer);
};
