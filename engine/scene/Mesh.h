#pragma once
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"

/// @file
/// Mesh, the engine's 3-D object, with its Vertex and Face records and its flag bits.

class Renderer;
struct Camera;
struct LightSet;

// The mesh flag word. Other bits have no meaning.
/// Draw the vertices as points.
constexpr unsigned MESH_POINTS = 0x1;
/// Draw the faces' edges.
constexpr unsigned MESH_WIREFRAME = 0x10;
/// Fill the faces with colour.
constexpr unsigned MESH_SOLID = 0x100;
/// Fill the faces with their textures; only a mesh with mapping, and only without MESH_SOLID.
constexpr unsigned MESH_TEXTURED = 0x1000;
/// Light each face as a whole by its normal; wins over MESH_SMOOTH_LIGHTING.
constexpr unsigned MESH_FLAT_LIGHTING = 0x10000;
/// Light each vertex by its normal and shade the faces between their corners.
constexpr unsigned MESH_SMOOTH_LIGHTING = 0x100000;
/// Leave out the faces turned away from the viewer.
constexpr unsigned MESH_BACKFACE_CULL = 0x1000000;

// Fixed capacities of one mesh; building past them is refused.
constexpr int MESH_MAX_VERTICES = 10000;  ///< vertices one mesh can hold
constexpr int MESH_MAX_FACES = 10000;     ///< faces one mesh can hold

/// One corner of a mesh, with everything the pipeline computes for it each frame.
/// A new vertex takes half of each colour maximum of the working colour format
/// as it stands at construction.
struct Vertex {
    /// Local position.
    ///@{
    double x, y, z;
    ///@}
    /// Texture coordinates.
    ///@{
    double u, v;
    ///@}
    double invZ;           ///< 1 / |camera depth|, set by projection
    /// World position.
    ///@{
    double wx, wy, wz;
    ///@}
    /// Camera-space position; cz grows away from the viewer.
    ///@{
    double cx, cy, cz;
    ///@}
    /// Screen position relative to the centre, y down.
    ///@{
    int sx, sy;
    ///@}
    /// Base colour, each component from 0 to its maximum in the working colour format.
    ///@{
    int baseR, baseG, baseB;
    ///@}
    /// Colour after lighting, set with the vertex's lighting each frame.
    ///@{
    int litR, litG, litB;
    ///@}
    int index;             ///< position in the owning mesh, -1 outside one
    Vector3 normal;        ///< unit normal in local coordinates: the mean of its faces' normals
    Vector3 worldNormal;   ///< normal turned into world directions (smooth lighting)
    Vector3 cameraNormal;  ///< normal in camera space, which the lighting reads (smooth lighting)
    unsigned litColour;    ///< packed lit colour
    int behind;            ///< 1 when the depth was negative at the last projection
    int used;              ///< mark while unsharing corners for an explosion

    /// A vertex at the local origin.
    Vertex();
    /// A vertex at local (x, y, z), with texture coordinates 0 and in no mesh.
    Vertex(int x, int y, int z);
};

/// A triangle of a mesh.
struct Face {
    /// The corners, vertices of the owning mesh; the normal is (a − b) × (c − b).
    ///@{
    Vertex* a;
    Vertex* b;
    Vertex* c;
    ///@}
    /// Base colour, each component from 0 to its maximum in the working colour format.
    ///@{
    int baseR, baseG, baseB;
    ///@}
    /// Colour after flat lighting, set when the face is lit.
    ///@{
    int litR, litG, litB;
    ///@}
    /// Texture coordinates of corners a, b, c.
    ///@{
    double u[3], v[3];
    ///@}
    Vector3 normal;        ///< unit normal in local coordinates, set when the face is added
    Vector3 worldNormal;   ///< normal turned into world directions (flat lighting)
    Vector3 cameraNormal;  ///< normal in camera space, which the lighting and the facing test read
    int texture;           ///< renderer texture index
    /// Explosion state: the face's centre in local coordinates, its offset
    /// from the mesh's position, and the change of that offset per frame.
    ///@{
    double centre[3];
    double displacement[3];
    double velocity[3];
    ///@}

    /// A face without corners.
    Face();
    /// A face on these corners; the mesh that adds it sets its normal.
    Face(Vertex* a, Vertex* b, Vertex* c);
};

/// One 3-D object: vertices, triangles, flags, placement, bounding box and the
/// per-frame state of the pipeline. The mesh owns its vertices and faces.
class Mesh {
public:
    /// Name, at most 255 characters; "Not Specified" when none was given.
    char name[256];
    /// Vertices in use in `vertices`.
    int vertexCount;
    /// Faces in use in `faces`.
    int faceCount;
    Face** faces;               ///< the faces, owned by the mesh; capacity MESH_MAX_FACES
    Vertex** vertices;          ///< the vertices, owned by the mesh; capacity MESH_MAX_VERTICES
    /// The point faced in orientation mode 1: three doubles of the caller's, read every frame.
    const double* lookAtPoint;
    /// The mesh whose position is faced in orientation mode 2.
    Mesh* lookAtMesh;
    /// The flag word (MESH_ bits): what is drawn and how it is lit. A new mesh has MESH_POINTS.
    unsigned flags;
    int orientationMode;        ///< 0 angles, 1 lookAtPoint, 2 lookAtMesh
    Matrix rotation;            ///< row i: world direction of local axis i
    Matrix view;                ///< camera rotation for this mesh, transposed
    /// 0 none, 1 around orbitPoint, 2 around orbitMesh; back to 0 once the step is taken.
    int orbitMode;
    /// The centre of an orbit in mode 1: three doubles of the caller's.
    const double* orbitPoint;
    /// The mesh whose position is the centre of an orbit in mode 2.
    Mesh* orbitMesh;
    /// The orbit's turn about its centre, in radians about x, y and z.
    double orbitAngles[3];
    /// 1 once facing has used its regular basis, which it then keeps even for a
    /// target at the mesh's own x (which otherwise points local y at it).
    int lookAtLatched;
    /// 1 once Explode has started the explosion: the faces then fly apart every frame.
    int exploding;
    /// Taken from each exploding face's y velocity every frame.
    int gravity;
    /// World position of the local origin.
    double position[3];
    /// Turns about x, y and z in radians, as Matrix::SetRotation takes them; used in orientation mode 0.
    double angles[3];
    /// 1 when the faces carry texture coordinates: only then does MESH_TEXTURED draw them.
    int hasMapping;
    /// Facing sign, +1 or -1: with -1 the back-face test turns round and a light
    /// behind a face lights it as well. FlipSides negates it, and every frame
    /// multiplies it by the camera's flipSign.
    int oneSided;
    /// 1 draws the bounding box's edges every frame the mesh is in view.
    int showBox;
    /// Corners of the bounding box in local coordinates, carried through the
    /// view each frame for the visibility test.
    Vertex box[8];
    /// 1 while the mesh is in its world's additive list: the main pass then
    /// leaves its faces to the additive phase.
    int additive;
    /// 0 leaves the mesh out of every frame.
    int enabled;
    /// 1 (the default): the mesh is seen from the camera. 0: its world
    /// coordinates are taken as camera-space ones, so the camera does not move it on the screen.
    int cameraRelative;
    /// 1 when the last visibility test found the box in view.
    int inView;
    /// Faces drawn, from the start of the list; -1 (or more than faceCount): all of them.
    int faceLimit;

    /// An empty mesh named "Not Specified" at the origin.
    Mesh();
    /// An empty mesh of this name at the origin.
    explicit Mesh(const char* name);
    /// An empty mesh of this name at (x, y, z).
    Mesh(const char* name, int x, int y, int z);
    /// An empty mesh named "Not Specified" at (x, y, z).
    Mesh(int x, int y, int z);
    /// Deletes the mesh's vertices and faces.
    ~Mesh();
    /// A mesh owns raw records: it is never copied.
    ///@{
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ///@}

    // Reading and simple setting.
    /// The name, at most 255 characters.
    const char* GetName() const;
    /// Vertices in the mesh, at most MESH_MAX_VERTICES.
    int GetVertexCount() const;
    /// Faces in the mesh, at most MESH_MAX_FACES.
    int GetFaceCount() const;
    /// Vertex `i`, or null outside 0 to vertexCount - 1.
    Vertex* GetVertex(int i) const;
    /// Face `i`, or null outside 0 to faceCount - 1.
    Face* GetFace(int i) const;
    /// Replaces the flag word.
    void SetFlags(unsigned flags);
    /// Sets more MESH_ bits, keeping the others; the mesh itself for chained calls.
    Mesh* AddFlags(unsigned flags);
    /// The base colour of every face and vertex.
    void SetColour(int r, int g, int b);
    /// The texture index (from Renderer::LoadTexture) of face number `face`; no such face: nothing.
    void SetFaceTexture(int face, int texture);
    /// The same texture index for every face.
    void SetAllTextures(int texture);
    /// Negates oneSided: the faces' other side counts as their front.
    void FlipSides();
    /// Turns the mesh every frame so that its local z axis points at `point`, three doubles the caller owns.
    void LookAtPoint(const double* point);
    /// Turns the mesh every frame so that its local z axis points at `mesh`'s position.
    void LookAtMesh(Mesh* mesh);
    /// Back to turning by `angles`.
    void SetFree();
    /// Copies every vertex into `out`, which holds GetVertexCount() of them.
    void CopyVertices(Vertex* out) const;

    // Building. A refused vertex (mesh full) is null, a refused face -1.
    // The searches give the first vertex at exactly the position (-0 equals 0,
    // NaN equals nothing) through an index on positions, so that building a
    // mesh stays linear; Scale and Translate drop the index, and a position
    // found changed since it was indexed rebuilds it.
    /// The first vertex at exactly v's position, or null.
    Vertex* FindVertex(const Vertex& v) const;
    /// The first vertex at exactly (x, y, z), or null (always for a NaN).
    Vertex* FindVertexAt(double x, double y, double z) const;
    /// Appends a copy of `v` even where a vertex already stands; null when the mesh is full.
    Vertex* AddVertexCopy(const Vertex& v);
    /// The vertex at v's position, or else a copy of `v` appended; null when
    /// none is there and the mesh is full.
    Vertex* AddSharedVertex(const Vertex& v);
    /// The vertex at (x, y, z), or else a new one there; null when none is there and the mesh is full.
    Vertex* AddVertex(double x, double y, double z);
    /// Adds a face on the vertices at the positions of a, b and c (copies of
    /// them where none stands) and gives its index. It is refused (-1) when the
    /// mesh is full, two corners are one vertex or the three lie on a line.
    /// With both `textureName` and `renderer` the texture is loaded for it.
    int AddFaceFromVertices(const Vertex& a, const Vertex& b, const Vertex& c, const char* textureName,
                            Renderer* renderer);
    /// The same for corners given as positions, three doubles each, found or added with AddVertex.
    int AddFaceAtPositions(const double* a, const double* b, const double* c, const char* textureName,
                           Renderer* renderer);
    /// The same on the vertices numbered ia, ib and ic; an index outside the mesh refuses the face.
    int AddFace(int ia, int ib, int ic, const char* textureName, Renderer* renderer);

    // Geometry.
    /// Multiplies every local coordinate, the bounding box's included, by
    /// (sx, sy, sz); normals stay as they are.
    void Scale(double sx, double sy, double sz);
    /// Moves every vertex and the bounding box by (dx, dy, dz) in local coordinates.
    void Translate(int dx, int dy, int dz);
    /// Fits `box` around the vertices (all corners at the origin without vertices); World::AddMesh calls it.
    void ComputeBoundingBox();
    /// Each vertex normal becomes the normalised mean of its faces' normals (+z
    /// for a vertex no face uses); World::AddMesh calls it.
    void ComputeVertexNormals();

    // Motion effects.
    /// At the next frame, turns the mesh's position about `centre` (three
    /// doubles of the caller's) by the angles, in radians; one step per call.
    void OrbitAroundPoint(const double* centre, double ax, double ay, double az);
    /// The same about `mesh`'s position.
    void OrbitAroundMesh(Mesh* mesh, double ax, double ay, double az);
    /// Takes the pending orbit step and clears it; Render calls it.
    void ApplyOrbit();
    /// Sets `gravity`, the pull on the pieces of an explosion.
    void SetGravity(int g);
    /// Readies an explosion: every face gets corners of its own and a velocity
    /// of `speed` along its normal, or with `randomize` non-zero a random part of
    /// it on each axis, in the normal's direction. Call it once before Explode.
    void PrepareExplosion(double speed, int gravity, int randomize);
    /// Starts the explosion at its first call (free orientation, back-face
    /// culling off) and turns the mesh by `spin` radians about x; call it every frame.
    void Explode(double spin);
    /// One frame of the explosion: places every face's corners in the world about
    /// its moving centre, then slows the face (velocity × 0.95) and lets gravity pull it.
    void ApplyExplosion();

    // One frame.
    /// Draws the mesh for the frame: view, orbit step, visibility test,
    /// transforms and lighting, the box, then the faces unless the mesh is
    /// additive. A disabled mesh does nothing.
    void Render(Renderer* renderer, Camera* camera, LightSet* lights);
    /// Builds `rotation` from `angles` or, in the facing modes, towards the
    /// target (the identity for a target at the mesh's own position).
    void BuildRotation();
    /// Builds the rotation and this mesh's `view` from the camera, carries the
    /// bounding box through them to the screen, and applies the camera's flip sign to oneSided.
    void PrepareView(Camera* camera);
    /// Whether the projected box overlaps the renderer's view bounds on the
    /// screen and in depth; also stored in `inView`. A box with a non-finite coordinate is never in view.
    bool IsInView(Renderer* renderer);
    /// The frame's transforms: the explosion's step, the faces' normals for
    /// flat lighting, the lights placed in this mesh's view, then every vertex
    /// placed in the world and before the camera, projected and lit (on two
    /// threads for a big mesh).
    void TransformAndProject(Camera* camera, LightSet* lights);
    /// Gives each omni light its direction for shading and places every halo in this mesh's camera space.
    void PlaceLights(Camera* camera, LightSet* lights);
    /// The vertex steps for vertices first to end - 1.
    void TransformVertices(int first, int end, Camera* camera, const LightSet* lights);
    /// Draws the bounding box's twelve edges in white.
    void DrawBox(Renderer* renderer);
    /// Hands the mesh to the renderer as the flags say: points, edges, then
    /// filled or else textured faces, up to faceLimit of them.
    void Submit(Renderer* renderer, LightSet* lights);

private:
    struct PositionIndex;
    mutable PositionIndex* positionIndex = nullptr;  // built on the first search

    void Construct(const char* name, int x, int y, int z);
    void ForgetPositions();
    int AddFaceWithCorners(Vertex* a, Vertex* b, Vertex* c, const char* textureName, Renderer* renderer);
};
