#pragma once
#include <cstdint>

#include "Vec.h"

// Smooth gradient noise in three dimensions, about -1..1; sampling textures on the sphere's own points keeps
// them free of seams and pinched poles.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    double At(Vec3 p) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` times the amplitude of the one before.
    double Fractal(Vec3 p, int octaves, double gain = 0.5) const;
    // Like Fractal, from folded (absolute) layers: sharp ridges, for mountains and cloud streaks.
    double Ridged(Vec3 p, int octaves) const;

private:
    int perm[512];
    double Grad(int hash, double x, double y, double z) const;
};
