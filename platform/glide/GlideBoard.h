#pragma once
/// @file
/// The 3-D board of the platform layer: the operations of the 1999 board's
/// interface that the engine uses, as plain functions with the board's global
/// state, drawing into the display's flip chain. This header is the checklist
/// of a board back-end: it implements GlideBoard. OpenGL is the one the
/// program uses (platform/glide/GlBoard.cpp); the tests plug in one that records
/// every call. Each function below hands its call to the board in use.
///
/// On a board that is not open, drawing, clears, swaps and locks do nothing
/// (a lock fails); settings and texture memory are kept all the same, so a
/// renderer without video may still make every call.
#include <cstdint>

#include "platform/glide/GlideTypes.h"

namespace platform {

/// The board's interface, one virtual call per board function; a back-end
/// implements all of them. Settings are kept whether the board is open or not.
class GlideBoard {
public:
    /// @name Opening and closing
    ///@{

    /// Gets the board ready: loads the GL entry points when there is a context.
    virtual void grGlideInit() = 0;
    /// Fills `info` with the boards and the texture memory found. False when
    /// there is no board.
    virtual FxBool grSstQueryHardware(BoardInfo* info) = 0;
    /// Picks the board later calls go to; there is only board 0.
    virtual void grSstSelect(int board) = 0;
    /// Opens the board on the screen; false when it is open already or the
    /// screen or the values do not fit.
    /// Where the old board took a window (0 for the whole screen), this one
    /// takes the screen: the primary surface of the display, whose back
    /// buffer it draws into and whose chain it flips. The resolution must be
    /// the screen's size. The board always keeps a depth buffer, whatever
    /// the count of auxiliary buffers; it has the display's buffers, whatever
    /// the count of colour buffers.
    virtual FxBool grSstWinOpen(Surface* screen, int resolution, int refresh, int colourFormat, int origin,
                                int colourBuffers, int auxBuffers) = 0;
    /// Closes the board, drawing what it holds first; the settings and the
    /// bytes of texture memory stay.
    virtual void grGlideShutdown() = 0;
    ///@}

    /// @name The frame
    /// Drawing and clears stay inside the clip window (corners included).
    ///@{

    /// The clip window, from (minX, minY) to (maxX, maxY), in pixels of the
    /// screen; the whole screen at opening.
    virtual void grClipWindow(int minX, int minY, int maxX, int maxY) = 0;
    /// Clears the clip window of the back buffer: the colour (0xRRGGBB and
    /// `alpha`) always, and the depth (a 16-bit value of w mode) when the
    /// depth mask lets drawing write it.
    virtual void grBufferClear(std::uint32_t colour, std::uint8_t alpha, std::uint16_t depth) = 0;
    /// Shows the frame drawn and starts on the next buffer. The display shows
    /// frames at its own pace, whatever `swapInterval` asks.
    virtual void grBufferSwap(int swapInterval) = 0;
    ///@}

    /// @name Depth
    /// Depth (w mode or none), its comparison and whether drawing writes it.
    ///@{

    /// GR_DEPTHBUFFER_WBUFFER, or GR_DEPTHBUFFER_DISABLE for no depth test.
    virtual void grDepthBufferMode(int mode) = 0;
    /// GR_CMP_* of a pixel's w against the w kept.
    virtual void grDepthBufferFunction(int function) = 0;
    /// Whether drawing and clears write depth.
    virtual void grDepthMask(FxBool mask) = 0;
    ///@}

    /// @name The colour path
    ///@{

    /// The colour combine: function(factor, local, other), inverted on request
    /// (GR_COMBINE_*).
    virtual void grColorCombine(int function, int factor, int local, int other, FxBool invert) = 0;
    /// A colour combine by its name (GR_COLORCOMBINE_*); an unknown name
    /// changes nothing.
    virtual void guColorCombineFunction(int setting) = 0;
    /// The constant colour, 0xAARRGGBB; each vertex takes the one set when it
    /// is drawn.
    virtual void grConstantColorValue(std::uint32_t colour) = 0;
    /// Blend factors (GR_BLEND_*) of the colour drawn and of the frame's, for
    /// the colour and for alpha.
    virtual void grAlphaBlendFunction(int rgbSource, int rgbDest, int alphaSource, int alphaDest) = 0;
    /// GR_CULL_*: the triangles not drawn, by the sign of their area.
    virtual void grCullMode(int mode) = 0;
    /// GR_CHROMAKEY_ENABLE or GR_CHROMAKEY_DISABLE. The key is tested on
    /// texels, when the colour combine uses the texture.
    virtual void grChromakeyMode(int mode) = 0;
    /// The key colour, 0xRRGGBB, compared at the precision of the texel format.
    virtual void grChromakeyValue(std::uint32_t colour) = 0;
    ///@}

    /// @name Texture unit 0 and its memory
    /// Addresses are bytes into the memory;
    /// grTexMaxAddress is the address one past its last byte. A download or
    /// a source that does not lie wholly inside the memory, or whose
    /// description the board cannot read, is ignored. The board draws from
    /// the largest level of detail; the even and odd level masks are both.
    /// Until a source is set, the texture unit gives white texels.
    ///@{

    /// GR_TEXTUREFILTER_* where texels are smaller and where they are larger
    /// than pixels.
    virtual void grTexFilterMode(int tmu, int minFilter, int magFilter) = 0;
    /// GR_TEXTURECLAMP_* of the s and t coordinates beyond the texture.
    virtual void grTexClampMode(int tmu, int sClamp, int tClamp) = 0;
    /// Kept in the state only: the board draws from the largest level of detail.
    virtual void grTexMipMapMode(int tmu, int mode, FxBool lodBlend) = 0;
    /// What the texture unit hands on; GR_TEXTURECOMBINE_DECAL, the texel as it is.
    virtual void guTexCombineFunction(int tmu, int function) = 0;
    /// The first address of the memory: 0.
    virtual std::uint32_t grTexMinAddress(int tmu) = 0;
    /// One past the last byte of the memory: BOARD_TEXTURE_MEMORY on
    /// GR_TMU0, 0 on any other unit.
    virtual std::uint32_t grTexMaxAddress(int tmu) = 0;
    /// The bytes of memory the texture takes (TextureMemoryBytes); 0 for a
    /// description the board cannot read.
    virtual std::uint32_t grTexTextureMemRequired(std::uint32_t evenOdd, const GrTexInfo* info) = 0;
    /// Copies the texture's levels from info->data into the memory at `start`.
    virtual void grTexDownloadMipMap(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) = 0;
    /// The texture drawn with from now on: the bytes at `start`, read as `info` says.
    virtual void grTexSource(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) = 0;
    ///@}

    /// @name The linear frame buffer
    ///@{

    /// The back buffer as 16-bit pixels to write, in the write mode's layout,
    /// holding the frame as it is; the unlock puts them in the frame, past
    /// depth, blending and the clip window. Only a write-only lock of the
    /// back buffer, with the upper-left origin and without the pixel
    /// pipeline, is given; the others fail.
    virtual FxBool grLfbLock(int type, int buffer, int writeMode, int origin, FxBool pixelPipeline,
                             FrameLock* lock) = 0;
    /// Puts the locked pixels into the frame; false without a lock of that buffer.
    virtual FxBool grLfbUnlock(int type, int buffer) = 0;
    ///@}

    /// @name The whole state
    ///@{

    /// Copies every setting into `state`.
    virtual void grGlideGetState(BoardState* state) = 0;
    /// Puts back every setting from a state of grGlideGetState.
    virtual void grGlideSetState(const BoardState* state) = 0;
    ///@}

    /// @name Drawing
    /// Drawing with the state of the moment; triangles are clipped to the
    /// clip window.
    ///@{

    /// A point at the vertex.
    virtual void grDrawPoint(const GrVertex* v) = 0;
    /// A line from `a` to `b`.
    virtual void grDrawLine(const GrVertex* a, const GrVertex* b) = 0;
    /// A triangle, unless the cull mode drops it.
    virtual void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c) = 0;
    ///@}

protected:
    ~GlideBoard() = default;
};

/// The board the functions below reach: the OpenGL one unless a test
/// installed another.
GlideBoard& CurrentBoard();
/// Tests replace the OpenGL board; null puts it back. The board stays the caller's.
void SetGlideBoard(GlideBoard* board);

/// The GlideBoard call of the same name on the board in use (CurrentBoard).
///@{
inline void grGlideInit() { CurrentBoard().grGlideInit(); }
inline FxBool grSstQueryHardware(BoardInfo* info) { return CurrentBoard().grSstQueryHardware(info); }
inline void grSstSelect(int board) { CurrentBoard().grSstSelect(board); }
inline FxBool grSstWinOpen(Surface* screen, int resolution, int refresh, int colourFormat, int origin,
                           int colourBuffers, int auxBuffers)
{
    return CurrentBoard().grSstWinOpen(screen, resolution, refresh, colourFormat, origin, colourBuffers, auxBuffers);
}
inline void grGlideShutdown() { CurrentBoard().grGlideShutdown(); }
inline void grClipWindow(int minX, int minY, int maxX, int maxY) { CurrentBoard().grClipWindow(minX, minY, maxX, maxY); }
inline void grBufferClear(std::uint32_t colour, std::uint8_t alpha, std::uint16_t depth)
{
    CurrentBoard().grBufferClear(colour, alpha, depth);
}
inline void grBufferSwap(int swapInterval) { CurrentBoard().grBufferSwap(swapInterval); }
inline void grDepthBufferMode(int mode) { CurrentBoard().grDepthBufferMode(mode); }
inline void grDepthBufferFunction(int function) { CurrentBoard().grDepthBufferFunction(function); }
inline void grDepthMask(FxBool mask) { CurrentBoard().grDepthMask(mask); }
inline void grColorCombine(int function, int factor, int local, int other, FxBool invert)
{
    CurrentBoard().grColorCombine(function, factor, local, other, invert);
}
inline void guColorCombineFunction(int setting) { CurrentBoard().guColorCombineFunction(setting); }
inline void grConstantColorValue(std::uint32_t colour) { CurrentBoard().grConstantColorValue(colour); }
inline void grAlphaBlendFunction(int rgbSource, int rgbDest, int alphaSource, int alphaDest)
{
    CurrentBoard().grAlphaBlendFunction(rgbSource, rgbDest, alphaSource, alphaDest);
}
inline void grCullMode(int mode) { CurrentBoard().grCullMode(mode); }
inline void grChromakeyMode(int mode) { CurrentBoard().grChromakeyMode(mode); }
inline void grChromakeyValue(std::uint32_t colour) { CurrentBoard().grChromakeyValue(colour); }
inline void grTexFilterMode(int tmu, int minFilter, int magFilter)
{
    CurrentBoard().grTexFilterMode(tmu, minFilter, magFilter);
}
inline void grTexClampMode(int tmu, int sClamp, int tClamp) { CurrentBoard().grTexClampMode(tmu, sClamp, tClamp); }
inline void grTexMipMapMode(int tmu, int mode, FxBool lodBlend) { CurrentBoard().grTexMipMapMode(tmu, mode, lodBlend); }
inline void guTexCombineFunction(int tmu, int function) { CurrentBoard().guTexCombineFunction(tmu, function); }
inline std::uint32_t grTexMinAddress(int tmu) { return CurrentBoard().grTexMinAddress(tmu); }
inline std::uint32_t grTexMaxAddress(int tmu) { return CurrentBoard().grTexMaxAddress(tmu); }
inline std::uint32_t grTexTextureMemRequired(std::uint32_t evenOdd, const GrTexInfo* info)
{
    return CurrentBoard().grTexTextureMemRequired(evenOdd, info);
}
inline void grTexDownloadMipMap(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info)
{
    CurrentBoard().grTexDownloadMipMap(tmu, start, evenOdd, info);
}
inline void grTexSource(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info)
{
    CurrentBoard().grTexSource(tmu, start, evenOdd, info);
}
inline FxBool grLfbLock(int type, int buffer, int writeMode, int origin, FxBool pixelPipeline, FrameLock* lock)
{
    return CurrentBoard().grLfbLock(type, buffer, writeMode, origin, pixelPipeline, lock);
}
inline FxBool grLfbUnlock(int type, int buffer) { return CurrentBoard().grLfbUnlock(type, buffer); }
inline void grGlideGetState(BoardState* state) { CurrentBoard().grGlideGetState(state); }
inline void grGlideSetState(const BoardState* state) { CurrentBoard().grGlideSetState(state); }
inline void grDrawPoint(const GrVertex* v) { CurrentBoard().grDrawPoint(v); }
inline void grDrawLine(const GrVertex* a, const GrVertex* b) { CurrentBoard().grDrawLine(a, b); }
inline void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c)
{
    CurrentBoard().guDrawTriangleWithClip(a, b, c);
}
///@}

}  // namespace platform
