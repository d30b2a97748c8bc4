#pragma once
// A step of the show taken without its picture: the frame pipeline still
// places, orbits and explodes every mesh and tests it against the view, as in
// a drawn frame, so that the show's state after a step does not depend on
// whether it was drawn. The view bounds are those of the renderer that draws.
#include "engine/render/Renderer.h"

class UndrawnRenderer final : public Renderer {
public:
    explicit UndrawnRenderer(Renderer& drawing) : drawing_(drawing) {}

    int GetMaxX() override { return drawing_.GetMaxX(); }
    int GetMaxY() override { return drawing_.GetMaxY(); }
    int GetFarZ() override { return drawing_.GetFarZ(); }
    int GetMinX() override { return drawing_.GetMinX(); }
    int GetMinY() override { return drawing_.GetMinY(); }
    int GetNearZ() override { return drawing_.GetNearZ(); }

private:
    Renderer& drawing_;
};
