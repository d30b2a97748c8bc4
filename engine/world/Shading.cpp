/*
 * Turns base colours and lights into packed colours for faces and vertices. FaceLitColour and
 * VertexLitColour share one routine and differ in how they measure the distance to a halo. Both
 * work in camera space, so normals, corners and halos must already have been transformed for the
 * current mesh.
 */
#include "engine/world/Shading.h"

#include <cstdint>

#include "engine/math/Truncate.h"
#include "engine/render/ColourFormat.h"

namespace {

int ClampToMaximum(std::int64_t value, int maximum) { return value > maximum ? maximum : int(value); }

// Lights one surface (a face or a vertex). haloDistance gives the distance of
// a halo to the surface. Channels add up in 64 bits and are clamped from
// above, so no sum of many bright lights can overflow.
template <typename HaloDistance>
void Light(const ColourFormat& format, int baseR, int baseG, int baseB, const Vector3& normal,
           const LightSet* lights, int oneSided, HaloDistance haloDistance, int& litR, int& litG, int& litB)
{
    std::int64_t r = 0, g = 0, b = 0;
    for (int i = 0; i < lights->omniCount; ++i) {
        const OmniLight& light = *lights->omni[i];
        double d = light.shadeDirection.Dot(normal);
        // With base 100, factor 0.5 and d -0.5, a oneSided of 1 adds 0; other values flip d and
        // add 25.
        if (d < 0.0)
            d = oneSided == 1 ? 0.0 : -d;
        // Each light's share is cut to a whole number before it is added: two shares of 10.7 make
        // 20, not 21.
        r += TruncToInt((baseR * light.r) * d);
        g += TruncToInt((baseG * light.g) * d);
        b += TruncToInt((baseB * light.b) * d);
    }
    for (int i = 0; i < lights->haloCount; ++i) {
        const Halo& halo = *lights->halos[i];
        double intensity = halo.Intensity(double(haloDistance(halo)));
        r += TruncToInt((baseR * halo.r) * intensity);
        g += TruncToInt((baseG * halo.g) * intensity);
        b += TruncToInt((baseB * halo.b) * intensity);
    }
    // The result goes to the lit fields and the base stays as it was, so lighting again does not
    // build on the last frame.
    litR = ClampToMaximum(r, format.maxR);
    litG = ClampToMaximum(g, format.maxG);
    litB = ClampToMaximum(b, format.maxB);
}

std::int64_t DistanceToCorner(const Halo& halo, const Vertex* corner)
{
    // The corner is cut to whole units, as Mesh::PlaceLights does with the halo's camera position.
    return halo.DistanceTo(TruncToInt(corner->cx), TruncToInt(corner->cy), TruncToInt(corner->cz));
}

} // namespace

unsigned PackColour(int r, int g, int b) { return WorkingColourFormat().Pack(r, g, b); }

unsigned FaceBaseColour(const Face* face)
{
    return WorkingColourFormat().Pack(face->baseR, face->baseG, face->baseB);
}

unsigned VertexBaseColour(const Vertex* vertex)
{
    return WorkingColourFormat().Pack(vertex->baseR, vertex->baseG, vertex->baseB);
}

// Mesh::TransformAndProject refreshes the face's cameraNormal only under MESH_FLAT_LIGHTING.
unsigned FaceLitColour(Face* face, const LightSet* lights, int oneSided)
{
    auto averageDistance = [face](const Halo& halo) {
        // Whole-number division: 10, 11 and 11 give 10.
        return (DistanceToCorner(halo, face->a) + DistanceToCorner(halo, face->b) +
                DistanceToCorner(halo, face->c)) / 3;
    };
    const ColourFormat format = WorkingColourFormat();
    Light(format, face->baseR, face->baseG, face->baseB, face->cameraNormal, lights, oneSided, averageDistance,
          face->litR, face->litG, face->litB);
    return format.Pack(face->litR, face->litG, face->litB);
}

// Writes only to its own vertex and just reads the lights, which lets Mesh::TransformVertices call
// it from two threads on separate halves.
void VertexLitColour(Vertex* vertex, const LightSet* lights, int oneSided)
{
    auto distance = [vertex](const Halo& halo) { return DistanceToCorner(halo, vertex); };
    const ColourFormat format = WorkingColourFormat();
    Light(format, vertex->baseR, vertex->baseG, vertex->baseB, vertex->cameraNormal, lights, oneSided, distance,
          vertex->litR, vertex->litG, vertex->litB);
    vertex->litColour = format.Pack(vertex->litR, vertex->litG, vertex->litB);
}
