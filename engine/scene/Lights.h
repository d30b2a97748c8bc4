#pragma once
#include "engine/math/Vector3.h"

/// @file
/// The two kinds of light (OmniLight, Halo) and the LightSet of a world.

/// A light by direction only, acting in camera space.
struct OmniLight {
    Vector3 direction;        ///< unit direction
    Vector3 shadeDirection;   ///< per-frame copy the shading functions read
    /// Factors on a surface's base colour (4 each at first); never negative.
    ///@{
    double r = 4.0, g = 4.0, b = 4.0;
    ///@}

    /// A light along +z with factors of 4.
    OmniLight() = default;
    /// Points the light along (x, y, z), normalised; a zero vector stays zero.
    void SetDirection(int x, int y, int z);
    /// The colour factors; negative values become 0.
    void SetColour(double r, double g, double b);
};

/// A light at a position whose intensity falls off linearly from inner to outer.
/// Invariant: 0 <= inner <= outer.
struct Halo {
    /// World position.
    ///@{
    int x = 0, y = 0, z = 0;
    ///@}
    /// Camera-space position, re-placed for each mesh.
    ///@{
    int cx = 0, cy = 0, cz = 0;
    ///@}
    /// Factors on a surface's base colour at full intensity (4 each at first); never negative.
    ///@{
    double r = 4.0, g = 4.0, b = 4.0;
    ///@}
    /// Distance from which the halo lights nothing.
    double outer = 30.0;
    /// Distance up to which the halo lights at full intensity.
    double inner = 15.0;
    double falloff = 1.0 / (15.0 - 30.0);   ///< always 1 / (inner − outer)

    /// A halo at the origin, factors of 4, full up to 15 units and out from 30.
    Halo() = default;
    /// Moves the halo to world position (x, y, z).
    void SetPosition(int x, int y, int z);
    /// The colour factors; negative values become 0.
    void SetColour(double r, double g, double b);
    /// Sets outer; a negative distance becomes 0, and one below inner becomes inner.
    void SetOuter(double d);
    /// Sets inner; a negative distance becomes 0, and one above outer becomes outer.
    void SetInner(double d);
    /// Distance from the camera-space position to a point, truncated; the sum of
    /// squares is taken in 64 bits so that far points cannot overflow it.
    int DistanceTo(int px, int py, int pz) const;
    /// 1 up to inner, falling linearly to 0 at outer, 0 beyond.
    double Intensity(double distance) const;
};

/// Most omni lights a LightSet holds; more are ignored.
constexpr int LIGHTSET_MAX_OMNI = 32;
/// Most halos a LightSet holds; more are ignored.
constexpr int LIGHTSET_MAX_HALOS = 32;

/// The lights of a world. Holds pointers; a light must outlive its membership.
struct LightSet {
    /// The omni lights, the first omniCount of them in use.
    OmniLight* omni[LIGHTSET_MAX_OMNI] = {};
    /// Omni lights in the set.
    int omniCount = 0;
    /// The halos, the first haloCount of them in use.
    Halo* halos[LIGHTSET_MAX_HALOS] = {};
    /// Halos in the set.
    int haloCount = 0;

    /// Adds the light at the end; full list or already listed: ignored.
    void AddOmni(OmniLight* light);
    /// First occurrence removed, order kept; not listed: nothing.
    void RemoveOmni(OmniLight* light);
    /// Adds the halo at the end; full list or already listed: ignored.
    void AddHalo(Halo* halo);
    /// First occurrence removed, order kept; not listed: nothing.
    void RemoveHalo(Halo* halo);
};
