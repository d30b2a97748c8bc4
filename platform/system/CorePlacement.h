#pragma once
/// @file
/// Where the driver's threads run on a machine of two processors while a
/// driver rasterises on the processor. A frame's work then runs on four
/// threads at once: the program's thread (the next frame), the context's
/// thread (this frame's vertices and copies) and the driver's two
/// rasterisers. Left to the scheduler, two of them pile up on one processor
/// while the other sleeps: on the virtual machines we measure on, a
/// rasteriser waited behind the other for as long as a whole frame while the
/// second processor was idle, and the threads moved between processors
/// hundreds of times a second. With each rasteriser kept on a processor of
/// its own and the context's thread beside the second one, the frame comes
/// sooner (by 4 to 13 % in our runs). The program's thread stays free: every
/// thread it starts would inherit its place. Beside other busy programs the
/// threads are let go again (ReviewFrameThreadPlacement).
#include <thread>

namespace platform {

/// The index of a driver's rasteriser thread from its name (Mesa's llvmpipe
/// names them "llvmpipe-0", "llvmpipe-1", ...), -1 for any other thread.
int DriverRasteriserIndex(const char* threadName);

/// Keeps the driver's even-numbered rasterisers on one processor, and
/// `contextThread` and the odd-numbered ones on the other. Only where the
/// process may run on exactly two processors and the driver's rasteriser
/// threads are there; true when placed (or placed already).
bool PlaceFrameThreads(std::thread& contextThread);

/// Looks, at most once a second, at how busy other programs keep the
/// processors, and keeps the threads placed only while they leave them to
/// this one: a thread kept on one processor cannot move to the other when
/// another program takes its own (beside one busy process the frames came
/// about 10 % slower placed than left to the scheduler). The context's thread
/// calls it between pieces of work.
void ReviewFrameThreadPlacement();

/// Whether placed threads stay placed (or threads let go are placed again)
/// when other programs keep `othersBusy` processors' worth busy: let go above
/// half a processor, placed again below a quarter.
bool KeepFrameThreadsPlaced(bool placed, double othersBusy);

/// The rasterisers placed that still run may run where they could before;
/// nothing when none were placed. Called once the context's thread has ended.
void ReleaseFrameThreads();

}  // namespace platform
