/*
 * Keeps the settings of omni lights and halos within their limits, works out how strongly a halo
 * lights at a given distance, and lists both kinds in fixed arrays. The halo's distance setters
 * refresh the stored slope that Intensity relies on. The lists hold pointers in order of adding,
 * without gaps, and never create or delete a light.
 */
#include "engine/scene/Lights.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

double NotNegative(double value) { return value < 0.0 ? 0.0 : value; }

template <typename T>
void AddOnce(T** list, int& count, int capacity, T* item)
{
    if (count >= capacity)
        return;
    for (int i = 0; i < count; ++i)
        if (list[i] == item)
            return;
    list[count++] = item;
}

template <typename T>
void RemoveFirst(T** list, int& count, T* item)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == item) {
            for (int j = i; j + 1 < count; ++j)
                list[j] = list[j + 1];
            // After the shift the last slot repeats its neighbour or still holds the removed item,
            // so it is cleared.
            list[--count] = nullptr;
            return;
        }
}

} // namespace

void OmniLight::SetDirection(int x, int y, int z)
{
    direction.Set(x, y, z);
    direction.Normalize();
}

void OmniLight::SetColour(double r_, double g_, double b_)
{
    r = NotNegative(r_);
    g = NotNegative(g_);
    b = NotNegative(b_);
}

void Halo::SetPosition(int x_, int y_, int z_)
{
    x = x_;
    y = y_;
    z = z_;
}

void Halo::SetColour(double r_, double g_, double b_)
{
    r = NotNegative(r_);
    g = NotNegative(g_);
    b = NotNegative(b_);
}

void Halo::SetOuter(double d)
{
    d = NotNegative(d);
    // The limit is the current inner, so call order matters: going from 15 and 30 to 40 and 50
    // needs SetOuter(50) first, as SetInner(40) would be cut to 30.
    if (d < inner)
        d = inner;
    outer = d;
    falloff = 1.0 / (inner - outer);
}

void Halo::SetInner(double d)
{
    d = NotNegative(d);
    if (d > outer)
        d = outer;
    inner = d;
    falloff = 1.0 / (inner - outer);
}

int Halo::DistanceTo(int px, int py, int pz) const
{
    // Each square of a 32-bit difference fits an unsigned 64-bit value; only
    // their sum can overflow, and that sum saturates.
    std::uint64_t sum = 0;
    for (std::int64_t d : {std::int64_t(cx) - px, std::int64_t(cy) - py, std::int64_t(cz) - pz}) {
        std::uint64_t magnitude = std::uint64_t(d < 0 ? -d : d);
        std::uint64_t square = magnitude * magnitude;
        sum = sum > UINT64_MAX - square ? UINT64_MAX : sum + square;
    }
    double root = std::sqrt(double(sum));
    // Converting a double beyond the int range is undefined, so greater distances stop at the
    // largest int.
    return root >= 2147483647.0 ? 2147483647 : int(root);
}

// With inner 15 and outer 30, falloff is -1/15, so a distance of 20 gives (20 - 30) * -1/15, about
// 0.67.
double Halo::Intensity(double distance) const
{
    if (distance < inner)
        return 1.0;
    // With inner equal to outer the fall-off is infinite: the halo then lights
    // fully up to that distance and not at all beyond it.
    if (distance <= outer)
        return inner == outer ? 1.0 : (distance - outer) * falloff;
    return 0.0;
}

void LightSet::AddOmni(OmniLight* light) { AddOnce(omni, omniCount, LIGHTSET_MAX_OMNI, light); }
void LightSet::RemoveOmni(OmniLight* light) { RemoveFirst(omni, omniCount, light); }
void LightSet::AddHalo(Halo* halo) { AddOnce(halos, haloCount, LIGHTSET_MAX_HALOS, halo); }
void LightSet::RemoveHalo(Halo* halo) { RemoveFirst(halos, haloCount, halo); }
