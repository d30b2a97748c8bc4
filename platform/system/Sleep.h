#pragma once
/// @file
/// Waiting. In a browser page the program runs on the page's one thread: a
/// wait there hands the page back to the browser (it draws the canvas, plays
/// the sound and takes input meanwhile) instead of stopping the thread.

namespace platform {

/// Sleeps for `seconds` (nothing when not above 0), after the work to do
/// before waiting.
void SleepSeconds(double seconds);

/// What must be done before the program waits for anything (the display's
/// frame still on its way to the window); null for nothing. One at a time.
void SetBeforeWaiting(void (*work)());
/// Does it: SleepSeconds does, and so does the window's wait for messages.
void BeforeWaiting();

/// Lets the browser draw the frame just shown and handle what is waiting;
/// nothing on a desktop.
void YieldToBrowser();

}  // namespace platform
