#pragma once
#include <cstdint>
#include <string>

/// @file
/// The one main window of the program and its message queue. Messages come
/// from the desktop (keys, close requests, SIGTERM) and from the program
/// itself; one is taken off the queue at a time, as the toolkit's pump wants.
namespace platform {

struct Window;

/// @name Message types
/// The `type` of a Message.
///@{

/// The window is being destroyed; sent to the window procedure by DestroyWindow.
constexpr unsigned MSG_DESTROY = 0x0002;
/// The desktop asks the window to close (its close button, SIGTERM, SIGINT);
/// not queued again while one waits.
constexpr unsigned MSG_CLOSE = 0x0010;
/// PostQuitMessage was called; `wParam` carries the exit code.
constexpr unsigned MSG_QUIT = 0x0012;
/// The pointer has entered the window: the procedure may set or hide the cursor.
/// Sent straight to the procedure, never queued.
constexpr unsigned MSG_SETCURSOR = 0x0020;
/// A key was pressed; `wParam` carries its virtual key number (letters as
/// capitals, other characters below 128 as they are, 0 for the rest).
constexpr unsigned MSG_KEYDOWN = 0x0100;
///@}

/// Virtual key numbers carried by MSG_KEYDOWN.
constexpr unsigned KEY_ESCAPE = 27;

/// One message of the queue, in the form of the desktop's window messages.
struct Message {
    Window* window = nullptr;   ///< the window it is for; null for MSG_QUIT
    unsigned type = 0;          ///< MSG_*
    std::uintptr_t wParam = 0;  ///< first value; what it means depends on `type`
    std::intptr_t lParam = 0;   ///< second value; 0 for every message the desktop sends
};

/// The program's handler of the messages of its window; the result goes back
/// to whoever dispatched the message.
using WindowProc = long (*)(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);

/// One borderless window over the whole desktop, hidden cursor, with the
/// program's OpenGL 3.3 core context made current. Null when no window can be
/// had. Without any display (no X11, no Wayland) the off-screen driver is used.
Window* CreateMainWindow(const char* title, WindowProc proc);
/// Shows (and raises) or hides the window; nothing for a destroyed one.
void ShowWindow(Window* window, bool show);
/// A framed window of width x height pixels on the desktop in place of the
/// whole desktop; the frame is scaled into it keeping its shape.
void SetWindowSize(Window* window, int width, int height);
/// The whole desktop again after SetWindowSize, or the framed window of the
/// size last set (at first, the largest whole multiple of 640 x 480 that fits
/// well inside the desktop), in turn.
void ToggleFullScreen(Window* window);
/// True while the window covers the whole desktop (as it does from the start).
bool IsFullScreen(const Window* window);
/// While on, Alt+Enter and F11 toggle full screen as the desktop's messages
/// are read; those keys then reach no message queue. Off by default.
void SetFullScreenKeys(bool enabled);
/// Sends MSG_DESTROY to the window procedure, then takes the window off the desktop.
void DestroyWindow(Window* window);
/// False for null and once DestroyWindow has been called.
bool IsWindowAlive(const Window* window);

/// True when a message waits; the message stays queued.
bool PeekMessage(Message* message);
/// Takes the next message off the queue, waiting for one. 0 for the quit
/// message, -1 when there is no window system from which one could come.
int GetMessage(Message* message);
/// Hands the message to its window's procedure and returns what that returns;
/// 0 when the window is null or destroyed or has no procedure.
long DispatchMessage(const Message& message);
/// Queues a message behind the ones waiting; nothing is called yet.
void PostMessage(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);
/// Makes the quit message (MSG_QUIT with `exitCode`) come once the queue is
/// empty; GetMessage then returns 0.
void PostQuitMessage(int exitCode);
/// MSG_CLOSE destroys the window; everything else is left alone.
long DefWindowProc(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam);
/// Hides the mouse pointer over the window; nothing before the window system is up.
void HideCursor();

/// The next file dropped on the window, oldest first (its full path); false
/// when none waits. Dropped files wait here, not in the message queue, for
/// the program to take them when it wants them.
bool TakeDroppedFile(std::string* fileName);

/// Size of the desktop the window covers, in pixels; 640 x 480 when no
/// window system can be started.
void GetScreenSize(int* width, int* height);

/// True when the program runs on a real desktop (X11 or Wayland), not on the
/// off-screen driver.
bool HasDesktop();

}  // namespace platform
