#pragma once
/// @file
/// The board's texture memory: bytes that downloads write and sources name,
/// with an OpenGL texture made from them for each texture drawn with, made
/// again when a download writes over its bytes.
#include <cstdint>
#include <vector>

#include "platform/glide/GlBoardProgram.h"
#include "platform/glide/GlideTypes.h"

namespace platform::gl3d {

/// The board's texture memory (BOARD_TEXTURE_MEMORY bytes, zeroed at first)
/// and the OpenGL textures made from it.
class BoardTextureMemory {
public:
    BoardTextureMemory();

    /// True when the board can read the description and the texture's memory,
    /// from `start`, lies inside the board's.
    bool Holds(std::uint32_t start, const GrTexInfo& info) const;
    /// Copies the levels at info.data to `start`; false, and nothing written,
    /// when the memory does not hold them or there is no data.
    bool Download(std::uint32_t start, const GrTexInfo& info);
    /// The texture at `start` read as `info`, its OpenGL texture made from the
    /// memory if need be; name 0 when the memory does not hold it.
    BoardTexture TextureAt(std::uint32_t start, const GrTexInfo& info);
    /// Forgets the OpenGL textures (the bytes stay).
    void ReleaseTextures();

private:
    struct Made {
        std::uint32_t start, bytes;
        GrTexInfo info;
        BoardTexture texture;
    };
    std::vector<std::uint8_t> bytes_;
    std::vector<Made> made_;
};

}  // namespace platform::gl3d
