#pragma once
/// @file
/// The box in which the user picks the display driver before the display opens.

class KelVideo;

/// Lets the user pick the display driver in a box of its own.
///
/// The driver choice ("KelTools DirectDraw Configuration"): the display drivers
/// in sorted order, the first one chosen unless the user picks another; OK
/// stores the choice with KelVideo::SetDriver, Quit stops the music and ends
/// the process with -1. Where no box can be shown the first entry is taken.
void RunDriverDialog(KelVideo& video);

/// The OK button's command: the selected entry becomes the driver.
constexpr int DRIVER_DIALOG_OK = 1;
/// The Quit button's command: the process ends.
constexpr int DRIVER_DIALOG_QUIT = 2;
/// What the dialog's buttons do: DRIVER_DIALOG_OK with the entry index, or
/// DRIVER_DIALOG_QUIT (does not return). OK stores entry `selected` of the last
/// list shown (an index outside it changes nothing) and returns 1; any other
/// command returns 0.
int DriverDialogCommand(KelVideo& video, int command, int selected);
