#pragma once

class KelVideo;

// The driver choice ("KelTools DirectDraw Configuration"): the display drivers
// in sorted order, the first one chosen unless the user picks another; OK
// stores the choice with KelVideo::SetDriver, Quit stops the music and ends
// the process with -1. Where no box can be shown the first entry is taken.
void RunDriverDialog(KelVideo& video);

// What the dialog's buttons do: DRIVER_DIALOG_OK with the entry index, or
// DRIVER_DIALOG_QUIT (does not return).
constexpr int DRIVER_DIALOG_OK = 1;
constexpr int DRIVER_DIALOG_QUIT = 2;
int DriverDialogCommand(KelVideo& video, int command, int selected);
