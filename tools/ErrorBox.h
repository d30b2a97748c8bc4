#pragma once
/// @file
/// How the toolkit shows a failure to the user, and a host program's say over
/// the engine's fatal errors.
#include <functional>

/// The one way every fatal failure is shown: the display is given back, the
/// title and message are shown, and the caller then ends the process with its
/// own exit code. World::ShowStatus also uses it for an information box.
/// The message also goes to standard error; returns 1 when a box was shown and
/// closed, 0 where none could be shown.
int ErrorBox(const char* title, const char* message);

/// What a host program does with the engine's fatal errors in place of the
/// box and the exit: it receives the error's title, message and exit code.
/// The engine never goes on after a fatal error, so the handler must not
/// return into it: it either ends the process itself (after saving what the
/// host holds) or leaves by throwing an exception of the host's own, which
/// the host catches around its call into the engine. The world, renderer or
/// toolkit object that failed is then only fit to be destroyed. A handler
/// that returns gets the default after all: the box, then the exit.
using FatalErrorHandler = std::function<void(const char* title, const char* message, int code)>;

/// Installs `handler` for every fatal error from now on; an empty one brings
/// back the default (the box, then the exit with the error's code). Returns
/// the handler it replaces (empty for the default).
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

/// The host's handler when one is set; else (or when it returns) ErrorBox
/// followed by the process exit with `code` (global objects are destroyed in
/// reverse order; nothing on the stack is unwound).
[[noreturn]] void FatalError(const char* title, const char* message, int code);
