#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/Window.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page has no boxes of its own to give: the message goes into the page,
// as text under the canvas (the page's element "messages", when it has one),
// and to the browser's console as an error.
EM_JS(void, ShowInPage, (const char* title, const char* message), {
    const text = UTF8ToString(title) + ": " + UTF8ToString(message);
    console.error(text);
    const place = document.getElementById("messages");
    if (place) {
        const line = document.createElement("p");
        line.textContent = text;
        place.appendChild(line);
    }
});
#endif

namespace platform {

namespace {

// QUORIN_MESSAGE_BOXES=0 in the environment turns boxes off for a whole
// process tree: test suites and scripts that run the interactive programs.
bool BoxesWantedByEnvironment()
{
    const char* setting = std::getenv(MESSAGE_BOXES_VARIABLE);
    return !setting || std::strcmp(setting, "0") != 0;
}

bool boxesEnabled = true;

// SDL's off-screen and dummy drivers have no box of their own, and asking
// them for one falls through to code that expects a desktop window.
bool OnDesktopDriver()
{
    // Before video is up, the driver that will be used: the hint, or the
    // environment variable of the same name, which SDL_GetHint reads too.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

bool CanShowBoxes() { return boxesEnabled && BoxesWantedByEnvironment() && HasDesktop() && OnDesktopDriver(); }

}  // namespace

int ShowMessageBox(const char* title, const char* message)
{
    if (!CanShowBoxes())
        return 0;
#if defined(__EMSCRIPTEN__)
    ShowInPage(title ? title : "", message ? message : "");
    return 1;
#else
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, message, nullptr) == 0 ? 1 : 0;
#endif
}

int ShowChoiceBox(const char* title, const char* message, const char* const* labels, int count, int defaultButton,
                  int cancelButton)
{
    if (!CanShowBoxes() || count <= 0)
        return -1;
#if defined(__EMSCRIPTEN__)
    // Nobody to ask in a page: its choice is the default one.
    (void)title, (void)message, (void)labels, (void)cancelButton;
    return defaultButton;
#endif
    std::vector<SDL_MessageBoxButtonData> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == defaultButton)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == cancelButton)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[static_cast<std::size_t>(i)] = {flags, i, labels[i]};
    }
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, nullptr, title, message, count, buttons.data(),
                                  nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return -1;
    return pressed < 0 ? cancelButton : pressed;
}

void SetMessageBoxesEnabled(bool enabled) { boxesEnabled = enabled; }

}  // namespace platform
