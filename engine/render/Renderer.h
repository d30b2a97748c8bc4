#pragma once
#include <cstdint>

#include "tools/KelSurface.h"

/// @file
/// Renderer, the interface every drawing back-end implements.

struct Vertex;
struct Face;
struct LightSet;

/// A text colour as the text routines take it: 0x00BBGGRR, red in the low byte.
using TextColour = std::uint32_t;

/// The drawing back-end of the engine. The base class draws nothing and
/// reports every bound as 0, so that a back-end overrides only what it has.
/// The 23 operations keep this order; back-ends add no virtual operations.
///
/// Screen positions given in vertices are relative to the centre of the
/// screen, y down; FillRect and DrawText take pixels from the top-left corner.
/// `flags` is always the drawing mesh's flag word (MESH_ bits) and `oneSided`
/// its facing sign (+1 or -1). A mesh whose bounding box lies wholly outside
/// the view bounds (GetMinX to GetNearZ) is not handed to the renderer at all.
class Renderer {
public:
    /// Prepares the back-end for the video object's present display: view
    /// bounds, depth buffer, device. A world calls it once, when it binds the renderer.
    virtual void Init() {}
    /// Starts a frame: the picture is cleared (to the background when one is set) and so is the depth.
    virtual void BeginFrame() {}
    /// Ends a frame; a back-end that draws elsewhere than into the video
    /// object's back buffer copies the picture there.
    virtual void EndFrame() {}
    /// Loads the picture `name` + ".bmp" as a texture and gives its index for
    /// Face::texture; a name already loaded gives its index again. A full table
    /// ends the process or gives no texture, as the back-end decides.
    virtual int LoadTexture(const char* name) { (void)name; return 0; }
    /// Draws the first `count` vertices as single pixels at their screen
    /// positions, lit or in their base colour by `flags`; vertices behind the viewer are left out.
    virtual void DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags)
    { (void)vertices; (void)count; (void)lights; (void)flags; }
    /// Draws the edges of the first `count` faces, leaving out faces out of
    /// depth range or, with MESH_BACKFACE_CULL, turned away.
    virtual void DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    /// Fills the first `count` faces, depth-tested, in one colour per face or
    /// per corner as the lighting bits of `flags` say.
    virtual void DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    /// Fills the first `count` faces with their textures, shaded as DrawSolid
    /// colours them; a face whose texture index names no texture is filled without one.
    virtual void DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
    { (void)faces; (void)count; (void)lights; (void)flags; (void)oneSided; }
    /// A line between the screen positions of two vertices in a packed colour
    /// (the bounding boxes pass 0xFFFFFF, white in every format).
    virtual void DrawLine(Vertex* a, Vertex* b, unsigned colour) { (void)a; (void)b; (void)colour; }
    /// From here to EndAdditive, drawing adds to the colours already in the
    /// frame instead of covering them, and writes no depth.
    virtual void BeginAdditive() {}
    /// Back to ordinary drawing after BeginAdditive.
    virtual void EndAdditive() {}
    /// Fills the screen rectangle from (x0, y0) to (x1, y1) with a colour of
    /// the working colour format; the console draws its box with it.
    virtual void FillRect(int x0, int y0, int x1, int y1, unsigned colour)
    { (void)x0; (void)y0; (void)x1; (void)y1; (void)colour; }
    /// Writes `text` from screen pixel (x, y) on, over what is drawn there; a
    /// back-end without text (the 3-D board) leaves it out; a null text draws nothing.
    virtual void DrawText(int x, int y, const char* text, TextColour colour)
    { (void)x; (void)y; (void)text; (void)colour; }
    /// Gives textures back to the device as a mesh with them leaves its
    /// world; non-zero when the back-end let go of them, 0 when it keeps them
    /// (and `textureIndex` stays valid).
    virtual int ReleaseTextures(int textureIndex) { (void)textureIndex; return 0; }
    /// Right edge of the view, in screen pixels from the left.
    virtual int GetMaxX() { return 0; }
    /// Bottom edge of the view, in screen pixels from the top.
    virtual int GetMaxY() { return 0; }
    /// Far bound of the view: the deepest camera-space depth that is drawn.
    virtual int GetFarZ() { return 0; }
    /// Left edge of the view, in screen pixels from the left.
    virtual int GetMinX() { return 0; }
    /// Top edge of the view, in screen pixels from the top.
    virtual int GetMinY() { return 0; }
    /// Near bound of the view: the least camera-space depth that is drawn.
    virtual int GetNearZ() { return 0; }
    /// The colour textures leave transparent, as the device takes it; -1 turns the key off.
    virtual void SetColorKey(int colour) { (void)colour; }
    /// Moves the far bound: nothing deeper than `farZ` is drawn.
    virtual void SetFarZ(int farZ) { (void)farZ; }
    /// The picture each frame starts from instead of black; null goes back to black.
    virtual void SetBackground(KelSurface* surface) { (void)surface; }

protected:
    /// Back-ends are destroyed through their own type, never through the base.
    ~Renderer() = default;
};
