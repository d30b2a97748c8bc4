#pragma once

// The application object: window and message pump.
class KelApp {
public:
    static void StopMusic();
};
