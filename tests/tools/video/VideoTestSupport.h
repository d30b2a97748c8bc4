/*
 * Gives the video tests a 16-bit view of raw surface memory.
 */
#pragma once
#include <cstdint>

#include "support/ToolkitTest.h"

class VideoTest : public ToolkitTest {
protected:
    static std::uint16_t* Pixels(void* bits) { return static_cast<std::uint16_t*>(bits); }
};
