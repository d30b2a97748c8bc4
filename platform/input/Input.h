#pragma once
/// @file
/// Keyboard and mouse, as buffered devices. Every key press and release and
/// every mouse motion, button and wheel turn that reaches the program is
/// written down as it arrives in the desktop's event queue (the same queue the
/// window's message pump reads, which still sees everything), into a queue of
/// the last INPUT_QUEUE_LENGTH events per device; a read takes them off, oldest
/// first. The keyboard also keeps the up/down state of every key.
#include <cstdint>

namespace platform {

struct Instance;
struct InputSystem;
struct InputDevice;

/// Events each device keeps; when more arrive unread the oldest are dropped.
constexpr int INPUT_QUEUE_LENGTH = 32;

/// @name Mouse event offsets
/// Offsets of mouse events: the axes, then the buttons (0 left, 1 right, 2 middle).
///@{
constexpr unsigned MOUSE_X = 0;        ///< sideways motion, in pixels, rightwards positive
constexpr unsigned MOUSE_Y = 4;        ///< up and down motion, in pixels, downwards positive
constexpr unsigned MOUSE_WHEEL = 8;    ///< wheel turn, 120 a notch, away from the user positive
constexpr unsigned MOUSE_BUTTON0 = 12; ///< the left button
constexpr unsigned MOUSE_BUTTON1 = 13; ///< the right button
constexpr unsigned MOUSE_BUTTON2 = 14; ///< the middle button
///@}

/// Keys and buttons: bit 0x80 of `data` while pressed.
constexpr std::uint32_t INPUT_DOWN = 0x80;

/// One key, button or axis change of a device, as the queue keeps it.
struct InputEvent {
    std::uint32_t offset = 0;     ///< keyboard: the key's scan code (ScanCodes.h); mouse: MOUSE_*
    std::uint32_t data = 0;       ///< keys and buttons: INPUT_DOWN or 0; axes: the motion, signed
    std::uint32_t timeStamp = 0;  ///< milliseconds
    std::uint32_t sequence = 0;   ///< order of arrival over both devices
    /// Keyboard: the character that the desktop's keyboard layout types with
    /// this key, among lower-case letters, digits, '.', '-', space, backspace
    /// (8), tab (9) and line feed (10, Return and the keypad's Enter); 0 for
    /// any other key.
    char layoutCharacter = 0;
};

/// Starts the desktop's event system. Null when it cannot be started. The
/// instance is not used; opening again is harmless.
InputSystem* OpenInputSystem(Instance* instance);
/// The keyboard of the program's window: null when there is no desktop
/// connection to take it from (the window has not been created).
InputDevice* OpenKeyboard(InputSystem* system);
/// The mouse of the program's window: null when there is no desktop
/// connection to take it from (the window has not been created).
InputDevice* OpenMouse(InputSystem* system);

/// Collects what the desktop has sent, then moves up to `capacity` queued
/// events of the device into `events`, oldest first, and returns how many.
int TakeInputEvents(InputDevice* device, InputEvent* events, int capacity);
/// The keyboard's state as of the last collection of events: 0x80 for each
/// scan code whose key is down.
void ReadKeyState(InputDevice* keyboard, unsigned char state[256]);
/// Collects what the desktop has sent and drops the device's queued events.
/// On the keyboard, keys that are down at that moment are left out of the
/// queue until they have been released, so that nothing of them comes later.
void DiscardInputEvents(InputDevice* device);

}  // namespace platform
