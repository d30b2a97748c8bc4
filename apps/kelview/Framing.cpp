#include "apps/kelview/Framing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/world/World.h"

namespace {

// Room around the framed sphere, so that the model does not touch the edges.
constexpr double MARGIN = 1.1;
constexpr double ROLL = std::numbers::pi;  // see OrbitTurn

}  // namespace

void Box3::Add(double x, double y, double z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    const double p[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = empty ? p[axis] : std::min(min[axis], p[axis]);
        max[axis] = empty ? p[axis] : std::max(max[axis], p[axis]);
    }
    empty = false;
}

void Box3::Add(const Box3& other)
{
    if (other.empty)
        return;
    Add(other.min[0], other.min[1], other.min[2]);
    Add(other.max[0], other.max[1], other.max[2]);
}

double Box3::Radius() const
{
    if (empty)
        return 0.0;
    return std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2.0;
}

Box3 MeshBox(Mesh& mesh)
{
    Box3 box;
    if (mesh.GetVertexCount() == 0)
        return box;
    // The frame builds the same rotation from the mesh's angles.
    mesh.BuildRotation();
    for (const Vertex& corner : mesh.box) {
        const Vector3 placed = mesh.rotation.ApplyTransposed(corner.x, corner.y, corner.z);
        box.Add(placed.x + mesh.position[0], placed.y + mesh.position[1], placed.z + mesh.position[2]);
    }
    return box;
}

Box3 ShownMeshesBox(World& world)
{
    Box3 box;
    for (int i = 0; i < world.GetMeshCount(); ++i)
        if (world.GetMesh(i)->enabled)
            box.Add(MeshBox(*world.GetMesh(i)));
    return box;
}

int FocalFor(int frameHeight) { return std::max(1, frameHeight * 512 / 480); }

double FramedDistance(double radius, int frameWidth, int frameHeight, int focal)
{
    // A sphere holding the box is in view from every side once its radius
    // fits the narrower half-angle of the frame.
    const double halfSide = std::min(frameWidth, frameHeight) / 2.0;
    const double halfAngle = std::atan2(halfSide, static_cast<double>(focal));
    return MARGIN * radius / std::sin(halfAngle);
}

void FrameOrbit(const Box3& box, int frameWidth, int frameHeight, int focal, Orbit& orbit)
{
    if (box.empty)
        return;
    for (int axis = 0; axis < 3; ++axis)
        orbit.centre[axis] = box.Middle(axis);
    orbit.radius = std::max(box.Radius(), 1e-9);
    orbit.framedDistance = FramedDistance(orbit.radius, frameWidth, frameHeight, focal);
    orbit.distance = orbit.framedDistance;
}

void TurnTo(Side side, Orbit& orbit)
{
    // At a yaw of 0 the camera stands on the -z side; a quarter turn takes it
    // to +x, half a turn to +z. A pitch of a quarter turn looks straight down,
    // with the front at the foot of the frame.
    constexpr double degree = std::numbers::pi / 180.0;
    switch (side) {
    case Side::Front: orbit.yaw = 180.0 * degree; orbit.pitch = 0.0; break;
    case Side::Right: orbit.yaw = 90.0 * degree; orbit.pitch = 0.0; break;
    case Side::Top: orbit.yaw = 180.0 * degree; orbit.pitch = 90.0 * degree; break;
    case Side::ThreeQuarter: orbit.yaw = 135.0 * degree; orbit.pitch = 30.0 * degree; break;
    }
}

Matrix OrbitTurn(const Orbit& orbit)
{
    Matrix m;
    m.SetRotation(orbit.pitch, orbit.yaw, ROLL);
    return m;
}

void PlaceCamera(const Orbit& orbit, Camera& camera)
{
    camera.SetFree();
    camera.angles[0] = orbit.pitch;
    camera.angles[1] = orbit.yaw;
    camera.angles[2] = ROLL;
    // The camera sees M (p - position) with M the rotation of its angles; the
    // centre lies straight ahead at the distance when the position is the
    // centre less the distance along M's third row.
    const Matrix m = OrbitTurn(orbit);
    for (int axis = 0; axis < 3; ++axis)
        camera.position[axis] = orbit.centre[axis] - orbit.distance * m.m[2][axis];
}

int FarZFor(const Orbit& orbit)
{
    const double far = std::ceil(orbit.distance + 2.0 * orbit.radius) + 1.0;
    return far >= INT_MAX ? INT_MAX : static_cast<int>(far);
}
