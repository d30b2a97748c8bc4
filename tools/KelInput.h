#pragma once
#include "platform/input/Input.h"

// The toolkit's keyboard and mouse: the keys typed since the last read as a
// short text, snapshots of the key state, and the mouse's motion and button
// presses since its last read. With `disabled` 1 nothing is opened and every
// read returns at once.
class KelInput {
public:
    static constexpr int KEY_DOWN_COUNT = 45;

    // Which characters the keys type: the engine's fixed AZERTY table, or what
    // the desktop's own keyboard layout types (chosen by a program).
    enum class KeyTable { Azerty, DesktopLayout };

    // Opens both devices; a failure ends the program under "KelInput Error".
    void Init(int disabled, platform::Instance* instance);
    // The keyboard's events since the last read into `typed`, then the key
    // state into `keyState` and `keyDown`.
    void ReadKeys();
    // The mouse's events since the last read into `mouseButton`, `mouseDX`, `mouseDY`.
    void ReadMouse();
    // Drops the keyboard's events not read yet, and whatever comes of the keys
    // held down now: typing meant for nothing that reads it is not kept for later.
    void DiscardKeys();

    platform::InputSystem* directInput = nullptr;
    platform::InputDevice* mouse = nullptr;
    platform::InputDevice* keyboard = nullptr;
    unsigned char keyState[256] = {};
    int disabled = 0;
    platform::InputEvent events[platform::INPUT_QUEUE_LENGTH] = {};
    unsigned char mouseButton[3] = {};
    int mouseDX = 0;
    int mouseDY = 0;
    char typed[256] = {};
    int typedCount = 0;
    // In order: F1 to F12; the top row's 1 to 9 and 0; the keypad's 1 to 9 and
    // 0; keypad plus and minus; up, left, right, down; Return, Tab; the keys
    // A, B, C, D, E (by position, as on a QWERTY keyboard).
    unsigned char keyDown[KEY_DOWN_COUNT] = {};
    KeyTable keyTable = KeyTable::Azerty;
};
