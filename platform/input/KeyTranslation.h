#pragma once
/// @file
/// What our input layer makes of an SDL key: the scan code of its physical
/// position, and the character that the desktop's keyboard layout types with it.
#include <SDL.h>

/// The platform layer's own helpers, shared between its rooms' sources: nothing
/// outside platform/ calls them.
namespace platform::detail {

/// The set-1 scan code (ScanCodes.h) of the key at this position; 0 for keys
/// that have none.
unsigned ScanCodeOf(SDL_Scancode key);

/// The character the layout types with this key, among those the console
/// takes (see InputEvent::layoutCharacter); 0 for any other key.
char LayoutCharacterOf(SDL_Keycode key);

}  // namespace platform::detail
