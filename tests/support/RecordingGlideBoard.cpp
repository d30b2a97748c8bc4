/*
 * Stands in for the 3-D board by turning each board call into a BoardCall appended to one shared
 * list, without drawing. Every override goes through Record, which also looks the call's name up
 * in the test's failing set; overrides with an FxBool result turn that answer into FXTRUE or
 * FXFALSE, and the others ignore it. Queries answer from fields the test can set, and a frame lock
 * hands out memory the board itself owns. No order of calls is enforced: a test checks order by
 * reading the list afterwards.
 */
#include "tests/support/RecordingGlideBoard.h"

#include <utility>

namespace platform {

namespace {

// Flattens a texture description into plain numbers after the call's own, so a test can compare
// them once the GrTexInfo is gone. For grTexSource, tmu, start and evenOdd come first and the
// description fills args[3] to args[6].
std::vector<std::int64_t> With(std::vector<std::int64_t> args, const GrTexInfo* info)
{
    if (info)
        args.insert(args.end(), {info->smallLod, info->largeLod, info->aspectRatio, info->format});
    return args;
}

}  // namespace

std::vector<std::string> RecordingGlideBoard::Ops() const
{
    std::vector<std::string> names;
    for (const BoardCall& call : calls)
        names.push_back(call.op);
    return names;
}

// The result holds copies, so it stays valid when later calls make the list grow; it is empty when
// nothing matches.
std::vector<BoardCall> RecordingGlideBoard::CallsOf(const std::string& op) const
{
    std::vector<BoardCall> found;
    for (const BoardCall& call : calls)
        if (call.op == op)
            found.push_back(call);
    return found;
}

// The call is written down before the failing set is consulted, so a refused call still shows in
// the list. Names must match exactly, case included.
bool RecordingGlideBoard::Record(const std::string& op, std::vector<std::int64_t> args, const void* object,
                                 std::vector<GrVertex> vertices)
{
    calls.push_back(BoardCall{op, std::move(args), object, std::move(vertices)});
    return failing.count(op) == 0;
}

void RecordingGlideBoard::grGlideInit() { Record("grGlideInit"); }

FxBool RecordingGlideBoard::grSstQueryHardware(BoardInfo* info)
{
    const bool found = Record("grSstQueryHardware");
    // On failure both fields are still written, as zero, so the caller's BoardInfo never keeps
    // stale values.
    info->boardCount = found ? 1 : 0;
    info->textureMemoryBytes = found ? textureMemory : 0;
    return found ? FXTRUE : FXFALSE;
}

void RecordingGlideBoard::grSstSelect(int board) { Record("grSstSelect", {board}); }

FxBool RecordingGlideBoard::grSstWinOpen(Surface* screen, int resolution, int refresh, int colourFormat,
                                         int origin, int colourBuffers, int auxBuffers)
{
    // The screen goes into object, not args, so args[0] is the resolution.
    return Record("grSstWinOpen", {resolution, refresh, colourFormat, origin, colourBuffers, auxBuffers}, screen)
               ? FXTRUE
               : FXFALSE;
}

void RecordingGlideBoard::grGlideShutdown() { Record("grGlideShutdown"); }

void RecordingGlideBoard::grClipWindow(int minX, int minY, int maxX, int maxY)
{
    Record("grClipWindow", {minX, minY, maxX, maxY});
}

void RecordingGlideBoard::grBufferClear(std::uint32_t colour, std::uint8_t alpha, std::uint16_t depth)
{
    Record("grBufferClear", {colour, alpha, depth});
}

void RecordingGlideBoard::grBufferSwap(int swapInterval) { Record("grBufferSwap", {swapInterval}); }
void RecordingGlideBoard::grDepthBufferMode(int mode) { Record("grDepthBufferMode", {mode}); }
void RecordingGlideBoard::grDepthBufferFunction(int function) { Record("grDepthBufferFunction", {function}); }
void RecordingGlideBoard::grDepthMask(FxBool mask) { Record("grDepthMask", {mask}); }

void RecordingGlideBoard::grColorCombine(int function, int factor, int local, int other, FxBool invert)
{
    Record("grColorCombine", {function, factor, local, other, invert});
}

void RecordingGlideBoard::guColorCombineFunction(int setting) { Record("guColorCombineFunction", {setting}); }
void RecordingGlideBoard::grConstantColorValue(std::uint32_t colour) { Record("grConstantColorValue", {colour}); }

void RecordingGlideBoard::grAlphaBlendFunction(int rgbSource, int rgbDest, int alphaSource, int alphaDest)
{
    Record("grAlphaBlendFunction", {rgbSource, rgbDest, alphaSource, alphaDest});
}

void RecordingGlideBoard::grCullMode(int mode) { Record("grCullMode", {mode}); }
void RecordingGlideBoard::grChromakeyMode(int mode) { Record("grChromakeyMode", {mode}); }
void RecordingGlideBoard::grChromakeyValue(std::uint32_t colour) { Record("grChromakeyValue", {colour}); }

void RecordingGlideBoard::grTexFilterMode(int tmu, int minFilter, int magFilter)
{
    Record("grTexFilterMode", {tmu, minFilter, magFilter});
}

void RecordingGlideBoard::grTexClampMode(int tmu, int sClamp, int tClamp)
{
    Record("grTexClampMode", {tmu, sClamp, tClamp});
}

void RecordingGlideBoard::grTexMipMapMode(int tmu, int mode, FxBool lodBlend)
{
    Record("grTexMipMapMode", {tmu, mode, lodBlend});
}

void RecordingGlideBoard::guTexCombineFunction(int tmu, int function)
{
    Record("guTexCombineFunction", {tmu, function});
}

std::uint32_t RecordingGlideBoard::grTexMinAddress(int tmu)
{
    Record("grTexMinAddress", {tmu});
    return textureMinAddress;
}

std::uint32_t RecordingGlideBoard::grTexMaxAddress(int tmu)
{
    Record("grTexMaxAddress", {tmu});
    // One past the last byte of texture memory: a minimum of 4096 with 65536 bytes gives 69632.
    return textureMinAddress + textureMemory;
}

std::uint32_t RecordingGlideBoard::grTexTextureMemRequired(std::uint32_t evenOdd, const GrTexInfo* info)
{
    Record("grTexTextureMemRequired", With({evenOdd}, info));
    // The size is worked out from the description, not set by the test; evenOdd is recorded but
    // does not affect it.
    return TextureMemoryBytes(*info);
}

void RecordingGlideBoard::grTexDownloadMipMap(int tmu, std::uint32_t start, std::uint32_t evenOdd,
                                              const GrTexInfo* info)
{
    // Only the pointer to the texels is kept, so a test that reads through it must do so while
    // they still exist.
    Record("grTexDownloadMipMap", With({tmu, start, evenOdd}, info), info->data);
}

void RecordingGlideBoard::grTexSource(int tmu, std::uint32_t start, std::uint32_t evenOdd, const GrTexInfo* info)
{
    Record("grTexSource", With({tmu, start, evenOdd}, info), info->data);
}

FxBool RecordingGlideBoard::grLfbLock(int type, int buffer, int writeMode, int origin, FxBool pixelPipeline,
                                      FrameLock* lock)
{
    // A refused lock returns before touching the caller's FrameLock or the frame.
    if (!Record("grLfbLock", {type, buffer, writeMode, origin, pixelPipeline}))
        return FXFALSE;
    // The stride is in bytes and a pixel takes two, so the defaults give 480 * 1024 = 491520
    // pixels. Resizing to the same size keeps what earlier locks wrote. It must come before data()
    // is taken, since growing can move the storage.
    frame.resize(std::size_t(frameRows) * (strideBytes / 2));
    lock->lfbPtr = frame.data();
    lock->strideInBytes = strideBytes;
    lock->writeMode = writeMode;
    // The origin is only handed back: rows are not flipped for it, and FramePixel counts from the
    // start of the memory.
    lock->origin = origin;
    return FXTRUE;
}

FxBool RecordingGlideBoard::grLfbUnlock(int type, int buffer)
{
    // The frame is left as it is, so its pixels can be checked after the unlock.
    return Record("grLfbUnlock", {type, buffer}) ? FXTRUE : FXFALSE;
}

void RecordingGlideBoard::grGlideGetState(BoardState* state)
{
    // Only the address of the state is recorded; the caller receives a default BoardState, not one
    // built from the earlier calls.
    Record("grGlideGetState", {}, state);
    *state = BoardState{};
}

void RecordingGlideBoard::grGlideSetState(const BoardState* state) { Record("grGlideSetState", {}, state); }

// Vertices are copied by value, so the caller may reuse its own straight after the call.
void RecordingGlideBoard::grDrawPoint(const GrVertex* v) { Record("grDrawPoint", {}, nullptr, {*v}); }

void RecordingGlideBoard::grDrawLine(const GrVertex* a, const GrVertex* b)
{
    Record("grDrawLine", {}, nullptr, {*a, *b});
}

void RecordingGlideBoard::guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c)
{
    // Nothing is clipped here: the three corners are recorded as given, in the order a, b, c.
    Record("guDrawTriangleWithClip", {}, nullptr, {*a, *b, *c});
}

}  // namespace platform
