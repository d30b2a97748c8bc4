#include "apps/kelview/ModelScale.h"

#include <cmath>

#include "apps/kelview/Framing.h"
#include "engine/world/World.h"

namespace {

// The radii of the union drawn as they are; the scale brings others here.
constexpr double SMALLEST_RADIUS = 50.0;
constexpr double LARGEST_RADIUS = 500.0;

void ScaleMesh(Mesh& mesh, double factor)
{
    mesh.Scale(factor, factor, factor);
    for (double& coordinate : mesh.position)
        coordinate *= factor;
}

}  // namespace

void ModelScale::Update(World& world)
{
    const int count = world.GetMeshCount();
    if (scaledMeshes > count)
        scaledMeshes = count;
    if (exponent != 0)
        for (int i = scaledMeshes; i < count; ++i)
            ScaleMesh(*world.GetMesh(i), std::pow(10.0, exponent));
    scaledMeshes = count;

    Box3 all;
    for (int i = 0; i < count; ++i)
        all.Add(MeshBox(*world.GetMesh(i)));
    const double radius = all.Radius();
    if (radius == 0.0 || !std::isfinite(radius) || (radius >= SMALLEST_RADIUS && radius < LARGEST_RADIUS))
        return;
    const int change = static_cast<int>(std::ceil(std::log10(SMALLEST_RADIUS) - std::log10(radius)));
    const double factor = std::pow(10.0, change);
    if (!std::isfinite(factor) || factor == 0.0)
        return;  // sizes near the ends of the doubles' range are drawn as they are
    for (int i = 0; i < count; ++i)
        ScaleMesh(*world.GetMesh(i), factor);
    exponent += change;
}
