/*
 * Serves a frame buffer lock by copying. Lock fills an array of 16-bit pixels, from one known
 * colour or by reading the target back; Unlock uploads that array to a texture and blits it over
 * the whole target. The stride and write mode that Lock records describe the array to Unlock, so
 * the target must keep its size between the two calls.
 */
#include "platform/glide/GlBoardFrameLock.h"

#include <algorithm>

#include "platform/device3d/GlRasterState.h"
#include "platform/display/GlPixelTransfer.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/glide/GlideTypes.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

namespace {

// A row of the board's frame buffer holds 1024 pixels, whatever the resolution.
constexpr int BOARD_ROW_PIXELS = 1024;

// A mode other than 565 counts as 555, as in PixelOf, so filled and read-back frames share one
// layout.
PixelTransfer WriteModeTransfer(int writeMode)
{
    return writeMode == GR_LFBWRITEMODE_565 ? TransferOf16(0xF800, 0x07E0, 0x001F)
                                            : TransferOf16(0x7C00, 0x03E0, 0x001F);
}


std::uint16_t PixelOf(std::uint32_t colour, int writeMode)
{
    const std::uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    if (writeMode == GR_LFBWRITEMODE_565)
        return static_cast<std::uint16_t>(NarrowChannel(r, 5) << 11 | NarrowChannel(g, 6) << 5 | NarrowChannel(b, 5));
    return static_cast<std::uint16_t>(NarrowChannel(r, 5) << 10 | NarrowChannel(g, 5) << 5 | NarrowChannel(b, 5));
}

}  // namespace

std::uint16_t* FrameLockBuffer::Lock(RenderTarget* target, int writeMode, const std::uint32_t* oneColour)
{
    const int width = target->target->width, height = target->target->height;
    const int rowPixels = std::max(BOARD_ROW_PIXELS, width);
    // Two bytes a pixel: a 640-wide frame gets 1024-pixel rows and a stride of 2048, a 1280-wide
    // one a stride of 2560.
    strideBytes_ = static_cast<std::uint32_t>(rowPixels) * 2;
    writeMode_ = writeMode;
    // The caller's pointer goes into this vector, so a later Lock that resizes it can leave the
    // earlier pointer dangling.
    pixels_.resize(static_cast<std::size_t>(rowPixels) * static_cast<std::size_t>(height));
    if (oneColour) {
        std::fill(pixels_.begin(), pixels_.end(), PixelOf(*oneColour, writeMode));
    } else {
        if (!BindTarget(target))
            return nullptr;
        const PixelTransfer transfer = WriteModeTransfer(writeMode);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 2);
        // Makes GL step a full board row after each line of the frame; the padding right of the
        // frame is not written. It goes back to 0 below because other reads share this setting.
        gl::PixelStorei(GL_PACK_ROW_LENGTH, rowPixels);
        gl::ReadPixels(0, 0, width, height, transfer.format, transfer.type, pixels_.data());
        gl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    locked_ = true;
    return pixels_.data();
}

bool FrameLockBuffer::Unlock(RenderTarget* target)
{
    if (!locked_)
        return false;
    locked_ = false;
    const int width = target->target->width, height = target->target->height;
    // The texture and framebuffer are kept from one unlock to the next and remade only when the
    // frame's size changes.
    if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
        ReleaseGpuObjects();
        gl::GenTextures(1, &texture_);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::GenFramebuffers(1, &framebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    const PixelTransfer transfer = WriteModeTransfer(writeMode_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // Row length is counted in pixels, hence the stride halved; the upload skips the same padding
    // that Lock laid out.
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(strideBytes_ / 2));
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, transfer.format, transfer.type, pixels_.data());
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    if (!BindTarget(target))
        return true;
    // A blit still obeys the scissor rectangle, which ApplyBoardState leaves enabled, so a clip
    // window would otherwise cut the frame.
    gl::Disable(GL_SCISSOR_TEST);
    // Only the read binding changes, so the target stays the one drawn to.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RestoreContextDefaults();
    MarkSurfaceDrawnOnGpu(target->target);
    return true;
}

void FrameLockBuffer::ReleaseGpuObjects()
{
    if (framebuffer_)
        gl::DeleteFramebuffers(1, &framebuffer_);
    if (texture_)
        gl::DeleteTextures(1, &texture_);
    // Zeroed names make a second call harmless and send the next Unlock down the path that creates
    // them. The locked pixels are untouched.
    texture_ = framebuffer_ = 0;
    textureWidth_ = textureHeight_ = 0;
}

}  // namespace platform::gl3d
