#pragma once
/// @file
/// How the toolkit shows a failure to the user.

/// The one way every fatal failure is shown: the display is given back, the
/// title and message are shown, and the caller then ends the process with its
/// own exit code. World::ShowStatus also uses it for an information box.
/// The message also goes to standard error; returns 1 when a box was shown and
/// closed, 0 where none could be shown.
int ErrorBox(const char* title, const char* message);

/// ErrorBox followed by the process exit with `code` (global objects are
/// destroyed in reverse order; nothing on the stack is unwound).
[[noreturn]] void FatalError(const char* title, const char* message, int code);
