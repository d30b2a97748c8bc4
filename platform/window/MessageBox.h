#pragma once

/// @file
/// Modal message boxes for errors and choices, shown only where a desktop can
/// show them and only while they are wanted.
namespace platform {

/// The environment variable that, set to "0", turns every box of the process
/// (and of the programs it starts) off: errors then go to standard error only.
constexpr const char* MESSAGE_BOXES_VARIABLE = "QUORIN_MESSAGE_BOXES";

/// A modal box with an exclamation icon and an OK button, shown only where a
/// desktop can show it: never on SDL's off-screen or dummy driver, nor while
/// boxes are off. Returns when the user closes it (1), or at once (0) when no
/// box could be shown.
int ShowMessageBox(const char* title, const char* message);

/// A modal box with one button per label; returns the index of the button
/// pressed, `cancelButton` when the box is closed otherwise, and -1 when no
/// box can be shown here. Return picks `defaultButton`, Escape `cancelButton`.
int ShowChoiceBox(const char* title, const char* message, const char* const* labels, int count, int defaultButton,
                  int cancelButton);

/// Turns the process's boxes on or off (on at start). Batch programs, and
/// automated tests that drive error paths on a desktop, turn boxes off, so
/// that no box waits for a click that never comes.
void SetMessageBoxesEnabled(bool enabled);

}  // namespace platform
