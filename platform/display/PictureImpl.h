#pragma once
/// @file
/// Inside of a platform::Picture; only platform/*.cpp include this.
#include <cstdint>
#include <vector>

namespace platform {

/// A decoded picture, at the size it was loaded at (Picture.h).
struct Picture {
    /// Size in pixels.
    ///@{
    int width = 0, height = 0;
    ///@}
    std::vector<std::uint32_t> pixels;  ///< 0xAARRGGBB, rows top first, no padding
};

}  // namespace platform
