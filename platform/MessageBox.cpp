/*
 * Shows modal boxes through SDL. One process-wide switch and the presence of a desktop are checked
 * first, and a refused call returns its no-box value without blocking.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <vector>

#include "platform/Window.h"

namespace platform {

namespace {
bool boxesEnabled = true;
}

int ShowMessageBox(const char* title, const char* message)
{
    if (!boxesEnabled || !HasDesktop())
        return 0;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, message, nullptr) == 0 ? 1 : 0;
}

int ShowChoiceBox(const char* title, const char* message, const char* const* labels, int count, int defaultButton,
                  int cancelButton)
{
    if (!boxesEnabled || !HasDesktop() || count <= 0)
        return -1;
    std::vector<SDL_MessageBoxButtonData> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == defaultButton)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == cancelButton)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The button's id is its index, so what SDL reports needs no translation. `labels` must
        // hold `count` entries.
        buttons[static_cast<std::size_t>(i)] = {flags, i, labels[i]};
    }
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, nullptr, title, message, count, buttons.data(),
                                  nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return -1;
    // SDL leaves a negative id when the box was closed without a button, which counts as
    // cancelling; a failure to show it returned -1 above.
    return pressed < 0 ? cancelButton : pressed;
}

void SetMessageBoxesEnabled(bool enabled) { boxesEnabled = enabled; }

}  // namespace platform
