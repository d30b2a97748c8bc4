/*
 * Paints the demo's textures texel by texel from noise, random draws and plain formulas. The
 * planet, cloud and moon maps sample three-dimensional noise at points of a unit sphere, so their
 * left and right edges meet without a seam; the others work in flat picture coordinates. Most
 * colours come from Smooth, which turns a value into a blend weight for Mix, and later blends
 * cover earlier ones. Each function builds and returns its own Image and shares no state with the
 * others, so they can be called in any order.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Random.h"

namespace {

const double kPi = 3.14159265358979323846;

double Smooth(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The sphere point that the texel (x, y) of an equirectangular picture lands on (as the sphere models map it).
Vec3 SpherePoint(int x, int y, int w, int h) {
    // The half texel puts samples at texel centres, so no row falls exactly on a pole. Row 0 lies
    // next to y = -1 and the last row next to y = 1.
    double lat = kPi * (y + 0.5) / h, lon = 2 * kPi * (x + 0.5) / w;
    return {std::sin(lat) * std::cos(lon), -std::cos(lat), std::sin(lat) * std::sin(lon)};
}

}  // namespace

Image PlanetTexture() {
    const int w = 512, h = 256;
    Image img(w, h);
    Noise land(11), detail(12), climate(13), ice(14);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 p = SpherePoint(x, y, w, h);
            // One noise read at three offsets gives three unlike components. Shifting the sample
            // point by them bends the coastlines.
            Vec3 warp{detail.At(p * 2.0), detail.At(p * 2.0 + Vec3{5, 1, 3}), detail.At(p * 2.0 + Vec3{9, 7, 2})};
            // The sign of e decides between sea and land; the added 0.08 moves the balance towards
            // land.
            double e = land.Fractal(p * 1.4 + warp * 0.35, 8) + 0.08;
            double latitude = std::fabs(p.y);
            Colour c;
            if (e < 0) {
                // Falling edges: 0 at the shore and 1 once e is down to -0.35.
                double depth = Smooth(0.0, -0.35, e);
                c = Mix(Rgb(30, 105, 170), Rgb(6, 24, 78), depth);
                c = Mix(c, Rgb(40, 140, 165), Smooth(-0.04, 0.0, e) * 0.6);
            } else {
                // The ridges fade in between e = 0.05 and 0.3, so mountains rise inland and the
                // coast stays low.
                double height = e + 0.25 * detail.Ridged(p * 6.0, 5) * Smooth(0.05, 0.3, e);
                // Dryness peaks at latitude 0.35, where the second term adds 0.5. At the equator
                // it gives -0.025 and at the poles -0.475, so deserts gather in two belts.
                double dry = climate.Fractal(p * 2.2, 5) * 0.6 + (1.0 - std::fabs(latitude - 0.35) * 3.0) * 0.5;
                Colour lowland = Mix(Rgb(44, 112, 38), Rgb(24, 70, 28), Smooth(-0.2, 0.3, detail.At(p * 9.0)));
                Colour desert = Mix(Rgb(196, 168, 112), Rgb(168, 120, 70), Smooth(-0.3, 0.3, detail.At(p * 7.0)));
                c = Mix(lowland, desert, Smooth(0.15, 0.45, dry));
                c = Mix(c, Rgb(205, 190, 140), Smooth(0.02, 0.0, e) * 0.7);  // beaches
                // Rock comes before snow, because snow has to cover it on the highest ground.
                c = Mix(c, Rgb(110, 92, 74), Smooth(0.3, 0.45, height));
                c = Mix(c, Rgb(240, 240, 245), Smooth(0.5, 0.6, height));
            }
            // Noise makes the edge of the ice ragged. The ice is mixed in last, so it covers sea
            // and land alike.
            double iceLine = 0.82 + 0.06 * ice.Fractal(p * 4.0, 4);
            c = Mix(c, Rgb(235, 242, 250), Smooth(iceLine - 0.03, iceLine + 0.02, latitude));
            img.At(x, y) = c;
        }
    return img;
}

Image CloudTexture() {
    const int w = 512, h = 256;
    Image img(w, h);
    Noise base(21), warp(22);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 p = SpherePoint(x, y, w, h);
            // Stretched along the latitude circles, as weather bands are.
            Vec3 q{p.x * 2.2, p.y * 5.0, p.z * 2.2};
            Vec3 swirl{warp.Fractal(q, 4), warp.Fractal(q + Vec3{4, 2, 8}, 4), warp.Fractal(q + Vec3{1, 9, 5}, 4)};
            double d = base.Fractal(q + swirl * 0.9, 7) + 0.02;
            double density = Smooth(0.0, 0.38, d) * 0.95;
            // Thins the clouds towards the poles, down to half density at the pole itself.
            density *= 1.0 - 0.5 * Smooth(0.85, 1.0, std::fabs(p.y));
            img.At(x, y) = Colour{1, 1, 1} * density;
        }
    return img;
}

Image MoonTexture() {
    const int w = 512, h = 256;
    Noise base(31), maria(32);
    // Heights are finished for the whole map before any shading, because the slope of a texel
    // needs its neighbours. Both arrays are indexed y * w + x.
    std::vector<double> height(static_cast<size_t>(w) * h, 0.0);
    std::vector<Vec3> points(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            points[y * w + x] = SpherePoint(x, y, w, h);
            height[y * w + x] = 0.15 * base.Fractal(points[y * w + x] * 6.0, 6);
        }
    Random random(33);
    for (int i = 0; i < 260; ++i) {
        Vec3 centre = Normalised({random.Signed(), random.Signed(), random.Signed()});
        // The cube favours small craters: a draw of 0.5 gives a radius of 0.0575, in radians on
        // the unit sphere.
        double size = 0.03 + 0.22 * std::pow(random.Unit(), 3.0);
        for (size_t k = 0; k < points.size(); ++k) {
            // Distance from the centre in crater radii, measured along the sphere so that craters
            // keep their shape near the poles. Rounding can push the dot product just past 1,
            // where acos would return NaN, hence the clamp.
            double d = std::acos(std::clamp(Dot(points[k], centre), -1.0, 1.0)) / size;
            // Past 1.6 radii the rim term is below 0.0001, so skipping the texel leaves no visible
            // edge.
            if (d > 1.6) continue;
            double bowl = d < 1 ? -(1 - d * d) : 0;
            double rim = std::exp(-std::pow((d - 1.0) / 0.18, 2));
            // The floor sinks by about 0.9 * size at the centre and the rim rises by 0.45 * size
            // at d = 1. Craters add up where they overlap.
            height[k] += size * (0.9 * bowl + 0.45 * rim);
        }
    }
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 p = points[y * w + x];
            // Columns wrap round, since the map closes on itself in longitude; rows stop at the
            // poles instead.
            double left = height[y * w + (x + w - 1) % w], right = height[y * w + (x + 1) % w];
            double up = height[std::max(y - 1, 0) * w + x], down = height[std::min(y + 1, h - 1) * w + x];
            // Ground that falls towards the right or the bottom is brightened and ground that
            // rises that way is darkened, which paints the relief into the texture.
            double slope = (left - right) * 28.0 + (up - down) * 14.0;
            double sea = Smooth(0.05, 0.2, maria.Fractal(p * 1.8, 5));
            double grey = 0.62 - 0.22 * sea + 0.08 * base.At(p * 20.0) + slope;
            grey = std::clamp(grey, 0.12, 0.95);
            img.At(x, y) = Colour{grey, grey * 0.98, grey * 0.95};
        }
    return img;
}

Image SkyPicture() {
    const int w = 640, h = 480;
    Image img(w, h);
    Noise gas(41), warp(42), dust(43);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 p{x / 210.0, y / 210.0, 0.37};
            Vec3 s{warp.Fractal(p, 4), warp.Fractal(p + Vec3{3, 7, 1}, 4), 0};
            double n = gas.Fractal(p + s * 0.8, 6);
            // A band across the picture where the nebula gathers.
            double band = std::exp(-std::pow((y - 0.45 * x - 60) / 170.0, 2));
            double glow = Smooth(-0.1, 0.45, n) * band;
            double lanes = Smooth(0.0, 0.35, dust.Fractal(p * 2.0, 5));
            Colour c = Mix(Rgb(30, 40, 110), Rgb(120, 40, 120), Smooth(-0.2, 0.3, gas.At(p * 0.7 + Vec3{0, 0, 4})));
            c = Mix(c, Rgb(170, 80, 110), Smooth(0.35, 0.6, n) * 0.5);
            img.At(x, y) = c * (0.95 * glow * (1 - 0.7 * lanes)) + Colour{0.01, 0.01, 0.025};
        }
    Random random(44);
    // Adds light to what is there, so stars shine through the nebula and overlap. The bounds test
    // is needed because the rays of a star near the border leave the picture.
    auto add = [&](int x, int y, Colour c) {
        if (x >= 0 && x < w && y >= 0 && y < h) img.At(x, y) = img.At(x, y) + c;
    };
    for (int i = 0; i < 3200; ++i) {
        int x = random.Below(w), y = random.Below(h);
        // The fourth power keeps most stars faint: a draw must exceed about 0.88 to get side
        // pixels and about 0.95 to get long rays.
        double b = std::pow(random.Unit(), 4.0);
        double t = random.Unit();
        Colour tint = t < 0.15 ? Rgb(255, 210, 170) : (t < 0.4 ? Rgb(190, 210, 255) : Rgb(255, 255, 255));
        double level = 0.12 + 0.88 * b;
        add(x, y, tint * level);
        if (b > 0.6) {
            double side = level * 0.35;
            add(x - 1, y, tint * side);
            add(x + 1, y, tint * side);
            add(x, y - 1, tint * side);
            add(x, y + 1, tint * side);
        }
        if (b > 0.8) {
            for (int k = 2; k <= 5; ++k) {
                // Rays fade with distance, from a quarter of the star's level at k = 2 to a tenth
                // at k = 5.
                double f = level * 0.5 / k;
                add(x - k, y, tint * f);
                add(x + k, y, tint * f);
                add(x, y - k, tint * f);
                add(x, y + k, tint * f);
            }
        }
    }
    return img;
}

Image HullTexture() {
    const int n = 256;
    Image img(n, n);
    Noise grain(51);
    Random random(52);
    // One base brightness for each plate of 32 x 32 texels, 8 x 8 plates in all.
    double panel[8][8];
    for (auto& row : panel)
        for (double& v : row) v = 0.72 + 0.16 * random.Unit();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double g = panel[y / 32][x / 32] + 0.05 * grain.Fractal({x / 20.0, y / 20.0, 0.5}, 3);
            int px = x % 32, py = y % 32;
            // Seam and shadow factors multiply, so a texel with px = 0 and py = 1 ends at 0.36 of
            // its brightness.
            if (px == 0 || py == 0) g *= 0.45;
            if (px == 1 || py == 1) g *= 0.8;
            if ((px == 4 || px == 27) && (py == 4 || py == 27)) g *= 0.6;  // rivets
            img.At(x, y) = Colour{g * 0.96, g * 0.97, g};
        }
    // Hatches and windows.
    for (int i = 0; i < 18; ++i) {
        // The margins hold the largest box, 21 x 11, inside the picture as long as Below(k) stays
        // under k. The draws must keep their order, or the same seed gives other boxes.
        int x0 = random.Below(n - 24), y0 = random.Below(n - 12), ww = 6 + random.Below(16), hh = 4 + random.Below(8);
        bool window = random.Unit() < 0.5;
        for (int y = y0; y < y0 + hh; ++y)
            for (int x = x0; x < x0 + ww; ++x)
                img.At(x, y) = window ? Rgb(20, 40, 70) * (0.8 + 0.4 * (y - y0) / hh) : img.At(x, y) * 0.7;
    }
    return img;
}

Image PanelTexture() {
    const int n = 256;
    Image img(n, n);
    Noise shine(61);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int cx = x % 16, cy = y % 16;
            Colour c;
            if (cx == 0 || cy == 0) {
                c = Rgb(150, 150, 160);
            } else {
                double s = 0.5 + 0.5 * shine.Fractal({x / 90.0, y / 90.0, 0.2}, 3);
                c = Mix(Rgb(18, 30, 95), Rgb(60, 90, 190), s * 0.8);
                if (cx == 8) c = c * 0.75;  // cell wiring
            }
            // The frame is tested last so that it covers cells and grid lines along all four
            // edges.
            if (x < 4 || x >= n - 4 || y < 4 || y >= n - 4) c = Rgb(200, 160, 70);
            img.At(x, y) = c;
        }
    return img;
}

Image FoilTexture() {
    const int n = 256;
    Image img(n, n);
    Noise crinkle(71);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = crinkle.Ridged({x / 18.0, y / 18.0, 0.3}, 4);
            img.At(x, y) = Mix(Rgb(150, 105, 30), Rgb(255, 220, 120), Smooth(0.45, 0.95, r));
        }
    return img;
}

Image ShipHullTexture() {
    const int n = 256;
    Image img(n, n);
    Noise grain(81);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double g = 0.82 + 0.06 * grain.Fractal({x / 25.0, y / 25.0, 0.8}, 3);
            Colour c{g, g, g * 1.02};
            if (x % 43 == 0 || y % 37 == 0) c = c * 0.6;
            double v = y / double(n);
            // Red covers rows 113 to 143, with yellow edges on rows 109 to 112 and 144 to 147.
            // Both are set after the seams and hide them.
            if (std::fabs(v - 0.5) < 0.06) c = Rgb(190, 30, 30);
            if (std::fabs(v - 0.5) > 0.06 && std::fabs(v - 0.5) < 0.075) c = Rgb(240, 200, 60);
            if (x > 200 && x < 236 && y > 30 && y < 50) c = Rgb(30, 40, 60);  // vents
            img.At(x, y) = c;
        }
    return img;
}

Image ShipGlassTexture() {
    const int n = 128;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Colour c = Mix(Rgb(110, 190, 255), Rgb(10, 30, 80), y / double(n));
            // A slanted highlight centred on x = 20 in the top row, moving 0.6 texels to the right
            // with each row down.
            double streak = std::exp(-std::pow((x - y * 0.6 - 20) / 6.0, 2));
            img.At(x, y) = c + Colour{1, 1, 1} * (0.6 * streak);
        }
    return img;
}

Image ShipGlowTexture() {
    const int n = 128;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half texel centres the glow between texels 63 and 64. The corners reach about
            // 1.4, where Smooth holds the outermost colour.
            double d = std::hypot(x - n / 2 + 0.5, y - n / 2 + 0.5) / (n / 2);
            Colour c = Mix(Rgb(255, 255, 230), Rgb(255, 150, 30), Smooth(0.0, 0.6, d));
            img.At(x, y) = Mix(c, Rgb(200, 40, 10), Smooth(0.6, 1.0, d));
        }
    return img;
}

Image LetterTexture(Colour top, Colour horizon, Colour low, Colour bottom, unsigned seed) {
    const int n = 256;
    Image img(n, n);
    Noise ripple(seed);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double v = (y + 0.5) / n + 0.015 * ripple.At({x / 30.0, y / 30.0, 0.5});
            // The two halves meet at v = 0.5 with a hard change from horizon to low. The exponent
            // 1.6 keeps the top colour longer, while 0.8 leaves low sooner.
            Colour c = v < 0.5 ? Mix(top, horizon, std::pow(v / 0.5, 1.6)) : Mix(low, bottom, std::pow((v - 0.5) / 0.5, 0.8));
            // A thin white line over that change; it follows the ripple because it uses the same
            // v.
            double line = std::exp(-std::pow((v - 0.5) / 0.012, 2));
            c = c + Colour{1, 1, 1} * (0.5 * line);
            img.At(x, y) = c;
        }
    return img;
}
