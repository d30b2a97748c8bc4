#pragma once
/// @file
/// The toolkit's application object and the main window's procedure.
#include <cstdint>

#include "tools/KelInput.h"

namespace platform {
struct Window;
struct Instance;
}  // namespace platform

/// The application object: window, message pump and input.
class KelApp {
public:
    /// Starts the video object (the window) first, then the input; with
    /// `videoDisabled` 1 neither opens anything.
    void Init(int videoDisabled, platform::Instance* instance);
    /// Handles at most one waiting message; on the quit message the process
    /// ends with the quit code, without returning.
    void PumpMessage();
    /// Stops the global music object: when the window goes, and on Quit in the
    /// driver box.
    static void StopMusic();

    KelInput input;  ///< the keyboard and mouse, opened by Init
};

/// The main window's procedure: Escape asks the window to close, the window's
/// destruction stops the music and posts the quit message, the cursor stays hidden.
long MainWindowProc(platform::Window* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
