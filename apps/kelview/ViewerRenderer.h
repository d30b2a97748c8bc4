#pragma once
// The renderer the viewer's world binds: every operation goes to the chosen
// back-end, with two additions of the viewer's. Textures whose picture cannot
// be read are not loaded (TextureGuard), and the viewer's own drawing goes
// into each frame: face normals and the status line just before it ends, the
// list of keys once the back-end has put the finished picture into the video
// object's back buffer.
#include <functional>

#include "apps/kelview/TextureGuard.h"
#include "engine/render/Renderer.h"

class ViewerRenderer : public Renderer {
public:
    explicit ViewerRenderer(Renderer& backEnd) : backEnd_(backEnd) {}

    // Called with the back-end at the end of each frame, before EndFrame.
    std::function<void(Renderer&)> overlay;
    // Called after the back-end's EndFrame, with the frame in the back buffer.
    std::function<void()> finished;

    void Init() override { backEnd_.Init(); }
    void BeginFrame() override { backEnd_.BeginFrame(); }
    void EndFrame() override;
    int LoadTexture(const char* name) override;
    void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags) override
    {
        backEnd_.DrawPoints(vertices, count, lights, flags);
    }
    void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        backEnd_.DrawWireframe(faces, count, lights, flags, oneSided);
    }
    void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        backEnd_.DrawSolid(faces, count, lights, flags, oneSided);
    }
    void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided) override
    {
        backEnd_.DrawTextured(faces, count, lights, flags, oneSided);
    }
    void DrawLine(Vertex* a, Vertex* b, unsigned colour) override { backEnd_.DrawLine(a, b, colour); }
    void BeginAdditive() override { backEnd_.BeginAdditive(); }
    void EndAdditive() override { backEnd_.EndAdditive(); }
    void FillRect(int x0, int y0, int x1, int y1, unsigned colour) override
    {
        backEnd_.FillRect(x0, y0, x1, y1, colour);
    }
    void DrawText(int x, int y, const char* text, TextColour colour) override
    {
        backEnd_.DrawText(x, y, text, colour);
    }
    int ReleaseTextures(int textureIndex) override { return backEnd_.ReleaseTextures(textureIndex); }
    int GetMaxX() override { return backEnd_.GetMaxX(); }
    int GetMaxY() override { return backEnd_.GetMaxY(); }
    int GetFarZ() override { return backEnd_.GetFarZ(); }
    int GetMinX() override { return backEnd_.GetMinX(); }
    int GetMinY() override { return backEnd_.GetMinY(); }
    int GetNearZ() override { return backEnd_.GetNearZ(); }
    void SetColorKey(int colour) override { backEnd_.SetColorKey(colour); }
    void SetFarZ(int farZ) override { backEnd_.SetFarZ(farZ); }
    void SetBackground(KelSurface* surface) override { backEnd_.SetBackground(surface); }

private:
    Renderer& backEnd_;
    TextureGuard textures_;
};
