#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/glide/GlideBoard.h"
#include "platform/glide/GlideRules.h"

// A 3-D board that draws nothing: it writes down every call with its
// arguments, in order, and answers as a test tells it to. Installed with
// SetGlideBoard, it takes every board call made afterwards.
namespace platform {

struct BoardCall {
    std::string op;                  // e.g. "grCullMode"
    std::vector<std::int64_t> args;  // the call's numbers in argument order; a GrTexInfo as
                                     // small lod, large lod, aspect, format
    const void* object = nullptr;    // the screen, or a texture's texels
    std::vector<GrVertex> vertices;  // drawing calls only
};

class RecordingGlideBoard final : public GlideBoard {
public:
    std::vector<BoardCall> calls;
    // Calls with a result named here answer FXFALSE.
    std::set<std::string> failing;
    std::uint32_t textureMinAddress = 0;
    std::uint32_t textureMemory = BOARD_TEXTURE_MEMORY;
    // What a lock hands out: `frameRows` rows of `strideBytes`, kept between locks.
    std::uint32_t strideBytes = 2048;
    int frameRows = 480;
    std::vector<std::uint16_t> frame;

    std::vector<std::string> Ops() const;
    std::vector<BoardCall> CallsOf(const std::string& op) const;
    // The pixel at (x, y) of the locked frame.
    std::uint16_t FramePixel(int x, int y) const { return frame[std::size_t(y) * (strideBytes / 2) + x]; }

    void grGlideInit() override;
    FxBool grSstQueryHardware(BoardInfo* info) override;
    void grSstSelect(int board) override;
    FxBool grSstWinOpen(Surface* screen, int resolution, int refresh, int colourFormat, int origin,
                        int colourBuffers, int auxBuffers) override;
    void grGlideShutdown() override;
    void grClipWindow(int minX, int minY, int maxX, int maxY) override;
    void grBufferClear(std::uint32_t colour, std::uint8_t alpha, std::uint16_t depth) override;
    void grBufferSwap(int swapInterval) override;
    void grDepthBufferMode(int mode) override;
    void grDepthBufferFunction(int function) override;
    void grDepthMask(FxBool mask) override;
    void grColorCombine(int function, int factor, int local, int other, FxBool invert) override;
    void guColorCombineFunction(int setting) override;
    void grConstantColorValue(std::uint32_t colour) override;
    void grAlphaBlendFunction(int rgbSource, int rgbDest, int alphaSource, int alphaDest) override;
    void grCullMode(int mode) override;
    void grChromakeyMode(int mode) override;
    void grChromakeyValue(std::uint32_t colour) override;
    void grTexFilterMode(int tmu, int minFilter, int magFilter) override;
    void grTexClampMode(int tmu, int sClamp, int tClamp) override;
    void grTexMipMapMode(int tmu, int mode, FxBool lodBlend) override;
    void guTexCombineFunction(int tmu, int function) override;
    std::uint32_t grTexMinAddress(int tmu) override;
    std::uint32_t grTexMaxAddress(int tmu) override;
    std::uint32_t grTexTextureMemRequired(std::uint32_t evenOdd, const GrTexInfo* info) override;
    void grTexDownloadMipMap(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) override;
    void grTexSource(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info) override;
    FxBool grLfbLock(int type, int buffer, int writeMode, int origin, FxBool pixelPipeline,
                     FrameLock* lock) override;
    FxBool grLfbUnlock(int type, int buffer) override;
    void grGlideGetState(BoardState* state) override;
    void grGlideSetState(const BoardState* state) override;
    void grDrawPoint(const GrVertex* v) override;
    void grDrawLine(const GrVertex* a, const GrVertex* b) override;
    void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c) override;

private:
    // Writes the call down; false when the test asked it to fail.
    bool Record(const std::string& op, std::vector<std::int64_t> args = {}, const void* object = nullptr,
                std::vector<GrVertex> vertices = {});
};

}  // namespace platform
