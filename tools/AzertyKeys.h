#pragma once
/// @file
/// The engine's own key-to-character table for a French (AZERTY) keyboard.

/// The engine's own key-to-character table, for a French (AZERTY) keyboard: the
/// character typed with the key at a scan code's position, 0 for keys that type
/// nothing. Lower-case letters, space, backspace (8), tab (9) and line feed (10)
/// from the main block; digits and '.' from the numeric keypad only.
char AzertyCharacter(unsigned scanCode);
