#pragma once

namespace platform {

// A modal box with an exclamation icon and an OK button, shown only where a
// desktop can show it. Returns when the user closes it (1), or at once (0)
// when no box could be shown.
int ShowMessageBox(const char* title, const char* message);

// A modal box with one button per label; returns the index of the button
// pressed, `cancelButton` when the box is closed otherwise, and -1 when no
// box can be shown here. Return picks `defaultButton`, Escape `cancelButton`.
int ShowChoiceBox(const char* title, const char* message, const char* const* labels, int count, int defaultButton,
                  int cancelButton);

// Automated tests that drive error paths on a desktop turn boxes off, so that
// no box waits for a click that never comes.
void SetMessageBoxesEnabled(bool enabled);

}  // namespace platform
