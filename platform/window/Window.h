#pragma once
#include <cstdint>
#include <string>

// The one main window of the program and its message queue. Messages come
// from the desktop (keys, close requests, SIGTERM) and from the program
// itself; one is taken off the queue at a time, as the toolkit's pump wants.
namespace platform {

struct Window;

constexpr unsigned MSG_DESTROY = 0x0002;
constexpr unsigned MSG_CLOSE = 0x0010;
constexpr unsigned MSG_QUIT = 0x0012;
constexpr unsigned MSG_SETCURSOR = 0x0020;
constexpr unsigned MSG_KEYDOWN = 0x0100;

// Virtual key numbers carried by MSG_KEYDOWN.
constexpr unsigned KEY_ESCAPE = 27;

struct Message {
    Window* window = nullptr;
    unsigned type = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

using WindowProc = long (*)(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);

// One borderless window over the whole desktop, hidden cursor, with the
// program's OpenGL 3.3 core context made current. Null when no window can be
// had. Without any display (no X11, no Wayland) the off-screen driver is used.
Window* CreateMainWindow(const char* title, WindowProc proc);
void ShowWindow(Window* window, bool show);
// A framed window of width x height pixels on the desktop in place of the
// whole desktop; the frame is scaled into it keeping its shape.
void SetWindowSize(Window* window, int width, int height);
// The whole desktop again after SetWindowSize, or the framed window of the
// size last set (at first, the largest whole multiple of 640 x 480 that fits
// well inside the desktop), in turn.
void ToggleFullScreen(Window* window);
bool IsFullScreen(const Window* window);
// While on, Alt+Enter and F11 toggle full screen as the desktop's messages
// are read; those keys then reach no message queue. Off by default.
void SetFullScreenKeys(bool enabled);
// Sends MSG_DESTROY to the window procedure, then takes the window off the desktop.
void DestroyWindow(Window* window);
bool IsWindowAlive(const Window* window);

// True when a message waits; the message stays queued.
bool PeekMessage(Message* message);
// Takes the next message off the queue, waiting for one. 0 for the quit message.
int GetMessage(Message* message);
long DispatchMessage(const Message& message);
void PostMessage(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);
void PostQuitMessage(int exitCode);
// MSG_CLOSE destroys the window; everything else is left alone.
long DefWindowProc(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);
void HideCursor();

// The next file dropped on the window, oldest first (its full path); false
// when none waits. Dropped files wait here, not in the message queue, for
// the program to take them when it wants them.
bool TakeDroppedFile(std::string* fileName);

// Size of the desktop the window covers.
void GetScreenSize(int* width, int* height);

// True when the program runs on a real desktop (X11 or Wayland), not on the
// off-screen driver.
bool HasDesktop();

}  // namespace platform
