#pragma once
/// @file
/// Key scan codes as the input layer delivers them: the PC keyboard's set-1
/// codes, with 0x80 added for the keys that the keyboard sends behind an
/// extension byte (arrows, the keypad's Enter, the right-hand modifiers...).
/// They name physical key positions, not what a keyboard layout prints on them:
/// DIK_Q is the key right of Tab, whatever the desktop's layout types with it.
namespace platform {

constexpr unsigned DIK_ESCAPE = 0x01;  ///< Esc
/// The top row: 1 to 9, 0, minus, equals, and Backspace.
///@{
constexpr unsigned DIK_1 = 0x02;
constexpr unsigned DIK_2 = 0x03;
constexpr unsigned DIK_3 = 0x04;
constexpr unsigned DIK_4 = 0x05;
constexpr unsigned DIK_5 = 0x06;
constexpr unsigned DIK_6 = 0x07;
constexpr unsigned DIK_7 = 0x08;
constexpr unsigned DIK_8 = 0x09;
constexpr unsigned DIK_9 = 0x0A;
constexpr unsigned DIK_0 = 0x0B;
constexpr unsigned DIK_MINUS = 0x0C;
constexpr unsigned DIK_EQUALS = 0x0D;
constexpr unsigned DIK_BACK = 0x0E;  ///< Backspace
///@}
/// The second row: Tab, Q to P, the two brackets, and Return.
///@{
constexpr unsigned DIK_TAB = 0x0F;
constexpr unsigned DIK_Q = 0x10;
constexpr unsigned DIK_W = 0x11;
constexpr unsigned DIK_E = 0x12;
constexpr unsigned DIK_R = 0x13;
constexpr unsigned DIK_T = 0x14;
constexpr unsigned DIK_Y = 0x15;
constexpr unsigned DIK_U = 0x16;
constexpr unsigned DIK_I = 0x17;
constexpr unsigned DIK_O = 0x18;
constexpr unsigned DIK_P = 0x19;
constexpr unsigned DIK_LBRACKET = 0x1A;
constexpr unsigned DIK_RBRACKET = 0x1B;
constexpr unsigned DIK_RETURN = 0x1C;  ///< Return, on the main block
///@}
constexpr unsigned DIK_LCONTROL = 0x1D;  ///< the left Ctrl
/// The home row: A to L, semicolon and apostrophe; then the key left of 1.
///@{
constexpr unsigned DIK_A = 0x1E;
constexpr unsigned DIK_S = 0x1F;
constexpr unsigned DIK_D = 0x20;
constexpr unsigned DIK_F = 0x21;
constexpr unsigned DIK_G = 0x22;
constexpr unsigned DIK_H = 0x23;
constexpr unsigned DIK_J = 0x24;
constexpr unsigned DIK_K = 0x25;
constexpr unsigned DIK_L = 0x26;
constexpr unsigned DIK_SEMICOLON = 0x27;
constexpr unsigned DIK_APOSTROPHE = 0x28;
constexpr unsigned DIK_GRAVE = 0x29;  ///< the key left of 1 (grave accent on a US layout)
///@}
constexpr unsigned DIK_LSHIFT = 0x2A;  ///< the left Shift
constexpr unsigned DIK_BACKSLASH = 0x2B;  ///< the key above Return on a US layout, left of it on an ISO one
/// The bottom row: Z to M, comma, full stop and slash.
///@{
constexpr unsigned DIK_Z = 0x2C;
constexpr unsigned DIK_X = 0x2D;
constexpr unsigned DIK_C = 0x2E;
constexpr unsigned DIK_V = 0x2F;
constexpr unsigned DIK_B = 0x30;
constexpr unsigned DIK_N = 0x31;
constexpr unsigned DIK_M = 0x32;
constexpr unsigned DIK_COMMA = 0x33;
constexpr unsigned DIK_PERIOD = 0x34;
constexpr unsigned DIK_SLASH = 0x35;
///@}
constexpr unsigned DIK_RSHIFT = 0x36;  ///< the right Shift
constexpr unsigned DIK_MULTIPLY = 0x37;  ///< the keypad's *
constexpr unsigned DIK_LMENU = 0x38;  ///< the left Alt
constexpr unsigned DIK_SPACE = 0x39;  ///< the space bar
constexpr unsigned DIK_CAPITAL = 0x3A;  ///< Caps Lock
/// Function keys F1 to F10 (F11 and F12 come later in the set).
///@{
constexpr unsigned DIK_F1 = 0x3B;
constexpr unsigned DIK_F2 = 0x3C;
constexpr unsigned DIK_F3 = 0x3D;
constexpr unsigned DIK_F4 = 0x3E;
constexpr unsigned DIK_F5 = 0x3F;
constexpr unsigned DIK_F6 = 0x40;
constexpr unsigned DIK_F7 = 0x41;
constexpr unsigned DIK_F8 = 0x42;
constexpr unsigned DIK_F9 = 0x43;
constexpr unsigned DIK_F10 = 0x44;
///@}
constexpr unsigned DIK_NUMLOCK = 0x45;  ///< Num Lock
constexpr unsigned DIK_SCROLL = 0x46;  ///< Scroll Lock
/// The keypad, row by row from the top: 7, 8, 9 and minus; 4, 5, 6 and plus;
/// 1, 2 and 3; 0 and the decimal point.
///@{
constexpr unsigned DIK_NUMPAD7 = 0x47;
constexpr unsigned DIK_NUMPAD8 = 0x48;
constexpr unsigned DIK_NUMPAD9 = 0x49;
constexpr unsigned DIK_SUBTRACT = 0x4A;  ///< the keypad's minus
constexpr unsigned DIK_NUMPAD4 = 0x4B;
constexpr unsigned DIK_NUMPAD5 = 0x4C;
constexpr unsigned DIK_NUMPAD6 = 0x4D;
constexpr unsigned DIK_ADD = 0x4E;  ///< the keypad's plus
constexpr unsigned DIK_NUMPAD1 = 0x4F;
constexpr unsigned DIK_NUMPAD2 = 0x50;
constexpr unsigned DIK_NUMPAD3 = 0x51;
constexpr unsigned DIK_NUMPAD0 = 0x52;
constexpr unsigned DIK_DECIMAL = 0x53;  ///< the keypad's decimal point
///@}
constexpr unsigned DIK_OEM_102 = 0x56;  ///< the extra key left of Z on ISO keyboards
/// Function keys F11 and F12.
///@{
constexpr unsigned DIK_F11 = 0x57;
constexpr unsigned DIK_F12 = 0x58;
///@}
constexpr unsigned DIK_NUMPADENTER = 0x9C;  ///< the keypad's Enter
constexpr unsigned DIK_RCONTROL = 0x9D;  ///< the right Ctrl
constexpr unsigned DIK_DIVIDE = 0xB5;  ///< the keypad's slash
constexpr unsigned DIK_SYSRQ = 0xB7;  ///< Print Screen (SysRq)
constexpr unsigned DIK_RMENU = 0xB8;  ///< the right Alt (AltGr)
constexpr unsigned DIK_PAUSE = 0xC5;  ///< Pause (Break)
/// The arrows and the six keys above them (Insert, Home, Page Up, Delete, End,
/// Page Down).
///@{
constexpr unsigned DIK_HOME = 0xC7;
constexpr unsigned DIK_UP = 0xC8;
constexpr unsigned DIK_PRIOR = 0xC9;  ///< Page Up
constexpr unsigned DIK_LEFT = 0xCB;
constexpr unsigned DIK_RIGHT = 0xCD;
constexpr unsigned DIK_END = 0xCF;
constexpr unsigned DIK_DOWN = 0xD0;
constexpr unsigned DIK_NEXT = 0xD1;  ///< Page Down
constexpr unsigned DIK_INSERT = 0xD2;
constexpr unsigned DIK_DELETE = 0xD3;
///@}
constexpr unsigned DIK_LWIN = 0xDB;  ///< the left Windows (Super) key
constexpr unsigned DIK_RWIN = 0xDC;  ///< the right Windows (Super) key
constexpr unsigned DIK_APPS = 0xDD;  ///< the menu key, right of the right-hand Windows key

}  // namespace platform
