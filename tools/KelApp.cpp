/*
 * Starts video and input, handles window messages one per call and answers those of the main
 * window. Closing goes in steps: Escape posts a close message, the window's destruction posts the
 * quit message, and the PumpMessage call that takes it exits the process.
 */
#include "tools/KelApp.h"

#include <cstdlib>

#include "platform/window/Window.h"
#include "tools/Globals.h"

void KelApp::Init(int videoDisabled, platform::Instance* instance)
{
    kelVideo.Init(videoDisabled, instance);
    input.Init(videoDisabled, instance);
}

void KelApp::PumpMessage()
{
    platform::Message message;
    if (!platform::PeekMessage(&message))
        return;
    if (platform::GetMessage(&message) == 0)
        std::exit(static_cast<int>(message.wParam));
    platform::DispatchMessage(message);
}

void KelApp::StopMusic() { kelMusic.Stop(); }

long MainWindowProc(platform::Window* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case platform::MSG_DESTROY:
        KelApp::StopMusic();
        platform::PostQuitMessage(0);
        return 0;
    case platform::MSG_SETCURSOR:
        platform::HideCursor();
        return 1;
    case platform::MSG_KEYDOWN:
        if (wParam == platform::KEY_ESCAPE)
            platform::PostMessage(window, platform::MSG_CLOSE, 0, 0);
        // Other keys end here too; typed text reaches the program through KelInput instead.
        return 0;
    default:
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}
