/*
 * Gradient noise on a lattice of unit cubes, with two ways of layering it. The constructor
 * shuffles a table from the seed; afterwards the table is only read, so the same seed and point
 * give the same value.
 */
#include "Noise.h"

#include <cmath>
#include <utility>

#include "Random.h"

Noise::Noise(std::uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < 256; ++i) perm[i] = i;
    for (int i = 255; i > 0; --i) std::swap(perm[i], perm[random.Below(i + 1)]);
    // The second copy lets At index past 255 without wrapping: perm[X] + Y + 1 reaches at most 255
    // + 255 + 1 = 511.
    for (int i = 0; i < 256; ++i) perm[256 + i] = perm[i];
}

double Noise::Grad(int hash, double x, double y, double z) const {
    // The low four bits choose the gradient: 5, for example, gives -x + z.
    int h = hash & 15;
    double u = h < 8 ? x : y;
    double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

double Noise::At(Vec3 p) const {
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
    // floor, unlike truncation, keeps the cells even below zero: -0.3 falls in cell -1, at 0.7
    // within it.
    double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255, Z = static_cast<int>(fz) & 255;
    double x = p.x - fx, y = p.y - fy, z = p.z - fz;
    double u = fade(x), v = fade(y), w = fade(z);
    int A = perm[X] + Y, AA = perm[A] + Z, AB = perm[A + 1] + Z;
    int B = perm[X + 1] + Y, BA = perm[B] + Z, BB = perm[B + 1] + Z;
    return lerp(w,
                lerp(v, lerp(u, Grad(perm[AA], x, y, z), Grad(perm[BA], x - 1, y, z)),
                     lerp(u, Grad(perm[AB], x, y - 1, z), Grad(perm[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, Grad(perm[AA + 1], x, y, z - 1), Grad(perm[BA + 1], x - 1, y, z - 1)),
                     lerp(u, Grad(perm[AB + 1], x, y - 1, z - 1), Grad(perm[BB + 1], x - 1, y - 1, z - 1))));
}

// Dividing by the summed weights gives an average, so more octaves add detail and not range. At
// least one octave is needed.
double Noise::Fractal(Vec3 p, int octaves, double gain) const {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * At(p);
        norm += amplitude;
        amplitude *= gain;
        // The shift keeps the layers' lattice points, where At is 0, from meeting at the origin.
        p = p * 2.03 + Vec3{17.1, 5.3, 11.7};
    }
    return sum / norm;
}

double Noise::Ridged(Vec3 p, int octaves) const {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Folding puts the crest where the noise crosses zero: 0 gives 1, while 0.4 and -0.4 both
        // give 0.6.
        sum += amplitude * (1.0 - std::fabs(At(p)));
        norm += amplitude;
        amplitude *= 0.5;
        p = p * 2.07 + Vec3{3.7, 19.1, 7.3};
    }
    return sum / norm;
}
