/*
 * Builds the demo's meshes from spheres, prisms, boxes, lofts and extruded outlines. A part is
 * placed in its model's space, then mapped and given a material name, and Append joins the parts
 * into one model. Mapping follows placing because it measures the placed corners. Words are mapped
 * as a whole, so that one picture spans their letters.
 */
#include "Models.h"

#include <algorithm>
#include <array>

#include "Font.h"

namespace {

// Mapping across the part's two largest extents, so that every corner at one place gets one coordinate.
void MapByExtent(Model& m) {
    // The first position seeds both corners of the box, so the model must have at least one.
    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (auto p : m.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    std::array<double, 3> size{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    std::array<Vec3, 3> axes{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    std::array<int, 3> order{0, 1, 2};
    // Sizes 58, 190 and 3 give the order y, x, z, so u follows y and v follows x. Ties may fall
    // either way, as std::sort is not stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return size[a] > size[b]; });
    // Dividing by the extent makes its full length worth 1; the floor of 1e-9 keeps a zero extent
    // from dividing by zero.
    Vec3 u = axes[order[0]] * (1.0 / std::max(size[order[0]], 1e-9));
    Vec3 v = axes[order[1]] * (1.0 / std::max(size[order[1]], 1e-9));
    MapPlanar(m, lo, u, v);
}

Model Part(Model m, const std::string& material, const Basis& basis, Vec3 at) {
    Transform(m, basis, at);
    MapByExtent(m);
    SetMaterial(m, material);
    return m;
}

// A prism or box laid along `axis` with its middle at `at`.
Model Cylinder(double radius, int sides, double length, double bevel, Vec3 axis, Vec3 at, const std::string& material) {
    return Part(RegularPolygonPrism(radius, sides, length, bevel), material, AxisBasis(axis), at);
}

Model Solid(Model m, Vec3 at, const std::string& material) { return Part(std::move(m), material, Basis{}, at); }

Model Word(const std::string& word, double targetWidth, double maxHeight, const std::string& material) {
    // Filled in by WordPieces and divided by below, so the word must give a width above zero.
    double width = 0;
    auto pieces = WordPieces(word, 1.6, width);
    for (auto& piece : pieces)
        for (auto& p : piece) p = {p.u - width / 2, p.v - 5.0};
    Model m = Extrude(pieces, 3.2, 0.45);
    // Letters are 10 units tall (the Q's tail reaches one lower); the picture runs from their top to their foot.
    MapPlanar(m, {-width / 2, 5.5, 0}, {1.0 / width, 0, 0}, {0, -1.0 / 12.0, 0});
    SetMaterial(m, material);
    // The smaller factor wins, so both limits hold: with 281 and 62, a width of 40 gives
    // min(7.025, 6.2) = 6.2.
    Scale(m, std::min(targetWidth / width, maxHeight / 10.0));
    return m;
}

}  // namespace

Model PlanetModel() {
    Model m = Sphere(14.0, 64, 32);
    m.name = "Planet";
    SetMaterial(m, "boulemap");
    return m;
}

// Smaller than the planet here, yet outside it in the picture: at the demo's scales 13 * 17 = 221
// against 14 * 15 = 210.
Model CloudModel() {
    Model m = Sphere(13.0, 64, 32);
    m.name = "Clouds";
    SetMaterial(m, "nuage");
    return m;
}

Model MoonModel() {
    Model m = Sphere(50.0, 40, 20);
    m.name = "Moon";
    SetMaterial(m, "lune");
    return m;
}

Model StationModel() {
    Model s;
    s.name = "mir";
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    // Core, node and the modules round it; -y is up on the screen, +z faces the planet.
    Append(s, Cylinder(28, 16, 300, 3, X, {-20, 0, 0}, "mirhull"));
    // The modules run into the node so that no gap shows: the core reaches x 130, while the sphere
    // begins at 150 - 38 = 112.
    Model node = Sphere(38, 12, 8);
    Append(s, Solid(node, {150, 0, 0}, "mirhull"));
    Append(s, Cylinder(24, 16, 200, 3, X, {282, 0, 0}, "mirhull"));
    Append(s, Cylinder(22, 16, 170, 3, Y, {150, -117, 0}, "mirhull"));
    Append(s, Cylinder(22, 16, 170, 3, Y, {150, 117, 0}, "mirhull"));
    Append(s, Cylinder(14, 12, 70, 2, Z, {150, 0, 66}, "mirhull"));
    Append(s, Cylinder(20, 12, 8, 1.5, Z, {150, 0, 104}, "mirfoil"));
    // Solar wings on a truss at the far end of the core.
    Append(s, Solid(Box({8, 530, 8}, 1.5), {-120, 0, 0}, "mirhull"));
    // The truss covers x -124 to -116, and the 58 wide panels stop at its edges: -153 + 29 = -124
    // and -87 - 29 = -116.
    for (double side : {-1.0, 1.0})
        for (double x : {-153.0, -87.0}) Append(s, Solid(Box({58, 190, 3}, 1.0), {x, side * 167, 1}, "mirpanel"));
    // Smaller wings at the ends of the upright modules.
    for (double side : {-1.0, 1.0})
        for (double x : {62.0, 238.0}) Append(s, Solid(Box({120, 42, 2.5}, 0.8), {x, side * 172, 0}, "mirpanel"));
    // Radiators hugging the core.
    for (double side : {-1.0, 1.0}) Append(s, Solid(Box({110, 5, 34}, 1.2), {-10, side * 31, 0}, "mirfoil"));
    // Antennas and a dish turned toward the planet.
    Append(s, Cylinder(3, 6, 130, 0.8, X, {447, 0, 0}, "mirhull"));
    Append(s, Cylinder(2.5, 6, 110, 0.6, Y, {150, -257, 0}, "mirhull"));
    Append(s, Cylinder(2.5, 6, 70, 0.6, X, {150, -290, 0}, "mirhull"));
    Append(s, Cylinder(2.5, 6, 100, 0.6, X, {-219, 0, 0}, "mirhull"));
    Model dish = Loft({{0, 0, 0}, {5, 22, 22}, {9, 38, 38}, {9, 0, 0}}, 16);
    Append(s, Solid(dish, {470, 0, 4}, "mirfoil"));
    return s;
}

std::vector<Model> ShipModels() {
    Model ship;
    Append(ship, Part(Loft({{-13, 3.2, 2.6}, {-8, 3.6, 3.0}, {0, 3.2, 2.6}, {8, 2.0, 1.6}, {13, 0, 0}}, 10), "dornehull",
                      Basis{}, {0, 0, 0}));
    Model canopy = Sphere(1.0, 12, 6);
    for (auto& p : canopy.positions) p = {p.x * 1.6, p.y * 1.3, p.z * 4.2};
    Append(ship, Part(canopy, "dorneglass", Basis{}, {0, -2.1, 3.0}));
    // Wings drawn in the x-z plane, then stood flat under the hull.
    Basis flat{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    Model wing = Extrude({{{2.5, -10}, {13, -12}, {13, -8.5}, {2.5, 3}}}, 0.8, 0.25);
    Model right = wing, left = wing;
    Transform(right, flat, {0, 0.6, 0});
    Transform(left, flat, {0, 0.6, 0});
    // Negating x turns the placed copy into the left wing. Part then maps each wing from its own
    // low corner, so the picture is not mirrored along with the shape.
    Transform(left, Basis{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0});
    Append(ship, Part(right, "dornehull", Basis{}, {}));
    Append(ship, Part(left, "dornehull", Basis{}, {}));
    Model fin = Extrude({{{-13, 0}, {-7, 0}, {-11, 4.5}, {-13.5, 4.5}}}, 0.6, 0.2);
    Append(ship, Part(fin, "dornehull", Basis{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}, {0, -2.0, 0}));
    for (double side : {-1.0, 1.0}) {
        Append(ship, Cylinder(1.5, 10, 6, 0.4, {0, 0, 1}, {side * 2.6, 0.4, -13}, "dornehull"));
        Model glow = RegularPolygonPrism(1.2, 10, 0.4, 0.1);
        Transform(glow, Basis{}, {side * 2.6, 0.4, -16.1});
        // The origin is in placed coordinates, so this has to follow Transform. One diameter, 2.4,
        // is worth 1, which puts the disc's centre at 1.2 / 2.4 = 0.5.
        MapPlanar(glow, {side * 2.6 - 1.2, 0.4 - 1.2, 0}, {1 / 2.4, 0, 0}, {0, 1 / 2.4, 0});
        SetMaterial(glow, "dorneglow");
        Append(ship, glow);
    }
    std::vector<Model> ships;
    for (double side : {-1.0, 1.0}) {
        Model m = ship;
        Transform(m, Basis{}, {side * 38, 0, 0});
        m.name = side < 0 ? "dorne1" : "dorne2";
        ships.push_back(m);
    }
    return ships;
}

Model LogoModel() {
    // A height limit of 1e9 leaves the width alone to set the size.
    Model m = Word("QUORIN", 1342, 1e9, "quorin");
    // A half turn about y, which the demo's own half turn about y undoes.
    Transform(m, Basis{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0, 0, 0});
    m.name = "quorin";
    return m;
}

Model NameModel(const std::string& word, const std::string& material) {
    Model m = Word(word, 281, 62, material);
    m.name = material;
    return m;
}
