#pragma once
#include <cstdint>

#include "tools/KelSurface.h"

struct Vertex;
struct Face;
struct LightSet;

// A text colour as the text routines take it: 0x00BBGGRR, red in the low byte.
using TextColour = std::uint32_t;

// The drawing back-end of the engine. The base class draws nothing and
// reports every bound as 0, so that a back-end overrides only what it has.
// The 23 operations keep this order; back-ends add no virtual operations.
class Renderer {
public:
    virtual void Init() {}
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual int LoadTexture(const char* name) { (void)name; return 0; }
    virtual void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags)
    { (void)vertices; (void)count; (void)lights; (void)flags; }
    virtual void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    virtual void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    virtual void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    virtual void DrawLine(Vertex* a, Vertex* b, unsigned colour) { (void)a; (void)b; (void)colour; }
    virtual void BeginAdditive() {}
    virtual void EndAdditive() {}
    virtual void FillRect(int x0, int y0, int x1, int y1, unsigned colour)
    { (void)x0; (void)y0; (void)x1; (void)y1; (void)colour; }
    virtual void DrawText(int x, int y, const char* text, TextColour colour)
    { (void)x; (void)y; (void)text; (void)colour; }
    virtual int ReleaseTextures(int textureIndex) { (void)textureIndex; return 0; }
    virtual int GetMaxX() { return 0; }
    virtual int GetMaxY() { return 0; }
    virtual int GetFarZ() { return 0; }
    virtual int GetMinX() { return 0; }
    virtual int GetMinY() { return 0; }
    virtual int GetNearZ() { return 0; }
    virtual void SetColorKey(int colour) { (void)colour; }
    virtual void SetFarZ(int farZ) { (void)farZ; }
    virtual void SetBackground(KelSurface* surface) { (void)surface; }

protected:
    // Back-ends are destroyed through their own type, never through the base.
    ~Renderer() = default;
};
