// The 3-D board on OpenGL 3.3 core, in the window's one context: it draws
// into the GPU twin of the display's back buffer (GlRenderTarget) with a
// depth buffer of its own, with the board's program (GlBoardProgram), from
// its texture memory (GlBoardTextures), and sends the vertices of draws that
// share every setting in one draw.
#include <initializer_list>

#include "platform/device3d/GlRasterState.h"
#include "platform/device3d/GlRenderTarget.h"
#include "platform/display/GlSurface.h"
#include "platform/display/PendingDrawing.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/Surfaces.h"
#include "platform/glide/GlBoardFrameLock.h"
#include "platform/glide/GlBoardProgram.h"
#include "platform/glide/GlBoardTextures.h"
#include "platform/glide/GlideBoard.h"
#include "platform/glide/GlideRules.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"

namespace platform {

namespace {

using gl3d::BoardVertex;

// Depth is kept as 1 / w in 32-bit floats: as fine near as far.
PixelFormat DepthOfW()
{
    // Only a request: grSstWinOpen passes it to gl3d::OpenTarget through `target_.depthFormat`.
    PixelFormat format;
    format.flags = PIXEL_ZBUFFER;
    format.bitCount = 32;
    format.redMask = 0xFFFFFFFFu;
    return format;
}

// Equal but for the constant colour, which travels with each vertex.
bool DrawsAlike(BoardState a, const BoardState& b)
{
    // `a` is a copy, so its colour can be overwritten before the comparison. States that differ
    // only in constant colour therefore count as alike and keep sharing a batch.
    a.constantColour = b.constantColour;
    return a == b;
}

// Draw calls only append vertices to `batch_`; Flush sends them under the settings in `state_`.
// Whatever alters those settings, the texture memory or the frame must therefore flush first.
// While open, the board is registered as pending drawing, so that surface calls can have the batch
// sent before they touch the pixels.
class GlBoardDevice final : public GlideBoard, public PendingDrawing {
public:
    void grGlideInit() override
    {
        if (MakeGlContextCurrent())
            gl::LoadFunctions();
    }

    FxBool grSstQueryHardware(BoardInfo* info) override
    {
        // The first query also builds the board's program, so a board is reported only when it can
        // really draw. On failure `info` is still filled in, with zeros.
        const bool there = MakeGlContextCurrent() && ProgramReady();
        if (info) {
            info->boardCount = there ? 1 : 0;
            info->textureMemoryBytes = there ? BOARD_TEXTURE_MEMORY : 0;
        }
        return there ? FXTRUE : FXFALSE;
    }

    void grSstSelect(int board) override { (void)board; }  // there is board 0 alone

    FxBool grSstWinOpen(Surface* screen, int resolution, int refresh, int colourFormat, int origin,
                        int colourBuffers, int auxBuffers) override
    {
        (void)refresh;
        (void)colourBuffers;
        (void)auxBuffers;
        int width = 0, height = 0;
        // Refuses a second open and any size other than the primary's own. The context and the
        // program are tried last, so a request refused for its arguments creates neither.
        if (open_ || !screen || !(screen->caps & CAPS_PRIMARYSURFACE) || !ResolutionSize(resolution, &width, &height) ||
            width != screen->width || height != screen->height || colourFormat != GR_COLORFORMAT_ARGB ||
            origin != GR_ORIGIN_UPPER_LEFT || !MakeGlContextCurrent() || !ProgramReady())
            return FXFALSE;
        // The board locks and reads its frame on this thread, frame after
        // frame: a thread of the context's own would only hand it to and fro.
        StopGlThread();
        screen_ = screen;
        target_ = gl3d::RenderTarget{};
        // The back buffer if there is one, else the primary. FlipSurface moves buffers and leaves
        // the Surface objects in place, so this pointer stays right from frame to frame.
        target_.target = screen->chain.size() > 1 ? screen->chain[1] : screen;
        target_.depthFormat = DepthOfW();
        if (!gl3d::OpenTarget(&target_)) {
            gl3d::CloseTarget(&target_);
            return FXFALSE;
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        ShareCoresWithDriver();
        state_ = BoardState{};
        // The clip edges are inclusive: a 640 by 480 screen gives 639 and 479.
        state_.clipMaxX = width - 1;
        state_.clipMaxY = height - 1;
        open_ = true;
        AddPendingDrawing(this);
        return FXTRUE;
    }

    void grGlideShutdown() override
    {
        if (!open_)
            return;
        // Unregistered before anything is torn down, so that no surface call can reach a board
        // that is half closed.
        RemovePendingDrawing(this);
        if (MakeGlContextCurrent()) {
            // Must run while the target exists and `open_` is still true; otherwise Usable would
            // fail and the last draws would be thrown away.
            Flush();
            gl3d::CloseTarget(&target_);
            memory_.ReleaseTextures();
            frameLock_.ReleaseGpuObjects();
        }
        batch_.Clear();
        open_ = false;
        screen_ = nullptr;
    }

    void grClipWindow(int minX, int minY, int maxX, int maxY) override
    {
        Change([&](BoardState& s) {
            s.clipMinX = minX;
            s.clipMinY = minY;
            s.clipMaxX = maxX;
            s.clipMaxY = maxY;
        });
    }

    void grBufferClear(std::uint32_t colour, std::uint8_t alpha, std::uint16_t depth) override
    {
        if (!Usable())
            return;
        // Draws made before the clear must reach the target before it, or they would show on top
        // of the cleared frame.
        Flush();
        // Turns the inclusive clip edges into exclusive ones: 0 to 639 becomes 0 to 640.
        const Rect3D clip{state_.clipMinX, state_.clipMinY, state_.clipMaxX + 1, state_.clipMaxY + 1};
        const std::uint32_t argb = static_cast<std::uint32_t>(alpha) << 24 | (colour & 0xFFFFFF);
        const std::uint32_t flags = CLEAR_TARGET | (state_.depthMask ? CLEAR_ZBUFFER : 0);
        // The depth buffer holds 1 / w, so the board's depth value is turned into w and inverted:
        // a w of 4 clears to 0.25.
        gl3d::ClearTarget(&target_, 1, &clip, flags, argb, static_cast<float>(1.0 / WOfDepthValue(depth)));
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        // A whole frame of one colour needs no reading back to be locked.
        oneColour_ = clip.x1 <= 0 && clip.y1 <= 0 && clip.x2 >= target_.target->width &&
                     clip.y2 >= target_.target->height;
        frameColour_ = argb;
    }

    void grBufferSwap(int swapInterval) override
    {
        (void)swapInterval;  // the display shows frames at its own pace
        if (!Usable())
            return;
        Flush();
        if (FlipSurface(screen_) < 0)
            detail::Present(screen_);  // a screen without back buffers shows what it holds
        // After the flip the target holds another buffer of the chain, about whose contents the
        // last clear says nothing.
        oneColour_ = false;
    }

    void grDepthBufferMode(int mode) override
    {
        Change([&](BoardState& s) { s.depthMode = mode; });
    }
    void grDepthBufferFunction(int function) override
    {
        Change([&](BoardState& s) { s.depthFunction = function; });
    }
    void grDepthMask(FxBool mask) override
    {
        // Any nonzero mask is stored as FXTRUE, so passing 2 after 1 is no change and does not
        // break up the batch.
        Change([&](BoardState& s) { s.depthMask = mask ? FXTRUE : FXFALSE; });
    }

    void grColorCombine(int function, int factor, int local, int other, FxBool invert) override
    {
        Change([&](BoardState& s) {
            s.combineFunction = function;
            s.combineFactor = factor;
            s.combineLocal = local;
            s.combineOther = other;
            s.combineInvert = invert ? FXTRUE : FXFALSE;
        });
    }
    void guColorCombineFunction(int setting) override
    {
        // Worked out on a copy, so a setting that NamedColourCombine turns down leaves the current
        // state as it was.
        BoardState next = state_;
        if (NamedColourCombine(setting, &next))
            Change([&](BoardState& s) { s = next; });
    }
    // Bypasses Change on purpose: Add copies the colour into each vertex, so vertices already
    // waiting keep the old one and nothing needs sending.
    void grConstantColorValue(std::uint32_t colour) override { state_.constantColour = colour; }
    void grAlphaBlendFunction(int rgbSource, int rgbDest, int alphaSource, int alphaDest) override
    {
        Change([&](BoardState& s) {
            s.rgbSourceBlend = rgbSource;
            s.rgbDestBlend = rgbDest;
            s.alphaSourceBlend = alphaSource;
            s.alphaDestBlend = alphaDest;
        });
    }
    void grCullMode(int mode) override
    {
        Change([&](BoardState& s) { s.cullMode = mode; });
    }
    void grChromakeyMode(int mode) override
    {
        Change([&](BoardState& s) { s.chromakeyMode = mode; });
    }
    void grChromakeyValue(std::uint32_t colour) override
    {
        Change([&](BoardState& s) { s.chromakeyValue = colour; });
    }

    void grTexFilterMode(int tmu, int minFilter, int magFilter) override
    {
        if (tmu == GR_TMU0)
            Change([&](BoardState& s) {
                s.minFilter = minFilter;
                s.magFilter = magFilter;
            });
    }
    void grTexClampMode(int tmu, int sClamp, int tClamp) override
    {
        if (tmu == GR_TMU0)
            Change([&](BoardState& s) {
                s.sClamp = sClamp;
                s.tClamp = tClamp;
            });
    }
    void grTexMipMapMode(int tmu, int mode, FxBool lodBlend) override
    {
        if (tmu == GR_TMU0)
            Change([&](BoardState& s) {
                s.mipmapMode = mode;
                s.lodBlend = lodBlend ? FXTRUE : FXFALSE;
            });
    }
    void guTexCombineFunction(int tmu, int function) override
    {
        if (tmu == GR_TMU0)
            Change([&](BoardState& s) { s.textureCombine = function; });
    }

    std::uint32_t grTexMinAddress(int tmu) override { (void)tmu; return 0; }
    // Units other than GR_TMU0 report an empty range, 0 to 0, in keeping with the texture calls,
    // which ignore them.
    std::uint32_t grTexMaxAddress(int tmu) override { return tmu == GR_TMU0 ? BOARD_TEXTURE_MEMORY : 0; }
    std::uint32_t grTexTextureMemRequired(std::uint32_t evenOdd, const GrTexInfo* info) override
    {
        (void)evenOdd;
        return info ? TextureMemoryBytes(*info) : 0;
    }

    void grTexDownloadMipMap(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) override
    {
        (void)evenOdd;
        if (tmu != GR_TMU0 || !info || !memory_.Holds(start, *info))
            return;
        // Draws waiting to be sent read the bytes as they are now.
        if (Usable())
            Flush();
        // Reached even while the board is closed, since only the flush needs an open board.
        memory_.Download(start, *info);
    }

    void grTexSource(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) override
    {
        (void)evenOdd;
        if (tmu != GR_TMU0 || !info || !memory_.Holds(start, *info))
            return;
        // Only the address and the description are recorded; the texture itself is looked up in
        // Flush, when a batch that uses it is sent.
        Change([&](BoardState& s) {
            s.textureSourceSet = true;
            s.textureStart = start;
            s.textureInfo = *info;
            s.textureInfo.data = nullptr;  // the board reads its memory, not the caller's texels
        });
    }

    FxBool grLfbLock(int type, int buffer, int writeMode, int origin, FxBool pixelPipeline,
                     FrameLock* lock) override
    {
        // Grants only write locks of the back buffer in 5:6:5 or 5:5:5, one at a time. A refusal
        // leaves `lock` untouched.
        if (!lock || type != GR_LFB_WRITE_ONLY || buffer != GR_BUFFER_BACKBUFFER || origin != GR_ORIGIN_UPPER_LEFT ||
            pixelPipeline || (writeMode != GR_LFBWRITEMODE_565 && writeMode != GR_LFBWRITEMODE_555) ||
            frameLock_.Locked() || !Usable())
            return FXFALSE;
        // The locked pixels must include everything drawn so far, so the batch goes out first.
        Flush();
        std::uint16_t* pixels = frameLock_.Lock(&target_, writeMode, oneColour_ ? &frameColour_ : nullptr);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!pixels)
            return FXFALSE;
        lock->lfbPtr = pixels;
        lock->strideInBytes = frameLock_.StrideBytes();
        lock->writeMode = writeMode;
        lock->origin = origin;
        return FXTRUE;
    }

    FxBool grLfbUnlock(int type, int buffer) override
    {
        if (type != GR_LFB_WRITE_ONLY || buffer != GR_BUFFER_BACKBUFFER || !frameLock_.Locked() || !Usable())
            return FXFALSE;
        frameLock_.Unlock(&target_);
        oneColour_ = false;
        return FXTRUE;
    }

    void grGlideGetState(BoardState* state) override
    {
        if (state)
            *state = state_;
    }
    void grGlideSetState(const BoardState* state) override
    {
        // Replaces every setting at once, the clip window included, and flushes at most once
        // however many of them differ.
        if (state)
            Change([&](BoardState& s) { s = *state; });
    }

    void grDrawPoint(const GrVertex* v) override
    {
        if (v)
            Add(GL_POINTS, {v});
    }
    void grDrawLine(const GrVertex* a, const GrVertex* b) override
    {
        if (a && b)
            Add(GL_LINES, {a, b});
    }
    void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c) override
    {
        if (!a || !b || !c)
            return;
        // Culled triangles are dropped here on their screen corners and never enter the batch.
        if (!gl3d::CulledOnScreen(gl3d::CulledWinding(state_.cullMode), a->x, a->y, b->x, b->y, c->x, c->y))
            Add(GL_TRIANGLES, {a, b, c});
    }

    void LandDrawingInto(Surface* surface) override
    {
        // Only the back buffer drawn into and the primary concern the board. A null surface passes
        // this test and lands the batch whatever its target.
        if (surface && surface != target_.target && !(screen_ && surface == screen_))
            return;
        if (MakeGlContextCurrent())
            Flush();
        oneColour_ = false;  // someone else may write it now
    }

private:
    bool open_ = false;
    Surface* screen_ = nullptr;
    gl3d::RenderTarget target_;
    // The settings under which everything in `batch_` is to be drawn, apart from the constant
    // colour, which each vertex carries.
    BoardState state_;
    bool programTried_ = false;
    gl3d::BoardProgram program_;
    gl3d::BoardTextureMemory memory_;
    gl3d::FrameLockBuffer frameLock_;
    gl3d::IndexedVertices<BoardVertex> batch_;
    // Counts only while `batch_` holds vertices; Add sets it anew each time.
    GLenum batchMode_ = GL_TRIANGLES;
    // True while the whole frame is known to be `frameColour_`, as after a full clear. Drawing,
    // swapping, unlocking and landing all reset it; a new way of writing the frame must do so too,
    // or a lock would start from the wrong pixels.
    bool oneColour_ = false;
    std::uint32_t frameColour_ = 0;

    bool ProgramReady()
    {
        // Built at most once: after a failure the id stays 0 and later calls answer no without
        // trying again. The program outlives grGlideShutdown and serves the next open.
        if (!programTried_) {
            programTried_ = true;
            gl::LoadFunctions();
            gl3d::BuildBoardProgram(&program_);
        }
        return program_.id != 0;
    }

    // Also makes the context current, so call it before OpenGL work and not merely as a test of
    // `open_`.
    bool Usable() { return open_ && MakeGlContextCurrent(); }

    // A setting that draws differently sends what was held under the old one first.
    template <class Edit>
    void Change(Edit edit)
    {
        // Edited as a copy because Flush reads `state_`: with ten triangles waiting, a new cull
        // mode or blend must not be visible until they are sent.
        BoardState next = state_;
        edit(next);
        if (!DrawsAlike(next, state_))
            Flush();
        // Stored even when no flush was needed, as the constant colour may still differ.
        state_ = next;
    }

    void Add(GLenum mode, std::initializer_list<const GrVertex*> corners)
    {
        if (!open_)
            return;
        // One batch is sent as one kind of primitive, so a line after triangles sends the
        // triangles first. This also keeps the drawing order.
        if (!batch_.Empty() && mode != batchMode_)
            Flush();
        batchMode_ = mode;
        oneColour_ = false;
        for (const GrVertex* v : corners) {
            const GrTmuVertex& t = v->tmuvtx[0];
            batch_.Put(BoardVertex{v->x, v->y, v->oow, v->r, v->g, v->b, v->a, t.sow, t.tow, t.oow,
                                   state_.constantColour});
        }
    }

    bool UsesTexture() const
    {
        // A texture that was set but is not combined in is not looked up, and the batch is drawn
        // with an empty BoardTexture.
        return state_.textureSourceSet && (state_.combineOther == GR_COMBINE_OTHER_TEXTURE);
    }

    void Flush()
    {
        // Without an open board and a current context the vertices are discarded, not kept for
        // later.
        if (batch_.Empty() || !Usable()) {
            batch_.Clear();
            return;
        }
        // Made before the target is bound: making a texture binds one of its own.
        const gl3d::BoardTexture texture =
            UsesTexture() ? memory_.TextureAt(state_.textureStart, state_.textureInfo) : gl3d::BoardTexture{};
        if (gl3d::BindTarget(&target_)) {
            gl3d::ApplyBoardState(program_, target_, state_, texture);
            gl3d::DrawStreamed(program_.vertexArray, &program_.vertices, &program_.indices, batch_, batchMode_);
            // Records that the GPU side now holds the newer pixels, so that a later LockSurface
            // knows to read them back.
            MarkSurfaceDrawnOnGpu(target_.target);
        }
        // Emptied even when the target could not be bound, so a failed batch is lost and not drawn
        // later under other settings.
        batch_.Clear();
    }
};

}  // namespace

// One board is made on the first call and shared by every caller; grGlideShutdown, not
// destruction, is what releases its target and textures.
GlideBoard& GlBoard()
{
    // Never destroyed: the video object may still close it at the process end.
    static auto* board = new GlBoardDevice;
    return *board;
}

}  // namespace platform
