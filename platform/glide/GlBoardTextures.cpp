/*
 * Keeps the board's texture memory as a byte array, plus a cache of OpenGL textures built from it
 * on demand. Download overwrites bytes and drops the cached textures whose ranges it touches, so
 * the next TextureAt for them uploads the new texels. Holds bounds each copy and each upload.
 */
#include "platform/glide/GlBoardTextures.h"

#include <cstring>

#include "platform/display/GlPixelTransfer.h"
#include "platform/glide/GlBoardEnums.h"
#include "platform/glide/GlideRules.h"
#include "platform/window/GlFunctions.h"

namespace platform::gl3d {

namespace {

PixelTransfer TexelTransfer(int format)
{
    return format == GR_TEXFMT_RGB_565 ? TransferOf16(0xF800, 0x07E0, 0x001F) : TransferOf16(0x7C00, 0x03E0, 0x001F);
}

// The description without its texel pointer: what a texture in memory is.
GrTexInfo Layout(const GrTexInfo& info)
{
    // Equality of GrTexInfo includes the data pointer, so it is cleared here; otherwise one
    // texture described through two pointers would miss the cache.
    GrTexInfo layout = info;
    layout.data = nullptr;
    return layout;
}

}  // namespace

BoardTextureMemory::BoardTextureMemory() : bytes_(BOARD_TEXTURE_MEMORY) {}

bool BoardTextureMemory::Holds(std::uint32_t start, const GrTexInfo& info) const
{
    const std::uint32_t bytes = TextureMemoryBytes(info);
    // Subtracting after the start check avoids unsigned wrap: 0xFFFFFFF8 + 16 would come out as 8
    // and seem to fit.
    return bytes != 0 && start <= bytes_.size() && bytes <= bytes_.size() - start;
}

bool BoardTextureMemory::Download(std::uint32_t start, const GrTexInfo& info)
{
    if (!info.data || !Holds(start, info))
        return false;
    const std::uint32_t end = start + TextureMemoryBytes(info);
    // Copies only the texels, without the rounding: a lone 1x1 level copies 2 bytes, though its
    // range counts as 8.
    std::memcpy(bytes_.data() + start, info.data, TextureTexelBytes(info));
    std::erase_if(made_, [&](const Made& made) {
        // Ranges are half open, so an 8-byte texture at 0 survives a download at 8.
        const bool overwritten = made.start < end && start < made.start + made.bytes;
        if (overwritten)
            gl::DeleteTextures(1, &made.texture.name);
        return overwritten;
    });
    return true;
}

BoardTexture BoardTextureMemory::TextureAt(std::uint32_t start, const GrTexInfo& info)
{
    const GrTexInfo layout = Layout(info);
    for (const Made& made : made_)
        if (made.start == start && made.info == layout)
            return made.texture;
    if (!Holds(start, layout))
        return {};
    BoardTexture texture;
    TextureLevelSize(layout.largeLod, layout.aspectRatio, &texture.width, &texture.height);
    texture.side = texture.width > texture.height ? texture.width : texture.height;
    texture.format = layout.format;
    const PixelTransfer transfer = TexelTransfer(layout.format);
    gl::GenTextures(1, &texture.name);
    gl::BindTexture(GL_TEXTURE_2D, texture.name);
    // The board draws from the largest level alone.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Rows are packed 16-bit texels; the default alignment of 4 would skip 2 bytes after each row
    // of a texture one texel wide.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, transfer.format, transfer.type,
                   bytes_.data() + start);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    made_.push_back(Made{start, TextureMemoryBytes(layout), layout, texture});
    return texture;
}

void BoardTextureMemory::ReleaseTextures()
{
    for (Made& made : made_)
        gl::DeleteTextures(1, &made.texture.name);
    made_.clear();
}

}  // namespace platform::gl3d
