#pragma once

/// @file
/// The main window's one OpenGL 3.3 core context. The display presents through
/// it and the hardware renderers draw in it; headers that the engine includes
/// carry no GL types, so this is all a renderer needs to get at it.
namespace platform {

/// Makes the context current on the calling thread; false when there is none
/// (no window yet, or no OpenGL on this machine).
bool MakeGlContextCurrent();
/// True once the main window has its context (it keeps it until the process ends).
bool HasGlContext();
/// Address of a GL entry point of the current context, or null.
void* GlProcAddress(const char* name);
/// True when the context's driver rasterises on the processor (Mesa's
/// llvmpipe and softpipe, the old swrast); asked of the current context.
bool GlRasterisesOnProcessor();

}  // namespace platform
