/*
 * Draws a scene in software into one frame and one depth buffer, which the meshes share.
 * RenderPreview sets the order of the meshes, DrawMesh lights and projects their corners, and
 * FillTriangle fills the pixels that are nearer than the stored depth.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

const int kWidth = 640, kHeight = 480;
const double kFocal = 512;

// A corner in pixels; z stays the distance in front of the camera, which the perspective weights
// need.
struct ScreenVertex {
    double x, y, z;
    Colour light;
};

void FillTriangle(Image& frame, std::vector<double>& depth, const ScreenVertex v[3], const Vec2 uv[3], const Image* texture,
                  bool additive) {
    double minX = std::floor(std::min({v[0].x, v[1].x, v[2].x})), maxX = std::ceil(std::max({v[0].x, v[1].x, v[2].x}));
    double minY = std::floor(std::min({v[0].y, v[1].y, v[2].y})), maxY = std::ceil(std::max({v[0].y, v[1].y, v[2].y}));
    minX = std::max(minX, 0.0);
    minY = std::max(minY, 0.0);
    maxX = std::min(maxX, double(kWidth - 1));
    maxY = std::min(maxY, double(kHeight - 1));
    double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // The area is a divisor below, so a triangle without any is skipped. Its sign cancels out in
    // the weights, so both windings are filled.
    if (std::fabs(area) < 1e-12) return;
    for (int y = int(minY); y <= int(maxY); ++y)
        for (int x = int(minX); x <= int(maxX); ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
            double w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
            double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // Perspective-correct weights.
            double i0 = w0 / v[0].z, i1 = w1 / v[1].z, i2 = w2 / v[2].z, sum = i0 + i1 + i2;
            // 1/z runs evenly across the screen, z does not: halfway between depths 100 and 300
            // the sum is 1/150, so z is 150 and the nearer corner weighs 0.75.
            double z = 1.0 / sum;
            size_t at = static_cast<size_t>(y) * kWidth + x;
            // Additive pixels are tested too, so solid surfaces hide them, but they store no depth
            // and so do not hide each other.
            if (z >= depth[at]) continue;
            i0 /= sum;
            i1 /= sum;
            i2 /= sum;
            Colour light = v[0].light * i0 + v[1].light * i1 + v[2].light * i2;
            Colour c = light;
            if (texture) c = texture->Sample(uv[0].u * i0 + uv[1].u * i1 + uv[2].u * i2, uv[0].v * i0 + uv[1].v * i1 + uv[2].v * i2) * light;
            if (additive) {
                Colour& f = frame.At(x, y);
                f = {std::min(1.0, f.r + c.r), std::min(1.0, f.g + c.g), std::min(1.0, f.b + c.b)};
            } else {
                frame.At(x, y) = c;
                depth[at] = z;
            }
        }
}

void DrawMesh(const PreviewMesh& pm, const PreviewScene& scene, const std::map<std::string, Image>& textures, Image& frame,
              std::vector<double>& depth) {
    const Model& m = *pm.model;
    // Merge by position, as the readers do, for shared vertex normals.
    std::map<std::tuple<double, double, double>, int> ids;
    std::vector<int> merged(m.positions.size());
    std::vector<Vec3> normals;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        auto key = std::make_tuple(m.positions[i].x, m.positions[i].y, m.positions[i].z);
        auto it = ids.find(key);
        if (it == ids.end()) {
            it = ids.emplace(key, static_cast<int>(normals.size())).first;
            normals.push_back({});
        }
        merged[i] = it->second;
    }
    std::vector<Vec3> faceNormals;
    std::vector<int> counts(normals.size(), 0);
    for (const auto& t : m.tris) {
        Vec3 a = m.positions[t.v[0]], b = m.positions[t.v[1]], c = m.positions[t.v[2]];
        // Unit length before summing, so that a small face bends the shared normals as much as a
        // large one.
        Vec3 n = Normalised(Cross(a - b, c - b));
        faceNormals.push_back(n);
        for (int k = 0; k < 3; ++k) {
            normals[merged[t.v[k]]] = normals[merged[t.v[k]]] + n;
            counts[merged[t.v[k]]]++;
        }
    }
    for (auto& n : normals) n = Normalised(n);
    for (size_t f = 0; f < m.tris.size(); ++f) {
        const Tri& t = m.tris[f];
        Vec3 cameraNormal = pm.rotation.Apply(faceNormals[f]);
        // Only z is tested, not the line of sight, so the margin keeps faces up to about 11.5
        // degrees past edge-on (sine 0.2).
        if (pm.cull && cameraNormal.z < -0.2) continue;
        ScreenVertex sv[3];
        bool visible = false;
        for (int k = 0; k < 3; ++k) {
            Vec3 p = pm.rotation.Apply(m.positions[t.v[k]] * pm.scale) + pm.position - scene.camera;
            if (p.z <= 1) {
                // Nothing is clipped: one corner too near drops the whole triangle, even when an
                // earlier corner has set the flag.
                visible = false;
                break;
            }
            visible = true;
            Vec3 n = pm.rotation.Apply(normals[merged[t.v[k]]]);
            double d = std::max(0.0, Dot(scene.light, n));
            // With a base of 127, d = 0.25 gives 127 of 255, and from about 0.502 upwards the
            // channel stays full.
            auto channel = [&](double base) { return std::min(255.0, std::trunc(base * 4.0 * d)) / 255.0; };
            sv[k] = {kFocal * p.x / p.z + kWidth / 2, kFocal * p.y / p.z + kHeight / 2, p.z,
                     {channel(pm.base.r), channel(pm.base.g), channel(pm.base.b)}};
        }
        if (!visible) continue;
        // The index must be valid in the model's list; a material without a picture is drawn in
        // plain light.
        auto tex = textures.find(m.materials[t.material]);
        FillTriangle(frame, depth, sv, t.uv, tex == textures.end() ? nullptr : &tex->second, pm.additive);
    }
}

}  // namespace

Image RenderPreview(const PreviewScene& scene, const std::map<std::string, Image>& textures) {
    Image frame(kWidth, kHeight);
    // The background must be 640 by 480 too, as the loops go by the constants and not by the
    // frame.
    if (scene.background) frame = *scene.background;
    std::vector<double> depth(static_cast<size_t>(kWidth) * kHeight, std::numeric_limits<double>::infinity());
    // Solid meshes go first, so that their depths are complete when the additive ones are tested
    // against them.
    for (const auto& pm : scene.meshes)
        if (!pm.additive) DrawMesh(pm, scene, textures, frame, depth);
    for (const auto& pm : scene.meshes)
        if (pm.additive) DrawMesh(pm, scene, textures, frame, depth);
    return frame;
}
