#include "platform/display/GlPixelTransfer.h"

namespace platform::gl3d {

PixelTransfer TransferOf16(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    if (redMask == 0xF800 && greenMask == 0x07E0 && blueMask == 0x001F)
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    if (redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F)
        return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    return {};
}

}  // namespace platform::gl3d
