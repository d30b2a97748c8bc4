#include "engine/scene/Mesh.h"

void Mesh::OrbitAroundPoint(const double* centre, double ax, double ay, double az)
{
    orbitMode = 1;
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

void Mesh::ApplyOrbit() {}
void Mesh::SetGravity(int g) { gravity = g; }
void Mesh::PrepareExplosion(double, int, int) {}
void Mesh::Explode(double) {}
void Mesh::ApplyExplosion() {}
