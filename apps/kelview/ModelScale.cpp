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

int ModelScale::Update(World& world)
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
    const double range = std::pow(10.0, rangeShift);
    const double smallest = SMALLEST_RADIUS * range, largest = LARGEST_RADIUS * range;
    if (radius == 0.0 || !std::isfinite(radius) || (radius >= smallest && radius < largest))
        return 0;
    const int change = static_cast<int>(std::ceil(std::log10(smallest) - std::log10(radius)));
    const double factor = std::pow(10.0, change);
    if (!std::isfinite(factor) || factor == 0.0)
        return 0;  // sizes near the ends of the doubles' range are drawn as they are
    for (int i = 0; i < count; ++i)
        ScaleMesh(*world.GetMesh(i), factor);
    exponent += change;
    return change;
}
