#pragma once
#include "engine/math/Vector3.h"

// A light by direction only, acting in camera space.
struct OmniLight {
    Vector3 direction;        // unit direction
    Vector3 shadeDirection;   // per-frame copy the shading functions read
    double r = 4.0, g = 4.0, b = 4.0;

    OmniLight() = default;
    // Normalised; a zero vector stays zero.
    void SetDirection(int x, int y, int z);
    // Negative values become 0.
    void SetColour(double r, double g, double b);
};

// A light at a position whose intensity falls off linearly from inner to outer.
// Invariant: 0 <= inner <= outer.
struct Halo {
    int x = 0, y = 0, z = 0;       // world position
    int cx = 0, cy = 0, cz = 0;    // camera-space position, re-placed for each mesh
    double r = 4.0, g = 4.0, b = 4.0;
    double outer = 30.0;
    double inner = 15.0;
    double falloff = 1.0 / (15.0 - 30.0);   // always 1 / (inner − outer)

    Halo() = default;
    void SetPosition(int x, int y, int z);
    void SetColour(double r, double g, double b);
    void SetOuter(double d);
    void SetInner(double d);
    // Distance from the camera-space position to a point, truncated; the sum of
    // squares is taken in 64 bits so that far points cannot overflow it.
    int DistanceTo(int px, int py, int pz) const;
    // 1 up to inner, falling linearly to 0 at outer, 0 beyond.
    double Intensity(double distance) const;
};

constexpr int LIGHTSET_MAX_OMNI = 32;
constexpr int LIGHTSET_MAX_HALOS = 32;

// The lights of a world. Holds pointers; a light must outlive its membership.
struct LightSet {
    OmniLight* omni[LIGHTSET_MAX_OMNI] = {};
    int omniCount = 0;
    Halo* halos[LIGHTSET_MAX_HALOS] = {};
    int haloCount = 0;

    // Full list or already listed: ignored.
    void AddOmni(OmniLight* light);
    // First occurrence removed, order kept; not listed: nothing.
    void RemoveOmni(OmniLight* light);
    void AddHalo(Halo* halo);
    void RemoveHalo(Halo* halo);
};
