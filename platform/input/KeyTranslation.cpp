/*
 * Turns the two names SDL has for a key into what a keyboard event carries: the physical position
 * becomes a set-1 scan code, and the layout's keycode becomes a character. The two lookups keep no
 * state and don't depend on each other. NoteKey asks for the scan code first and drops the key
 * when it is 0, so a character is looked up only for a key that has a code.
 */
#include "platform/input/KeyTranslation.h"

#include "platform/input/ScanCodes.h"

namespace platform::detail {

// The result indexes the 256 entries of keyState and leftOut, so each code returned has to stay
// below 256; the highest here is DIK_APPS, 0xDD. The codes start at 1, which leaves 0 free for "no
// such key".
unsigned ScanCodeOf(SDL_Scancode key)
{
    // Letters by their place in the alphabet, as SDL numbers them.
    static constexpr unsigned letters[26] = {
        DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M,
        DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z,
    };
    // Set-1 codes follow the keyboard's rows, not the alphabet, so an offset won't do: Q is 16
    // places after A and takes letters[16], 0x10, while A itself is 0x1E.
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
        return letters[key - SDL_SCANCODE_A];
    // The top row runs 1 to 9, then 0, in both numberings.
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0)
        return DIK_1 + unsigned(key - SDL_SCANCODE_1);
    // F5 is 4 after F1: 0x3B + 4 = 0x3F. The run must stop at F10, since F11 would come out as
    // 0x45, which is DIK_NUMLOCK.
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10)
        return DIK_F1 + unsigned(key - SDL_SCANCODE_F1);

    switch (key) {
    case SDL_SCANCODE_RETURN: return DIK_RETURN;
    case SDL_SCANCODE_ESCAPE: return DIK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return DIK_BACK;
    case SDL_SCANCODE_TAB: return DIK_TAB;
    case SDL_SCANCODE_SPACE: return DIK_SPACE;
    case SDL_SCANCODE_MINUS: return DIK_MINUS;
    case SDL_SCANCODE_EQUALS: return DIK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return DIK_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return DIK_RBRACKET;
    case SDL_SCANCODE_BACKSLASH: return DIK_BACKSLASH;
    case SDL_SCANCODE_NONUSHASH: return DIK_BACKSLASH;  // the same key on ISO boards
    case SDL_SCANCODE_SEMICOLON: return DIK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return DIK_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return DIK_GRAVE;
    case SDL_SCANCODE_COMMA: return DIK_COMMA;
    case SDL_SCANCODE_PERIOD: return DIK_PERIOD;
    case SDL_SCANCODE_SLASH: return DIK_SLASH;
    case SDL_SCANCODE_NONUSBACKSLASH: return DIK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return DIK_CAPITAL;
    case SDL_SCANCODE_F11: return DIK_F11;
    case SDL_SCANCODE_F12: return DIK_F12;
    case SDL_SCANCODE_PRINTSCREEN: return DIK_SYSRQ;
    case SDL_SCANCODE_SCROLLLOCK: return DIK_SCROLL;
    case SDL_SCANCODE_PAUSE: return DIK_PAUSE;
    case SDL_SCANCODE_INSERT: return DIK_INSERT;
    case SDL_SCANCODE_HOME: return DIK_HOME;
    case SDL_SCANCODE_PAGEUP: return DIK_PRIOR;
    case SDL_SCANCODE_DELETE: return DIK_DELETE;
    case SDL_SCANCODE_END: return DIK_END;
    case SDL_SCANCODE_PAGEDOWN: return DIK_NEXT;
    case SDL_SCANCODE_RIGHT: return DIK_RIGHT;
    case SDL_SCANCODE_LEFT: return DIK_LEFT;
    case SDL_SCANCODE_DOWN: return DIK_DOWN;
    case SDL_SCANCODE_UP: return DIK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return DIK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return DIK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return DIK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return DIK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return DIK_ADD;
    // Kept apart from Return (0x1C) by the added 0x80, although LayoutCharacterOf gives both keys
    // the same line feed.
    case SDL_SCANCODE_KP_ENTER: return DIK_NUMPADENTER;
    // SDL counts the keypad upwards from 1, set 1 counts it by rows from the 7, so each digit
    // needs its own case.
    case SDL_SCANCODE_KP_1: return DIK_NUMPAD1;
    case SDL_SCANCODE_KP_2: return DIK_NUMPAD2;
    case SDL_SCANCODE_KP_3: return DIK_NUMPAD3;
    case SDL_SCANCODE_KP_4: return DIK_NUMPAD4;
    case SDL_SCANCODE_KP_5: return DIK_NUMPAD5;
    case SDL_SCANCODE_KP_6: return DIK_NUMPAD6;
    case SDL_SCANCODE_KP_7: return DIK_NUMPAD7;
    case SDL_SCANCODE_KP_8: return DIK_NUMPAD8;
    case SDL_SCANCODE_KP_9: return DIK_NUMPAD9;
    case SDL_SCANCODE_KP_0: return DIK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return DIK_DECIMAL;
    case SDL_SCANCODE_APPLICATION: return DIK_APPS;
    case SDL_SCANCODE_LCTRL: return DIK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return DIK_LSHIFT;
    case SDL_SCANCODE_LALT: return DIK_LMENU;
    case SDL_SCANCODE_LGUI: return DIK_LWIN;
    case SDL_SCANCODE_RCTRL: return DIK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return DIK_RSHIFT;
    case SDL_SCANCODE_RALT: return DIK_RMENU;
    case SDL_SCANCODE_RGUI: return DIK_RWIN;
    default: return 0;
    }
}

// Shift is not looked at: the A key gives 'a' with or without it. Keycodes of keys that type
// nothing are too large for a char, so a key is matched before anything is narrowed.
char LayoutCharacterOf(SDL_Keycode key)
{
    // SDL names a key by what the layout types with it unshifted: letters and
    // the top row's digits by their own characters.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return static_cast<char>(key);
    // Keypad 7 is 6 after keypad 1, giving '1' + 6 = '7'. Keypad 0 follows 9 in SDL's order and
    // would come out as ':', hence its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<char>('1' + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0: return '0';
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return '.';
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return '-';
    case SDLK_SPACE: return ' ';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_TAB: return '\t';
    // SDLK_RETURN is itself a carriage return (13); readers of the event get 10 instead.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\n';
    default: return 0;
    }
}

}  // namespace platform::detail
