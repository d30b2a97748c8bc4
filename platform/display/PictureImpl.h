#pragma once
// Inside of a platform::Picture; only platform/*.cpp include this.
#include <cstdint>
#include <vector>

namespace platform {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top first, no padding
};

}  // namespace platform
