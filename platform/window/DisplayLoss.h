#pragma once
/// @file
/// What a program does when its display goes away under it (the X server
/// ends: a session closes, a remote desktop drops, the server restarts).
namespace platform {

/// The exit code of a program whose display went away while it ran.
constexpr int DISPLAY_LOST_EXIT_CODE = 69;

/// From now on, the display's connection breaking ends the process at once
/// with one line on standard error ("PROGRAM: the display was lost") and
/// DISPLAY_LOST_EXIT_CODE, from whichever thread finds it broken. Nothing
/// else runs on the way out: the window, its context and the threads that
/// draw into it all hang on that connection, and tearing them down in order
/// would wait for each other or talk to a server that is gone. Nothing where
/// the display is no X server.
void EndWhenTheDisplayGoes();

}  // namespace platform
