#include "apps/kelview/FaceNormals.h"

#include "engine/math/Truncate.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"
#include "tools/Globals.h"

namespace {

// A camera-space point as the renderers take a projected vertex.
Vertex ScreenPoint(const Vector3& seen, int focal)
{
    Vertex point;
    point.cx = seen.x;
    point.cy = seen.y;
    point.cz = seen.z;
    point.behind = 0;
    point.invZ = 1.0 / seen.z;
    point.sx = TruncToInt(focal * seen.x / seen.z);
    point.sy = TruncToInt(focal * seen.y / seen.z);
    return point;
}

}  // namespace

void DrawFaceNormals(const Mesh& mesh, const Camera& camera, double length, Renderer& renderer)
{
    const unsigned yellow = PackColour(kelVideo.maxR, kelVideo.maxG, 0);
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        const Face& face = *mesh.GetFace(i);
        // The corners' camera-space positions are this frame's; the normal
        // goes through the same two rotations as the frame's own normals.
        const Vector3 middle((face.a->cx + face.b->cx + face.c->cx) / 3.0, (face.a->cy + face.b->cy + face.c->cy) / 3.0,
                             (face.a->cz + face.b->cz + face.c->cz) / 3.0);
        const Vector3 normal = mesh.view.ApplyTransposed(mesh.rotation.ApplyTransposed(face.normal));
        const Vector3 tip(middle.x + length * normal.x, middle.y + length * normal.y, middle.z + length * normal.z);
        if (middle.z <= 0.0 || tip.z <= 0.0)
            continue;
        Vertex from = ScreenPoint(middle, camera.focal);
        Vertex to = ScreenPoint(tip, camera.focal);
        renderer.DrawLine(&from, &to, yellow);
    }
}
