#pragma once
#include <cstdint>

#include "tools/KelInput.h"

namespace platform {
struct Window;
struct Instance;
}  // namespace platform

// The application object: window, message pump and input.
class KelApp {
public:
    // Video first (the window), then input.
    void Init(int videoDisabled, platform::Instance* instance);
    // Handles at most one waiting message; on the quit message the process
    // ends with the quit code, without returning.
    void PumpMessage();
    static void StopMusic();

    KelInput input;
};

// The main window's procedure: Escape asks the window to close, the window's
// destruction stops the music and posts the quit message, the cursor stays hidden.
long MainWindowProc(platform::Window* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
