#include "tools/KelInput.h"

#include "platform/input/ScanCodes.h"
#include "tools/AzertyKeys.h"
#include "tools/ErrorBox.h"

using namespace platform;

namespace {

// The up/down state (INPUT_DOWN or 0) of the last key event taken, shared by
// every read. It starts as neither, so that the very first event is taken.
std::uint32_t lastKeyState = 1;

constexpr unsigned keyDownCodes[KelInput::KEY_DOWN_COUNT] = {
    DIK_F1, DIK_F2, DIK_F3, DIK_F4, DIK_F5, DIK_F6, DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12,
    DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9, DIK_0,
    DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4, DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8,
    DIK_NUMPAD9, DIK_NUMPAD0,
    DIK_ADD, DIK_SUBTRACT,
    DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_DOWN,
    DIK_RETURN, DIK_TAB,
    DIK_A, DIK_B, DIK_C, DIK_D, DIK_E,
};

[[noreturn]] void InputFailure(const char* message, int code) { FatalError("KelInput Error", message, code); }

}  // namespace

void KelInput::Init(int disabledFlag, Instance* instance)
{
    disabled = disabledFlag;
    if (disabled == 1)
        return;
    // Our layer has no separate interfaces, formats, buffer sizes or
    // cooperative levels to set: it can only fail to start, or to find a
    // keyboard or a mouse.
    directInput = OpenInputSystem(instance);
    if (!directInput)
        InputFailure("Couldn't create DirectInput object", 30);
    keyboard = OpenKeyboard(directInput);
    if (!keyboard)
        InputFailure("Couldn't get DirectInput device for the keyboard", 31);
    mouse = OpenMouse(directInput);
    if (!mouse)
        InputFailure("Couldn't get DirectInput device for the mouse", 131);
    mouseButton[0] = mouseButton[1] = mouseButton[2] = 0;
    mouseDX = mouseDY = 0;
}

void KelInput::ReadKeys()
{
    if (disabled == 1)
        return;
    const int count = TakeInputEvents(keyboard, events, INPUT_QUEUE_LENGTH);
    typedCount = 0;
    typed[0] = 0;
    // A press and its release differ in state, so one stroke types its key
    // twice (the console keeps one); of overlapping strokes, every event in
    // the state of the event taken before it is lost.
    for (int i = 0; i < count; ++i) {
        const std::uint32_t state = events[i].data & INPUT_DOWN;
        if (state == lastKeyState)
            continue;
        lastKeyState = state;
        const char c = keyTable == KeyTable::Azerty ? AzertyCharacter(events[i].offset) : events[i].layoutCharacter;
        if (c != 0) {
            typed[typedCount++] = c;
            typed[typedCount] = 0;
        }
    }
    ReadKeyState(keyboard, keyState);
    for (int k = 0; k < KEY_DOWN_COUNT; ++k)
        keyDown[k] = keyState[keyDownCodes[k]] & INPUT_DOWN;
}

void KelInput::ReadMouse()
{
    if (disabled == 1)
        return;
    mouseButton[0] = mouseButton[1] = mouseButton[2] = 0;
    mouseDX = mouseDY = 0;
    const int count = TakeInputEvents(mouse, events, INPUT_QUEUE_LENGTH);
    for (int i = 0; i < count; ++i) {
        const InputEvent& event = events[i];
        if (event.offset == MOUSE_X)
            mouseDX += static_cast<int>(event.data);
        else if (event.offset == MOUSE_Y)
            mouseDY += static_cast<int>(event.data);
        else if (event.offset >= MOUSE_BUTTON0 && event.offset <= MOUSE_BUTTON2 && (event.data & INPUT_DOWN))
            mouseButton[event.offset - MOUSE_BUTTON0] = 1;
    }
}

void KelInput::DiscardKeys()
{
    if (disabled == 1)
        return;
    DiscardInputEvents(keyboard);
}
