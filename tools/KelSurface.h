#pragma once
// A surface of the video object, as the engine hands one around (a renderer's
// background) without looking inside it.
#include "platform/display/Surface.h"

using KelSurface = platform::Surface;
