#pragma once
/// @file
/// The context's own thread, for drivers that rasterise on the processor.
/// Such a driver draws a frame's triangles only when something needs its
/// pixels, and the thread that asks waits until they are all drawn. With the
/// frame's drawing, copies and read handed to a thread of their own, the
/// program's thread goes on with the next frame meanwhile.
///
/// Work posted runs on that thread in the order posted. Everything else in
/// the layer that calls OpenGL first calls MakeGlContextCurrent, which waits
/// for the posted work to finish and brings the context back to the caller;
/// the next post hands it over again. One thread of the program uses the
/// display, as before.
#include <functional>

namespace platform {

/// Starts the thread when the context's driver rasterises on the processor
/// and the machine runs two threads at once; true while it runs.
bool StartGlThread();
/// True once StartGlThread has started the thread.
bool GlThreadRunning();
/// Runs `work` with the context current: on the context's thread, in order
/// after the work posted before, when that runs; else here and now.
void PostGl(std::function<void()> work);
/// Waits for the posted work and stops the thread; the context is current on
/// the caller again. Nothing when no thread runs.
void StopGlThread();
/// Where the context's driver rasterises on the processor (nothing
/// elsewhere), tells the helper threads how to share a frame's work beside
/// the driver's own threads, for once the 3-D device or the board has
/// settled the context's thread: sleeping between pieces while the
/// context's thread takes the driver's work; not sharing at all where the
/// driver works on the drawing thread between the frame's pieces.
void ShareCoresWithDriver();

namespace detail {
/// The caller's side of MakeGlContextCurrent while the thread runs: true on
/// the context's thread; elsewhere waits for the work posted, then makes the
/// context current here.
bool TakeGlContextBack();
}  // namespace detail

}  // namespace platform
