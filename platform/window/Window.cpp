#include "platform/window/Window.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "platform/system/Sleep.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlThread.h"

namespace platform {

struct Window {
    SDL_Window* sdlWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    WindowProc proc = nullptr;
    bool alive = true;
    bool fullScreen = true;
    int framedWidth = 0, framedHeight = 0;  // the framed window's size; 0 until one is set
};

namespace {

Window* mainWindow = nullptr;
std::deque<Message> queue;
std::deque<std::string> droppedFiles;
bool quitPosted = false;
int quitCode = 0;
bool fullScreenKeys = false;

bool VideoUp()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // With no desktop at all the off-screen driver still gives a window and,
    // where EGL allows, a GL context, so the program runs the same way.
    if (!HasDesktop())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A window's own image is the desktop's shared memory, not a texture of
    // an SDL renderer: the window already has our OpenGL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        EndWhenTheDisplayGoes();
    return true;
}

// A driver that rasterises on the processor allocates the vertex stage's
// output at every draw and frees it after; a batch of a few thousand vertices
// takes more than a megabyte. The C library hands blocks that large back to
// the system when they are freed (and grows its threshold only after seeing
// such a block come and go), so every draw paid a page fault for each 4 KB it
// wrote: a fifth of the frame. Blocks up to 64 MB now come from the heap and
// stay there when freed.
void KeepDriverBlocks()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

bool OpenGlContext(Window* window)
{
    window->glContext = SDL_GL_CreateContext(window->sdlWindow);
    if (!window->glContext)
        return false;
    if (SDL_GL_MakeCurrent(window->sdlWindow, window->glContext) != 0 || !gl::LoadFunctions()) {
        SDL_GL_DeleteContext(window->glContext);
        window->glContext = nullptr;
        return false;
    }
    // Presentation waits for the vertical retrace where the desktop has one.
    SDL_GL_SetSwapInterval(1);
    if (GlRasterisesOnProcessor())
        KeepDriverBlocks();
    return true;
}

// Windows-style virtual key numbers: letters as capitals, digits as they are.
unsigned VirtualKey(SDL_Keycode key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<unsigned>(key - 'a' + 'A');
    if (key >= 0 && key < 128)
        return static_cast<unsigned>(key);
    return 0;
}

bool IsFullScreenKey(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}

bool CloseQueued()
{
    for (const Message& m : queue)
        if (m.type == MSG_CLOSE)
            return true;
    return false;
}

void Translate(const SDL_Event& event)
{
    if (!mainWindow || !mainWindow->alive)
        return;
    switch (event.type) {
    case SDL_QUIT:  // the window manager's close, or SIGTERM / SIGINT
        if (!CloseQueued())
            queue.push_back({mainWindow, MSG_CLOSE, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && !CloseQueued())
            queue.push_back({mainWindow, MSG_CLOSE, 0, 0});
        else if (event.window.event == SDL_WINDOWEVENT_ENTER)
            DispatchMessage({mainWindow, MSG_SETCURSOR, 0, 0});
        break;
    case SDL_KEYDOWN:
        if (fullScreenKeys && IsFullScreenKey(event.key)) {
            if (!event.key.repeat)
                ToggleFullScreen(mainWindow);
            break;
        }
        queue.push_back({mainWindow, MSG_KEYDOWN, VirtualKey(event.key.keysym.sym), 0});
        break;
    case SDL_DROPFILE:
        if (event.drop.file)
            droppedFiles.emplace_back(event.drop.file);
        break;
    default:
        break;
    }
}

void DrainDesktopEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
        // A drop's text is the receiver's to free, whether it was used or not.
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
            SDL_free(event.drop.file);
    }
}

}  // namespace

bool HasDesktop()
{
#if defined(__EMSCRIPTEN__)
    return true;  // the page
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

namespace detail {
void KeepSanitizerSuppressions();
}

Window* CreateMainWindow(const char* title, WindowProc proc)
{
    detail::KeepSanitizerSuppressions();
    if (!VideoUp())
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#if defined(__EMSCRIPTEN__)
    // WebGL 2 on the page's canvas, 640 x 480: the page scales it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const int w = 640, h = 480;
    const Uint32 flags = 0;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    int w = 0, h = 0;
    GetScreenSize(&w, &h);
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_HIDDEN;
#endif
    auto* window = new Window;
    window->proc = proc;
    window->sdlWindow = SDL_CreateWindow(title, 0, 0, w, h, flags | SDL_WINDOW_OPENGL);
    if (!window->sdlWindow) {
        // No OpenGL here: a plain window still takes keys and shows nothing.
        window->sdlWindow = SDL_CreateWindow(title, 0, 0, w, h, flags);
    } else if (!OpenGlContext(window)) {
        SDL_Log("No OpenGL 3.3 context: %s", SDL_GetError());
    }
    if (!window->sdlWindow) {
        delete window;
        return nullptr;
    }
    HideCursor();
    mainWindow = window;
    return window;
}

void ShowWindow(Window* window, bool show)
{
    if (!window || !window->alive)
        return;
    if (show) {
        SDL_ShowWindow(window->sdlWindow);
        SDL_RaiseWindow(window->sdlWindow);
    } else {
        SDL_HideWindow(window->sdlWindow);
    }
}

void SetWindowSize(Window* window, int width, int height)
{
    if (!window || !window->alive)
        return;
    SDL_SetWindowFullscreen(window->sdlWindow, 0);
    SDL_SetWindowAlwaysOnTop(window->sdlWindow, SDL_FALSE);
    SDL_SetWindowBordered(window->sdlWindow, SDL_TRUE);
    SDL_SetWindowSize(window->sdlWindow, width, height);
    SDL_SetWindowPosition(window->sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    window->fullScreen = false;
    window->framedWidth = width;
    window->framedHeight = height;
}

void ToggleFullScreen(Window* window)
{
    if (!window || !window->alive)
        return;
    if (window->fullScreen) {
        if (window->framedWidth == 0) {
            int w = 0, h = 0;
            GetScreenSize(&w, &h);
            const int multiple = std::max(1, std::min(w * 3 / 4 / 640, h * 3 / 4 / 480));
            window->framedWidth = 640 * multiple;
            window->framedHeight = 480 * multiple;
        }
        SetWindowSize(window, window->framedWidth, window->framedHeight);
        return;
    }
    // Placed and sized by hand too: without a window manager the full-screen
    // request alone changes nothing.
    int w = 0, h = 0;
    GetScreenSize(&w, &h);
    SDL_SetWindowBordered(window->sdlWindow, SDL_FALSE);
    SDL_SetWindowPosition(window->sdlWindow, 0, 0);
    SDL_SetWindowSize(window->sdlWindow, w, h);
    SDL_SetWindowFullscreen(window->sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowAlwaysOnTop(window->sdlWindow, SDL_TRUE);
    window->fullScreen = true;
}

bool IsFullScreen(const Window* window) { return window && window->fullScreen; }

void SetFullScreenKeys(bool enabled) { fullScreenKeys = enabled; }

void DestroyWindow(Window* window)
{
    if (!window || !window->alive)
        return;
    if (window->proc)
        window->proc(window, MSG_DESTROY, 0, 0);
    // The SDL window and its GL context stay until the process ends, so that a
    // frame still on its way to the screen finds them; the window just goes.
    window->alive = false;
    SDL_HideWindow(window->sdlWindow);
}

bool IsWindowAlive(const Window* window) { return window && window->alive; }

bool PeekMessage(Message* message)
{
    DrainDesktopEvents();
    if (!queue.empty()) {
        *message = queue.front();
        return true;
    }
    if (quitPosted) {
        *message = {nullptr, MSG_QUIT, static_cast<std::uintptr_t>(quitCode), 0};
        return true;
    }
    return false;
}

int GetMessage(Message* message)
{
    for (;;) {
        DrainDesktopEvents();
        if (!queue.empty()) {
            *message = queue.front();
            queue.pop_front();
            return 1;
        }
        if (quitPosted) {
            quitPosted = false;
            *message = {nullptr, MSG_QUIT, static_cast<std::uintptr_t>(quitCode), 0};
            return 0;
        }
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return -1;  // nothing can ever arrive
#if defined(__EMSCRIPTEN__)
        SleepSeconds(0.01);  // the page's events arrive while it is the browser's
#else
        BeforeWaiting();
        SDL_WaitEventTimeout(nullptr, 10);
#endif
    }
}

long DispatchMessage(const Message& message)
{
    if (!message.window || !message.window->alive || !message.window->proc)
        return 0;
    return message.window->proc(message.window, message.type, message.wParam, message.lParam);
}

bool TakeDroppedFile(std::string* fileName)
{
    DrainDesktopEvents();
    if (droppedFiles.empty())
        return false;
    *fileName = std::move(droppedFiles.front());
    droppedFiles.pop_front();
    return true;
}

void PostMessage(Window* window, unsigned type, std::uintptr_t wParam, std::intptr_t lParam)
{
    queue.push_back({window, type, wParam, lParam});
}

void PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

long DefWindowProc(Window* window, unsigned type, std::uintptr_t, std::intptr_t)
{
    if (type == MSG_CLOSE)
        DestroyWindow(window);
    return 0;
}

void HideCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(SDL_DISABLE);
}

void GetScreenSize(int* width, int* height)
{
    SDL_DisplayMode mode;
    if (VideoUp() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 640;
        *height = 480;
    }
}

bool MakeGlContextCurrent()
{
    if (!mainWindow || !mainWindow->glContext)
        return false;
    if (GlThreadRunning())
        return detail::TakeGlContextBack();
    return SDL_GL_MakeCurrent(mainWindow->sdlWindow, mainWindow->glContext) == 0;
}

bool HasGlContext() { return mainWindow && mainWindow->glContext; }

void* GlProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

namespace detail {
bool MainGlWindow(SDL_Window** window, SDL_GLContext* context)
{
    if (!mainWindow || !mainWindow->glContext)
        return false;
    *window = mainWindow->sdlWindow;
    *context = mainWindow->glContext;
    return true;
}

// For the presenter: the drawable of the main window, and its buffer swap.
bool MainDrawable(int* width, int* height)
{
    if (!mainWindow || !mainWindow->alive || !mainWindow->glContext)
        return false;
    SDL_GL_GetDrawableSize(mainWindow->sdlWindow, width, height);
    return true;
}

void SwapMainWindow()
{
    if (mainWindow && mainWindow->alive)
        SDL_GL_SwapWindow(mainWindow->sdlWindow);
    // The canvas shows what was drawn once the page is the browser's again.
    YieldToBrowser();
}

SDL_Window* MainSdlWindow() { return mainWindow && mainWindow->alive ? mainWindow->sdlWindow : nullptr; }
}  // namespace detail

}  // namespace platform
