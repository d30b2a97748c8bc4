/*
 * Turns a key's scan code into a character by one stateless switch, so a key gives the same
 * character whether or not Shift is held. KelInput::ReadKeys calls it for the key events it takes
 * while its key table is Azerty.
 */
#include "tools/AzertyKeys.h"

#include "platform/input/ScanCodes.h"

using namespace platform;

char AzertyCharacter(unsigned scanCode)
{
    switch (scanCode) {
    case DIK_BACK: return '\b';
    case DIK_TAB: return '\t';
    // The DIK names follow the US layout, so the letters that move are crossed here: Q types 'a'
    // and A types 'q', W and Z swap likewise, and the semicolon key types 'm'.
    case DIK_Q: return 'a';
    case DIK_W: return 'z';
    case DIK_E: return 'e';
    case DIK_R: return 'r';
    case DIK_T: return 't';
    case DIK_Y: return 'y';
    case DIK_U: return 'u';
    case DIK_I: return 'i';
    case DIK_O: return 'o';
    case DIK_P: return 'p';
    case DIK_RETURN: return '\n';
    case DIK_A: return 'q';
    case DIK_S: return 's';
    case DIK_D: return 'd';
    case DIK_F: return 'f';
    case DIK_G: return 'g';
    case DIK_H: return 'h';
    case DIK_J: return 'j';
    case DIK_K: return 'k';
    case DIK_L: return 'l';
    case DIK_SEMICOLON: return 'm';
    case DIK_Z: return 'w';
    case DIK_X: return 'x';
    case DIK_C: return 'c';
    case DIK_V: return 'v';
    case DIK_B: return 'b';
    case DIK_N: return 'n';
    case DIK_SPACE: return ' ';
    case DIK_NUMPAD7: return '7';
    case DIK_NUMPAD8: return '8';
    case DIK_NUMPAD9: return '9';
    case DIK_NUMPAD4: return '4';
    case DIK_NUMPAD5: return '5';
    case DIK_NUMPAD6: return '6';
    case DIK_NUMPAD1: return '1';
    case DIK_NUMPAD2: return '2';
    case DIK_NUMPAD3: return '3';
    case DIK_NUMPAD0: return '0';
    case DIK_DECIMAL: return '.';
    // ReadKeys appends nothing for 0, so such keys leave its text as it was.
    default: return 0;
    }
}
