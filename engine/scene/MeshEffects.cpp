/*
 * Swings a mesh around a point or another mesh, and blows it apart into its faces. Orbit requests
 * are only stored; Mesh::Render has ApplyOrbit carry out the latest one and drop it. An explosion
 * needs PrepareExplosion first, for the face centres and velocities, then Explode to switch it on.
 * From then on ApplyExplosion, and not the usual vertex placement, puts the corners in the world
 * in each frame whose box is in view.
 */
#include <initializer_list>

#include "engine/math/Random.h"
#include "engine/scene/Mesh.h"

namespace {

double Coordinate(const Vertex* vertex, int axis)
{
    return axis == 0 ? vertex->x : axis == 1 ? vertex->y : vertex->z;
}

} // namespace

void Mesh::OrbitAroundPoint(const double* centre, double ax, double ay, double az)
{
    orbitMode = 1;
    // The pointer is kept, not the coordinates: the array must live until ApplyOrbit reads it.
    orbitPoint = centre;
    orbitAngles[0] = ax;
    orbitAngles[1] = ay;
    orbitAngles[2] = az;
}

void Mesh::OrbitAroundMesh(Mesh* mesh, double ax, double ay, double az)
{
    orbitMode = 2;
    orbitMesh = mesh;
    orbitAngles[0] = ax;
    orbitAngles[1] = ay;
    orbitAngles[2] = az;
}

void Mesh::ApplyOrbit()
{
    const double* centre = orbitMode == 1 ? orbitPoint : orbitMesh ? orbitMesh->position : nullptr;
    // Cleared before the null check, so a request without a centre is dropped too and not tried
    // again next frame.
    orbitMode = 0;
    if (!centre)
        return;
    Matrix turn;
    turn.SetRotation(orbitAngles[0], orbitAngles[1], orbitAngles[2]);
    Vector3 moved = turn.Apply(position[0] - centre[0], position[1] - centre[1], position[2] - centre[2]);
    position[0] = centre[0] + moved.x;
    position[1] = centre[1] + moved.y;
    position[2] = centre[2] + moved.z;
}

void Mesh::SetGravity(int g) { gravity = g; }

void Mesh::PrepareExplosion(double speed, int gravity_, int randomize)
{
    gravity = gravity_;

    // Every face gets corners of its own; a shared vertex stays with the first
    // face that reaches it. When the mesh is full the corner stays shared.
    for (int f = 0; f < faceCount; ++f) {
        Face& face = *faces[f];
        for (Vertex** corner : {&face.a, &face.b, &face.c}) {
            if ((*corner)->used == 0) {
                (*corner)->used = 1;
                continue;
            }
            if (Vertex* own = AddVertexCopy(**corner))
                *corner = own;
        }
    }

    for (int f = 0; f < faceCount; ++f) {
        Face& face = *faces[f];
        const double normal[3] = {face.normal.x, face.normal.y, face.normal.z};
        for (int axis = 0; axis < 3; ++axis) {
            double low = Coordinate(face.a, axis), high = low;
            for (const Vertex* corner : {face.b, face.c}) {
                double value = Coordinate(corner, axis);
                if (value < low) low = value;
                if (value > high) high = value;
            }
            // Middle of the extent, not the mean of the corners: 0, 2 and 10 give 5, not 4.
            face.centre[axis] = low + (high - low) / 2;
            face.displacement[axis] = face.centre[axis];
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (randomize == 0) {
                face.velocity[axis] = speed * normal[axis];
            } else {
                // The normal gives only the sign here; a zero component counts as positive, so
                // that axis can move too.
                double sign = normal[axis] < 0.0 ? -1.0 : 1.0;
                face.velocity[axis] = (NextRandom() / 32767.0) * (sign * speed);
            }
        }
    }
}

void Mesh::Explode(double spin)
{
    if (exploding == 0) {
        exploding = 1;
        SetFree();
        // Pieces are seen from both sides: culling goes, every other bit stays.
        flags &= 0x10111111u;
    }
    angles[0] += spin;
}

void Mesh::ApplyExplosion()
{
    for (int f = 0; f < faceCount; ++f) {
        Face& face = *faces[f];
        for (Vertex* corner : {face.a, face.b, face.c}) {
            Vector3 turned = rotation.ApplyTransposed(corner->x - face.centre[0], corner->y - face.centre[1],
                                                      corner->z - face.centre[2]);
            corner->wx = turned.x + position[0] + face.displacement[0];
            corner->wy = turned.y + position[1] + face.displacement[1];
            corner->wz = turned.z + position[2] + face.displacement[2];
            corner->worldNormal = rotation.ApplyTransposed(corner->normal);
        }
        // Stepped after placing, so the first frame uses the undisturbed centres. Velocity is
        // subtracted: 10 moves the face by -10, then by -9.5.
        for (int axis = 0; axis < 3; ++axis) {
            face.displacement[axis] -= face.velocity[axis];
            face.velocity[axis] *= 0.95;
        }
        // Comes after the damping: with gravity 1 the velocity settles towards -20, since 0.95 *
        // -20 - 1 is -20 again, and the face drifts to larger y.
        face.velocity[1] -= gravity;
    }
}
