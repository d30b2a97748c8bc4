#include "platform/MessageBox.h"

#include <SDL.h>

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

void SetMessageBoxesEnabled(bool enabled) { boxesEnabled = enabled; }

}  // namespace platform
