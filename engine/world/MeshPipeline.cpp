// The per-frame work on one mesh: placement, visibility, transforms,
// projection, vertex lighting and the hand-over to the renderer.
#include <algorithm>
#include <cmath>

#include "engine/math/Truncate.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"
#include "platform/system/HelperThread.h"
#include "tools/Globals.h"

namespace {

// Meshes with fewer vertices are transformed by one thread: handing half to
// the helper costs more than it saves.
constexpr int MIN_SHARED_VERTICES = 512;

// A target straight ahead along x from the start (d.x exactly 0) uses the
// second basis, which points the local y axis at the target; once the first
// basis has been used it stays.
void FacingRows(const Vector3& d, int& latched, Vector3& row0, Vector3& row1, Vector3& row2)
{
    if (d.x != 0.0 || latched == 1) {
        latched = 1;
        row0 = Vector3(0.0, 1.0, 0.0).Cross(d);
        row0.Normalize();
        row1 = d.Cross(row0);
        row1.Normalize();
        row2 = d;
        row2.Normalize();
    } else {
        latched = 0;
        Vector3 t = Vector3(1.0, 0.0, 0.0).Cross(d);
        t.Normalize();
        row2 = t;
        row0 = d.Cross(t);
        row0.Normalize();
        row1 = d;
        row1.Normalize();
    }
}

void SetRow(Matrix& matrix, int row, const Vector3& v)
{
    matrix.m[row][0] = v.x;
    matrix.m[row][1] = v.y;
    matrix.m[row][2] = v.z;
}

// Zero depth keeps the previous projection.
inline void Project(Vertex& v, double focal)
{
    double z = v.cz;
    if (z < 0.0) {
        v.behind = 1;
        z = -z;
    } else {
        v.behind = 0;
    }
    if (z != 0.0) {
        v.sx = TruncToInt(focal * v.cx / z);
        v.sy = TruncToInt(focal * v.cy / z);
        v.invZ = 1.0 / z;
    }
}

inline void PlaceInWorld(Vertex& v, const Matrix& rotation, const double* position)
{
    Vector3 turned = rotation.ApplyTransposed(v.x, v.y, v.z);
    v.wx = turned.x + position[0];
    v.wy = turned.y + position[1];
    v.wz = turned.z + position[2];
}

} // namespace

void Mesh::Render(Renderer* renderer, Camera* camera, LightSet* lights)
{
    if (enabled == 0)
        return;
    PrepareView(camera);
    // The box was placed before the orbit moves the mesh: this frame's
    // visibility still uses the old place.
    if (orbitMode != 0)
        ApplyOrbit();
    if (!IsInView(renderer))
        return;
    TransformAndProject(camera, lights);
    if (showBox == 1)
        DrawBox(renderer);
    if (additive == 0)
        Submit(renderer, lights);
}

void Mesh::BuildRotation()
{
    const double* target = orientationMode == 1 ? lookAtPoint
                           : orientationMode == 2 && lookAtMesh ? lookAtMesh->position
                                                                : nullptr;
    if (orientationMode == 0 || !target) {
        Matrix turn;
        turn.SetRotation(angles[0], angles[1], angles[2]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.m[r][c] = turn.m[c][r];
        return;
    }

    Vector3 d(target[0] - position[0], target[1] - position[1], target[2] - position[2]);
    if (d.IsZero()) {
        rotation.SetIdentity();
        lookAtLatched = 0;
        return;
    }
    Vector3 row0, row1, row2;
    FacingRows(d, lookAtLatched, row0, row1, row2);
    SetRow(rotation, 0, row0);
    SetRow(rotation, 1, row1);
    SetRow(rotation, 2, row2);
}

void Mesh::PrepareView(Camera* camera)
{
    BuildRotation();
    for (Vertex& corner : box)
        PlaceInWorld(corner, rotation, position);

    int sign = 1;
    if (cameraRelative == 1) {
        double c[9];
        camera->GetView(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &sign);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                view.m[r][k] = c[r * 3 + k];
    } else {
        view.SetIdentity();
    }

    const double* eye = camera->position;
    for (Vertex& corner : box) {
        Vector3 seen = cameraRelative == 1
                           ? view.ApplyTransposed(corner.wx - eye[0], corner.wy - eye[1], corner.wz - eye[2])
                           : view.ApplyTransposed(corner.wx, corner.wy, corner.wz);
        corner.cx = seen.x;
        corner.cy = seen.y;
        corner.cz = seen.z;
    }

    oneSided = oneSided * sign;

    double focal = camera->focal;
    for (Vertex& corner : box)
        Project(corner, focal);
}

bool Mesh::IsInView(Renderer* renderer)
{
    int minX = renderer->GetMinX();
    int maxX = renderer->GetMaxX();
    int minY = renderer->GetMinY();
    int maxY = renderer->GetMaxY();
    int nearZ = renderer->GetNearZ();
    int farZ = renderer->GetFarZ();

    int halfW = kelVideo.width / 2;
    int halfH = kelVideo.height / 2;

    // A mesh placed where no finite number says (an infinite or undefined
    // position) is in no view: its corners have no place on the screen.
    for (const Vertex& corner : box)
        if (!std::isfinite(corner.cx) || !std::isfinite(corner.cy) || !std::isfinite(corner.cz)) {
            inView = 0;
            return false;
        }

    int lowX = box[0].sx, highX = box[0].sx, lowY = box[0].sy, highY = box[0].sy;
    double lowZ = box[0].cz, highZ = box[0].cz;
    for (int i = 1; i < 8; ++i) {
        lowX = std::min(lowX, box[i].sx);
        highX = std::max(highX, box[i].sx);
        lowY = std::min(lowY, box[i].sy);
        highY = std::max(highY, box[i].sy);
        lowZ = std::min(lowZ, box[i].cz);
        highZ = std::max(highZ, box[i].cz);
    }
    // Screen extremes in doubles: a corner projected to the int limit plus the
    // half screen would overflow an int.
    double left = double(lowX) + halfW, right = double(highX) + halfW;
    double top = double(lowY) + halfH, bottom = double(highY) + halfH;

    bool outside = minX > right || maxX < left || minY > bottom || maxY < top || nearZ > highZ || farZ < lowZ;
    inView = outside ? 0 : 1;
    return !outside;
}

void Mesh::TransformAndProject(Camera* camera, LightSet* lights)
{
    if (exploding != 0)
        ApplyExplosion();
    if (flags & MESH_FLAT_LIGHTING)
        for (int i = 0; i < faceCount; ++i) {
            Face& face = *faces[i];
            face.worldNormal = rotation.ApplyTransposed(face.normal);
            face.cameraNormal = view.ApplyTransposed(face.worldNormal);
        }
    PlaceLights(camera, lights);
    // Every vertex is worked on its own: two threads may take half each.
    platform::ShareRange(vertexCount, MIN_SHARED_VERTICES,
                         [&](int first, int end) { TransformVertices(first, end, camera, lights); });
}

void Mesh::PlaceLights(Camera* camera, LightSet* lights)
{
    // Omni directions act in camera space; halos are re-placed with this mesh's view.
    const double* eye = camera->position;
    for (int i = 0; i < lights->omniCount; ++i)
        lights->omni[i]->shadeDirection = lights->omni[i]->direction;
    for (int i = 0; i < lights->haloCount; ++i) {
        Halo& halo = *lights->halos[i];
        Vector3 seen = view.ApplyTransposed(halo.x - eye[0], halo.y - eye[1], halo.z - eye[2]);
        halo.cx = TruncToInt(seen.x);
        halo.cy = TruncToInt(seen.y);
        halo.cz = TruncToInt(seen.z);
    }
}

void Mesh::TransformVertices(int first, int end, Camera* camera, const LightSet* lights)
{
    const bool smooth = (flags & MESH_SMOOTH_LIGHTING) != 0;
    const bool placed = exploding != 0;  // the explosion has put them in the world
    const bool relative = cameraRelative == 1;
    const bool lightVertices = ((flags & MESH_POINTS) && (flags & MESH_FLAT_LIGHTING)) || smooth;
    const double* eye = camera->position;
    const double focal = camera->focal;
    for (int i = first; i < end; ++i) {
        Vertex& v = *vertices[i];
        if (!placed) {
            PlaceInWorld(v, rotation, position);
            if (smooth)
                v.worldNormal = rotation.ApplyTransposed(v.normal);
        }
        Vector3 seen = relative ? view.ApplyTransposed(v.wx - eye[0], v.wy - eye[1], v.wz - eye[2])
                                : view.ApplyTransposed(v.wx, v.wy, v.wz);
        v.cx = seen.x;
        v.cy = seen.y;
        v.cz = seen.z;
        if (smooth)
            v.cameraNormal = view.ApplyTransposed(v.worldNormal);
        Project(v, focal);
        if (lightVertices)
            VertexLitColour(&v, lights, oneSided);
    }
}

void Mesh::DrawBox(Renderer* renderer)
{
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges)
        renderer->DrawLine(&box[edge[0]], &box[edge[1]], 0xFFFFFF);
}

void Mesh::Submit(Renderer* renderer, LightSet* lights)
{
    if (enabled == 0)
        return;
    int count = faceLimit >= 0 && faceLimit <= faceCount ? faceLimit : faceCount;
    if (flags & MESH_POINTS)
        renderer->DrawPoints(vertices, vertexCount, lights, flags);
    if (flags & MESH_WIREFRAME)
        renderer->DrawWireframe(faces, count, lights, flags, oneSided);
    if (flags & MESH_SOLID)
        renderer->DrawSolid(faces, count, lights, flags, oneSided);
    else if ((flags & MESH_TEXTURED) && hasMapping != 0)
        renderer->DrawTextured(faces, count, lights, flags, oneSided);
}
