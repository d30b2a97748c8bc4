#pragma once
#include <map>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Image.h"

// A small stand-in for the engine's picture, for looking at the data while making it: vertices merged by
// position, face normals (a - b) x (c - b), smooth lighting by one directional light of strength 4 on a base
// of 127, back faces dropped below -0.2, texture times light, additive meshes last.
struct PreviewMesh {
    const Model* model = nullptr;
    Basis rotation;
    double scale = 1;
    Vec3 position;
    bool additive = false;
    bool cull = true;
    Colour base{127, 127, 127};
};

struct PreviewScene {
    Vec3 camera{0, 0, -600};
    Vec3 light{0, 0, 1};
    const Image* background = nullptr;
    std::vector<PreviewMesh> meshes;
};

Image RenderPreview(const PreviewScene& scene, const std::map<std::string, Image>& textures);
