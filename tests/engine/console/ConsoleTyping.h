#pragma once
// Typing into a console without a keyboard: with input disabled, a read
// leaves `typed` as the test put it, so the test hands the console each
// frame's keys as KelInput would deliver them, every stroke twice (pressed,
// then released).
#include <cstring>
#include <string>

#include "engine/console/Console.h"
#include "tools/Globals.h"

inline void StartTypingByHand()
{
    kelApp.input.Init(1, nullptr);
    Console::lastChar = 0;
    Console::repeatCount = 0;
}

// The keys of one frame; an empty text is a frame without keys.
inline void TypeThisFrame(const std::string& strokes)
{
    KelInput& input = kelApp.input;
    std::string doubled;
    for (char c : strokes)
        doubled += std::string(2, c);
    doubled.resize(std::min<std::size_t>(doubled.size(), sizeof input.typed - 1));
    std::memcpy(input.typed, doubled.c_str(), doubled.size() + 1);
    input.typedCount = static_cast<int>(doubled.size());
}
