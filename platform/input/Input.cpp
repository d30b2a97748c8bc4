#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <deque>
#include <mutex>

#include "platform/input/KeyTranslation.h"

namespace platform {

struct InputSystem {};

struct InputDevice {
    bool open = false;
    std::deque<InputEvent> queue;  // never longer than INPUT_QUEUE_LENGTH
    unsigned char keyState[256] = {};
    // Keys that were down when the queue was last discarded: their events
    // stay out of the queue up to and including their release.
    std::bitset<256> leftOut;
};

namespace {

InputSystem inputSystem;
InputDevice keyboard;
InputDevice mouse;
std::uint32_t nextSequence = 0;
// SDL calls the watch on whichever thread puts an event into its queue.
std::mutex inputLock;

void Queue(InputDevice& device, std::uint32_t offset, std::uint32_t data, std::uint32_t timeStamp,
           char layoutCharacter = 0)
{
    if (device.queue.size() == INPUT_QUEUE_LENGTH)
        device.queue.pop_front();  // a full queue keeps the newest events
    device.queue.push_back({offset, data, timeStamp, nextSequence++, layoutCharacter});
}

void NoteKey(const SDL_KeyboardEvent& key)
{
    // The keyboard's own repeat of a held key is no new press.
    if (key.repeat != 0)
        return;
    const unsigned code = detail::ScanCodeOf(key.keysym.scancode);
    if (code == 0)
        return;
    const bool down = key.state == SDL_PRESSED;
    keyboard.keyState[code] = down ? INPUT_DOWN : 0;
    if (keyboard.leftOut[code]) {
        if (!down)
            keyboard.leftOut[code] = false;
        return;
    }
    Queue(keyboard, code, down ? INPUT_DOWN : 0, key.timestamp, detail::LayoutCharacterOf(key.keysym.sym));
}

void NoteMouseButton(const SDL_MouseButtonEvent& button)
{
    std::uint32_t offset = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT: offset = MOUSE_BUTTON0; break;
    case SDL_BUTTON_RIGHT: offset = MOUSE_BUTTON1; break;
    case SDL_BUTTON_MIDDLE: offset = MOUSE_BUTTON2; break;
    default: return;
    }
    Queue(mouse, offset, button.state == SDL_PRESSED ? INPUT_DOWN : 0, button.timestamp);
}

void NoteMouseMotion(const SDL_MouseMotionEvent& motion)
{
    // One event per axis that moved.
    if (motion.xrel != 0)
        Queue(mouse, MOUSE_X, static_cast<std::uint32_t>(motion.xrel), motion.timestamp);
    if (motion.yrel != 0)
        Queue(mouse, MOUSE_Y, static_cast<std::uint32_t>(motion.yrel), motion.timestamp);
}

void NoteMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    // 120 to a notch, away from the user positive.
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches != 0)
        Queue(mouse, MOUSE_WHEEL, static_cast<std::uint32_t>(notches * 120), wheel.timestamp);
}

int SDLCALL WatchEvent(void*, SDL_Event* event)
{
    std::lock_guard<std::mutex> hold(inputLock);
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (keyboard.open)
            NoteKey(event->key);
        break;
    case SDL_MOUSEMOTION:
        if (mouse.open)
            NoteMouseMotion(event->motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (mouse.open)
            NoteMouseButton(event->button);
        break;
    case SDL_MOUSEWHEEL:
        if (mouse.open)
            NoteMouseWheel(event->wheel);
        break;
    default:
        break;
    }
    return 0;
}

// Lets the desktop's latest events through SDL's queue, and so past the watch.
void CollectDesktopEvents()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_PumpEvents();
}

InputDevice* OpenDevice(InputSystem* system, InputDevice& device)
{
    // Keys and mouse events come from the desktop connection that the window
    // opened; without it there is nothing to read them from.
    if (!system || !SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    std::lock_guard<std::mutex> hold(inputLock);
    device.open = true;
    return &device;
}

}  // namespace

InputSystem* OpenInputSystem(Instance*)
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return nullptr;
    // Taken off first, so that opening twice still notes each event once.
    SDL_DelEventWatch(WatchEvent, nullptr);
    SDL_AddEventWatch(WatchEvent, nullptr);
    return &inputSystem;
}

InputDevice* OpenKeyboard(InputSystem* system) { return OpenDevice(system, keyboard); }

InputDevice* OpenMouse(InputSystem* system) { return OpenDevice(system, mouse); }

int TakeInputEvents(InputDevice* device, InputEvent* events, int capacity)
{
    if (!device || capacity <= 0)
        return 0;
    CollectDesktopEvents();
    std::lock_guard<std::mutex> hold(inputLock);
    const int count = std::min(capacity, static_cast<int>(device->queue.size()));
    for (int i = 0; i < count; ++i) {
        events[i] = device->queue.front();
        device->queue.pop_front();
    }
    return count;
}

void ReadKeyState(InputDevice* device, unsigned char state[256])
{
    if (!device)
        return;
    std::lock_guard<std::mutex> hold(inputLock);
    std::copy(device->keyState, device->keyState + 256, state);
}

void DiscardInputEvents(InputDevice* device)
{
    if (!device)
        return;
    CollectDesktopEvents();
    std::lock_guard<std::mutex> hold(inputLock);
    device->queue.clear();
    for (int code = 0; code < 256; ++code)
        if (device->keyState[code] & INPUT_DOWN)
            device->leftOut[static_cast<std::size_t>(code)] = true;
}

}  // namespace platform
