#pragma once
/// @file
/// Waiting. In a browser page the program runs on the page's one thread: a
/// wait there hands the page back to the browser (it draws the canvas, plays
/// the sound and takes input meanwhile) instead of stopping the thread.

namespace platform {

/// Sleeps for `seconds` (nothing when not above 0).
void SleepSeconds(double seconds);

/// Lets the browser draw the frame just shown and handle what is waiting;
/// nothing on a desktop.
void YieldToBrowser();

}  // namespace platform
