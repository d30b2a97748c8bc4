#pragma once
/// @file
/// The toolkit's keyboard and mouse.
#include "platform/input/Input.h"

/// The toolkit's keyboard and mouse: the keys typed since the last read as a
/// short text, snapshots of the key state, and the mouse's motion and button
/// presses since its last read. With `disabled` 1 nothing is opened and every
/// read returns at once.
class KelInput {
public:
    static constexpr int KEY_DOWN_COUNT = 45;  ///< keys watched in keyDown

    /// Which characters the keys type: the engine's fixed AZERTY table, or what
    /// the desktop's own keyboard layout types (chosen by a program).
    enum class KeyTable {
        Azerty,        ///< AzertyCharacter of the key's scan code
        DesktopLayout  ///< the character the desktop's layout gives the key
    };

    /// Opens both devices; a failure ends the program under "KelInput Error".
    void Init(int disabled, platform::Instance* instance);
    /// The keyboard's events since the last read into `typed`, then the key
    /// state into `keyState` and `keyDown`.
    void ReadKeys();
    /// The mouse's events since the last read into `mouseButton`, `mouseDX`, `mouseDY`.
    void ReadMouse();
    /// Drops the keyboard's events not read yet, and whatever comes of the keys
    /// held down now: typing meant for nothing that reads it is not kept for later.
    void DiscardKeys();

    platform::InputSystem* directInput = nullptr;  ///< the input system, opened by Init
    platform::InputDevice* mouse = nullptr;        ///< the mouse, opened by Init
    platform::InputDevice* keyboard = nullptr;     ///< the keyboard, opened by Init
    /// Every key's state at the last ReadKeys, by scan code: INPUT_DOWN set while held.
    unsigned char keyState[256] = {};
    int disabled = 0;  ///< 1: nothing is opened and every read returns at once
    /// Room for the events one read takes from a device.
    platform::InputEvent events[platform::INPUT_QUEUE_LENGTH] = {};
    /// 1 for each of buttons 0 to 2 pressed since the previous ReadMouse, else 0.
    unsigned char mouseButton[3] = {};
    int mouseDX = 0;  ///< horizontal motion since the previous ReadMouse, in the mouse's units
    int mouseDY = 0;  ///< vertical motion since the previous ReadMouse, in the mouse's units
    /// The characters typed, as the last ReadKeys found them, ending with a 0.
    char typed[256] = {};
    int typedCount = 0;  ///< characters in `typed`
    /// Nonzero for each watched key held at the last ReadKeys. In order: F1 to
    /// F12; the top row's 1 to 9 and 0; the keypad's 1 to 9 and
    /// 0; keypad plus and minus; up, left, right, down; Return, Tab; the keys
    /// A, B, C, D, E (by position, as on a QWERTY keyboard).
    unsigned char keyDown[KEY_DOWN_COUNT] = {};
    KeyTable keyTable = KeyTable::Azerty;  ///< which characters the keys type in `typed`
};
