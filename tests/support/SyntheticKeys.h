#pragma once
// Key events made up by a test and pushed into SDL's queue, where the
// desktop's own events arrive.
#include <gtest/gtest.h>

#include <SDL.h>

// `layoutKey` is what the desktop's keyboard layout calls the key; by default
// what SDL's present layout says.
inline void PushKey(SDL_Scancode key, bool down, SDL_Keycode layoutKey = SDLK_UNKNOWN, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = layoutKey != SDLK_UNKNOWN ? layoutKey : SDL_GetKeyFromScancode(key);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A press and its release.
inline void Stroke(SDL_Scancode key, SDL_Keycode layoutKey = SDLK_UNKNOWN)
{
    PushKey(key, true, layoutKey);
    PushKey(key, false, layoutKey);
}
