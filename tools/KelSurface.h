#pragma once
/// @file
/// The toolkit's name for a display surface.
#include "platform/display/Surface.h"

/// A surface of the video object, as the engine hands one around (a renderer's
/// background) without looking inside it.
using KelSurface = platform::Surface;
